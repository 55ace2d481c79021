/*
 * Runs the password, transfer and locked-survey dialogs modally on a headless display, with queued
 * steps acting as the user. A test queues one step for each dialog it expects and then makes the
 * call; the steps run in the order queued, so a dialog that comes back after an error takes the
 * next one. The usual step records what the dialog shows, may type into it, and posts the button
 * that ends it. The tests then compare that record with the return value, the stored password or
 * the file handed to the transfer target.
 */
#include "tests/analysis/document/DocumentTestSupport.h"

#include "analysis/document/DocumentDialogTemplates.h"
#include "analysis/document/opening/PasswordDialogs.h"
#include "analysis/document/opening/SurveyLockDialog.h"
#include "analysis/document/opening/SurveyPasswordDialogs.h"
#include "analysis/document/listing/TextTransfer.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "survey/PasswordCheck.h"

#include <functional>

using namespace quorin;
using platform::HWND;

namespace
{

// What one run of a dialog showed, and what the test typed into it.
struct SeenDialog
{
    std::string caption;
    // Taken from control 14 before the test types, so it tells of the error left by the previous
    // attempt.
    bool errorShown = false;
    bool boxChecked = false;
    bool fieldsEnabled = false;
};

} // namespace

class PasswordDialogsTest : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        platform::SetMessageBoxEcho(false);
        platform::ClearMessageBoxLog(); // what earlier tests of the run showed
        AddQuestion({.type = 6, .name = "T"});
        Open();
    }
    void TearDown() override
    {
        platform::SetMessageBoxEcho(true);
        DocumentFixture::TearDown();
    }
    // The cast relies on SetUp having installed a HeadlessDisplay.
    platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }

    // Queues one step that reads the open dialog, lets act fill it, and ends it with the button.
    void Answer(std::function<void(HWND)> act, int button)
    {
        // act and button are captured by value, because Answer returns before the dialog opens.
        Display().QueueStep([this, act, button] {
            HWND dialog = platform::GetActiveWindow();
            // The state is read before act changes it, so the record holds what the user would
            // find on opening.
            SeenDialog s;
            char caption[256] = "";
            platform::GetWindowText(dialog, caption, sizeof caption);
            s.caption = caption;
            s.errorShown = platform::IsWindowVisible(platform::GetDlgItem(dialog, 14));
            s.boxChecked = platform::IsDlgButtonChecked(dialog, 13) == platform::BST_CHECKED;
            s.fieldsEnabled = platform::IsWindowEnabled(platform::GetDlgItem(dialog, 21));
            seen.push_back(s);
            if (act)
                act(dialog);
            (void)platform::PostMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(button), 0);
        });
    }
    // The strings are held as pointers, not copied, so pass literals or text that lives until the
    // dialog has run. Without a confirmation, field 22 is left alone, as the verification tests
    // need.
    static std::function<void(HWND)> Type(const char* password, const char* confirmation = nullptr)
    {
        return [password, confirmation](HWND dialog) {
            platform::SetDlgItemText(dialog, 21, password);
            if (confirmation)
                platform::SetDlgItemText(dialog, 22, confirmation);
        };
    }
    static std::function<void(HWND)> CheckBoxAndType(const char* password, const char* confirmation)
    {
        return [password, confirmation](HWND dialog) {
            platform::CheckDlgButton(dialog, 13, platform::BST_CHECKED);
            // CheckDlgButton sets the mark without notifying the dialog, so the click command is
            // sent by hand. It is sent and not posted, so the fields are already enabled when the
            // next line looks.
            platform::SendMessage(dialog, platform::WM_COMMAND, 13, 0);
            EXPECT_TRUE(platform::IsWindowEnabled(platform::GetDlgItem(dialog, 22)));
            Type(password, confirmation)(dialog);
        };
    }

    // Declared before installed, so that it outlives the registration pointing at it.
    ProgramPasswordDialogs dialogs;
    ScopedService<SurveyPasswordDialogs> installed{&dialogs};
    std::vector<SeenDialog> seen;
};

