#pragma once

#include "analysis/document/opening/SurveyPasswordDialogs.h"

// The program's two password dialogs over the quorin dialog toolkit: the set
// dialog "IDD_001_PWDMETTRE" and the verification "IDD_001_PWDVERIF".
namespace quorin
{

class ProgramPasswordDialogs : public SurveyPasswordDialogs
{
public:
    PasswordSetAnswer AskNewPassword(bool protectedNow, bool showError) override;
    std::optional<std::string> AskPassword(const std::string& surveyName, bool showError) override;
};

} // namespace quorin
