#pragma once

// The questions that the survey document asks the user through dialogs of
// its own. The program installs the real dialogs.
namespace quorin
{

class DocumentPrompts
{
public:
    virtual ~DocumentPrompts() = default;
    // The dialog "IDD_003_OUVRIR": true when "Ouvrir cependant" was chosen.
    virtual bool AskOpenLockedSurvey() = 0;
    // A yes/no question (message text in French); true for yes.
    virtual bool AskYesNo(int textId, const char* frenchText) = 0;
};

} // namespace quorin