TEST_F(PasswordDialogsTest, AWrongPasswordShowsTheErrorAndTheRightOneOpens)
{
    const std::string stored = survey_password::MakeStoredPassword("secret");
    // Two answers for a single call: "faux" brings the dialog back with its error shown, "secret"
    // ends it with 1.
    Answer(Type("faux"), platform::IDOK);
    Answer(Type("secret"), platform::IDOK);
    EXPECT_EQ(VerifySurveyPassword(stored, "enquete"), 1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].caption, "enquete");
    EXPECT_FALSE(seen[0].errorShown);
    EXPECT_TRUE(seen[1].errorShown);
    EXPECT_TRUE(LastDialogOk());
}

TEST_F(PasswordDialogsTest, CancelInTheVerificationRefusesAndAsksNothingMore)
{
    const std::string stored = survey_password::MakeStoredPassword("secret");
    // The right password is typed, so the refusal can come only from Cancel.
    Answer(Type("secret"), platform::IDCANCEL);
    EXPECT_EQ(VerifySurveyPassword(stored, "enquete"), 0);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(Display().PendingSteps(), 0u);
    EXPECT_TRUE(platform::GetMessageBoxLog().empty());
}

TEST_F(PasswordDialogsTest, SettingAPasswordComparesNineCharactersAndStoresAHash)
{
    // The first pair differs at the ninth character, i against X, and is refused. The second pair
    // agrees on "abcdefghi" and differs only from the tenth character on, so it is accepted.
    Answer(CheckBoxAndType("abcdefghi", "abcdefghX"), platform::IDOK);
    Answer(Type("abcdefghiJKL", "abcdefghiMNO"), platform::IDOK);
    EXPECT_EQ(SetSurveyPassword(doc), 1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen[0].boxChecked);
    EXPECT_FALSE(seen[0].fieldsEnabled);
    EXPECT_FALSE(seen[0].errorShown);
    // After the error the box stays checked and the fields open.
    EXPECT_TRUE(seen[1].errorShown);
    EXPECT_TRUE(seen[1].boxChecked);
    EXPECT_TRUE(seen[1].fieldsEnabled);
    const std::string stored = doc.questionnaire.Pwd.Get();
    EXPECT_FALSE(survey_password::IsOlderStoredForm(stored));
    // The typed characters must not be readable in the stored value.
    EXPECT_EQ(stored.find("abcdefghi"), std::string::npos);
    // Twelve characters were typed, yet the first nine are enough to match.
    EXPECT_TRUE(survey_password::MatchesStoredPassword(stored, "abcdefghi"));
    EXPECT_TRUE(doc.modified);
}

TEST_F(PasswordDialogsTest, TheUncheckedBoxRemovesThePasswordAndCancelKeepsIt)
{
    // With a password already stored, the dialog opens with the box checked and the fields
    // enabled, unlike in the test above.
    doc.questionnaire.Pwd.Set(survey_password::MakeStoredPassword("secret").c_str());
    const std::string before = doc.questionnaire.Pwd.Get();
    Answer(nullptr, platform::IDCANCEL);
    EXPECT_EQ(SetSurveyPassword(doc), 0);
    EXPECT_EQ(std::string(doc.questionnaire.Pwd.Get()), before);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].boxChecked);
    EXPECT_TRUE(seen[0].fieldsEnabled);
    // Only the mark is cleared and no click command is sent, so OK has to go by the state of the
    // box itself.
    Answer([](HWND dialog) { platform::CheckDlgButton(dialog, 13, platform::BST_UNCHECKED); }, platform::IDOK);
    EXPECT_EQ(SetSurveyPassword(doc), 1);
    EXPECT_TRUE(doc.questionnaire.Pwd.IsEmpty());
}

namespace
{

// Records which target a transfer reached. The file and the first tab are read during the call,
// because the tabs are put back before the transfer returns.
class ChoiceTargets : public TextFileTargets
{
public:
    void AppendToReport(const std::string&) override { calls.push_back("report"); }
    void SaveTextFileAs(const std::string& path) override
    {
        calls.push_back("file");
        FILE* f = std::fopen(path.c_str(), "rb");
        char buffer[256] = "";
        if (f)
        {
            // One byte is kept for the closing zero, so a longer file would be cut at 255 bytes.
            std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
            buffer[n] = 0;
            std::fclose(f);
        }
        saved = buffer;
        firstTab = TabPositions()[0];
    }
    std::vector<std::string> calls;
    std::string saved;
    int firstTab = -1;
};

} // namespace

