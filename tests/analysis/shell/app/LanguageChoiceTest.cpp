/*
 * Drives two modal dialogs, the language choice and the specific functions, and checks what each
 * leaves behind. Since the tested call blocks while its dialog is up, a test first queues a step
 * on the headless display, which inspects the open dialog and posts a button; the call then
 * returns and its effects are compared. The languages and the hooks are global state, so the
 * fixture resets them before and after each test.
 */
#include "tests/analysis/shell/app/AppTestSupport.h"

#include "analysis/shell/app/LanguageChoice.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/look/LookPainters.h"
#include "analysis/shell/look/PanelLook.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/texts/Languages.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "tests/support/StaticColour.h"

namespace
{

class LanguageChoiceTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        quorin::ResetLanguages();
        quorin::Languages().screenLanguage = 0;
        quorin::SpecificFunctions() = quorin::SpecificFunctionHooks();
    }
    void TearDown() override
    {
        // Hooks set by a test hold references to its local variables, which are gone by now, so
        // they are dropped before the rest is torn down.
        quorin::SpecificFunctions() = quorin::SpecificFunctionHooks();
        quorin::ResetLanguages();
        AppFixture::TearDown();
    }
    // The cast is unchecked: it holds only while the display in force is the headless one.
    platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }

    // Once the dialog is up: looks at it, then picks the entry (when >= 0) and presses the button.
    void QueueChoice(int entry, int button)
    {
        // Must be called before the dialog opens. The step reads inspect when it runs, not when it
        // is queued, so a test may set inspect after this call but not after the blocking one.
        Display().QueueStep([this, entry, button] {
            const platform::HWND dialog = platform::GetActiveWindow();
            inspect(dialog);
            // A negative entry leaves the selection as the dialog set it. The button is posted
            // rather than sent, so this step has ended before the dialog handles it.
            if (entry >= 0)
                (void)quorin::SetComboSelection(dialog, 3, entry);
            (void)platform::PostMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(button), 0);
        });
    }

    // Does nothing by default, so the queued step can call it without a check in tests that only
    // press a button.
    std::function<void(platform::HWND)> inspect = [](platform::HWND) {};
};

TEST_F(LanguageChoiceTest, TheListOffersTheFiveLanguagesWithTheCurrentOneSelected)
{
    CreateMain();
    quorin::Languages().screenLanguage = 2;
    // A failed ASSERT leaves only this lambda; the queued step goes on to press the button, so the
    // dialog still closes and the test ends.
    inspect = [](platform::HWND dialog) {
        ASSERT_EQ(quorin::GetComboCount(dialog, 3), 5);
        std::string first, last;
        quorin::GetComboItemText(dialog, 3, 0, &first);
        quorin::GetComboItemText(dialog, 3, 4, &last);
        // The literal is cut in two because a hex escape takes every hex digit that follows:
        // without the cut, the "a" of "ais" would be read as part of \xE7.
        EXPECT_EQ(first, "Fran\xE7" "ais");
        EXPECT_EQ(last, "Espagnol");
        // The stored language number is also the index in the list: screenLanguage 2 selects entry
        // 2.
        EXPECT_EQ(quorin::GetComboSelection(dialog, 3), 2);
        // The dialog says that a change needs the program to start again.
        char restart[256] = {};
        (void)platform::GetDlgItemText(dialog, 10, restart, static_cast<int>(sizeof restart));
        EXPECT_STREQ(restart, "Il est n\xE9" "cessaire de red\xE9marrer le logiciel apr\xE8s un changement de langue.");
    };
    QueueChoice(-1, platform::IDCANCEL);
    EXPECT_EQ(quorin::ChooseScreenLanguage(), 0);
}

// The explanation takes the panel look's static colour and the restart
// notice the look's plain text font.
TEST_F(LanguageChoiceTest, TheTextsAreInThePanelColoursAndFont)
{
    CreateMain();
    quorin::CreateLookResources(false);
    // The look's colours outlive the test, so the old value is kept and put back once the dialog
    // has closed.
    const quorin::LookColor before = quorin::LookColors().staticText;
    quorin::LookColors().staticText = 0x00123456;
    platform::ColorRef explanation = 0;
    platform::ColorRef notice = 0;
    platform::HFONT noticeFont = nullptr;
    // Colours and font are asked for while the dialog is open, since its controls no longer exist
    // when ChooseScreenLanguage returns. Capturing by reference works because the step runs inside
    // that call.
    inspect = [&](platform::HWND dialog) {
        explanation = StaticTextColour(dialog, platform::GetDlgItem(dialog, 4));
        notice = StaticTextColour(dialog, platform::GetDlgItem(dialog, 10));
        noticeFont = reinterpret_cast<platform::HFONT>(
            platform::SendMessage(platform::GetDlgItem(dialog, 10), platform::WM_GETFONT, 0, 0));
    };
    QueueChoice(-1, platform::IDCANCEL);
    EXPECT_EQ(quorin::ChooseScreenLanguage(), 0);
    quorin::LookColors().staticText = before;
    EXPECT_EQ(explanation, 0x00123456u);
    EXPECT_EQ(notice, StaticColourUntouched);
    // Without this check a missing font would pass unseen, as null would equal null in the
    // comparison below. The fonts are deleted only after that comparison.
    ASSERT_NE(quorin::LookFont(8), nullptr);
    EXPECT_EQ(noticeFont, quorin::LookFont(8));
    quorin::DeleteLookFonts();
}

