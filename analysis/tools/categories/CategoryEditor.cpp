/*
 * Edits the categories of a closed question and carries the stored answers along.
 * OpenCategoryLines loads the question into one shared CategoryEditState, the line functions
 * change only that state, and ApplyCategoryEdit writes it back to the record and builds the map
 * from old to new category numbers. When codes or positions must change, ChangeAnswerCount notes
 * the old field, marks the question and starts the variable pipeline, which calls
 * ComputeAnswerCount with the old records. The state must therefore stay untouched until that
 * rewrite ends. The last functions turn a plain category text into lines and back, without any
 * survey or shared state.
 */
#include "analysis/tools/categories/CategoryEditor.h"

#include "analysis/document/DocumentPrompts.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/questionnaire/DesignerServices.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tools/pipeline/KindTable.h"
#include "analysis/tools/pipeline/VariableCommit.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"

#include <algorithm>
#include <cstdio>

namespace quorin::tools
{

namespace
{

std::string Trim(const std::string& text)
{
    // Only spaces and tabs count as blanks. A text made of nothing else gives an empty string;
    // past that test the second search must succeed too.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Cuts at semicolons: "Oui ; Non ;" gives "Oui" and "Non". Empty labels at the end are dropped,
// but one in the middle is kept, since a label's position is its category number: "A ; ; B ;"
// still gives B number 3.
std::vector<std::string> SplitLabels(const std::string& text)
{
    std::vector<std::string> labels;
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t end = text.find(';', start);
        if (end == std::string::npos)
            end = text.size();
        labels.push_back(Trim(text.substr(start, end - start)));
        start = end + 1;
    }
    while (!labels.empty() && labels.back().empty())
        labels.pop_back();
    return labels;
}

std::string NumberedLabel(int n) { return FrenchText("Modalité n° ") + std::to_string(n); }

// Fills the new positions from the old field of one record. Without renumbering the codes are
// copied in order; with it each goes through categoryMap, and a code mapped to 0 leaves no gap.
// With 1->2, 2->0 and 3->1, the answers 1, 2, 3 become 2, 1. The loop also ends when the new
// positions are full, so going from three to two keeps the first two retained codes.
void ComputeAnswerCount(SurveyDocument&, const unsigned char* oldRecord)
{
    const CategoryEditState& s = CategoryEditing();
    auto& categories = Pipeline().current.categories;
    int next = 0;
    for (int j = 0; j < s.oldPositions && next < static_cast<int>(categories.size()); j++)
    {
        const unsigned char code = oldRecord[s.oldOffset + j];
        if (!s.renumbering)
            categories[static_cast<std::size_t>(next++)] = code;
        else if (s.categoryMap[code] != 0)
            categories[static_cast<std::size_t>(next++)] = static_cast<unsigned char>(s.categoryMap[code]);
    }
}

// Types whose field holds MaxReponses positions; for the others ChangeAnswerCount counts a single
// one.
bool IsMultiple(const QuestionRecord& r) { return r.Type == 2 || r.Type == 3; }

} // namespace

CategoryEditState& CategoryEditing()
{
    // One state for the whole program, because the pipeline's computation receives only the
    // document and a record and must find the map and the old field here.
    static CategoryEditState state;
    return state;
}

void OpenCategoryLines(SurveyDocument& doc, int q)
{
    CategoryEditState& s = CategoryEditing();
    // Starts from a fresh state, so no flag, map or line of a previous question survives.
    s = CategoryEditState();
    const QuestionRecord& r = doc.Question(q);
    const std::vector<std::string> labels = SplitLabels(r.Modalites.Get());
    const int count = std::clamp(r.NbModalites, 0, MaxCategoryLines);
    for (int k = 1; k <= count; k++)
    {
        CategoryLine line;
        line.label = k - 1 < static_cast<int>(labels.size()) ? labels[static_cast<std::size_t>(k - 1)] : "???";
        line.oldNumber = k;
        // Marks are indexed by category number, from 1. Bit 1 is exclusive and bit 2 fixed, so 3
        // means both.
        const int marks = r.AttributsModalites[static_cast<std::size_t>(k)];
        line.exclusive = (marks & 1) != 0;
        line.fixed = (marks & 2) != 0;
        s.lines.push_back(line);
    }
    for (const LanguageEntry& language : r.Traductions)
    {
        const OwnedText& text = language.texts[SlotModalities];
        const std::vector<std::string> translated =
            SplitLabels(text.has_value() ? std::string(text->GetText()) : std::string());
        // Missing translations are filled with empty strings, which gives each line one entry per
        // language in the order of Traductions.
        for (std::size_t k = 0; k < s.lines.size(); k++)
            s.lines[k].translated.push_back(k < translated.size() ? translated[k] : std::string());
    }
    s.addedCount = count;
    s.answerCount = r.MaxReponses;
}

bool AddCategoryLine()
{
    CategoryEditState& s = CategoryEditing();
    if (static_cast<int>(s.lines.size()) >= MaxCategoryLines)
        return false;
    // Counts up and is not lowered by a deletion: after opening with three categories, deleting
    // one and adding one, the new label carries number 4, not a second 3.
    s.addedCount++;
    // Old number 0 keeps the new category out of the map, so no stored answer can lead to it.
    CategoryLine line{NumberedLabel(s.addedCount), 0, false, false};
    if (!s.lines.empty())
        line.translated.assign(s.lines.front().translated.size(), line.label);
    s.lines.push_back(line);
    return true;
}

bool DeleteCategoryLine(int line)
{
    CategoryEditState& s = CategoryEditing();
    // The last remaining line cannot be deleted.
    if (s.lines.size() <= 1 || line < 0 || line >= static_cast<int>(s.lines.size()))
        return false;
    s.lines.erase(s.lines.begin() + line);
    // Answers in the deleted category will be lost, hence the confirmation, and the lines after it
    // move up one number, hence the renumbering.
    s.answersChange = true;
    s.renumbering = true;
    return true;
}

bool MoveCategoryLine(int line, int delta)
{
    CategoryEditState& s = CategoryEditing();
    const int to = line + delta;
    if (line < 0 || line >= static_cast<int>(s.lines.size()) || to < 0 || to >= static_cast<int>(s.lines.size()))
        return false;
    std::swap(s.lines[static_cast<std::size_t>(line)], s.lines[static_cast<std::size_t>(to)]);
    // Codes must be rewritten, but answersChange is left alone: a move by itself does not bring up
    // the confirmation.
    s.renumbering = true;
    return true;
}

std::string CategoryLineText(const CategoryLine& line)
{
    char number[16];
    std::snprintf(number, sizeof number, "%2d", line.oldNumber);
    return line.label + "\t" + std::string(17, '\t') + "\t" + number + "\t" + (line.exclusive ? "E" : "") +
           (line.fixed ? "F" : "");
}

std::string TranslatedLineText(const CategoryLine& line)
{
    std::string text;
    for (std::size_t k = 0; k < line.translated.size(); k++)
        text += (k ? "\t" : "") + line.translated[k];
    return text;
}

bool ApplyCategoryEdit(SurveyDocument& doc, int q)
{
    CategoryEditState& s = CategoryEditing();
    QuestionRecord& r = doc.Question(q);
    // Fewer positions than before can cut off stored answers, so this counts as a change to
    // confirm.
    if (s.answerCount < r.MaxReponses)
        s.answersChange = true;
    if (s.answersChange && doc.observationCount > 0 &&
        !Service<DocumentPrompts>::Get().AskYesNo(
            0, FrenchText("Des réponses vont être modifiées. Continuer cependant ?").c_str()))
    {
        // Refusal comes before anything is written to the question, which keeps its categories as
        // they were.
        Pipeline().nameConfirmed = false;
        return false;
    }
    std::string text;
    for (std::size_t i = 0; i < s.lines.size(); i++)
        text += (i ? " ; " : "") + s.lines[i].label;
    text += " ;";
    r.NbModalites = NormalizeCategoryLabels(text);
    r.Modalites.Set(text.c_str());
    s.categoryMap.fill(0);
    r.AttributsModalites.fill(0);
    for (std::size_t i = 0; i < s.lines.size(); i++)
    {
        const CategoryLine& line = s.lines[i];
        const int n = static_cast<int>(i) + 1;
        // The line's place gives the new number. If category 2 of three was deleted and 3 moved
        // before 1, the map holds 3->1 and 1->2, while 2 stays at 0 and is dropped.
        if (line.oldNumber > 0 && line.oldNumber < 256)
            s.categoryMap[static_cast<std::size_t>(line.oldNumber)] = n;
        r.AttributsModalites[static_cast<std::size_t>(n)] = (line.exclusive ? 1 : 0) | (line.fixed ? 2 : 0);
    }
    // Each other language's categories follow the same order, built the same way.
    for (std::size_t language = 0; language < r.Traductions.size(); language++)
    {
        std::string translated;
        for (std::size_t i = 0; i < s.lines.size(); i++)
        {
            const auto& labels = s.lines[i].translated;
            translated += (i ? " ; " : "") + (language < labels.size() ? labels[language] : std::string());
        }
        translated += " ;";
        (void)NormalizeCategoryLabels(translated);
        r.Traductions[language].texts[SlotModalities] = String(translated.c_str());
    }
    // The typed number is brought between 1 and the number of categories, and to 15 at most for
    // type 3: 5 typed with three categories gives 3, and 0 gives 1.
    int number = std::max(1, s.answerCount);
    number = std::min(number, std::max(1, r.NbModalites));
    if (r.Type == 3)
        number = std::min(number, 15);
    // Without observations the typed number is applied to the questionnaire alone.
    bool done = true;
    // With reordered categories the rewrite is needed even when the number of positions is
    // unchanged; the delta is then 0.
    if (number != r.MaxReponses || (s.renumbering && doc.observationCount > 0))
        done = ChangeAnswerCount(doc, q, number - r.MaxReponses);
    // Cleared only after the rewrite, which reads it. Left set, a later ChangeAnswerCount would
    // send codes through this map again.
    s.renumbering = false;
    doc.modified = true;
    if (doc.observationCount > 0)
        RefreshSurveyState(doc);
    Pipeline().nameConfirmed = true;
    return done;
}

bool ChangeAnswerCount(SurveyDocument& doc, int q, int delta)
{
    if (q < 0 || q >= doc.QuestionCount())
        return false;
    QuestionRecord& r = doc.Question(q);
    const int p = r.MaxReponses;
    const int m = p + delta;
    if (m < 1 || m > 255 || (r.Type == 3 && m > 15))
        return false;
    // The old layout, type, offset and position count must be taken before the record changes,
    // since the computation reads the old records with them.
    SnapshotAnswerLayout(doc);
    const int oldType = r.Type;
    CategoryEditState& s = CategoryEditing();
    s.oldOffset = r.fieldOffset;
    s.oldPositions = IsMultiple(r) ? p : 1;
    // The type follows the number of positions: a single question going from 1 to 3 becomes type
    // 2, and a multiple one reduced to 1 becomes type 1. The field width depends on this and is
    // computed afterwards.
    if (!IsMultiple(r) && m > 1)
        r.Type = 2;
    else if (IsMultiple(r) && m == 1)
        r.Type = 1;
    r.MaxReponses = m;
    ComputeFieldWidth(r);
    Pipeline().combinationKind = AnswerCountKind;
    // Added to the marks already pending on the question, not put in their place.
    PendingMark(doc, q) |= MarkRecomputed;
    doc.modified = true;
    // Without observations the commit only clears the marks and lays the questions out again.
    if (ApplyVariableChanges(doc, ReformatWaitKind))
        return true;
    // The question is looked up again after the commit instead of through the earlier reference,
    // then gets its former type, number and width back.
    QuestionRecord& kept = doc.Question(q);
    kept.Type = oldType;
    kept.MaxReponses = p;
    ComputeFieldWidth(kept);
    doc.modified = false;
    RefreshSurveyState(doc);
    return false;
}

std::vector<std::string> CategoryListLines(const std::string& text)
{
    // Works on a copy, because the normalisation rewrites its argument.
    std::string normalised = text;
    (void)NormalizeCategoryLabels(normalised);
    std::vector<std::string> lines = SplitLabels(normalised);
    if (lines.empty())
        lines.push_back(NumberedLabel(1));
    return lines;
}

std::string CategoryListText(const std::vector<std::string>& lines)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); i++)
        text += (i ? " ; " : "") + lines[i];
    // Same separators and closing semicolon as in ApplyCategoryEdit: the lines "Oui" and "Non"
    // make "Oui ; Non ;" before normalisation.
    text += " ;";
    (void)NormalizeCategoryLabels(text);
    return text;
}

// Has to run before the first ChangeAnswerCount, which selects its computation by this kind number
// alone.
void RegisterAnswerCountKind() { RegisterKindComputation(AnswerCountKind, ComputeAnswerCount); }

} // namespace quorin::tools
