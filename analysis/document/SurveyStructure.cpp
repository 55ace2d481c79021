/*
 * Produces two French texts about a survey: a structure report and a tab-separated listing with
 * one line per question. The report is passed in pieces to a sink, in a fixed order; one sink
 * gathers them in a string, the other appends them to a file, and a sink that returns false ends
 * the report. The item counts are taken once, then used for the headings and to decide which item
 * sections appear. The listing is built whole and replaces its file. A separate helper finds the
 * text that two labels share.
 */
#include "analysis/document/SurveyStructure.h"

#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/DocumentFiles.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "core/io/FileHandle.h"
#include "core/que/QuestionnaireRecords.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace quorin
{

namespace
{

// Receives the report piece by piece; false stops the writing.
using StructureSink = std::function<bool(const std::string&)>;

const char* const StructureLineEnd = "\r\n";

std::string StructureLine(const char* utf8, const std::vector<std::string>& arguments = {})
{
    return FillPlaceholders(FrenchText(utf8), arguments) + StructureLineEnd;
}

std::string StructureNumber(long long n) { return std::to_string(n); }

std::string StructureBound(double value)
{
    // %g keeps six significant digits and drops trailing zeros: 18.0 prints as 18, and 1234567 as
    // 1.23457e+06.
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string StructureQuestionName(const SurveyDocument& doc, int q)
{
    return q >= 0 && q < doc.QuestionCount() ? std::string(doc.Question(q).Variable.Get()) : std::string("???");
}

struct StructureCounts
{
    int routings = 0;
    int crossTables = 0;
    int strata = 0;
    int analyses = 0;
};

StructureCounts CountStructureItems(const SurveyDocument& doc)
{
    StructureCounts c;
    c.routings = static_cast<int>(doc.questionnaire.jumps.size());
    c.crossTables = static_cast<int>(doc.questionnaire.crossTables.size());
    // The strata are counted in the selection state, where the report also reads them, while the
    // other counts come from the questionnaire description.
    c.strata = static_cast<int>(doc.selection.strata.size());
    c.analyses = static_cast<int>(doc.questionnaire.analyses.size());
    return c;
}

const char* const StructureHeadings[6] = {
    "I.   QUESTIONNAIRE :",
    "II.  # RENVOI(S) :",
    "III. # TRI(S) CROISE(S) :",
    "IV.  # DEFINITION(S) DE STRATE :",
    "V.   # ANALYSE(S) COMPLEMENTAIRE(S) :",
    "VI.  TAILLES DES FICHIERS",
};

std::string StructureHeading(int section, const StructureCounts& c)
{
    // Indexed by section from 0. The first and last headings have no # to fill, so their zeros
    // only keep the array aligned with the headings.
    const int counts[6] = {0, c.routings, c.crossTables, c.strata, c.analyses, 0};
    return StructureLine(StructureHeadings[section], {StructureNumber(counts[section])});
}

std::string StructureContents(const SurveyDocument& doc, const StructureCounts& c)
{
    std::string text = StructureLine("STRUCTURE DE L'ENQUETE '#'", {doc.surveyName});
    // All six headings are listed here, including those with a count of zero, whose sections are
    // left out further down.
    for (int section = 0; section < 6; section++)
        text += "  " + StructureHeading(section, c);
    return text;
}

const char* StructureTypeName(int type)
{
    static const char* const Names[] = {
        "Fermées à réponse unique",   "Fermées à réponses multiples",      "Fermées à réponses ordonnées",
        "Ouvertes numériques",        "Fermées à réponses sur une échelle", "Ouvertes textes",
        "Ouvertes codées",            "Dates",
    };
    // Types count from 1 and the array from 0: type 4 takes Names[3], the numeric one.
    return type >= 1 && type <= 8 ? Names[type - 1] : "???";
}

std::string NumericDescription(const QuestionRecord& r)
{
    // UnsetNumber marks a bound that was not given; testing for it keeps the marker from being
    // printed as a limit.
    const bool hasMin = r.MinNombre != UnsetNumber;
    const bool hasMax = r.MaxNombre != UnsetNumber;
    if (hasMin && hasMax)
        return FillPlaceholders(FrenchText("O(numérique) (minimum : #, maximum : #)"),
                                {StructureBound(r.MinNombre), StructureBound(r.MaxNombre)});
    if (hasMin)
        return FillPlaceholders(FrenchText("O(numérique) (minimum : #)"), {StructureBound(r.MinNombre)});
    if (hasMax)
        return FillPlaceholders(FrenchText("O(numérique) (maximum : #)"), {StructureBound(r.MaxNombre)});
    return FrenchText("O(numérique)");
}

// Gives the short form of a type with its limit: the greatest number of answers for types 2 and 3,
// the number of steps for type 5, the bounds for type 4.
std::string TypeDescription(const QuestionRecord& r)
{
    switch (r.Type)
    {
    case 1:
        return FrenchText("F(unique)");
    case 2:
        return FillPlaceholders(FrenchText("F(multiples) (# réponses au maximum)"), {StructureNumber(r.MaxReponses)});
    case 3:
        return FillPlaceholders(FrenchText("F(ordonnnées) (# réponses au maximum)"), {StructureNumber(r.MaxReponses)});
    case 4:
        return NumericDescription(r);
    case 5:
        return FillPlaceholders(FrenchText("F(échelle) (# échelons)"), {StructureNumber(r.NbModalites)});
    case 6:
        return FrenchText("O(texte)");
    case 7:
        return FrenchText("O(code)");
    case 8:
        return FrenchText("Date");
    default:
        return "???";
    }
}

bool HiddenQuestionsShown()
{
    const QuestionListSwitches& s = ListSwitches();
    // Hidden questions are left out only when hiding is switched on and the override is off.
    return !s.hideHiddenQuestions || s.showHiddenAnyway;
}

std::string DescribeStructureQuestion(const SurveyDocument& doc, int q)
{
    const QuestionRecord& r = doc.Question(q);
    std::string text = GetQuestionListLabel(doc, q) + " : " + TypeDescription(r);
    if (r.Cachee)
        text += " " + FrenchText("(cachée)");
    text += StructureLineEnd;
    const bool closed = r.Type == 1 || r.Type == 2 || r.Type == 3 || r.Type == 5;
    // Categories are numbered from 1, both in the text and in the call that fetches the label.
    if (closed)
        for (int k = 1; k <= r.NbModalites; k++)
            text += "      " + StructureNumber(k) + ". " + GetCategoryLabel(doc, q, k) + StructureLineEnd;
    if (r.Type == 4 && r.NbModalites >= 2)
    {
        text += "      ";
        // The boundaries between classes start at index 1 and are one fewer than the classes: four
        // classes print Classes[1] to Classes[3]. The second test keeps the index inside the array
        // if the stored count is larger.
        for (int k = 1; k < r.NbModalites && k < ModalityArraySize; k++)
        {
            char bound[64];
            // %f writes six decimals, so 18 appears as 18.000000; snprintf cuts a value too long
            // for the buffer.
            std::snprintf(bound, sizeof bound, "%f ; ", r.Classes[static_cast<std::size_t>(k)]);
            text += bound;
        }
        text += StructureLineEnd;
    }
    return text;
}

bool WriteQuestionnaireSection(const SurveyDocument& doc, const StructureCounts& c, const StructureSink& sink)
{
    std::string text = StructureLineEnd + StructureHeading(0, c);
    text += StructureLine("# questions :", {StructureNumber(doc.QuestionCount())});
    // Slot 0 stays unused so that the type is the index. A question whose type lies outside 1 to 8
    // is in the total above but in none of these lines. Hidden questions are counted in both, even
    // when the list below omits them.
    std::array<int, 9> perType = {};
    for (const auto& q : doc.questions)
        if (q->Type >= 1 && q->Type <= 8)
            perType[static_cast<std::size_t>(q->Type)]++;
    for (int type = 1; type <= 8; type++)
        if (perType[static_cast<std::size_t>(type)] > 0)
            text += StructureNumber(perType[static_cast<std::size_t>(type)]) + " " + FrenchText("de type") + " " +
                    FrenchText(StructureTypeName(type)) + StructureLineEnd;
    const bool hiddenShown = HiddenQuestionsShown();
    int written = 0;
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        // Skipped before the counter moves, so the flush interval counts written questions only.
        if (doc.Question(q).Cachee && !hiddenShown)
            continue;
        text += DescribeStructureQuestion(doc, q);
        // Flushed every ten questions: a large questionnaire is never held whole.
        if (++written % 10 == 0)
        {
            if (!sink(text))
                return false;
            text.clear();
        }
    }
    // Sends what remains since the last flush: with 23 questions written, pieces go out after 10
    // and 20, and this one holds the last three. With fewer than ten it also carries the heading
    // and the counts.
    return sink(text);
}

std::string DescribeStructureRouting(const SurveyDocument& doc, const JumpRecord& jump)
{
    std::string text = "  " + StructureQuestionName(doc, jump.Depart) + " : ";
    // The "si" part needs both the flag to be clear and at least one condition; otherwise the
    // routing reads as unconditional.
    if (!(jump.Type & JumpWithoutCondition) && !jump.condition.conditions.empty())
    {
        // DescribeFilter is given a local copy, not the document's own record, which is const
        // here.
        FilterRecord condition = jump.condition;
        text += FrenchText("si ") + DescribeFilter(doc, condition) + ", ";
    }
    if ((jump.Type & JumpWithoutTarget) || jump.Arrivee < 0)
        text += FrenchText("Aller à la fin du questionnaire");
    else
        text += FillPlaceholders(FrenchText("Aller à la question #"), {StructureQuestionName(doc, jump.Arrivee)});
    return text + StructureLineEnd;
}

std::string DescribeStructureAnalysis(const SurveyDocument& doc, const AnalysisRecord& a)
{
    // Shared by both variable lists of an analysis. The stored count is capped at
    // MaxAnalysisVariables, so that a larger one cannot lead past the array.
    auto names = [&](const auto& variables, int count) {
        std::string list;
        for (int i = 0; i < count && i < MaxAnalysisVariables; i++)
            list += (i > 0 ? ", " : "") + StructureQuestionName(doc, variables[static_cast<std::size_t>(i)]);
        return list;
    };
    std::string text = "  " + FillPlaceholders(FrenchText("Analyse de type # : "), {StructureNumber(a.Type)}) +
                       names(a.Variables1, a.NbVariables1);
    // The second list follows a slash, and an analysis with one list has no slash: "A, B / C"
    // against "A, B".
    if (a.NbVariables2 > 0)
        text += " / " + names(a.Variables2, a.NbVariables2);
    return text + StructureLineEnd;
}

std::string StructureItemSections(const SurveyDocument& doc, const StructureCounts& c)
{
    // A section without items adds nothing, not even its heading, and the result is empty when
    // there are none at all. The Roman numerals are fixed, so III may directly follow I.
    std::string text;
    if (c.routings > 0)
    {
        text += StructureLineEnd + StructureHeading(1, c);
        for (const JumpRecord& jump : doc.questionnaire.jumps)
            text += DescribeStructureRouting(doc, jump);
    }
    if (c.crossTables > 0)
    {
        text += StructureLineEnd + StructureHeading(2, c);
        for (const CrossTableRecord& t : doc.questionnaire.crossTables)
            text += "  " + StructureQuestionName(doc, t.Variable1) + " x " + StructureQuestionName(doc, t.Variable2) +
                    StructureLineEnd;
    }
    if (c.strata > 0)
    {
        text += StructureLineEnd + StructureHeading(3, c);
        for (std::size_t n = 0; n < doc.selection.strata.size(); n++)
        {
            FilterRecord stratum = *doc.selection.strata[n];
            // Numbered from 1, as strata are elsewhere in the document: strata[0] is stratum 1.
            text += "  " + StructureNumber(static_cast<long long>(n) + 1) + ". " + DescribeFilter(doc, stratum) +
                    StructureLineEnd;
        }
    }
    if (c.analyses > 0)
    {
        // The section's own heading is laid out more tightly than its line
        // in the contents list.
        text += StructureLineEnd +
                StructureLine("V. #ANALYSE(S) COMPLEMENTAIRE(S) :", {StructureNumber(c.analyses)});
        for (const AnalysisRecord& a : doc.questionnaire.analyses)
            text += DescribeStructureAnalysis(doc, a);
    }
    return text;
}

// A negative result from SizeOfFile is reported as 0 octets.
long long StructureFileSize(const std::string& path) { return std::max(SizeOfFile(path), 0LL); }

// Reopens the file for each piece and writes at its end, so the pieces follow one another and
// whatever the file held before the report stays in front of it.
bool AppendStructureText(const std::string& path, const std::string& text)
{
    FileHandle out;
    if (!out.OpenReadWrite(path.c_str()))
        return false;
    const std::int64_t end = out.GetSize();
    // Nothing is written unless the seek landed exactly on the end, otherwise the piece could
    // overwrite earlier text.
    return out.Seek(end) == end && out.WriteAll(text.data(), text.size());
}

std::string StructureSizes(const SurveyDocument& doc, const StructureCounts& c)
{
    std::string text = StructureLineEnd + StructureHeading(5, c);
    text += StructureLine("Questionnaire : # octets dans '#'",
                          {StructureNumber(StructureFileSize(doc.surveyFileName)), doc.surveyFileName});
    // The answers line needs at least one observation, whereas the line for open texts depends on
    // the text questions alone and can appear with no observations.
    if (doc.observationCount > 0)
        text += StructureLine("Réponses : # octets dans '#'",
                              {StructureNumber(StructureFileSize(doc.answersFileName)), doc.answersFileName});
    if (doc.textQuestionCount > 0 || doc.hasTextQuestion)
        text += StructureLine("Textes : # octets dans '#'",
                              {StructureNumber(StructureFileSize(doc.openAnswersFileName)), doc.openAnswersFileName});
    return text;
}

bool EmitSurveyStructure(const SurveyDocument& doc, const StructureSink& sink)
{
    const StructureCounts c = CountStructureItems(doc);
    // The chain of && fixes the order of the sections and stops at the first piece the sink
    // refuses; pieces already delivered are not taken back.
    return sink(StructureContents(doc, c)) && WriteQuestionnaireSection(doc, c, sink) &&
           sink(StructureItemSections(doc, c)) && sink(StructureSizes(doc, c));
}

} // namespace

std::string BuildSurveyStructure(const SurveyDocument& doc)
{
    std::string text;
    (void)EmitSurveyStructure(doc, [&](const std::string& piece) {
        // This sink accepts every piece, so the overall result is always true and can be ignored.
        text += piece;
        return true;
    });
    return text;
}

bool WriteSurveyStructure(const SurveyDocument& doc, const std::string& path)
{
    // On failure the file keeps the pieces appended so far, so false can mean a partial report.
    return EmitSurveyStructure(doc, [&](const std::string& piece) { return AppendStructureText(path, piece); });
}

std::string BuildQuestionListingLine(const SurveyDocument& doc, int q)
{
    const QuestionRecord& r = doc.Question(q);
    std::string categories;
    // The closed types, the same four whose categories the report lists; for the others the column
    // stays empty but its tab is still written.
    if (r.Type == 1 || r.Type == 2 || r.Type == 3 || r.Type == 5)
        for (int k = 1; k <= r.NbModalites; k++)
            categories += (k > 1 ? " ; " : "") + GetCategoryLabel(doc, q, k);
    std::string label = r.Libelle.Get();
    // Tabs separate the columns and line ends separate the rows, so either one inside a label
    // would shift the columns or split the row. Each becomes one space, and a CR LF pair becomes
    // two.
    std::replace_if(label.begin(), label.end(), [](char ch) { return ch == '\t' || ch == '\r' || ch == '\n'; }, ' ');
    std::replace_if(categories.begin(), categories.end(), [](char ch) { return ch == '\t' || ch == '\r' || ch == '\n'; },
                    ' ');
    // The columns must keep the order of QuestionListingHeader. The question number shown is the
    // index plus one.
    return StructureNumber(q + 1) + "\t" + QuestionTypeTag(r.Type) + "\t" + r.Variable.Get() + "\t" + label + "\t" +
           categories + "\t" + TypeDescription(r);
}

std::string QuestionListingHeader() { return FrenchText("N°\tType\tVariable\tLibellé\tModalités\tFormat"); }

bool WriteQuestionnaireListing(const SurveyDocument& doc, const std::string& path)
{
    std::string text = QuestionListingHeader() + StructureLineEnd;
    for (int q = 0; q < doc.QuestionCount(); q++)
        text += BuildQuestionListingLine(doc, q) + StructureLineEnd;
    // The file is replaced only once the whole text is ready, unlike the report, which grows piece
    // by piece.
    return ReplaceFileDurably(path, text);
}

// Returns the longest common beginning or, only when the first characters differ, the longest
// common ending. "Q1 price" and "Q1 taste" give "Q1 "; "old price" and "new price" give " price".
std::string CommonLabelPart(const std::string& first, const std::string& second)
{
    const std::size_t shortest = std::min(first.size(), second.size());
    std::size_t prefix = 0;
    while (prefix < shortest && first[prefix] == second[prefix])
        prefix++;
    if (prefix > 0)
        return first.substr(0, prefix);
    std::size_t suffix = 0;
    // Stopping at the shorter length keeps both indexes from dropping below zero, also when one
    // label is empty.
    while (suffix < shortest && first[first.size() - 1 - suffix] == second[second.size() - 1 - suffix])
        suffix++;
    // With no common ending this starts at the very end of the string, which substr allows, and
    // yields an empty result.
    return first.substr(first.size() - suffix);
}

} // namespace quorin
