/*
 * Counts the observations whose answer to one multiple question meets a combination of categories,
 * or searches the K-category combinations for those met most often. Settings and results share one
 * object: the check parses a typed combination into current, the evaluation or search fills table,
 * and the result text and the new variable are then built from them. The calls therefore go check,
 * calculate, then text or append. Appending describes a new closed question and starts the
 * variable pipeline, for which ComputeCombination is registered to work out each value from those
 * same stored results.
 */
#include "analysis/tools/combine/BestCombinations.h"

#include "analysis/document/DocumentPrompts.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/progress/WaitDialog.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/tools/pipeline/KindTable.h"
#include "analysis/tools/pipeline/VariableCommit.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace quorin::tools
{

namespace
{

constexpr int MostBest = 100;
constexpr int EscapePollEvery = 1024;

// Expects the start of the whole record, since the field's own offset is added here. One byte
// holds one category, and the list ends at the first zero byte or at the field width: bytes 3, 1,
// 0, 0 give {3, 1}.
std::vector<int> AnswersOfRecord(const QuestionRecord& r, const unsigned char* record)
{
    std::vector<int> answers;
    for (int k = 0; k < r.fieldWidth && record[r.fieldOffset + k] != 0; k++)
        answers.push_back(record[r.fieldOffset + k]);
    return answers;
}

// The stratum option restricts nothing while the current stratum is 0, so every observation is
// then counted. ResultLine picks its percentage base by the same condition, and the two must stay
// in step.
bool Counted(const SurveyDocument& doc, const CombinationSettings& s, int i)
{
    return !s.onlyCurrentStratum || doc.selection.currentStratum == 0 || IsObservationSelected(doc, i) != 0;
}

// The answers of every counted observation, read once for a calculation.
std::vector<std::vector<int>> CountedAnswers(SurveyDocument& doc, const CombinationSettings& s)
{
    std::vector<std::vector<int>> all;
    const QuestionRecord& r = doc.Question(s.question);
    // An observation without a record is left out. One with a record but no answers still adds an
    // empty list, which meets no combination of one category or more.
    for (int i = 0; i < doc.observationCount; i++)
        if (Counted(doc, s, i))
            if (const unsigned char* record = GetAnswerField(doc, -1, i))
                all.push_back(AnswersOfRecord(r, record));
    return all;
}

// Slot 0 stays unused so that a category number indexes the vector directly. Codes outside
// 1..NbModalites are ignored rather than written past the end.
std::vector<int> Frequencies(const SurveyDocument& doc, const CombinationSettings& s,
                             const std::vector<std::vector<int>>& answers)
{
    std::vector<int> frequencies(static_cast<std::size_t>(doc.Question(s.question).NbModalites) + 1, 0);
    for (const std::vector<int>& a : answers)
        for (int c : a)
            if (c >= 1 && c < static_cast<int>(frequencies.size()))
                frequencies[static_cast<std::size_t>(c)]++;
    return frequencies;
}

// Only the first k categories of the entry are tested, and its own count is not read, so callers
// may pass an entry whose count is still 0 or holds a length.
int CountOf(const std::vector<std::vector<int>>& answers, const CombinationEntry& e, int k, bool whole)
{
    int count = 0;
    for (const std::vector<int>& a : answers)
        count += MeetsCombination(a, e, k, whole) ? 1 : 0;
    return count;
}

// A strict comparison: under stable_sort, entries with equal counts keep the order in which the
// enumeration found them.
bool ByCount(const CombinationEntry& a, const CombinationEntry& b) { return a.count > b.count; }

// Takes a position from 0. A table too short to have that position gives 0, a threshold that no
// positive count fails.
int AtPosition(const std::vector<CombinationEntry>& table, int n)
{
    return n < static_cast<int>(table.size()) ? table[static_cast<std::size_t>(n)].count : 0;
}

// The most frequent categories first within each entry.
void OrderByFrequency(std::vector<CombinationEntry>& table, const std::vector<int>& frequencies, int k)
{
    // Sorting stops at k because the unused slots after it hold 0 and must stay at the end. Only
    // the order in which names are built changes, since MeetsCombination gives the same answer for
    // any order of categories.
    for (CombinationEntry& e : table)
        std::stable_sort(e.categories.begin(), e.categories.begin() + k, [&](int a, int b) {
            return frequencies[static_cast<std::size_t>(a)] > frequencies[static_cast<std::size_t>(b)];
        });
}

std::vector<int> ParseNumbers(const std::string& text)
{
    std::vector<int> numbers;
    std::string token;
    // The loop runs one step past the text and reads a made-up ';' there, so the last number is
    // stored without a separator after it. "3;5_7" gives 3, 5, 7, and doubled separators add
    // nothing.
    for (std::size_t i = 0; i <= text.size(); i++)
    {
        const char c = i < text.size() ? text[i] : ';';
        if (c == ';' || c == ' ' || c == '_')
        {
            // A token that does not start with a number becomes 0, which CheckCombinationSettings
            // then refuses as below 1.
            if (!token.empty())
                numbers.push_back(std::atoi(token.c_str()));
            token.clear();
        }
        else
            token += c;
    }
    return numbers;
}

std::string ResultLine(const SurveyDocument& doc, const CombinationSettings& s, const CombinationEntry& e, int k)
{
    // The base is the size of the selection when the count was limited to it, else the whole
    // document: 30 of 120 observations give 25 percent. An empty base gives 0 instead of a
    // division by zero.
    const int base = s.onlyCurrentStratum && doc.selection.currentStratum != 0 ? doc.selection.selectedCount
                                                                                : doc.observationCount;
    const double percent = base > 0 ? e.count * 100.0 / base : 0.0;
    return CombinationName(doc, s, e, k) + "\t" + std::to_string(e.count) + "\t" +
           FormatDecimalText(false, CurrentSettings().percentDecimals, percent) + "%\r\n";
}

bool AskToGoOn(long long combinations)
{
    DocumentPrompts* prompts = Service<DocumentPrompts>::Find();
    const std::string text = FillPlaceholders(FrenchText("Le calcul porte sur # combinaisons. Continuer ?"),
                                              {std::to_string(combinations)});
    // Without a prompt service the answer is no, so a very long search does not start unasked.
    return prompts != nullptr && prompts->AskYesNo(0, text.c_str());
}

// Works out one observation's value for the new variable. It reads the stored settings and table,
// so these must not change between the calculation and the end of the pipeline run.
void ComputeCombination(SurveyDocument& doc, const unsigned char* record)
{
    const CombinationSettings& s = Combinations();
    if (s.question < 0 || s.question >= doc.QuestionCount())
        return;
    const std::vector<int> answers = AnswersOfRecord(doc.Question(s.question), record);
    const QuestionRecord& target = doc.Question(Pipeline().currentQuestion);
    CurrentValue& v = Pipeline().current;
    std::size_t at = 0;
    // In mode 1 the count field of current holds the combination's length, not a number of
    // observations.
    const int k = s.mode == 1 ? s.current.count : s.size;
    // The new question has one category per combination kept, so the spare entry at the end of the
    // table is not tested. An observation meeting the first and third combinations gets categories
    // 1 and 3.
    const int categories = s.mode == 1 ? 1 : target.NbModalites;
    // The test on at + 1 leaves the last slot of the value's categories unwritten.
    for (int i = 0; i < categories && at + 1 < v.categories.size(); i++)
    {
        if (s.mode != 1 && static_cast<std::size_t>(i) >= s.table.size())
            break;
        const CombinationEntry& e = s.mode == 1 ? s.current : s.table[static_cast<std::size_t>(i)];
        if (MeetsCombination(answers, e, s.mode == 1 ? k : s.size, s.whole))
            v.categories[at++] = static_cast<unsigned char>(i + 1);
    }
}

} // namespace

CombinationSettings& Combinations()
{
    // One object serves the whole program, so the dialog finds its last entries again and the
    // pipeline callback finds the last results.
    static CombinationSettings settings;
    return settings;
}

int CheckCombinationSettings(const SurveyDocument& doc, CombinationSettings& s)
{
    if (s.question < 0 || s.question >= doc.QuestionCount() || !IsMultipleQuestion(doc, s.question))
        return 1;
    if (s.mode == 2 && (s.best < 1 || s.best > MostBest))
        return 2;
    if (s.mode == 2 && (s.size < 2 || s.size > LongestCombination))
        return 3;
    if (s.mode != 1)
        return 0;
    const std::vector<int> numbers = ParseNumbers(s.text);
    if (numbers.empty() || numbers.size() > LongestCombination)
        return 4;
    CombinationEntry e;
    // A number typed twice is accepted and adds to the length, but does not change which
    // observations meet the combination.
    for (std::size_t k = 0; k < numbers.size(); k++)
    {
        if (numbers[k] < 1 || numbers[k] > doc.Question(s.question).NbModalites)
            return 4;
        e.categories[k] = numbers[k];
    }
    // Stored only after all numbers have passed, so a refused text leaves the previous combination
    // as it was.
    s.current = e;
    // The current combination's length is kept in its count until it is counted.
    s.current.count = static_cast<int>(numbers.size());
    return 0;
}

long long CountOfCombinations(int p, int k)
{
    if (k < 0 || k > p)
        return 0;
    // Multiplying before dividing keeps each step exact, because the product of i consecutive
    // integers divides by i factorial. For p = 5 and k = 3, c goes 3, 6, 10.
    long long c = 1;
    for (int i = 1; i <= k; i++)
        c = c * (p - k + i) / i;
    return c;
}

// The same vector is passed to each visit and changed afterwards, so a visitor must copy what it
// wants to keep. For p = 4 and k = 2 the order is 12, 13, 14, 23, 24, 34. A visit that returns
// false ends the enumeration.
void EnumerateCombinations(int p, int k, const std::function<bool(const std::vector<int>&)>& visit)
{
    if (k < 1 || k > p)
        return;
    std::vector<int> c(static_cast<std::size_t>(k));
    for (int i = 0; i < k; i++)
        c[static_cast<std::size_t>(i)] = i + 1;
    while (visit(c))
    {
        // Looks from the right for a position that can still grow; position i can reach p - k + i
        // + 1 at most. With p = 5 and k = 3, after 1 4 5 only the first can grow, and the rest
        // restart just above it: 2 3 4.
        int i = k - 1;
        while (i >= 0 && c[static_cast<std::size_t>(i)] == p - k + i + 1)
            i--;
        if (i < 0)
            return;
        c[static_cast<std::size_t>(i)]++;
        for (int j = i + 1; j < k; j++)
            c[static_cast<std::size_t>(j)] = c[static_cast<std::size_t>(j - 1)] + 1;
    }
}

// With whole, the first category missing decides against; otherwise the first one held decides in
// favour. Answers {1, 3} against the combination {1, 2} fail the first rule and meet the second.
bool MeetsCombination(const std::vector<int>& answers, const CombinationEntry& combination, int k, bool whole)
{
    for (int i = 0; i < k; i++)
    {
        const bool held =
            std::find(answers.begin(), answers.end(), combination.categories[static_cast<std::size_t>(i)]) !=
            answers.end();
        if (whole && !held)
            return false;
        if (!whole && held)
            return true;
    }
    // Reached when no category settled the matter: all were held under whole, or none was held
    // under the other rule.
    return whole;
}

int EvaluateCombination(SurveyDocument& doc, CombinationSettings& s)
{
    const int k = s.current.count;
    // Works on a copy because current.count must go on holding the length, which the result text
    // and the new variable still need. The copy's count becomes the number of observations.
    CombinationEntry e = s.current;
    e.count = CountOf(CountedAnswers(doc, s), e, k, s.whole);
    s.table = {e};
    return e.count;
}

// Needs settings that passed the check in mode 2, since size is used as a divisor and as a length
// within the categories array. A refused prompt returns before the old table is touched.
bool FindBestCombinations(SurveyDocument& doc, CombinationSettings& s)
{
    const int p = doc.Question(s.question).NbModalites;
    const long long total = CountOfCombinations(p, s.size);
    if (total > CombinationsAskedAbout && !AskToGoOn(total))
        return false;
    const std::vector<std::vector<int>> answers = CountedAnswers(doc, s);
    const std::vector<int> frequencies = Frequencies(doc, s, answers);
    // Shares about 200 characters among the labels of a name: three categories get 66 each, which
    // makes 200 with the two separators.
    s.labelLength = 200 / s.size;
    s.table.clear();
    long long visited = 0;
    // The wait dialog counts the combinations (in steps of the poll when
    // there are more than its counter holds).
    const long long scale = total > std::numeric_limits<int>::max() ? EscapePollEvery : 1;
    // A total of 3,000,000,000 does not fit an int and becomes 2,929,687 steps.
    const int steps = static_cast<int>(total / scale);
    OpenWaitDialog(0, steps);
    SetWaitText(FrenchText("Calcul en cours..."));
    EnumerateCombinations(p, s.size, [&](const std::vector<int>& c) {
        // Escape stops between combinations, keeping the best found so far.
        if (++visited % EscapePollEvery == 0)
        {
            if (CheckEscapePressed())
                return false;
            (void)StepWaitDialog(static_cast<int>(visited / scale), steps);
        }
        // The count of the spare entry after the N best, or 0 until the table has one. With best =
        // 2 and counts 9, 7, 5 the threshold is 5, and a combination with a category chosen fewer
        // than 5 times is passed over without reading the answers.
        const int threshold = AtPosition(s.table, s.best);
        for (int category : c)
            if (frequencies[static_cast<std::size_t>(category)] == 0 ||
                frequencies[static_cast<std::size_t>(category)] < threshold)
                return true;
        CombinationEntry e;
        std::copy(c.begin(), c.end(), e.categories.begin());
        e.count = CountOf(answers, e, s.size, s.whole);
        if (e.count == 0 || (static_cast<int>(s.table.size()) >= s.best && e.count <= threshold))
            return true;
        s.table.push_back(e);
        // Sorted after each insertion because the threshold is read by position. The table holds
        // at most best + 2 entries here, so this stays cheap beside the counting.
        std::stable_sort(s.table.begin(), s.table.end(), ByCount);
        // Only position N is ever compared with: N + 1 entries are enough.
        if (static_cast<int>(s.table.size()) > s.best + 1)
            s.table.resize(static_cast<std::size_t>(s.best) + 1);
        return true;
    });
    CloseWaitDialog();
    std::stable_sort(s.table.begin(), s.table.end(), ByCount);
    // Done after the search, on the finished table; it leaves the order of the entries alone.
    OrderByFrequency(s.table, frequencies, s.size);
    return true;
}

std::string CombinationName(const SurveyDocument& doc, const CombinationSettings& s, const CombinationEntry& e, int k)
{
    std::string name;
    for (int i = 0; i < k; i++)
    {
        if (i > 0)
            name += "_";
        // Each label is cut to labelLength, but to no less than one character.
        name += GetCategoryLabel(doc, s.question, e.categories[static_cast<std::size_t>(i)])
                    .substr(0, static_cast<std::size_t>(std::max(1, s.labelLength)));
    }
    return name;
}

std::string CombinationResultText(SurveyDocument& doc, CombinationSettings& s)
{
    if (s.mode == 1)
        return s.table.empty() ? std::string() : ResultLine(doc, s, s.table.front(), s.current.count);
    // Leaves out the spare entry the search may keep beyond the N asked for.
    const int n = std::min(s.best, static_cast<int>(s.table.size()));
    std::string text = FillPlaceholders(PaperText("# combinaisons de # modalités"),
                                        {std::to_string(n), std::to_string(s.size)}) +
                       "\r\n\r\n";
    for (int i = 0; i < n; i++)
        text += ResultLine(doc, s, s.table[static_cast<std::size_t>(i)], s.size);
    return text;
}

int AppendCombinationVariable(SurveyDocument& doc, const CombinationSettings& s)
{
    ClearPendingMarks(doc);
    SnapshotAnswerLayout(doc);
    QuestionRecord& t = doc.questionTemplate;
    CopyQuestion(*InitQuestion(), t);
    const std::string name = PaperText("COMBINAISONS");
    // The short name is cut to 40 characters while the label keeps the full text. Both are set
    // before the name is made unique, as that step works on the template.
    t.Variable.Set(name.substr(0, 40).c_str());
    t.Libelle.Set(name.c_str());
    MakeQuestionNameUnique(doc, t);
    std::string categories;
    if (s.mode == 1)
    {
        t.Type = 1;
        t.NbModalites = 1;
        categories = CombinationName(doc, s, s.current, s.current.count);
    }
    else
    {
        const int n = std::min(s.best, static_cast<int>(s.table.size()));
        if (n < 1)
            return -1;
        // One observation can meet several combinations, so the question allows as many answers as
        // it has categories.
        t.Type = 2;
        t.NbModalites = t.MaxReponses = n;
        // Category i + 1 is named after table entry i, the same pairing ComputeCombination uses,
        // so the table must not be reordered in between.
        for (int i = 0; i < n; i++)
            categories += (i > 0 ? " ; " : "") + CombinationName(doc, s, s.table[static_cast<std::size_t>(i)], s.size);
    }
    t.Modalites.Set(categories.c_str());
    if (AppendQuestion(doc) != 1)
        return -1;
    // The appended question is the last one, which gives its index.
    const int q = doc.QuestionCount() - 1;
    PendingMark(doc, q) |= MarkAdded;
    // The kind must be in place before the changes are applied, as it is the one
    // ComputeCombination is registered under.
    Pipeline().combinationKind = CombinationKind42;
    return ApplyVariableChanges(doc, ComputeWait) ? q : -1;
}

void RegisterCombinationKind() { RegisterKindComputation(CombinationKind42, ComputeCombination); }

} // namespace quorin::tools
