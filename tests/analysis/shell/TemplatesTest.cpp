/*
 * Opens the shell's dialog templates by name and checks that each listed one appears translated,
 * sets its help context and returns the button that closed it. RunModalDialog calls RecordingProc,
 * which stores the dialog handle, the help context and the collected texts in the three file-level
 * variables. A step queued on the headless display then posts the closing command, since the modal
 * call blocks the test. The fixture writes a translation table first, so a text in square brackets
 * can come only from that table.
 */
#include "ShellTestSupport.h"

#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/help/HelpContext.h"
#include "analysis/shell/texts/Languages.h"
#include "analysis/shell/texts/TranslationTables.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

using namespace quorin;
using platform::HWND;

namespace
{

// Written by RecordingProc at WM_INITDIALOG and read by the queued step, so it must be set back to
// null before each run or the step could post to the dialog of the run before.
HWND opened = nullptr;
std::string contextWhileOpen;
std::vector<std::string> textsAtInit;

platform::BOOL CollectText(HWND child, platform::LPARAM)
{
    char text[512] = "";
    platform::GetWindowText(child, text, sizeof text);
    textsAtInit.push_back(text);
    // A nonzero result keeps EnumChildWindows going; 0 would end the collection at the first
    // child.
    return 1;
}

platform::INT_PTR RecordingProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM)
{
    if (message == platform::WM_INITDIALOG)
    {
        opened = dialog;
        contextWhileOpen = CurrentHelpContext();
        textsAtInit.clear();
        // EnumChildWindows visits the children but not the dialog itself, so the caption is
        // collected by a direct call.
        CollectText(dialog, 0);
        platform::EnumChildWindows(dialog, CollectText, 0);
        return 1;
    }
    if (message == platform::WM_COMMAND && (platform::LOWORD(wParam) == platform::IDOK || platform::LOWORD(wParam) == platform::IDCANCEL))
    {
        // The button's identifier becomes the dialog's result, which is what the test compares
        // with IDOK or IDCANCEL.
        platform::EndDialog(dialog, platform::LOWORD(wParam));
        return 1;
    }
    return 0;
}

class TemplatesTest : public HeadlessShellFixture
{
protected:
    void SetUp() override
    {
        HeadlessShellFixture::SetUp();
        // Tables and languages are shared by the whole program; they are dropped here so that
        // lookups read the file written below.
        FreeTranslationTables();
        ResetLanguages();
        // Every text of the shell's templates, as a test language would give them.
        WriteFile("program/QuorinEN.txt", "h\r\n\"Attention\"\t[Attention]\r\n\"Annuler\"\t[Cancel]\r\n"
                                          "\"OK\"\t[OK]\r\n\"Lancement en cours...\"\t[Starting]\r\n"
                                          "\"Aide contextuelle\"\t[Help]\r\n\"Quorin\"\t[Quorin]\r\n"
                                          "\"Fermer\"\t[Fermer]\r\n");
        Languages().screenLanguage = 1;
    }
    void TearDown() override
    {
        FreeTranslationTables();
        ResetLanguages();
        HeadlessShellFixture::TearDown();
    }
    platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
};

TEST_F(TemplatesTest, EveryShellTemplateOpensTranslatedAndEndsBothWays)
{
    struct Case
    {
        const char* name;
        const char* translated; // one text of the template after translation
    };
    const Case cases[] = {
        {"IDD_100_ATTENTE", "[Attention]"}, {"IDD_100_ANNONCE", "[Starting]"}, {"IDD_003_CHAINE", "[Cancel]"},
        {"IDD_400_AIDEBMP", "[Help]"},      {"IDD_001_PLEINECRAN", "[OK]"},
        {"IDD_130_EXPREP", "[Cancel]"},     {"IDD_300_CARSPEC", "[OK]"},    {"IDD_130_PANELDOCU", "[OK]"},
        {"IDD_001_PREPMODELE", "[Fermer]"}, {"IDD_300_SELECTVAR", "[Cancel]"},
    };
    for (const Case& c : cases)
        for (int end : {platform::IDOK, platform::IDCANCEL})
        {
            SCOPED_TRACE(std::string(c.name) + (end == platform::IDOK ? " OK" : " Cancel"));
            PushHelpContext("INFOTRAI");
            opened = nullptr;
            // Queued before the modal call, which returns only once the dialog has ended. The
            // lambda captures the button alone and reads the handle when it runs, after
            // WM_INITDIALOG has stored it.
            Display().QueueStep([end] { (void)platform::PostMessage(opened, platform::WM_COMMAND, static_cast<platform::WPARAM>(end), 0); });
            EXPECT_EQ(RunModalDialog(c.name, RecordingProc), end);
            EXPECT_NE(opened, nullptr);
            EXPECT_NE(std::find(textsAtInit.begin(), textsAtInit.end(), c.translated), textsAtInit.end());
            // The context is the template name without its first four characters: IDD_100_ATTENTE
            // gives 100_ATTENTE. It holds only while the dialog is open, and INFOTRAI is back on
            // top afterwards.
            EXPECT_EQ(contextWhileOpen, std::string(c.name).substr(4));
            EXPECT_EQ(CurrentHelpContext(), "INFOTRAI");
            EXPECT_EQ(LastDialogOk(), end == platform::IDOK);
            PopHelpContext();
        }
}

TEST_F(TemplatesTest, AMissingTemplateEndsAtOnceWithoutOk)
{
    // Starts from true so that the false found below proves that the failed launch cleared it.
    LastDialogOk() = true;
    EXPECT_EQ(RunModalDialog("IDD_999_ABSENT", RecordingProc), -1);
    EXPECT_FALSE(LastDialogOk());
    EXPECT_EQ(HelpContextDepth(), 0);
}

} // namespace
