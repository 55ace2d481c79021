/*
 * Lets a test script a modal dialog that blocks the caller. The queue functions store steps and
 * keys in the headless display before the dialog opens, and the dialog's own loop runs them in the
 * order they were queued. Item lookups go through the active window at the moment a step runs, so
 * a step acts on whichever window is active then.
 */
#include "DialogTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/io/FileSystem.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"

using namespace platform;
namespace fs = std::filesystem;

namespace controltest {

// The cast is unchecked, so the current display must be a HeadlessDisplay.
HeadlessDisplay& Screen() { return static_cast<HeadlessDisplay&>(GetDisplay()); }
HWND Dialog() { return GetActiveWindow(); }
HWND Item(int id) { return GetDlgItem(Dialog(), id); }

std::string ItemText(int id)
{
    char buffer[512] = {};
    GetDlgItemText(Dialog(), id, buffer, sizeof buffer);
    return buffer;
}

std::vector<std::string> ComboItems(int id)
{
    std::vector<std::string> items;
    HWND combo = Item(id);
    const int count = static_cast<int>(SendMessage(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
    {
        const LRESULT length = SendMessage(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
        // An error result is negative and counts as length 0. The extra byte leaves room for the
        // terminator that CB_GETLBTEXT writes, and the resize below cuts it off again.
        std::string text(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
        SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        text.resize(std::char_traits<char>::length(text.c_str()));
        items.push_back(text);
    }
    return items;
}

void QueueClick(int id)
{
    // The rectangle is read inside the step because the item doesn't exist yet when the click is
    // queued.
    Screen().QueueStep([id] {
        Rect r;
        GetClientRect(Item(id), &r);
        HeadlessDisplay::ClickWindow(Item(id), Point{r.Width() / 2, r.Height() / 2});
    });
}

void QueueTypeInto(int id, const std::string& text)
{
    Screen().QueueStep([id] {
        SetFocus(Item(id));
        // Selecting everything makes the first typed character replace the old text. With an empty
        // text nothing would be typed, so Delete is queued to remove the selection.
        SendMessage(Item(id), EM_SETSEL, 0, -1);
    });
    if (!text.empty())
        Screen().QueueText(text);
    else
        Screen().QueueKey(VK_DELETE);
}

void QueueTypeAndEnter(int id, const std::string& text)
{
    // The text is captured by value, as the step runs after this function has returned.
    Screen().QueueStep([id, text] {
        HWND edit = Item(id);
        GotoDlgCtrl(Dialog(), edit);
        SendMessage(edit, EM_SETSEL, 0, -1);
        HeadlessDisplay::TypeText(text);
        HeadlessDisplay::PressKey(VK_RETURN);
    });
}

std::vector<std::string> MessageBoxTexts()
{
    std::vector<std::string> texts;
    for (const MessageBoxRecord& r : GetMessageBoxLog())
        texts.push_back(r.text);
    return texts;
}

std::string FreshTestFolder(const std::string& prefix)
{
    // Must be called while a test is running, since current_test_info() is null otherwise. Only
    // the test's name is used, not its suite's, so the prefix has to keep suites apart.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string folder = (fs::path(GetRunTempFolder().GetText()) / (prefix + info->name())).string();
    fs::remove_all(folder);
    return folder;
}

std::string OutputPicturePath(const std::string& fileName)
{
    fs::create_directories(SUITE_OUTPUT_DIR);
    return std::string(SUITE_OUTPUT_DIR) + "/" + fileName;
}

void ExpectDialogPicture(const std::string& fileName, const std::function<bool()>& open)
{
    SCOPED_TRACE(fileName);
    const std::string path = OutputPicturePath(fileName);
    bool saved = false;
    // The picture step must come before Escape, which ends the dialog. The captured locals are
    // still alive because open() runs the dialog before it returns.
    Screen().QueueStep([&] { saved = HeadlessDisplay::SaveWindowPng(Dialog(), path); });
    Screen().QueueKey(VK_ESCAPE);
    EXPECT_FALSE(open());
    // Fatal on purpose: file_size throws when there is no file.
    ASSERT_TRUE(saved);
    EXPECT_GT(fs::file_size(path), 1000u);
}

} // namespace controltest