TEST_F(PasswordDialogsTest, TheTransferDialogGivesTheButtonPressed)
{
    ChoiceTargets targets;
    ScopedService<TextFileTargets> installedTargets(&targets);
    const std::string path = Path("texte.txt");
    WriteFile(path, "abc");
    // Button 3 sends the text to the report. The cancelled run that follows adds no call, so calls
    // keeps one entry while two dialogs were seen.
    Answer(nullptr, 3);
    EXPECT_EQ(TransferTextFile(path, TransferAsk), TransferReport);
    EXPECT_TRUE(LastDialogOk());
    Answer(nullptr, platform::IDCANCEL);
    EXPECT_EQ(TransferTextFile(path, TransferAsk), TransferCancelled);
    EXPECT_FALSE(LastDialogOk());
    EXPECT_EQ(targets.calls, std::vector<std::string>{"report"});
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(PasswordDialogsTest, AListBoxIsTransferredWithItsHeaderAndTheTabsComeBack)
{
    ChoiceTargets targets;
    ScopedService<TextFileTargets> installedTargets(&targets);
    HWND list = platform::CreateWindowEx(0, "ListBox", "", platform::WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                         nullptr, nullptr);
    ASSERT_NE(list, nullptr);
    // Marker values: the target must see 240 as the first tab while it saves, and the 5 must be
    // back after the transfer.
    TabPositions().fill(5);
    ListDigitWidth() = 6;
    // The list is still empty, so the header alone is saved. The lines added afterwards keep their
    // inner tab and end with CR LF.
    EXPECT_EQ(TransferListBox(list, "Titre\r\n", TransferFile), TransferFile);
    EXPECT_EQ(targets.saved, "Titre\r\n");
    EXPECT_EQ(targets.firstTab, 240);
    for (const char* line : {"un\tdeux", "trois"})
        platform::SendMessage(list, platform::LB_ADDSTRING, 0, reinterpret_cast<platform::LPARAM>(line));
    EXPECT_EQ(TransferListBox(list, "Titre\r\n", TransferFile), TransferFile);
    EXPECT_EQ(targets.saved, "Titre\r\nun\tdeux\r\ntrois\r\n");
    EXPECT_EQ(TabPositions()[0], 5);
    platform::DestroyWindow(list);
}

TEST_F(PasswordDialogsTest, ASurveyHeldByAnotherComputerOpensOnlyThroughOuvrirCependant)
{
    struct Case
    {
        int button;
        bool opens;
    };
    // OK refuses just as Cancel does; only the button that says so opens the survey.
    const Case cases[] = {{platform::IDOK, false}, {LockedSurveyOpenAnyway, true}, {platform::IDCANCEL, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.button);
        std::string caption, text, note, anyway;
        // Answer reads the password controls, so this dialog has a step of its own. It captures
        // locals of this turn of the loop, and the call below runs it before they go.
        Display().QueueStep([&] {
            HWND dialog = platform::GetActiveWindow();
            char buffer[512] = "";
            platform::GetWindowText(dialog, buffer, sizeof buffer);
            caption = buffer;
            platform::GetDlgItemText(dialog, LockedSurveyText, buffer, sizeof buffer);
            text = buffer;
            platform::GetDlgItemText(dialog, LockedSurveyNote, buffer, sizeof buffer);
            note = buffer;
            platform::GetDlgItemText(dialog, LockedSurveyOpenAnyway, buffer, sizeof buffer);
            anyway = buffer;
            (void)platform::PostMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(c.button), 0);
        });
        EXPECT_EQ(c.opens, AskOpenLockedSurveyAnyway());
        EXPECT_EQ("Le Quorin", caption);
        // A position of 0 means that the text begins with this sentence; more may follow it.
        EXPECT_EQ(0u, text.find(FrenchText("Cette enquête est déjà ouverte depuis un autre ordinateur.")));
        EXPECT_NE(std::string::npos, note.find("'Ouvrir cependant'"));
        EXPECT_EQ("Ouvrir cependant", anyway);
    }
}
