/*
 * Builds the text of the part of the report that judges the questionnaire itself, taking sizes,
 * labels and question types from the document. The Evaluate functions turn counts into means or
 * shares and append one tab-separated line per criterion, while the review and the time estimate
 * append plain sentences. Criteria, coefficients and study context come from the shared expertise
 * settings, so these must be loaded before a call. The wording counts live in one static object,
 * which spares a second run of the lemmatiser.
 */
#include "analysis/design/expertise/QuestionnaireEvaluation.h"

#include "analysis/design/expertise/ExpertiseFiles.h"
#include "analysis/design/expertise/ExpertiseOptions.h"
#include "analysis/design/model/DesignerState.h"
#include "analysis/design/model/Groups.h"
#include "analysis/design/view/QuestionLine.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/TextEditing.h"

#include <cctype>
#include <cstring>

namespace quorin
{

namespace
{

// Does no range check of its own, so callers keep q between 0 and QuestionCount() - 1.
const QuestionRecord& QuestionAt(const SurveyDocument& doc, int q) { return doc.Question(q); }

// A value and its judgement, or "-" and none when the value cannot be computed.
void AppendJudged(std::string& text, int slot, const std::string& valueText, double value, bool defined)
{
    // With defined false the caller's valueText and value are both ignored, so callers may pass a
    // placeholder 0 for a mean over no questions.
    const ExpertiseSettings& setup = ExpertiseSetup();
    const ExpertiseCriterion& c = setup.options.Criterion(slot);
    const Judgement j = defined ? JudgeAgainstIdeal(c, setup.context, value) : Judgement{};
    text += JudgedLine(c, defined ? valueText : "-", j);
}

std::string RemarkText(const char* key, const std::vector<std::string>& arguments)
{
    return FillPlaceholders(ContentText(key), arguments) + "\r\n";
}

} // namespace

// Scans once from left to right and substitutes at most one conversion. With "%.1f mod." and 3.25,
// the digits give n = 1, the number is formatted with one decimal and " mod." is copied behind it.
// A form it does not know, such as "%5d", keeps its '%' and the scan goes on, so a later valid
// conversion can still take the value.
std::string FormatValueTemplate(const std::string& format, double value)
{
    std::string out;
    bool done = false;
    for (std::size_t i = 0; i < format.size(); i++)
    {
        if (done || format[i] != '%')
        {
            out += format[i];
            continue;
        }
        std::size_t j = i + 1;
        int decimals = 6;
        if (j < format.size() && format[j] == '.')
        {
            std::size_t k = j + 1;
            int n = 0;
            // The bound on n stops the accumulation before a long digit string could overflow the
            // int.
            while (k < format.size() && std::isdigit(static_cast<unsigned char>(format[k])) && n < 100)
                n = n * 10 + (format[k++] - '0');
            // At least one digit and a closing 'f' are required; "%.f" therefore stays literal
            // text.
            if (k > j + 1 && k < format.size() && format[k] == 'f')
            {
                // Precision is capped at 8 decimals. Moving i to the 'f' makes the loop's own
                // increment continue just after the conversion.
                out += ExpertiseNumber(value, n > 8 ? 8 : n);
                i = k;
                done = true;
                continue;
            }
        }
        else if (j < format.size() && (format[j] == 'd' || format[j] == 'i'))
        {
            // The cast drops the fraction instead of rounding, so 7.9 is written as 7.
            out += std::to_string(static_cast<long long>(value));
            i = j;
            done = true;
            continue;
        }
        else if (j < format.size() && format[j] == 'f')
        {
            out += ExpertiseNumber(value, decimals);
            i = j;
            done = true;
            continue;
        }
        out += '%';
    }
    return out;
}

// The tabs set the four columns that the report dialog lines up with its tab stops. An undefined
// value arrives here with a default Judgement, but the line keeps its four fields.
std::string JudgedLine(const ExpertiseCriterion& criterion, const std::string& valueText, const Judgement& judgement)
{
    return FillPlaceholders("#\t#\t#\t#\r\n", {criterion.nom, valueText, judgement.range, judgement.verdict});
}

// One pass sums label lengths over all questions, and category numbers over closed ones only.
// Three closed questions with 2, 5 and 4 categories among ten questions give 11 / 3, about 3.67,
// not 11 / 10. The type shares rely on doc.questionTypeCounts, which must already match the
// questions.
void EvaluateQuestionnaireCounts(const SurveyDocument& doc, std::string& text)
{
    const int n = doc.QuestionCount();
    const bool any = n > 0;
    const auto& types = doc.questionTypeCounts;
    long long labelLength = 0;
    long long categories = 0;
    int closed = 0;
    for (int q = 0; q < n; q++)
    {
        labelLength += QuestionAt(doc, q).Libelle.GetLength();
        if (IsClosedType(QuestionAt(doc, q).Type))
        {
            categories += QuestionAt(doc, q).NbModalites;
            closed++;
        }
    }
    // The guards avoid a division by zero. Without questions the label mean and both shares are
    // shown as "-", whereas the category mean is judged as 0 when there is no closed question.
    const double meanLabel = any ? static_cast<double>(labelLength) / n : 0;
    const double meanCategories = closed > 0 ? static_cast<double>(categories) / closed : 0;
    const double openShare = any ? types[6] * 100.0 / n : 0;
    const double scaleShare = any ? types[5] * 100.0 / n : 0;
    const double rules = static_cast<double>(doc.questionnaire.jumps.size());
    AppendJudged(text, CK_NBQ, FormatValueTemplate(ContentText("R1-1"), n), n, true);
    // Only the printed text is rounded; the judgement gets the full value, so a mean close to a
    // limit may print as that limit and still fall on one side of it.
    AppendJudged(text, CK_LIB, ExpertiseNumber(meanLabel, 0) + " car.", meanLabel, any);
    AppendJudged(text, CK_MOD, ExpertiseNumber(meanCategories, 1) + " mod.", meanCategories, true);
    AppendJudged(text, CK_OT, ExpertiseNumber(openShare, 1) + "%", openShare, any);
    AppendJudged(text, CK_FE, ExpertiseNumber(scaleShare, 1) + "%", scaleShare, any);
    AppendJudged(text, CK_RVS, FormatValueTemplate(ContentText("R1-2"), rules), rules, true);
}

WordingCounts& ExpertiseWording()
{
    static WordingCounts counts;
    return counts;
}

// Depends on the marker that WordingInputText puts between the two blocks surviving in the result.
// If it is absent, find gives npos and substr keeps the whole text, so verbs are then counted
// everywhere.
WordingCounts CountWordingTags(const std::string& result)
{
    WordingCounts counts;
    const std::size_t cut = result.find("GroupesQuorin");
    const std::string leading = result.substr(0, cut);
    counts.verbs = CountOccurrences(leading.c_str(), "_V", true);
    for (const char* tag : {"mais_G", "ou_G", "et_G", "donc_G", "or_G", "ni_G", "car_G"})
        counts.conjunctions += CountOccurrences(result.c_str(), tag, true);
    // The leading space keeps words that merely end in "ne" out of the count.
    counts.negations = CountOccurrences(result.c_str(), " ne_G", true);
    // Set for an empty result too, so the counts are not taken again until something clears this
    // flag.
    counts.computed = true;
    return counts;
}

// A question with GroupBreakBit set goes into the leading block, the others after the marker. Only
// the leading block is searched for verbs, so moving a label across the marker changes the verb
// count.
std::string WordingInputText(const SurveyDocument& doc)
{
    std::string leading;
    std::string followers;
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        std::string& into = (QuestionAt(doc, q).Attributs & GroupBreakBit) != 0 ? leading : followers;
        into += std::string(QuestionAt(doc, q).Libelle.Get()) + "\r\n";
    }
    return leading + "GroupesQuorin\r\n" + followers;
}

