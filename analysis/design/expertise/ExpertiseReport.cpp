/*
 * Builds the three sections of the expertise report and writes them to temporary files.
 * RunMethodologicalExpertise prepares the context, counts and options, then hands control to
 * RunExpertiseReport; BuildReportSection, WriteSection and BuildSectionText turn a section number
 * into a file. The run state, the settings and the advice are shared objects rather than
 * arguments, so the preparation has to be done before a section is built.
 */
#include "analysis/design/expertise/ExpertiseReport.h"

#include "analysis/design/expertise/AnalysisAdvice.h"
#include "analysis/design/expertise/DataSetEvaluation.h"
#include "analysis/design/expertise/ExpertiseFiles.h"
#include "analysis/design/expertise/ExpertiseOptions.h"
#include "analysis/design/expertise/QuestionnaireEvaluation.h"
#include "analysis/design/model/DesignerState.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/settings/Preferences.h"
#include "analysis/shell/util/FileUtilities.h"
#include "analysis/tabulation/counting/CountingPass.h"

#include <algorithm>

namespace quorin
{

namespace
{

constexpr const char* Headings[3] = {"STD_Q", "STD_R", "STD_T"};

// Replaces every occurrence in one pass from left to right: a replacement is never looked at again.
void ReplaceInOnePass(std::string& text, const std::string& find, const std::string& replacement)
{
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    // find must not be empty, or from would never move on.
    for (std::size_t at = text.find(find); at != std::string::npos; at = text.find(find, from))
    {
        out.append(text, from, at - from);
        out += replacement;
        from = at + find.size();
    }
    out.append(text, from, std::string::npos);
    text.swap(out);
}

std::string ChoiceLabel(const ContextItem& item)
{
    if (item.value < 0 || static_cast<std::size_t>(item.value) >= item.choices.size())
        return "???";
    return item.choices[static_cast<std::size_t>(item.value)];
}

void BuildQuestionnaireSection(SurveyDocument& doc, std::string& text)
{
    const std::string& separator = ExpertiseSeparator();
    AppendSectionHeading(0, text);
    text += separator + ContentText("C0-6") + ContentText("C0-7");
    EvaluateQuestionnaireCounts(doc, text);
    if (ExpertiseSetup().options.wordingOn)
    {
        text += separator + ContentText("C0-8") + ContentText("C0-9");
        EvaluateLabelWording(doc, text);
    }
    text += separator;
    ReviewQuestionnaireDesign(doc, text);
    text += separator;
    EstimateFillingTime(doc, text);
    text += separator;
    BuildContextSummary(doc, 0, text);
}

void BuildDataSetSection(SurveyDocument& doc, std::string& text)
{
    AppendSectionHeading(1, text);
    if (doc.observationCount == 0)
        text += ContentText("C0-12") + "\r\n";
    else
        EvaluateDataSet(doc, text);
    text += ExpertiseSeparator();
    BuildContextSummary(doc, 1, text);
}

// ScoreAdvice comes before the two uses of Advice(), the selection here and the appendix that
// BuildSectionText may add. The path is static, so a later run finds the file without a new
// search. When there is no file, the two separators meet and TidySectionText makes them one.
void BuildAdviceSection(SurveyDocument& doc, std::string& text)
{
    ScoreAdvice(doc);
    AppendSectionHeading(2, text);
    text += ExpertiseSeparator();
    static std::string advicePath;
    if (LocateExpertiseFile("ConseilsAnalyse", advicePath))
        text += SelectedAdvice(SplitAdvicePieces(ReadWholeTextFile(advicePath), AdviceCount + 1), Advice(),
                               ExpertiseRunState().adviceCount);
    text += ExpertiseSeparator();
    BuildContextSummary(doc, 2, text);
}

// The previous file of the section is deleted before its name is replaced. The text is built even
// when no temporary name can be had, so for section 2 the scoring still takes place; only the
// writing is skipped.
void WriteSection(SurveyDocument& doc, int k)
{
    std::string& path = ExpertiseRunState().files[static_cast<std::size_t>(k)];
    if (!path.empty())
        (void)DeleteNamedFile(path);
    path.clear();
    if (MakeTempFileName(&path) == 0)
        path.clear();
    const std::string text = BuildSectionText(doc, k);
    if (!path.empty())
        AppendTextToFile(text.c_str(), path);
}

} // namespace

ExpertiseRun& ExpertiseRunState()
{
    static ExpertiseRun run;
    return run;
}

bool& ExpertiseViewerOn()
{
    static bool on = false;
    return on;
}

bool ShowExpertiseDiagnostics() { return Prefs().isvelturne == 1; }

// The blank line at the end counts: followed by a separator, it makes the three line breaks that
// TidySectionText reduces to one.
void AppendSectionHeading(int k, std::string& text) { text += ContentText(Headings[std::clamp(k, 0, 2)]) + "\r\n\r\n"; }

void BuildContextSummary(const SurveyDocument& doc, int k, std::string& text)
{
    const StudyContext& context = ExpertiseSetup().context;
    text += ContentText("C0-1") + "\r\n";
    // Expected responses (item 4) appear in section 0 only; the later sections can give the real
    // number of observations beside the questionnaires distributed.
    for (int item = 1; item <= (k == 0 ? 4 : 3); item++)
    {
        const ContextItem& entry = context.items[static_cast<std::size_t>(item)];
        text += entry.title + ChoiceLabel(entry) + "\r\n";
    }
    if (k >= 1)
    {
        if (context.Value(5) != 0)
            text += FillPlaceholders(ContentText("C0-2"),
                                     {std::to_string(context.Value(5)), std::to_string(doc.observationCount)});
        text += "\r\n" + ContentText(context.Value(6) == 1 ? "C0-3" : "C0-4") + "\r\n";
    }
    if (k == 2)
    {
        std::vector<std::string> names;
        for (int item = 8; item <= 10; item++)
        {
            const int q = context.Value(item);
            names.push_back(IsValidQuestionIndex(doc, q) != 0 ? doc.Question(q).Variable.Get() : "");
        }
        text += FillPlaceholders(ContentText("C0-14"), names) + "\r\n";
    }
}

// First the blank lines ahead of a row of asterisks go, then two separators with nothing between
// them become one, as happens when a block adds no text.
void TidySectionText(std::string& text)
{
    ReplaceInOnePass(text, "\r\n\r\n\r\n***", "\r\n***");
    const std::string& separator = ExpertiseSeparator();
    ReplaceInOnePass(text, separator + separator, separator);
}

std::string BuildSectionText(SurveyDocument& doc, int k)
{
    std::string text;
    if (k == 0)
        BuildQuestionnaireSection(doc, text);
    else if (k == 1)
        BuildDataSetSection(doc, text);
    else
        BuildAdviceSection(doc, text);
    TidySectionText(text);
    // Added after the tidying, so the appendix keeps its own line breaks and separators.
    if (k == 2 && ShowExpertiseDiagnostics())
        BuildDiagnosticAppendix(Advice(), text);
    return text;
}

// Section 1 is written whatever k is: 0 writes sections 0 and 1, 1 writes section 1 alone, 2
// writes 1 and then 2. Only k itself is marked as computed.
void BuildReportSection(SurveyDocument& doc, int k)
{
    if (k == 0)
        WriteSection(doc, 0);
    WriteSection(doc, 1);
    if (k == 2)
        WriteSection(doc, 2);
    ExpertiseRunState().computed[static_cast<std::size_t>(std::clamp(k, 0, 2))] = true;
}

// Section 0 needs an objective and section 1 a sample or whole-population choice, which the reset
// value 0 already meets. Section 2 needs all three key variables to name questions of this survey.
int IsStudyContextComplete(const SurveyDocument& doc, int section)
{
    const StudyContext& context = ExpertiseSetup().context;
    if (section == 0)
        return context.Value(1) >= 0 ? 1 : 0;
    if (section == 1)
        return context.Value(6) == 0 || context.Value(6) == 1 ? 1 : 0;
    for (int item = 8; item <= 10; item++)
        if (IsValidQuestionIndex(doc, context.Value(item)) == 0)
            return 0;
    return 1;
}

int NextAdviceCount(int count) { return std::min(count + AdviceCountStep, AdviceCount); }

// The document is reachable through the run state only while the report runs, and the pointer is
// cleared at the end so that none is kept to a survey that may close. A missing options file does
// not stop the run; the reads then give their defaults.
void RunMethodologicalExpertise(SurveyDocument& doc)
{
    if (!doc.surveyOpen)
        return;
    ExpertiseRun& run = ExpertiseRunState();
    run = ExpertiseRun{};
    run.doc = &doc;
    (void)LocateOptionsFile();
    LoadStudyContext(doc);
    // Every count of the expertise is taken on plain category numbers; the
    // switch goes back as the user left it.
    const bool scoresWere = doc.categoryValuesOn;
    doc.categoryValuesOn = false;
    // Counts taken under the user's setting would otherwise be reused, so they are dropped after
    // the switch changes and before EnsureQuestionCounts.
    doc.selection.countsValid = false;
    EnsureQuestionCounts();
    (void)ComputeStratumMembership(doc);
    // Fills the titles and choices of the context items, while LoadStudyContext above set their
    // values; neither undoes the other.
    ReadExpertiseOptions(static_cast<bool>(TextServices().lemmatise));
    CountQuestionTypes(doc);
    run.currentSection = std::clamp(WorkStage(), 0, 2);
    RunExpertiseReport();
    ExpertiseWording() = WordingCounts{};
    // Saved after the report, so that changes made to the context during it are kept.
    SaveStudyContext(doc);
    // These counts were taken with category values off; dropping them makes the next user count
    // again under the restored setting.
    doc.selection.countsValid = false;
    doc.categoryValuesOn = scoresWere;
    run.doc = nullptr;
}

} // namespace quorin
