/*
 * Fills the panels' combo of screen languages and carries out the choice made there. Entries are
 * added in record order, so a combo index is also a language index, and the index just past the
 * last language is the entry for other languages. ChangeScreenLanguageFromList sorts the choice
 * out and leaves a real change to ChangeScreenLanguage.
 */
#include "analysis/shell/texts/LanguageList.h"

#include "analysis/shell/app/LanguageChoice.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/dialogs/FontsAndColours.h"
#include "analysis/shell/menus/MenuBar.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/system/Companions.h"
#include "analysis/shell/texts/Languages.h"
#include "analysis/shell/texts/ScreenTexts.h"

namespace quorin
{

namespace
{

std::string LanguageListMoreEntry() { return TranslateScreenText(FrenchText("Autres langues...")); }

} // namespace

bool HasLanguageList() { return Languages().listFileFound; }

void FillLanguageList(platform::HWND dialog, int combo)
{
    if (!HasLanguageList())
    {
        (void)HideDlgItem(dialog, combo);
        return;
    }
    ClearCombo(dialog, combo);
    for (int i = 0; i < LanguageCount(); i++)
        AddComboString(dialog, combo, GetLanguageCode(i) + " - " + GetLanguageName(i));
    AddComboString(dialog, combo, LanguageListMoreEntry());
    (void)SetComboSelection(dialog, combo, Languages().screenLanguage);
}

// The order matters: PublishLanguages reads the index from the shared state, and the menus are
// rebuilt in the new language. An index outside the list changes nothing.
void ChangeScreenLanguage(int language)
{
    if (language < 0 || language >= LanguageCount())
        return;
    Languages().screenLanguage = language;
    ScreenLanguageCode() = GetLanguageCode(language);
    (void)WriteIniString("QUORIN", "LANGUEECRAN", ScreenLanguageCode().c_str(), QuorinIni());
    PublishLanguages();
    // Without a main window there are no menus to rebuild.
    if (MainWindow() != nullptr)
    {
        SetUpMenus();
        ShowStageMenus(WorkStage());
    }
    ApplyDisplaySettings();
}

int ChangeScreenLanguageFromList(platform::HWND dialog, int combo)
{
    const int chosen = GetComboSelection(dialog, combo);
    // A negative index means that nothing is selected.
    if (chosen < 0)
        return 0;
    if (chosen >= LanguageCount())
    {
        // The dialog's choice takes effect at the next start; the list shows the current one again.
        (void)ChooseScreenLanguage();
        (void)SetComboSelection(dialog, combo, Languages().screenLanguage);
        return 0;
    }
    if (chosen == Languages().screenLanguage)
        return 0;
    ChangeScreenLanguage(chosen);
    return 1;
}

} // namespace quorin
