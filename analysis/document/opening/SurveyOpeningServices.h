#pragma once

#include <string>

// What opening, saving and closing a survey ask of the program above the
// survey document: the file dialogs, the questions with three answers, the
// stages and the recent-files list. The program installs the real ones.
namespace quorin
{

enum class SaveDialogKind : int
{
    Questionnaire = 5,
};

struct SaveChoice
{
    std::string path;
    // The dialog itself asked whether to replace a survey of that name.
    bool replaceConfirmed = false;
};

class SurveyOpeningServices
{
public:
    virtual ~SurveyOpeningServices() = default;
    // The open dialog of the survey kinds; dosSurvey when its DOS entry was chosen.
    virtual bool ChooseSurveyToOpen(const std::string& folder, std::string& path, bool& dosSurvey) = 0;
    virtual bool ChooseSaveName(SaveDialogKind kind, const std::string& folder, const std::string& proposed,
                                SaveChoice& choice) = 0;
    // 1 yes, 0 no, -1 cancel.
    virtual int AskYesNoCancel(const char* frenchText) = 0;
    // 10 or 11 questionnaire, 20 data entry, 30 analysis; -1 leaves the stage.
    virtual void SwitchToStage(int stage) = 0;
    // The stage the program is in, -1 when none.
    virtual int CurrentStage() = 0;
    virtual void AddRecentFile(const std::string& path) = 0;
    // The user name and program version text of the history line.
    virtual std::string UserName() = 0;

    // For the side panel of an opened survey: shows the side panel of that
    // kind (1 to 5; 0 none; the outside panel when the settings ask for it)
    // and gives true when one is shown, in which case the opening switches
    // to no stage of its own. Without side panels nothing is shown.
    virtual bool ApplySidePanel(int /*kind*/) { return false; }
};

} // namespace quorin
