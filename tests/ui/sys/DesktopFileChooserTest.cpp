/*
 * Runs the open and save questions through a real DesktopFileChooser on a headless screen. The
 * fixture rebuilds a small folder tree, remembers the current directory and installs the chooser
 * as the FileChooser service. Each test queues its steps first and asks afterwards, because the
 * dialog's modal loop runs those steps while the question is still waiting. The checks compare
 * full paths and require the current directory to be unchanged.
 */
#include "ui/sys/DesktopFileChooser.h"

#include "DialogTestScreen.h"
#include "core/io/FileSystem.h"
#include "platform/controls/dialogs/FileDialog.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using namespace platform;
using namespace dialogtest;
namespace fs = std::filesystem;

namespace
{

std::string FieldText(int id)
{
    // Reads from the active window, so it must run inside a queued step, while the dialog is open.
    // Longer text is cut to fit the 512 bytes.
    char text[512] = {};
    GetDlgItemText(Dialog(), id, text, sizeof text);
    return text;
}

void QueueTypeName(const std::string& text)
{
    // Captures the text by value because the step runs later, when the caller's string may be
    // gone.
    Screen().QueueStep([text] {
        HWND edit = GetDlgItem(Dialog(), FileDialogNameId);
        GotoDlgCtrl(Dialog(), edit);
        // Selects the whole proposed name so that the typed text replaces it.
        SendMessage(edit, EM_SETSEL, 0, -1);
        HeadlessDisplay::TypeText(text);
        HeadlessDisplay::PressKey(VK_RETURN);
    });
}

// The questions of ui/sys asked through the real file dialog, driven by typing.
class DesktopFileChooserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FreshScreen();
        root = std::string(GetRunTempFolder().GetText()) + "/desktop-chooser";
        // The tests share this folder name, so leftovers are cleared before the tree is rebuilt.
        fs::remove_all(root);
        fs::create_directories(root + "/start");
        fs::create_directories(root + "/other");
        std::ofstream(root + "/start/a.que") << "x";
        std::ofstream(root + "/start/exists.csv") << "x";
        before = File::GetCurrentDirectory();
        ClearMessageBoxLog();
        SetMessageBoxEcho(false);
        Service<FileChooser>::Install(&chooser);
    }
    void TearDown() override
    {
        // Withdraws the pointer to the chooser before the fixture that owns it is destroyed.
        Service<FileChooser>::Install(nullptr);
        SetMessageBoxEcho(true);
        (void)before.SetCurrentDirectory();
    }
    std::string root;
    File before;
    DesktopFileChooser chooser;
};

TEST_F(DesktopFileChooserTest, OpenAsksInTheStartFolder)
{
    for (bool confirm : {true, false})
    {
        SCOPED_TRACE(confirm);
        File start((root + "/start").c_str());
        std::string lookIn;
        Screen().QueueStep([&] { lookIn = FieldText(FileDialogLookInId); });
        if (confirm)
        {
            QueueTypeName("absent.que"); // refused: the file must exist
            QueueTypeName("a.que");
        }
        else
            Screen().QueueKey(VK_ESCAPE);
        const File chosen = AskOpenFileName(0, 0, &start);
        EXPECT_EQ(lookIn, root + "/start");
        EXPECT_EQ(File::GetCurrentDirectory(), before);
        EXPECT_EQ(std::string(chosen.GetText()), confirm ? root + "/start/a.que" : std::string());
        // The start folder stays the same in both passes: a.que lies in it, and a cancel does not
        // move it.
        EXPECT_EQ(std::string(start.GetText()), root + "/start");
    }
    // One log covers both passes. Its single entry is the refusal of absent.que; the pass ended by
    // Escape adds none.
    ASSERT_EQ(GetMessageBoxLog().size(), 1u);
    EXPECT_NE(GetMessageBoxLog()[0].text.find("absent.que"), std::string::npos);
}

TEST_F(DesktopFileChooserTest, SaveProposesTheNameAndAsksBeforeReplacing)
{
    struct Case
    {
        const char* typed;
        int replaceAnswer; // 0: no question expected
        const char* expected;
    };
    // "resultat" gains ".csv" and names no existing file, so no question comes. "exists" becomes
    // exists.csv, which SetUp created, so replacing it must be confirmed. The third name is
    // resolved from the start folder and ends up in root/other.
    const Case cases[] = {
        {"resultat", 0, "/start/resultat.csv"},
        {"exists", IDYES, "/start/exists.csv"},
        {"../other/ailleurs.csv", 0, "/other/ailleurs.csv"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        ClearMessageBoxLog();
        std::string proposed;
        Screen().QueueStep([&] { proposed = FieldText(FileDialogNameId); });
        if (c.replaceAnswer)
            QueueMessageBoxAnswer(c.replaceAnswer);
        QueueTypeName(c.typed);
        const File chosen = AskSaveFileName(0, 0, File((root + "/start/old.txt").c_str()), "csv");
        EXPECT_EQ(proposed, "old.txt");
        EXPECT_EQ(std::string(chosen.GetText()), root + c.expected);
        EXPECT_EQ(GetMessageBoxLog().size(), c.replaceAnswer ? 1u : 0u);
        EXPECT_EQ(File::GetCurrentDirectory(), before);
    }
}

} // namespace
