/*
 * Runs the two password dialogues of a survey: setting or removing the stored password, and
 * checking a typed one before access. Both loop over the installed dialogs until the user cancels
 * or the entry is accepted, and pass showError from the second round on so that the dialog can
 * explain the rejection. Setting changes the document in memory and marks it modified; writing it
 * to disk is left to others.
 */
#include "analysis/document/opening/SurveyPasswordDialogs.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/companions/CompanionPrograms.h"
#include "core/Service.h"
#include "survey/PasswordCheck.h"

namespace quorin
{

int SetSurveyPassword(SurveyDocument& doc)
{
    // Without the program's dialogs nothing can be asked: the password stays as it is.
    SurveyPasswordDialogs* found = Service<SurveyPasswordDialogs>::Find();
    if (!found)
        return 0;
    SurveyPasswordDialogs& dialogs = *found;
    bool protectedNow = !doc.questionnaire.Pwd.IsEmpty();
    bool showError = false;
    for (;;)
    {
        PasswordSetAnswer answer = dialogs.AskNewPassword(protectedNow, showError);
        if (!answer.ok)
            return 0;
        if (!answer.protect)
        {
            doc.questionnaire.Pwd.Clear();
            doc.modified = true;
            return 1;
        }
        std::string_view first(answer.password);
        std::string_view second(answer.confirmation);
        // Only the first SignificantLength characters of the two fields are compared.
        if (first.substr(0, survey_password::SignificantLength) != second.substr(0, survey_password::SignificantLength))
        {
            showError = true;
            continue;
        }
        // Two empty fields keep the password already stored.
        if (!answer.password.empty() || !answer.confirmation.empty())
        {
            std::string stored = survey_password::MakeStoredPassword(answer.password);
            // Checked before anything changes: Pwd has a fixed capacity, and on refusal the old
            // password and the modified flag stay as they were.
            if (stored.empty() || stored.size() > static_cast<std::size_t>(decltype(doc.questionnaire.Pwd)::Capacity))
                return 0;
            doc.questionnaire.Pwd.Set(stored.c_str());
        }
        doc.modified = true;
        return 1;
    }
}

int VerifySurveyPassword(const std::string& stored, const std::string& surveyName,
                         std::string* upgraded)
{
    if (stored.empty() || SkipPasswordCheck())
        return 1;
    // Without the program's dialogs no password can be typed: a protected survey stays closed.
    SurveyPasswordDialogs* found = Service<SurveyPasswordDialogs>::Find();
    if (!found)
        return 0;
    SurveyPasswordDialogs& dialogs = *found;
    bool showError = false;
    for (;;)
    {
        std::optional<std::string> typed = dialogs.AskPassword(surveyName, showError);
        if (!typed)
            return 0;
        std::string text = typed->substr(0, 255);
        if (survey_password::MatchesStoredPassword(stored, text))
        {
            // The typed text is known only at this point, so an older stored form can be converted
            // only now. The caller receives the new form and stores it itself.
            if (upgraded && survey_password::IsOlderStoredForm(stored))
                *upgraded = survey_password::MakeStoredPassword(text);
            return 1;
        }
        showError = true;
    }
}

} // namespace quorin