TEST_F(LanguageChoiceTest, TheLanguageInUseOrCancelChangesNothingAndKeepsRunning)
{
    CreateMain();
    const std::string before = ReadFile(quorin::QuorinIni());
    // Two ways to change nothing: entry 0 is the language already in use, confirmed with OK, and
    // entry 1 is another language, but cancelled.
    for (const auto& [entry, button] : {std::pair<int, int>{0, platform::IDOK}, {1, platform::IDCANCEL}})
    {
        SCOPED_TRACE(button);
        QueueChoice(entry, button);
        EXPECT_EQ(quorin::ChooseScreenLanguage(), 0);
        EXPECT_EQ(quorin::Languages().screenLanguage, 0);
        // The whole file is compared, so a change to another key would show as well.
        EXPECT_EQ(ReadFile(quorin::QuorinIni()), before);
        EXPECT_TRUE(exitCodes.empty());
        EXPECT_TRUE(platform::IsWindow(quorin::MainWindow()));
    }
}

TEST_F(LanguageChoiceTest, ANewLanguageIsWrittenAndTheProgramEnds)
{
    RecordSurveyOperations();
    CreateMain();
    QueueChoice(1, platform::IDOK);
    EXPECT_EQ(quorin::ChooseScreenLanguage(), 1);
    // Read once through QuorinIni() and once by its full path, which also proves that the setting
    // lands in the program folder's quorin.ini.
    EXPECT_EQ(quorin::ReadIniString("QUORIN", "LANGUEECRAN", "", quorin::QuorinIni()), "EN");
    EXPECT_EQ(quorin::ReadIniString("QUORIN", "LANGUEECRAN", "", programFolder + "/quorin.ini"), "EN");
    // The new language takes effect at the next start, so the program ends with code 0 after
    // closing the survey once.
    EXPECT_EQ(exitCodes, (std::vector<int>{0}));
    EXPECT_EQ(calls, (std::vector<std::string>{"CloseSurvey"}));
}

TEST_F(LanguageChoiceTest, TheSpecificFunctionsRunTheJobOrTheButtonPressed)
{
    CreateMain();
    const std::string survey = WriteFile("surveys/s.que", "Q");
    std::vector<std::string> ran;
    quorin::SpecificFunctionHooks& hooks = quorin::SpecificFunctions();
    hooks.questionnairePath = [survey] { return survey; };
    // The answer tells whether the keyword named a job. Only "client" does here; with any other
    // keyword the false answer leads on to the dialog.
    hooks.runCustomerJob = [&ran](const std::string& keyword) {
        ran.push_back("job " + keyword);
        return keyword == "client";
    };
    hooks.developerFunction = [&ran] { ran.push_back("developer"); };
    hooks.listFolderFiles = [&ran] { ran.push_back("list"); };
    hooks.prepareQuickSurveyModels = [&ran] { ran.push_back("models"); };
    // The default "xx" names no job: the dialog opens and its button decides.
    for (const auto& [button, expected] : {std::pair<int, const char*>{100, "developer"}, {12, "list"}, {10, "models"}})
    {
        ran.clear();
        QueueChoice(-1, button);
        EXPECT_EQ(quorin::RunSpecificFunction(), 1);
        // The job is tried before the dialog opens, so its entry comes first, and only the
        // function of the button pressed follows.
        EXPECT_EQ(ran, (std::vector<std::string>{"job xx", expected}));
    }
    ran.clear();
    QueueChoice(-1, platform::IDCANCEL);
    (void)quorin::RunSpecificFunction();
    EXPECT_EQ(ran, (std::vector<std::string>{"job xx"}));
    // A job named in specifique.ini beside the questionnaire runs without the dialog.
    (void)quorin::WriteIniString("QUORIN", "Fonction", "client", Path("surveys/specifique.ini"));
    // No step is queued this time, so a dialog opened by mistake would have nothing to press its
    // buttons.
    ran.clear();
    EXPECT_EQ(quorin::RunSpecificFunction(), 1);
    EXPECT_EQ(ran, (std::vector<std::string>{"job client"}));
}

} // namespace
