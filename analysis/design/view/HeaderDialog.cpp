/*
 * Shows and stores the questionnaire's header texts, its language and whether the header is
 * displayed. InitHeader fills the controls from the document, and only IDOK copies them back
 * through StoreHeader, so a cancel changes nothing. A new language goes on to SwitchLanguage,
 * which renames the study file's keys before it changes the survey itself.
 */
#include "analysis/design/model/DesignerPrompts.h"
#include "analysis/design/view/HeaderLanguage.h"
#include "analysis/design/view/ViewParts.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/LanguageCombos.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/texts/Languages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/texts/TranslationTables.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <cstdio>

namespace quorin
{

namespace
{

using platform::HWND;

enum HeaderControls : int
{
    TitleField = 3,
    CommentField = 4,
    OrganisationField = 5,
    PeriodField = 6,
    LanguageLabel = 7,
    ShowHeaderCheck = 10,
    LanguageField = 17,
};

// The limit counts characters without the terminator. StoreHeader writes up to limit + 1 bytes, so
// the buffer FieldText returns must hold at least 512 bytes for a limit of 511 and 51 for one of
// 50.
struct HeaderField
{
    int id;
    int limit;
};
constexpr HeaderField Fields[] = {{TitleField, 511}, {CommentField, 511}, {OrganisationField, 50}, {PeriodField, 50}};

// The pointer leads into the questionnaire's own buffer, so writing through it changes the
// document. An id without a case gets the period, so a new field needs its own case here.
auto FieldText(QuestionnaireDescription& q, int id) -> char*
{
    switch (id)
    {
    case TitleField: return q.Titre.text;
    case CommentField: return q.Commentaire.text;
    case OrganisationField: return q.Organisme.text;
    default: return q.Periode.text;
    }
}

void InitHeader(HWND dialog, SurveyDocument& doc)
{
    TranslateDialog(dialog);
    for (const HeaderField& f : Fields)
    {
        (void)SetEditLimit(dialog, f.id, f.limit);
        SetDlgItemString(dialog, f.id, FieldText(doc.questionnaire, f.id));
    }
    (void)CheckDlgItem(dialog, ShowHeaderCheck, HeaderShown() ? 1 : 0);
    FillLanguageCombo(dialog, LanguageField, doc.questionnaire.Langue.Get());
    // The language can be changed only while the language count is 0. StoreHeader relies on the
    // field being disabled otherwise and then skips the language.
    const bool languages = doc.questionnaire.GetLanguageCount() == 0;
    (void)EnableDlgItemIf(dialog, LanguageField, languages);
    (void)EnableDlgItemIf(dialog, LanguageLabel, languages);
}

// An empty or unchanged code does nothing. A locked or unwritable study file only brings up a
// message: the survey still takes the new language.
void SwitchLanguage(SurveyDocument& doc, const std::string& code)
{
    const std::string old = doc.questionnaire.Langue.Get();
    if (code.empty() || code == old)
        return;
    const StudyRenameResult renamed = RenameStudyLanguage(doc.surveyFileName, old, code, doc.lockWritten ? 1 : 0);
    if (renamed == StudyRenameResult::Locked)
        ShowDesignerMessage("L'étude est ouverte dans le programme principal : son fichier n'a pas été modifié.");
    else if (renamed == StudyRenameResult::Failed)
        ShowDesignerMessage("Impossible de modifier le fichier de l'étude.");
    doc.questionnaire.Langue.Set(code.c_str());
    doc.modified = true;
    // The interface and paper texts are read again from their tables at the next use.
    FreeTranslationTables();
    FollowQuestionnaireLanguage(code);
}

void StoreHeader(HWND dialog, SurveyDocument& doc)
{
    // Kept outside the document, so changing it alone does not mark the survey as modified.
    HeaderShown() = IsDlgItemChecked(dialog, ShowHeaderCheck) != 0;
    for (const HeaderField& f : Fields)
    {
        std::string text;
        (void)GetDlgItemString(dialog, f.id, &text, f.limit + 1);
        char* stored = FieldText(doc.questionnaire, f.id);
        // Compared before the copy, so that confirming without a change leaves the modified flag
        // alone.
        if (text != stored)
        {
            doc.modified = true;
            std::snprintf(stored, static_cast<std::size_t>(f.limit) + 1, "%s", text.c_str());
        }
    }
    if (IsDlgItemEnabled(dialog, LanguageField))
    {
        const int language = GetComboSelection(dialog, LanguageField);
        // A negative index means that no language is selected.
        if (language >= 0)
            SwitchLanguage(doc, GetLanguageCode(language));
    }
}

platform::INT_PTR HeaderProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        InitHeader(dialog, *reinterpret_cast<SurveyDocument*>(lParam));
        return 1;
    }
    auto* doc = reinterpret_cast<SurveyDocument*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (message != platform::WM_COMMAND || doc == nullptr)
        return 0;
    const int id = platform::LOWORD(wParam);
    if (id == platform::IDOK)
        StoreHeader(dialog, *doc);
    if (id == platform::IDOK || id == platform::IDCANCEL)
        platform::EndDialog(dialog, id);
    // Other commands, such as edits in a field, are reported as handled and have no effect until
    // IDOK.
    return 1;
}

} // namespace

// One value for the whole process, true at the start; callers set it through the returned
// reference.
bool& HeaderShown()
{
    static bool shown = true;
    return shown;
}

// Any result other than IDOK gives 0, whether a cancel or a dialog that could not be made.
int RunHeaderDialog(SurveyDocument& doc)
{
    return RunModalDialog("IDD_128_ENTETE", HeaderProc, reinterpret_cast<platform::LPARAM>(&doc)) == platform::IDOK
               ? 1
               : 0;
}

} // namespace quorin