// Two cases without a value are kept apart: with no lemmatiser the line says it was not judged,
// with no questions it shows "-". Otherwise each count is divided by the number of questions, so
// 12 verbs over 8 questions give 1.5.
void EvaluateLabelWording(const SurveyDocument& doc, std::string& text)
{
    const auto& lemmatise = TextServices().lemmatise;
    WordingCounts& counts = ExpertiseWording();
    if (lemmatise && !counts.computed)
    {
        std::string result;
        TemporaryPair files;
        if (files.Create(WordingInputText(doc)))
        {
            if (lemmatise(files.input, files.output, 5))
                result = files.ReadOutput();
        }
        counts = CountWordingTags(result);
    }
    const int n = doc.QuestionCount();
    const bool defined = lemmatise && n > 0;
    const std::string notJudged = FrenchText("non évalué");
    struct Line
    {
        int slot;
        int count;
        const char* unit;
    };
    for (const Line& line : {Line{CK_VBS, counts.verbs, " verbes"}, Line{CK_CONJ, counts.conjunctions, " conj."},
                             Line{CK_NEG, counts.negations, " neg."}})
    {
        const double value = defined ? static_cast<double>(line.count) / n : 0;
        if (!lemmatise)
        {
            text += JudgedLine(ExpertiseSetup().options.Criterion(line.slot), notJudged, Judgement{});
            continue;
        }
        AppendJudged(text, line.slot, ExpertiseNumber(value, 1) + line.unit, value, defined);
    }
}

