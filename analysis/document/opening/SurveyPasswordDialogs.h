#pragma once

#include <optional>
#include <string>

// The two password dialogs of the open survey. The program installs the real
// dialogs ("IDD_001_PWDMETTRE", "IDD_001_PWDVERIF"); the checks are below.
namespace quorin
{

struct SurveyDocument;

struct PasswordSetAnswer
{
    bool ok = false;      // false: Cancel
    bool protect = false; // the box "Protéger l'accès à cette enquête par un mot de passe"
    std::string password;
    std::string confirmation;
};

class SurveyPasswordDialogs
{
public:
    virtual ~SurveyPasswordDialogs() = default;
    // The set dialog; showError shows "Erreur dans la confirmation du mot de passe."
    virtual PasswordSetAnswer AskNewPassword(bool protectedNow, bool showError) = 0;
    // The verification dialog with the survey's name as caption; showError
    // shows "Mot de passe incorrect.". Nothing on Cancel.
    virtual std::optional<std::string> AskPassword(const std::string& surveyName, bool showError) = 0;
};

// The command behind "IDD_001_PWDMETTRE": 1 when confirmed (the survey is then
// modified, its stored password a hash, or empty when the box was unchecked).
int SetSurveyPassword(SurveyDocument& doc);
// 1 allowed, 0 refused (Cancel). An empty stored value, or the reopening after a
// companion program, needs no dialog. When the stored value is an older form,
// upgraded receives the hash to store instead.
int VerifySurveyPassword(const std::string& stored, const std::string& surveyName,
                         std::string* upgraded = nullptr);

} // namespace quorin
