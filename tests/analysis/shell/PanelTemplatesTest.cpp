/*
 * Opens dialog templates by name on a headless display and checks that their texts come out of a
 * small translation table. The tests pass CollectingProc as the dialog procedure; on WM_INITDIALOG
 * it refills panelTexts with the caption and the texts of the children, and the test then searches
 * that list. The fixture writes the table, whose translations all stand in square brackets, and
 * selects the screen language before a dialog is created, so a translated text is easily told from
 * the French one. Tables, languages and folding outlive a test, so they are reset both before and
 * after it.
 */
#include "ShellTestSupport.h"

#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/texts/Languages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/texts/TranslationTables.h"
#include "analysis/shell/util/Folding.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Dialogs.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Input.h"
#include "platform/win/Windows.h"

#include <algorithm>

using namespace quorin;

namespace
{

// Global because a dialog procedure is a plain function and cannot carry a test's state. It
// describes the last dialog initialised, so read it only after one has been created.
std::vector<std::string> panelTexts;

// Has the form of an EnumChildWindows callback: the result 1 keeps the enumeration going, and 0
// would stop it at the first child.
platform::BOOL CollectPanelText(platform::HWND child, platform::LPARAM)
{
    char text[512] = "";
    platform::GetWindowText(child, text, sizeof text);
    panelTexts.push_back(text);
    return 1;
}

platform::INT_PTR CollectingProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                 platform::LPARAM)
{
    if (message == platform::WM_INITDIALOG)
    {
        // Cleared for each dialog, or the "[About]" left by IDD_100_PUB51 would also satisfy the
        // check for IDD_100_PUBOEM1.
        panelTexts.clear();
        // The enumeration visits children only, so the dialog's own caption is added by this
        // direct call.
        CollectPanelText(dialog, 0);
        platform::EnumChildWindows(dialog, CollectPanelText, 0);
        return 1;
    }
    if (message == platform::WM_COMMAND && (platform::LOWORD(wParam) == platform::IDOK || platform::LOWORD(wParam) == platform::IDCANCEL))
    {
        // The button's id becomes the result of the modal call, which the test compares with the
        // id it posted.
        platform::EndDialog(dialog, platform::LOWORD(wParam));
        return 1;
    }
    return 0;
}

class PanelTemplatesTest : public HeadlessShellFixture
{
protected:
    void SetUp() override
    {
        HeadlessShellFixture::SetUp();
        FreeTranslationTables();
        ResetLanguages();
        BuildFoldingTables(false, false); // loading a table made searches case-sensitive
        // After the first line, each line is a pair: the French text in quotes, a tab, then the
        // translation.
        WriteFile("program/QuorinEN.txt",
                  FrenchText("h\r\n\"Fermer\"\t[Close]\r\n\"Annuler\"\t[Cancel]\r\n\"OK\"\t[OK]\r\n"
                             "\"Options\"\t[Options]\r\n\"Polices de caractères\"\t[Fonts]\r\n"
                             "\"Couleurs des graphiques\"\t[Colours]\r\n\"Analyse des données\"\t[Data analysis]\r\n"
                             "\"Publier l'enquête\"\t[Publish]\r\n\"Kirvano\"\t[Kirvano]\r\n"
                             "\"Publier l'enquête sur Internet\"\t[Publish online]\r\n"
                             "\"Le Quorin - Mise à jour\"\t[Update]\r\n\"A propos du Quorin\"\t[About]\r\n"
                             "\"Préparation des textes\"\t[Text preparation]\r\n"
                             "\"Editer le fichier d'initialisations\"\t[Edit]\r\n"));
        // Has to follow ResetLanguages and precede the opening of a dialog.
        Languages().screenLanguage = 1;
    }
    void TearDown() override
    {
        FreeTranslationTables();
        ResetLanguages();
        BuildFoldingTables(false, false); // loading a table made searches case-sensitive
        HeadlessShellFixture::TearDown();
    }
    // The cast is unchecked: it holds only while the current display is a HeadlessDisplay.
    platform::HeadlessDisplay& Screen() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
};

// Opens 13 templates twice each, once per button, which makes 26 modal runs.
TEST_F(PanelTemplatesTest, EveryDialogOpensTranslatedAndEndsBothWays)
{
    struct Case
    {
        const char* name;
        const char* translated;
    };
    const Case cases[] = {
        {"IDD_310_PREFS", "[Options]"},         {"IDD_002_EDITINI", "[Edit]"},
        {"IDD_310_CARACTERES", "[Fonts]"},      {"IDD_310_COULEURS", "[Colours]"},
        {"IDD_100_PUB51", "[About]"},           {"IDD_100_PUBOEM1", "[About]"},
        {"IDD_001_MAJ", "[Update]"},            {"IDD_001_MAJ1", "[Close]"},
        {"IDD_001_OLDIES", "[Data analysis]"},  {"IDD_001_PUBLIER", "[Publish]"},
        {"IDD_001_KIRVANO", "[Kirvano]"},       {"IDD_001_QOL", "[Publish online]"},
        {"IDD_240_PREPARERTEXTE", "[Text preparation]"},
    };
    for (const Case& c : cases)
        for (const int end : {platform::IDOK, platform::IDCANCEL})
        {
            SCOPED_TRACE(std::string(c.name) + (end == platform::IDOK ? " OK" : " Cancel"));
            // Queued before the modal call, because that call does not return until the dialog has
            // ended.
            Screen().QueueStep([end] {
                (void)platform::PostMessage(platform::GetActiveWindow(), platform::WM_COMMAND,
                                            static_cast<platform::WPARAM>(end), 0);
            });
            EXPECT_EQ(RunModalDialog(c.name, CollectingProc), end);
            EXPECT_NE(std::find(panelTexts.begin(), panelTexts.end(), c.translated), panelTexts.end());
            EXPECT_EQ(LastDialogOk(), end == platform::IDOK);
        }
}

// No step is queued here: the creation call returns at once, with WM_INITDIALOG already handled
// and panelTexts filled. The panel is then removed with DestroyWindow, since EndDialog belongs to
// modal dialogs.
TEST_F(PanelTemplatesTest, ThePanelsOpenAsModelessDialogs)
{
    for (const char* name : {"IDD_100_INFOS51", "IDD_100_INFOSOEM1", "IDD_205_PANLEX51"})
    {
        const platform::HWND panel = CreateModelessDialog(name, CollectingProc);
        ASSERT_NE(panel, nullptr) << name;
        EXPECT_NE(std::find(panelTexts.begin(), panelTexts.end(), "[Close]"), panelTexts.end()) << name;
        platform::DestroyWindow(panel);
    }
}

} // namespace