// Needs exactly two categories, with "oui" and "non" both found somewhere in the category text;
// their order does not matter. An invalid index gives 0, so callers need no check.
int IsYesNoQuestion(const SurveyDocument& doc, int q)
{
    if (IsValidQuestionIndex(doc, q) == 0)
        return 0;
    const QuestionRecord& r = QuestionAt(doc, q);
    return r.NbModalites == 2 && FindTextFolded(r.Modalites.Get(), "oui") != nullptr &&
                   FindTextFolded(r.Modalites.Get(), "non") != nullptr
               ? 1
               : 0;
}

// Each rule stops at its first match, so a remark appears at most once and names an example rather
// than a full list. The pair loops test q + 1 < n, which keeps the second index valid and skips
// them for fewer than two questions.
void ReviewQuestionnaireDesign(const SurveyDocument& doc, std::string& text)
{
    const int n = doc.QuestionCount();
    // Questions are indexed from 0 here but numbered from 1 for the user.
    const auto number = [](int q) { return std::to_string(q + 1); };
    if (doc.questionnaire.parts.empty())
        text += RemarkText("R1", {});
    // Looked for only while no group is defined. The category texts must be identical byte for
    // byte, so a difference in case or order prevents the remark.
    if (doc.questionnaire.groups.empty())
        for (int q = 0; q + 1 < n; q++)
            if (IsClosedType(QuestionAt(doc, q).Type) && IsClosedType(QuestionAt(doc, q + 1).Type) &&
                std::strcmp(QuestionAt(doc, q).Modalites.Get(), QuestionAt(doc, q + 1).Modalites.Get()) == 0)
            {
                text += RemarkText("R2", {number(q) + ", " + number(q + 1) + ", ..."});
                break;
            }
    for (int q = 0; q < n; q++)
        if (QuestionAt(doc, q).Type == 3 && QuestionAt(doc, q).MaxReponses >= 5)
        {
            text += RemarkText("R4", {number(q)});
            break;
        }
    for (int q = 0; q + 1 < n; q++)
        if (GetGroupFamily(doc, q) == -1 && GetGroupFamily(doc, q + 1) == -1 && IsScaleQuestion(doc, q) != 0 &&
            IsScaleQuestion(doc, q + 1) != 0 && QuestionAt(doc, q).NbModalites != QuestionAt(doc, q + 1).NbModalites)
        {
            text += RemarkText("R5", {number(q) + ", " + number(q + 1)});
            break;
        }
    for (int q = 0; q + 1 < n; q++)
        if (IsYesNoQuestion(doc, q) != 0 && IsYesNoQuestion(doc, q + 1) != 0)
        {
            text += RemarkText("R6", {number(q) + ", " + number(q + 1)});
            break;
        }
}

// Adds one coefficient per question according to its type; other types add nothing. A type 1, a
// type 3 and a type 6 question with one line add up to c[1] + c[2] + c[5].
double FillingTimeSum(const SurveyDocument& doc, const ExpertiseCriterion& criterion)
{
    const auto& c = criterion.coeffs;
    double sum = 0;
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        const QuestionRecord& r = QuestionAt(doc, q);
        switch (r.Type)
        {
        case 1:
        case 5: sum += c[1]; break;
        case 2:
        case 3: sum += c[2]; break;
        case 4:
        case 7:
        case 8: sum += c[3]; break;
        case 6:
            // The preceding question's attribute is tested first, so a type 6 question that
            // follows one with OtherSpecifyBit costs c[4] whatever its number of lines. The q > 0
            // test protects the look back.
            if (q > 0 && (QuestionAt(doc, q - 1).Attributs & OtherSpecifyBit) != 0)
                sum += c[4];
            else
                sum += r.NbLignes < 2 ? c[5] : c[6];
            break;
        default: break;
        }
    }
    return sum;
}

// Whole minutes decide the form, so 40.6 is written "40". For 47.8 the division by 10 is truncated
// to 4, which gives a low bound of 40 and a high one of 50.
std::string FillingTimeText(double sum)
{
    const long long t = static_cast<long long>(sum);
    if (t % 10 == 0 || sum <= 30)
        return std::to_string(t);
    const long long low = static_cast<long long>(sum / 10) * 10;
    return std::to_string(low) + " - " + std::to_string(low + 10);
}

// The criterion's name serves as the sentence template here, with the time filled in. No judgement
// is made, unlike for the other criteria.
void EstimateFillingTime(const SurveyDocument& doc, std::string& text)
{
    const ExpertiseCriterion& c = ExpertiseSetup().options.Criterion(CK_TPSSAISIE);
    text += "\r\n" + FillPlaceholders(c.nom, {FillingTimeText(FillingTimeSum(doc, c))}) + "\r\n";
}

} // namespace quorin
