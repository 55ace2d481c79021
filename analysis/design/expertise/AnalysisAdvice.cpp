/*
 * Turns the document's question counts and study context into an array of indicators, then lets
 * tab-separated rules add points to numbered advice. ScoreAdvice sets the order:
 * ComputeAdviceIndicators runs first because ApplyAdviceRule reads its results, then
 * ScoreAdviceText resets, adds up and ranks the scores. SelectedAdvice and BuildDiagnosticAppendix
 * only read the finished state. That state is an AdviceScoring passed by reference, except in
 * ScoreAdvice and CompareAdviceScores, which use the shared one from Advice().
 */
#include "analysis/design/expertise/AnalysisAdvice.h"

#include "analysis/design/expertise/ExpertiseFiles.h"
#include "analysis/design/expertise/ExpertiseOptions.h"
#include "analysis/design/model/Groups.h"
#include "analysis/design/view/QuestionLine.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/util/FileUtilities.h"
#include "analysis/shell/util/Words.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

namespace quorin
{

namespace
{

// The index is the slot in the indicators array, not the position in the table: Nb_ON is listed
// after Nb_gFExNb_ON (26) yet has slot 12.
struct IndicatorName
{
    const char* name;
    int index;
};

// The table's names and indexes (Nb_vON 19, Nb_vF 20), in the appendix's order.
constexpr IndicatorName AppendixOrder[AdviceIndicatorCount] = {
    {"Nb_Q", 1},         {"Nb_R", 2},          {"TYPEENQ", 3},      {"POURC_F", 4},      {"POURC_FM", 5},
    {"POURC_FO", 6},     {"POURC_FE", 7},      {"POURC_ON", 8},     {"POURC_OC", 9},     {"POURC_OD", 10},
    {"POURC_OT", 11},    {"Nb_gFE", 15},       {"Nb_gON", 16},      {"Nb_carQ", 17},     {"Nb_carR", 18},
    {"Nb_vF", 20},       {"Nb_vON", 19},       {"Nb_vOT", 21},      {"Nb_vONxNb_vF", 22}, {"Nb_NxNb_F", 23},
    {"Nb_FxNb_gON", 24}, {"Nb_FxNb_gFE", 25},  {"Nb_gFExNb_ON", 26}, {"Nb_ON", 12},      {"Nb_OT1", 13},
    {"Nb_OT3", 14}};

// Size in bytes; an empty path, a failed stat and an empty file all give 0, so the indicator built
// on it drops to 0 instead of stopping the scoring.
long long FileSize(const std::string& path)
{
    struct stat status = {};
    if (path.empty() || ::stat(NativePath(path).c_str(), &status) != 0)
        return 0;
    return static_cast<long long>(status.st_size);
}

// Whole percentage, cut and not rounded: 2 of 3 gives 66. Shares computed separately may therefore
// add up to less than 100.
int CountShare(int count, int n) { return n > 0 ? count * 100 / n : 0; }

} // namespace

AdviceScoring& Advice()
{
    static AdviceScoring scoring;
    return scoring;
}

int IndicatorIndex(const std::string& name)
{
    for (const IndicatorName& entry : AppendixOrder)
        if (name == entry.name)
            return entry.index;
    return 0;
}

// Clears the array before filling it, which also keeps slot 0 at 0 for rules that name an unknown
// indicator. The products at the end need the counts of the earlier loops, so they must stay last.
void ComputeAdviceIndicators(const SurveyDocument& doc, std::array<int, AdviceIndicatorCount + 1>& v)
{
    v.fill(0);
    const StudyContext& context = ExpertiseSetup().context;
    const auto& c = doc.questionTypeCounts;
    const int n = doc.QuestionCount();
    const int N = doc.observationCount;
    const int F = c[1] + c[2] + c[3] + c[5];
    v[1] = n;
    v[2] = N;
    v[3] = context.Value(1) == 0 || context.Value(1) == 5 ? 1 : 0;
    v[4] = CountShare(F, n);
    v[5] = CountShare(c[2], n);
    v[6] = CountShare(c[3], n);
    v[7] = CountShare(c[5], n);
    v[8] = CountShare(c[4], n);
    v[9] = CountShare(c[7], n);
    v[10] = CountShare(c[8], n);
    v[11] = CountShare(c[6], n);
    v[12] = c[4];
    long long longLabels = 0;
    int longTexts = 0;
    for (int q = 0; q < n; q++)
    {
        const QuestionRecord& r = doc.Question(q);
        if (r.Type != 6)
            continue;
        // A text question right after one with the OtherSpecifyBit counts in slot 13 only, however
        // many lines it has; slot 14 takes the others with two lines or more.
        if (q > 0 && (doc.Question(q - 1).Attributs & OtherSpecifyBit) != 0)
            v[13]++;
        else if (r.NbLignes >= 2)
            v[14]++;
        // Separate from the choice above, so a follow-up question with two lines or more still
        // enters the mean label length.
        if (r.NbLignes >= 2)
        {
            longLabels += r.Libelle.GetLength();
            longTexts++;
        }
    }
    for (const grouperec& group : doc.questionnaire.groups)
        (group.Type == NumericGroupKind ? v[16] : v[15])++;
    // Mean label length divided by 5, cut at each division: 3 labels of 200 characters in total
    // give 66, then 13.
    v[17] = longTexts > 0 ? static_cast<int>(longLabels / longTexts / 5) : 0;
    // Without observations or text questions there is no mean length of the answers.
    v[18] = c[6] > 0 && N > 0 ? static_cast<int>(FileSize(doc.openAnswersFileName) / c[6] / N) : 0;
    // Items 8 to 10 of the context hold question indexes. Invalid ones are skipped, and a question
    // given in two items counts twice.
    for (int item = 8; item <= 10; item++)
    {
        const int q = context.Value(item);
        if (IsValidQuestionIndex(doc, q) == 0)
            continue;
        const int type = doc.Question(q).Type;
        v[19] += type == 4 ? 1 : 0;
        v[20] += IsClosedType(type) ? 1 : 0;
        v[21] += type == 6 ? 1 : 0;
    }
    v[22] = v[20] * v[19];
    v[23] = v[12] * F;
    v[24] = v[16] * F;
    v[25] = v[15] * F;
    v[26] = v[15] * v[12];
}

std::string CollapseRuleText(std::string text)
{
    // The search resumes one character before the replacement, because the shortened text may form
    // a new pair there: three tabs become two, then one. The test for position 0 keeps the
    // subtraction from wrapping around.
    for (const auto& [pair, single] : {std::pair<const char*, const char*>{"\t\t", "\t"}, {"\t\r", "\t"}})
        for (std::size_t at = text.find(pair); at != std::string::npos; at = text.find(pair, at > 0 ? at - 1 : 0))
            text.replace(at, 2, single);
    return text;
}

void ApplyAdviceRule(const std::string& piece, AdviceScoring& scoring)
{
    if (std::count(piece.begin(), piece.end(), '\t') < 6)
        return;
    std::vector<std::string> fields;
    std::size_t from = 0;
    // The seventh field takes the whole rest of the piece, further tabs included; its number is
    // still read because strtol stops at the first character that doesn't fit.
    for (int k = 0; k < 7; k++)
    {
        const std::size_t tab = k < 6 ? piece.find('\t', from) : std::string::npos;
        fields.push_back(piece.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
        from = tab + 1;
    }
    const auto number = [](const std::string& field, int& value) {
        char* end = nullptr;
        const long read = std::strtol(field.c_str(), &end, 10);
        // No digits read means the field is no number, and the whole rule is dropped before it can
        // touch a score.
        if (end == field.c_str())
            return false;
        value = static_cast<int>(read);
        return true;
    };
    int advice = 0, below = 0, minimum = 0, within = 0, maximum = 0, above = 0;
    if (!number(fields[0], advice) || !number(fields[2], below) || !number(fields[3], minimum) ||
        !number(fields[4], within) || !number(fields[5], maximum) || !number(fields[6], above))
        return;
    std::string name = fields[1];
    // A name of blanks only is erased completely here; the next line then gets npos + 1, which is
    // 0, and leaves it empty.
    name.erase(0, name.find_first_not_of(" \r\n"));
    name.erase(name.find_last_not_of(" \r\n") + 1);
    if (advice < 1 || advice > AdviceCount)
        return;
    // An unknown name reads slot 0, so its rule is still applied, with that slot's value.
    const int v = scoring.indicators[static_cast<std::size_t>(IndicatorIndex(name))];
    // Both bounds belong to the middle range: with minimum 10 and maximum 30, a value of 9 adds
    // below, 10 and 30 add within, 31 adds above. Several rules for one advice add up.
    scoring.scores[static_cast<std::size_t>(advice)] += v < minimum ? below : v > maximum ? above : within;
}

std::vector<std::string> SplitAdvicePieces(const std::string& text, std::size_t limit)
{
    std::vector<std::string> pieces;
    std::size_t from = 0;
    while (from <= text.size() && pieces.size() < limit)
    {
        const std::size_t mark = text.find('\xA7', from);
        const std::string piece = text.substr(from, mark == std::string::npos ? std::string::npos : mark - from);
        // The first piece is kept even when empty, so the text after the first mark lands at index
        // 1 whether or not something precedes it.
        if (!piece.empty() || pieces.empty())
            pieces.push_back(piece);
        if (mark == std::string::npos)
            break;
        from = mark + 1;
    }
    return pieces;
}

bool CompareAdviceScores(int a, int b)
{
    const AdviceScoring& s = Advice();
    return s.scores[static_cast<std::size_t>(a)] > s.scores[static_cast<std::size_t>(b)];
}

bool CompareAdviceNumbers(int a, int b) { return a < b; }

// Expects the indicators to be computed already. Scores and order restart from scratch, so
// repeated calls don't accumulate.
void ScoreAdviceText(const std::string& rules, AdviceScoring& scoring)
{
    scoring.scores.fill(0);
    for (int i = 0; i <= AdviceCount; i++)
        scoring.order[static_cast<std::size_t>(i)] = i;
    const std::vector<std::string> pieces = SplitAdvicePieces(CollapseRuleText(rules), static_cast<std::size_t>(-1));
    for (std::size_t i = 1; i < pieces.size(); i++)
        ApplyAdviceRule(pieces[i], scoring);
    // Slot 0 stays outside the sort, and stability leaves equal scores in number order: advice 3
    // and 7 with 5 points each stay 3, then 7.
    std::stable_sort(scoring.order.begin() + 1, scoring.order.end(), [&scoring](int a, int b) {
        return scoring.scores[static_cast<std::size_t>(a)] > scoring.scores[static_cast<std::size_t>(b)];
    });
}

void ScoreAdvice(const SurveyDocument& doc)
{
    AdviceScoring& scoring = Advice();
    ComputeAdviceIndicators(doc, scoring.indicators);
    static std::string scoringPath;
    // Without a scoring file the rules are empty, which leaves the scores at 0 and the order at 1
    // to 29.
    const std::string rules = LocateExpertiseFile("BaremeConseils", scoringPath) ? ReadWholeTextFile(scoringPath) : "";
    ScoreAdviceText(rules, scoring);
}

// Takes the best count entries, then sorts them by number. An entry that is left out is not
// replaced by the next best, so the result may hold fewer than count pieces.
std::string SelectedAdvice(const std::vector<std::string>& pieces, const AdviceScoring& scoring, int count)
{
    count = std::clamp(count, 0, AdviceCount);
    std::vector<int> chosen(scoring.order.begin() + 1, scoring.order.begin() + 1 + count);
    std::sort(chosen.begin(), chosen.end(), CompareAdviceNumbers);
    std::string text;
    // The advice number is also the index into pieces, so pieces[0] is not shown; the lower bound
    // also covers an order that was never filled and still holds zeros.
    for (int a : chosen)
        if (a >= 1 && static_cast<std::size_t>(a) < pieces.size() && HasWordChar(pieces[static_cast<std::size_t>(a)].c_str()) != 0 &&
            scoring.scores[static_cast<std::size_t>(a)] > 0)
            text += pieces[static_cast<std::size_t>(a)] + ExpertiseSeparator();
    return text;
}

void BuildDiagnosticAppendix(const AdviceScoring& scoring, std::string& text)
{
    text += "\r\n\r\n";
    for (const IndicatorName& entry : AppendixOrder)
        text += std::string(entry.name) + " : " + std::to_string(scoring.indicators[static_cast<std::size_t>(entry.index)]) +
                "\r\n";
    text += "\r\n\r\n";
    for (int i = 1; i <= AdviceCount; i++)
    {
        const int a = scoring.order[static_cast<std::size_t>(i)];
        text += "\xA7" + std::to_string(a) + " : " + std::to_string(scoring.scores[static_cast<std::size_t>(a)]) + "\r\n";
    }
}

} // namespace quorin
