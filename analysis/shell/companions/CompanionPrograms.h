#pragma once

#include <functional>
#include <string>
#include <vector>

// The companion programs of the suite (the layout and printing program, the
// listing, the data tools, the publishing) and the companion library's
// actions: their parameter files, their command lines, and the survey closed
// or saved before each start and opened again afterwards. Every program is
// found under its name with the extension "exe" and started with an argument
// vector, never through a shell; a missing one starts nothing.
namespace quorin
{

// What the companions ask of the survey document and the analysis; an empty
// entry answers 0, false or an empty text.
struct CompanionHooks
{
    std::function<std::string()> questionnairePath; // the survey's questionnaire file, "" for none
    std::function<void(const std::string&)> setQuestionnairePath;
    std::function<bool()> isSurveyOpen;
    std::function<bool()> isSurveyModified;
    std::function<void()> markSurveyModified;
    std::function<bool()> isOffHomeView;
    std::function<std::vector<int>()> questionSelection;
    std::function<bool()> profileActive;
    std::function<int()> observationCount;
    std::function<bool(int observation)> isObservationSelected;
    std::function<std::string()> listFontFace;
    std::function<int()> listFontSize;
    std::function<int()> screenCharset;
    std::function<int()> importSourceKind;
    std::function<std::string()> importFilePath;
    std::function<int()> conversionKind;
    std::function<int()> editedFormulaQuestion; // the question whose formula is edited (action 102)
    std::function<bool()> isDebugMode;
    // Shift held at a merge request: the parameter file is edited as text first.
    std::function<void(const std::string& path)> editParameterFile;
};

CompanionHooks& Companions();

inline constexpr const char* LayoutProgram = "QvnPrSc";
inline constexpr const char* ListProgram = "QvnList";
inline constexpr const char* MergeProgram = "QvnMerge";
inline constexpr const char* PublishProgram = "QvnPublish";

// The layout and printing program: -2 lays out the questionnaire, -1 prints
// it, 0 prints from the data entry. 1 when QvnPrSc.ini is written and the survey saved.
int PrepareLayoutProgram(int observation);
// Closes the survey, runs the program on the questionnaire (the option first
// when there is one), waits for its end and opens the survey again.
int RunLayoutProgram(const std::string& option);
int LayoutQuestionnaire();
int PrintQuestionnaire(int observation);
// Whether the layout program is among the program's companion files.
bool IsLayoutProgramInstalled();
int PrintObservations();

// The listing: the request file "<survey>.log" (a file of that name that was
// there before is put back afterwards), QvnList.ini, the program, then the
// request file removed.
int ListObservations();
int RunListProgram();

// The user's qvnmerge.ini, refreshed from the installed one when missing or
// older, its previous request cleared.
std::string PrepareMergeParameters(const std::string& installedProgram);
void ResetMergeParameters(const std::string& parameterFile);
// The request action (0 to 13) for QvnMerge, then the survey it leaves.
int RunMergeTool(int number, int action, bool macro);
int RunMergeProgram(const std::vector<std::string>& arguments, bool leaveSurvey);
int RunPublishProgram();

// Hands the survey to the companion library for the action (1 to 12, 102,
// 104), with the survey closed meanwhile and opened again afterwards.
int RunCompanionAction(int action);
// Set only while RunCompanionAction opens the survey again: its password was
// asked when it was first opened, so it is not asked a second time.
bool& SkipPasswordCheck();

// True when a stage is current and a view other than the stage's home view is
// active: what that view changed may not be in the survey's files yet. The
// questionnaire view is the questionnaire stage's home view while it is open;
// the question list and the other stages' home panels are never the active view.
bool IsOffHomeView();

} // namespace quorin
