#pragma once

#include "platform/win/WinTypes.h"

#include <array>
#include <string>

// The methodological expertise as the user meets it: the report dialog
// IDD_001_CHECK2 with its three sections (questionnaire, data set, advice),
// each computed on demand into a temporary text file, and the study-context
// dialog IDD_001_CHECK1 whose answers the judgements depend on.
namespace quorin
{

struct SurveyDocument;

inline constexpr const char* ExpertiseReportTemplate = "IDD_001_CHECK2";
inline constexpr const char* StudyContextTemplate = "IDD_001_CHECK1";
inline constexpr int FirstAdviceCount = 5;
inline constexpr int AdviceCountStep = 5;

enum ExpertiseReportControls : int
{
    ReportClose = 2,
    ReportTransfer = 3,
    ReportContext = 4,
    ReportText = 5,
    ReportNotice = 6,
    ReportQuestionnaire = 10,
    ReportDataSet = 11,
    ReportAdvice = 12,
    ReportMore = 13,
    ReportViewer = 14,
};

enum StudyContextControls : int
{
    ContextOptionsButton = 5,
    ContextSamplingHelp = 7,
    ContextFirstGroupTitle = 11, // 11-13
    ContextLastGroupTitle = 13,
    ContextFirstTitle = 101,  // 101-104
    ContextFirstChoice = 201, // 201-204
    ContextDistributed = 302,
    ContextWholePopulation = 304,
    ContextSampleSurvey = 305,
    ContextQuotas = 306,
    ContextDefineQuotas = 307,
    ContextNotice = 309,
    ContextFirstKey = 401, // 401-403
};

// One run of the expertise: the section shown, which sections are computed,
// their files, and how many pieces of advice section 2 may show.
struct ExpertiseRun
{
    SurveyDocument* doc = nullptr;
    int currentSection = 0;
    std::array<bool, 3> computed{};
    std::array<std::string, 3> files;
    int adviceCount = FirstAdviceCount;
    bool contextConfirmed = false;
    // The report while it is open: the context dialog's owner.
    platform::HWND reportWindow = nullptr;
};
ExpertiseRun& ExpertiseRunState();
// The built-in viewer's switch: kept from one run to the next.
bool& ExpertiseViewerOn();
// The diagnostic appendix and the options button ([PARAMETRES] isvelturne).
bool ShowExpertiseDiagnostics();

// The entry from the home panel: the context loaded, the counts taken with
// plain category numbers, the report run, the context stored and the
// category-scores switch given back as it was.
void RunMethodologicalExpertise(SurveyDocument& doc);
void RunExpertiseReport();

// The text of section k as it is written to its file (tidied, and for
// section 2 with the appendix when the diagnostics are on).
std::string BuildSectionText(SurveyDocument& doc, int k);
// Section k computed into a new file; section 1 is computed with 0 and 2 too.
void BuildReportSection(SurveyDocument& doc, int k);
void AppendSectionHeading(int k, std::string& text);
void BuildContextSummary(const SurveyDocument& doc, int k, std::string& text);
// CR LF CR LF CR LF before "***" becomes CR LF, then two separators in a row one.
void TidySectionText(std::string& text);
int IsStudyContextComplete(const SurveyDocument& doc, int section);
// The next advice count after "Plus": 5 more, at most 29.
int NextAdviceCount(int count);

// The context dialog: true when it ended with OK (the context then stored).
bool EditStudyContext();
void UpdateContextOkButton(platform::HWND dialog);
void UpdateMoreButton(platform::HWND dialog);
void TransferReportSection();

// The built-in viewer in place of the text control: the section's whole file.
int StartHtmlViewer(platform::HWND dialog);
int ShowInHtmlViewer(platform::HWND dialog, const std::string& path);
int StopHtmlViewer(platform::HWND dialog);

} // namespace quorin
