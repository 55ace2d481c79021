/*
 * Regroups the categories of a closed question into rows and recomputes its answers from them.
 * OpenRegroup makes one row per old category; MergeRows, DeleteRows, AddRow and MoveRow reshape
 * the rows, and FinishRegroupList turns them into the categories text that ApplyRegroupTarget
 * writes to the question or to a new one. A row's position plus one is its new category number.
 * For a result table, PrepareTableRegroup fills the template and CreateTableRegroup appends it.
 * Both paths share Regrouping() and set the combination kind, under which RegisterRegroupKinds
 * must already have registered the computation.
 */
#include "analysis/tools/categories/CategoryRegroup.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/exchange/SurveyTools.h"
#include "analysis/document/questionnaire/DesignerServices.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tools/categories/CategoryEditor.h"
#include "analysis/tools/combine/CreatedLabels.h"
#include "analysis/tools/pipeline/AppendVariable.h"
#include "analysis/tools/pipeline/KindTable.h"
#include "analysis/tools/pipeline/VariableCommit.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "core/que/QuestionnaireRecords.h"

#include <algorithm>
#include <cstdio>

namespace quorin::tools
{

namespace
{

bool IsMultiple(int type) { return type == 2 || type == 3; }

// Reads one byte per answer position. A record 2, 5, 0 adds one to counts[2] and counts[5] and
// raises highestPosition to at least 1; a record 0, 0, 0 adds one to counts[0].
void CountAnswers(SurveyDocument& doc, RegroupState& s)
{
    s.counts.fill(0);
    s.highestPosition = 0;
    s.selectedCount = 0;
    const QuestionRecord& q = doc.Question(s.source);
    for (int i = 0; i < doc.observationCount; i++)
    {
        if (IsObservationSelected(doc, i) == 0)
            continue;
        const unsigned char* record = GetAnswerField(doc, -1, i);
        if (record == nullptr)
            continue;
        s.selectedCount++;
        for (int j = 0; j < q.fieldWidth; j++)
        {
            const int c = record[q.fieldOffset + j];
            // A zero counts as a non-response in the first position alone; later zeros are unused
            // positions, and counting them would inflate counts[0].
            if (j != 0 && c == 0)
                continue;
            s.counts[static_cast<std::size_t>(c)]++;
            s.highestPosition = std::max(s.highestPosition, j);
        }
    }
    s.outsideCount = doc.observationCount - s.selectedCount;
}

// Callers need both effects: in ascending order, testing the first and last index covers the whole
// selection and rows can be erased from the back; without duplicates no row is merged or removed
// twice.
std::vector<int> Sorted(std::vector<int> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

bool Valid(const RegroupState& s, int row) { return row >= 0 && row < static_cast<int>(s.rows.size()); }

std::string Number(int n)
{
    char text[32];
    std::snprintf(text, sizeof text, "% 4d ", n);
    return text;
}

void WriteCodes(const std::vector<int>& codes)
{
    auto& bytes = Pipeline().current.categories;
    for (std::size_t k = 0; k < codes.size() && k < bytes.size(); k++)
        bytes[k] = static_cast<unsigned char>(codes[k]);
}

void ComputeRegrouped(SurveyDocument& doc, const unsigned char* oldRecord) { WriteCodes(RegroupedCodes(doc, oldRecord)); }

// Translates the old codes through the row map, where 0 drops a code, and keeps the first
// occurrence of each result. With 1 and 2 mapped to 1, 3 to 0 and 4 to 2, the bytes 2, 4, 1, 3
// give the codes 1, 2.
void ComputeTableRegrouped(SurveyDocument& doc, const unsigned char* oldRecord)
{
    const int source = Regrouping().source;
    const OldFieldPlace place = OldPlaceOf(doc, source);
    const auto& map = CategoryEditing().categoryMap;
    std::vector<int> codes;
    for (int j = 0; j < place.width; j++)
    {
        const int c = OldFieldByte(doc, source, oldRecord, j);
        const int m = c > 0 ? map[static_cast<std::size_t>(c)] : 0;
        if (m > 0 && std::find(codes.begin(), codes.end(), m) == codes.end())
            codes.push_back(m);
    }
    WriteCodes(codes);
}

// The answer positions of a multiple result: the chosen number kept within
// 2 .. the category count.
int ClampedAnswers(const RegroupState& s)
{
    // std::clamp needs a lower bound not above the upper one, so the upper bound stays 2 even when
    // merging has left a single row. With five rows, 9 becomes 5 and 0 becomes 2.
    return std::clamp(s.possibleAnswers, 2, std::max(2, static_cast<int>(s.rows.size())));
}

std::string RecodedLabel(const SurveyDocument& doc, int source)
{
    return FillPlaceholders(FrenchText("Recodage des modalités de la question fermée '#'"),
                            {doc.Question(source).Variable.Get()});
}

std::string TableName(const SurveyDocument& doc, int source)
{
    return std::string(doc.Question(source).Variable.Get()).substr(0, 38) + "_T";
}

} // namespace

// One state for the whole program: the dialog builds the rows in it and the computation for each
// record reads them, so it must stay intact until the answers are recomputed.
RegroupState& Regrouping()
{
    static RegroupState state;
    return state;
}

void OpenRegroup(SurveyDocument& doc, int source)
{
    RegroupState& s = Regrouping();
    s.source = source;
    CountAnswers(doc, s);
    const QuestionRecord& q = doc.Question(source);
    s.rows.clear();
    for (int c = 1; c <= std::min(q.NbModalites, MaxRegroupRows); c++)
    {
        CategoryGroupRow row;
        row.members[static_cast<std::size_t>(c)] = 1;
        row.count = s.counts[static_cast<std::size_t>(c)];
        row.label = GetCategoryLabel(doc, source, c);
        s.rows.push_back(row);
    }
    s.initialCount = q.NbModalites;
    s.oldPositions = std::max(1, q.fieldWidth);
    s.single = !IsMultiple(q.Type);
    // A source with one answer still proposes 2, the smallest number ClampedAnswers gives for a
    // multiple result.
    s.possibleAnswers = q.MaxReponses > 1 ? q.MaxReponses : 2;
}

// One selected row is simply renamed. With rows 1, 3 and 4 of six chosen, row 4 and then row 3 are
// folded into row 1 and erased, which leaves four rows.
bool MergeRows(const std::vector<int>& selected, const std::string& label)
{
    RegroupState& s = Regrouping();
    const std::vector<int> rows = Sorted(selected);
    if (rows.empty() || !Valid(s, rows.front()) || !Valid(s, rows.back()))
        return false;
    // This reference stays valid through the loop, because the vector erases only elements behind
    // it.
    CategoryGroupRow& first = s.rows[static_cast<std::size_t>(rows.front())];
    first.label = label;
    for (std::size_t k = rows.size(); k-- > 1;)
    {
        const CategoryGroupRow& other = s.rows[static_cast<std::size_t>(rows[k])];
        for (std::size_t c = 0; c < first.members.size(); c++)
            first.members[c] = static_cast<unsigned char>(first.members[c] | other.members[c]);
        first.count += other.count;
        s.rows.erase(s.rows.begin() + rows[k]);
    }
    return true;
}

// The categories of a removed row belong to no row afterwards, so RegroupedCodes writes nothing
// for them. An empty or out-of-range selection returns "" and removes nothing.
std::string DeleteRows(const std::vector<int>& selected)
{
    RegroupState& s = Regrouping();
    const std::vector<int> rows = Sorted(selected);
    if (rows.empty() || !Valid(s, rows.front()) || !Valid(s, rows.back()))
        return {};
    if (static_cast<int>(s.rows.size() - rows.size()) < 2)
        return FrenchText("La variable doit avoir au moins deux modalités, il est impossible de supprimer toutes les "
                          "modalités sélectionnées.");
    for (std::size_t k = rows.size(); k-- > 0;)
    {
        s.counts[0] += s.rows[static_cast<std::size_t>(rows[k])].count;
        s.rows.erase(s.rows.begin() + rows[k]);
    }
    return {};
}

bool AddRow(const std::string& label)
{
    RegroupState& s = Regrouping();
    if (static_cast<int>(s.rows.size()) >= MaxRegroupRows || s.initialCount >= 255)
        return false;
    // The new row gets a category number above the source's own: after 5 categories the first
    // added row holds 6. The number is not given out again when the row is deleted, and the limit
    // of 255 keeps it inside members.
    s.initialCount++;
    CategoryGroupRow row;
    row.members[static_cast<std::size_t>(s.initialCount)] = 1;
    row.label = label;
    s.rows.push_back(row);
    return true;
}

int MoveRow(int row, int delta)
{
    RegroupState& s = Regrouping();
    const int to = row + delta;
    if (!Valid(s, row) || !Valid(s, to))
        return -1;
    std::swap(s.rows[static_cast<std::size_t>(row)], s.rows[static_cast<std::size_t>(to)]);
    return to;
}

std::string RowLine(const CategoryGroupRow& row)
{
    std::string count = std::to_string(row.count) + " ";
    count.resize(5, ' ');
    return count + row.label;
}

std::string RegroupCountsText(const SurveyDocument& doc)
{
    const RegroupState& s = Regrouping();
    std::vector<std::string> numbers = {Number(s.selectedCount), Number(s.counts[0])};
    std::string text = "# observations\r# non-r\xE9ponses";
    if (doc.selection.currentStratum != 0)
    {
        text += "\r# hors-strate";
        numbers.push_back(Number(s.outsideCount));
    }
    return FillPlaceholders(text, numbers);
}

std::string RegroupMaximumText(const SurveyDocument& doc)
{
    const RegroupState& s = Regrouping();
    if (s.source < 0 || s.source >= doc.QuestionCount() || !IsMultiple(doc.Question(s.source).Type))
        return {};
    return FillPlaceholders(FrenchText("Le nombre maximum de modalités cochées est de #"),
                            {std::to_string(s.highestPosition + 1)});
}

// Must run before ApplyRegroupTarget, which reads the three fields set here.
void FinishRegroupList(bool single, int typedAnswers)
{
    RegroupState& s = Regrouping();
    s.single = single;
    s.possibleAnswers = single ? 1 : typedAnswers;
    std::vector<std::string> labels;
    for (const CategoryGroupRow& row : s.rows)
        labels.push_back(row.label);
    s.categoriesText = JoinCategoryLabels(labels);
}

int ApplyRegroupTarget(SurveyDocument& doc, bool inPlace)
{
    RegroupState& s = Regrouping();
    if (s.source < 0 || s.source >= doc.QuestionCount())
        return -1;
    const QuestionRecord& source = doc.Question(s.source);
    const int count = static_cast<int>(s.rows.size());
    Pipeline().combinationKind = RegroupKind;
    if (inPlace)
    {
        // Taken before the record changes: the computation reads old records by their old place
        // and width, and the lines below overwrite the width.
        SnapshotAnswerLayout(doc);
        QuestionRecord& q = doc.Question(s.source);
        q.NbModalites = count;
        q.Modalites.Set(s.categoriesText.c_str());
        if (s.single)
        {
            q.MaxReponses = 1;
            if (IsMultiple(q.Type))
                q.Type = 1;
        }
        else
        {
            q.MaxReponses = ClampedAnswers(s);
            if (!IsMultiple(q.Type))
                q.Type = 2;
        }
        ComputeFieldWidth(q);
        // After ComputeFieldWidth, so that the width ends up as one byte for each possible answer.
        q.fieldWidth = q.MaxReponses;
        PendingMark(doc, s.source) |= MarkRecomputed;
        doc.modified = true;
        return ApplyVariableChanges(doc, ComputeWait) ? s.source : -1;
    }
    QuestionRecord& t = doc.questionTemplate;
    if (s.single)
    {
        t.MaxReponses = 1;
        t.Type = IsMultiple(source.Type) ? 1 : source.Type;
    }
    else
    {
        t.MaxReponses = ClampedAnswers(s);
        t.Type = IsMultiple(source.Type) ? source.Type : 2;
    }
    // A name or label already in the template is kept; the defaults fill empty fields.
    if (t.Variable.IsEmpty())
        t.Variable.Set((std::string(doc.Question(s.source).Variable.Get()).substr(0, 38) + PaperText("_T")).c_str());
    if (t.Libelle.IsEmpty())
        t.Libelle.Set(RecodedLabel(doc, s.source).substr(0, 511).c_str());
    t.NbModalites = count;
    t.Modalites.Set(s.categoriesText.c_str());
    return tools::AppendNewVariable(doc, ComputeWait);
}

// Walks the old positions in order; a code goes to the first row that holds it and yields that
// row's number once. With rows {1, 3} and {2}, the bytes 3, 2, 1 give 1, 2.
std::vector<int> RegroupedCodes(const SurveyDocument& doc, const unsigned char* oldRecord)
{
    RegroupState& s = Regrouping();
    // Marks left from the previous record would suppress the same rows in this one.
    for (CategoryGroupRow& row : s.rows)
        row.mark = 0;
    std::vector<int> codes;
    const int positions = std::min(s.oldPositions, std::max(OldPlaceOf(doc, s.source).width, 0));
    for (int j = 0; j < positions; j++)
    {
        const int c = OldFieldByte(doc, s.source, oldRecord, j);
        if (c == 0)
            continue;
        for (std::size_t r = 0; r < s.rows.size(); r++)
        {
            if (s.rows[r].members[static_cast<std::size_t>(c)] == 0)
                continue;
            if (s.rows[r].mark == 0)
            {
                s.rows[r].mark = 1;
                codes.push_back(static_cast<int>(r) + 1);
            }
            break;
        }
    }
    return codes;
}

void PrepareTableRegroup(SurveyDocument& doc, int source, const std::vector<std::string>& rowTitles,
                         const std::array<int, 256>& rowMap)
{
    Regrouping().source = source;
    auto fresh = InitQuestion();
    // Overwrites the template with a fresh question, so that nothing from an earlier use remains
    // in the fields not set below.
    CopyQuestion(*fresh, doc.questionTemplate);
    QuestionRecord& t = doc.questionTemplate;
    const QuestionRecord& q = doc.Question(source);
    t.Variable.Set(TableName(doc, source).c_str());
    t.Libelle.Set(RecodedLabel(doc, source).substr(0, 511).c_str());
    std::string text;
    for (std::size_t k = 0; k < rowTitles.size(); k++)
        text += rowTitles[k] + (k + 1 < rowTitles.size() ? " ; " : "");
    int count = 0;
    (void)NormalizeCategoryLabels(text, &count);
    t.Modalites.Set(text.c_str());
    t.NbModalites = count;
    t.Type = q.Type;
    t.MaxReponses = q.MaxReponses;
    CategoryEditing().categoryMap = rowMap;
}

int CreateTableRegroup(SurveyDocument& doc)
{
    // Set before the append, since the kind decides which registered computation is run.
    Pipeline().combinationKind = TableRegroupKind;
    const int source = Regrouping().source;
    const int q = tools::AppendNewVariable(doc, ComputeWait);
    // The source is narrowed only when the new variable exists; after a failed append it is left
    // alone.
    if (q >= 0 && source >= 0 && source < doc.QuestionCount())
        (void)SimplifyMultipleQuestions(doc, source);
    return q;
}

void RegisterRegroupKinds()
{
    RegisterKindComputation(RegroupKind, ComputeRegrouped);
    RegisterKindComputation(TableRegroupKind, ComputeTableRegrouped);
}

} // namespace quorin::tools
