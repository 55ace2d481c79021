/*
 * Drives the file open and save dialogs without a user: a test queues keys, clicks and probing
 * steps, then makes the modal call, which consumes them in the order they were queued. Whatever is
 * meant to act on the dialog must therefore be queued before GetOpenFileName or GetSaveFileName is
 * entered. Probes copy what the dialog shows into local variables, which are compared once the
 * call has returned. The fixture supplies a folder with known contents, a cleared path buffer and
 * an emptied message box log, and puts the current folder back afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ControlTestSupport.h"
#include "DialogTestSupport.h"
#include "core/io/File.h"
#include "core/io/FileSystem.h"
#include "platform/controls/dialogs/FileDialog.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"

using namespace platform;
using namespace controltest;
namespace fs = std::filesystem;

namespace {

// Reads the rows one at a time in display order, so that comparing two results checks the sorting
// as well as the filtering. It needs the dialog to be open, and is therefore called from queued
// steps.
std::vector<std::string> ListItems()
{
    std::vector<std::string> items;
    HWND list = Item(FileDialogListId);
    int n = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i)
    {
        // LB_GETTEXT is given no buffer length, so the names in the test folder have to stay
        // shorter than 512 bytes.
        char text[512] = {};
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        items.emplace_back(text);
    }
    return items;
}

// Exact, case-sensitive search in the current listing. The result holds until the folder or the
// filter changes; -1 means not listed and is no valid argument for ItemPoint.
int IndexOf(const std::string& name)
{
    std::vector<std::string> items = ListItems();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == name)
            return static_cast<int>(i);
    return -1;
}

// Gives a point at mid-height of the row, in the client coordinates of the list: a row from top 16
// with height 16 gives y = 16 + 8 = 24.
Point ItemPoint(int index)
{
    Rect r;
    SendMessage(Item(FileDialogListId), LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    return Point{r.left + 30, r.top + r.Height() / 2};
}

std::string ComboText(int id)
{
    HWND combo = Item(id);
    int at = static_cast<int>(SendMessage(combo, CB_GETCURSEL, 0, 0));
    char text[512] = {};
    // With no selection the index is negative, the text is not fetched and the result is an empty
    // string.
    if (at >= 0)
        SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
    return text;
}

// Types into the name field, as a user would, then Enter.
void QueueTypeName(const std::string& text) { QueueTypeAndEnter(FileDialogNameId, text); }

void QueueKey(UINT key) { Screen().QueueKey(key); }

// Pairs of a label and its patterns, separated by bars and closed by a double bar. nFilterIndex
// counts the pairs from 1: 1 is *.que, 2 is *.txt;*.csv and 3 is *.*.
const char* const Filter = "Questionnaires (*.que)|*.que|Textes (*.txt;*.csv)|*.txt;*.csv|Tous les fichiers (*.*)|*.*||";

// The folder holds mixed-case names and names starting with a dot, so that one listing shows the
// sort order and the omission of dot names together.
class FileDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        parent = MakeParent();
        root = FreshTestFolder("filedialog-");
        for (const char* folder : {"alpha", "Beta", ".cache"})
            fs::create_directories(fs::path(root) / folder);
        // The folders have to be made first, since a stream does not create the missing folder of
        // alpha/inner.que.
        for (const char* file : {"b.que", "A.que", "notes.txt", "liste.csv", ".hidden.que", "alpha/inner.que"})
            std::ofstream(fs::path(root) / file) << "contenu";
        before = File::GetCurrentDirectory();
        ClearMessageBoxLog();
        SetMessageBoxEcho(false);
        // An empty buffer proposes no name, and lets a test see that a refused or cancelled call
        // wrote nothing.
        std::memset(buffer, 0, sizeof buffer);
    }
    // A choice made without OFN_NOCHANGEDIR moves the current folder of the whole process, so it
    // is restored here for the tests that follow.
    void TearDown() override
    {
        (void)before.SetCurrentDirectory();
        SetMessageBoxEcho(true);
    }
    // The record points into the fixture: buffer receives the path and root supplies the starting
    // folder, so neither may be replaced while the dialog runs. Tests alter single fields of the
    // returned copy before the call.
    OPENFILENAME Record(DWORD flags)
    {
        OPENFILENAME ofn;
        ofn.hwndOwner = parent;
        ofn.lpstrFilter = Filter;
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = buffer;
        ofn.nMaxFile = sizeof buffer;
        ofn.lpstrInitialDir = root.c_str();
        ofn.Flags = flags;
        return ofn;
    }
    std::string Path(const std::string& name) const { return root + "/" + name; }

    HWND parent = nullptr;
    std::string root;
    File before;
    char buffer[1024];
};

TEST_F(FileDialogTest, ListsTheFolderFilteredByTypeAndRendersIt)
{
    OPENFILENAME ofn = Record(OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR);
    std::vector<std::vector<std::string>> seen;
    std::string lookIn, caption;
    // The locals are captured by reference, which holds because the steps run before
    // GetOpenFileName returns, while this frame is still alive.
    Screen().QueueStep([&] {
        seen.push_back(ListItems());
        lookIn = ComboText(FileDialogLookInId);
        caption = TextOf(Dialog());
        // The name field has the focus, as the user types there first.
        EXPECT_EQ(GetFocus(), Item(FileDialogNameId));
        EXPECT_TRUE(HeadlessDisplay::SaveWindowPng(Dialog(), OutputPicturePath("file_dialog_open.png")));
        // The second type, chosen with the keyboard in its combo box.
        GotoDlgCtrl(Dialog(), Item(FileDialogTypeComboId));
        HeadlessDisplay::PressKey(VK_DOWN);
    });
    Screen().QueueStep([&] { seen.push_back(ListItems()); });
    // A pattern typed as a name filters the listing instead of closing the dialog: notes.txt,
    // shown under the second type, disappears and liste.csv stays.
    QueueTypeName("*.csv");
    Screen().QueueStep([&] { seen.push_back(ListItems()); });
    QueueKey(VK_ESCAPE);
    EXPECT_FALSE(GetOpenFileName(&ofn));
    // Zero tells a cancel apart from a failure, as both make the call return false.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(caption, "Ouvrir");
    EXPECT_EQ(lookIn, root);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], (std::vector<std::string>{"..", "alpha", "Beta", "A.que", "b.que"}));
    EXPECT_EQ(seen[1], (std::vector<std::string>{"..", "alpha", "Beta", "liste.csv", "notes.txt"}));
    EXPECT_EQ(seen[2], (std::vector<std::string>{"..", "alpha", "Beta", "liste.csv"}));
    // Cancel leaves the record as it was.
    EXPECT_EQ(buffer[0], '\0');
    // The combo box was moved to the second type, yet after a cancel the index in the record is
    // still 1.
    EXPECT_EQ(ofn.nFilterIndex, 1u);
    EXPECT_EQ(File::GetCurrentDirectory(), before);
}

TEST_F(FileDialogTest, FileMustExistRefusesAMissingFileAndStaysOpen)
{
    OPENFILENAME ofn = Record(OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR);
    ofn.lpstrDefExt = "que";
    bool openAfterRefusal = false;
    QueueTypeName("absent.que");
    // Comparing with the parent rules out taking the owner window for a dialog that is still open.
    Screen().QueueStep([&] { openAfterRefusal = IsWindow(Dialog()) && Dialog() != parent; });
    QueueTypeName("A"); // the type's extension is added
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_TRUE(openAfterRefusal);
    std::vector<MessageBoxRecord> boxes = GetMessageBoxLog();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("absent.que"), std::string::npos);
    EXPECT_NE(boxes[0].text.find("introuvable"), std::string::npos);
    EXPECT_EQ(std::string(buffer), Path("A.que"));
    // Offsets count from the start of the full path. After the folder and its slash, "A" is at
    // root.size() + 1, the dot at + 2 and "que" at + 3, which is where nFileExtension points.
    EXPECT_EQ(ofn.nFileOffset, root.size() + 1);
    EXPECT_EQ(ofn.nFileExtension, root.size() + 3);
    EXPECT_EQ(ofn.nFilterIndex, 1u);
    EXPECT_EQ(File::GetCurrentDirectory(), before);
}

TEST_F(FileDialogTest, SaveAsksBeforeReplacingAndHonoursTheAnswer)
{
    // One typed name and its expected outcome. result is relative to the test folder, and null
    // when nothing is chosen.
    struct Case
    {
        const char* typed;
        int answer;          // to the question asked, 0 when none is expected
        const char* told;    // part of the message shown, null when none is
        bool chosen;
        const char* result;
    };
    // Both answers to the replace question are tried on the same existing file. "nouveau" gains
    // the default extension, while the final dot of "sans." suppresses it and is itself dropped.
    const Case cases[] = {
        {"b.que", IDNO, "existe d", false, nullptr},
        {"b.que", IDYES, "existe d", true, "b.que"},
        {"nouveau", 0, nullptr, true, "nouveau.que"},
        {"sans.", 0, nullptr, true, "sans"},
        {"absent/x.que", 0, "n'existe pas", false, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.typed) + " " + std::to_string(c.answer));
        ClearMessageBoxLog();
        std::memset(buffer, 0, sizeof buffer);
        OPENFILENAME ofn = Record(OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR);
        ofn.lpstrDefExt = "que";
        std::string caption;
        Screen().QueueStep([&] {
            caption = TextOf(Dialog());
            // The picture is taken in the first case alone, as later cases would write to the same
            // path.
            if (&c == &cases[0])
            {
                EXPECT_TRUE(HeadlessDisplay::SaveWindowPng(Dialog(), OutputPicturePath("file_dialog_save.png")));
            }
        });
        // The answer is queued ahead of the typing, so that it is waiting when the question comes
        // up.
        if (c.answer)
            QueueMessageBoxAnswer(c.answer);
        QueueTypeName(c.typed);
        if (!c.chosen)
            QueueKey(VK_ESCAPE); // still open after a refusal
        EXPECT_EQ(GetSaveFileName(&ofn), c.chosen);
        EXPECT_EQ(caption, "Enregistrer sous");
        std::vector<MessageBoxRecord> boxes = GetMessageBoxLog();
        ASSERT_EQ(boxes.size(), c.told ? 1u : 0u);
        if (c.told)
        {
            EXPECT_NE(boxes[0].text.find(c.told), std::string::npos);
            // The buttons tell a question from a plain refusal: the replace prompt has Yes and No,
            // the missing folder message just OK.
            EXPECT_EQ(boxes[0].type & MB_TYPEMASK, static_cast<UINT>(c.answer ? MB_YESNO : MB_OK));
        }
        EXPECT_EQ(std::string(buffer), c.chosen ? Path(c.result) : std::string());
    }
}

TEST_F(FileDialogTest, NavigatesIntoAFolderAndUp)
{
    OPENFILENAME ofn = Record(OFN_FILEMUSTEXIST); // the current folder follows the choice
    ofn.nFilterIndex = 3;
    std::vector<std::string> inAlpha, backUp, inBeta;
    std::string lookInAlpha;
    int lookInCount = 0;
    // The row is looked up inside the step, because the list does not exist until the dialog has
    // opened.
    Screen().QueueStep([&] { HeadlessDisplay::DoubleClickWindow(Item(FileDialogListId), ItemPoint(IndexOf("alpha"))); });
    Screen().QueueStep([&] {
        inAlpha = ListItems();
        lookInAlpha = ComboText(FileDialogLookInId);
        lookInCount = static_cast<int>(SendMessage(Item(FileDialogLookInId), CB_GETCOUNT, 0, 0));
        HeadlessDisplay::DoubleClickWindow(Item(FileDialogListId), ItemPoint(0)); // ".."
    });
    Screen().QueueStep([&] { backUp = ListItems(); });
    QueueTypeName("Beta"); // a folder's name opens it
    Screen().QueueStep([&] { inBeta = ListItems(); });
    QueueTypeName("../alpha/inner.que"); // a path relative to the folder shown
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_EQ(inAlpha, (std::vector<std::string>{"..", "inner.que"}));
    EXPECT_EQ(lookInAlpha, root + "/alpha");
    // The look-in box holds the shown folder and each of its ancestors. For a root of /tmp/t, with
    // 2 slashes, the entries are /, /tmp, /tmp/t and /tmp/t/alpha, which makes 2 + 2 = 4.
    EXPECT_EQ(lookInCount, static_cast<int>(std::count(root.begin(), root.end(), '/')) + 2);
    EXPECT_EQ(backUp, (std::vector<std::string>{"..", "alpha", "Beta", "A.que", "b.que", "liste.csv", "notes.txt"}));
    EXPECT_EQ(inBeta, (std::vector<std::string>{".."}));
    EXPECT_EQ(std::string(buffer), Path("alpha/inner.que"));
    EXPECT_EQ(ofn.nFilterIndex, 3u);
    EXPECT_EQ(std::string(File::GetCurrentDirectory().GetText()), root + "/alpha");
}

TEST_F(FileDialogTest, EnterInTheListOpensTheFolderUnderTheCaret)
{
    OPENFILENAME ofn = Record(OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR);
    std::vector<std::string> inAlpha;
    Screen().QueueStep([&] {
        GotoDlgCtrl(Dialog(), Item(FileDialogListId));
        HeadlessDisplay::PressKey(VK_HOME); // ".."
        HeadlessDisplay::PressKey(VK_DOWN); // "alpha"
        HeadlessDisplay::PressKey(VK_RETURN);
    });
    Screen().QueueStep([&] {
        inAlpha = ListItems();
        HeadlessDisplay::PressKey(VK_END); // "inner.que", whose name goes to the field
        HeadlessDisplay::PressKey(VK_RETURN);
    });
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_EQ(inAlpha, (std::vector<std::string>{"..", "inner.que"}));
    EXPECT_EQ(std::string(buffer), Path("alpha/inner.que"));
}

TEST_F(FileDialogTest, MultipleSelectionGivesTheFolderThenEachName)
{
    OPENFILENAME ofn = Record(OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR);
    std::string field;
    Screen().QueueStep([&] {
        HWND list = Item(FileDialogListId);
        Point a = ItemPoint(IndexOf("A.que"));
        Point b = ItemPoint(IndexOf("b.que"));
        // ItemPoint gives client coordinates, while the injected mouse events are placed on the
        // screen.
        ClientToScreen(list, &a);
        ClientToScreen(list, &b);
        InjectMouse(WM_LBUTTONDOWN, a);
        InjectMouse(WM_LBUTTONUP, a);
        // Control is held during the second click alone, so that b.que joins the selection instead
        // of replacing A.que.
        InjectKey(VK_CONTROL, true);
        InjectMouse(WM_LBUTTONDOWN, b);
        InjectMouse(WM_LBUTTONUP, b);
        InjectKey(VK_CONTROL, false);
    });
    Screen().QueueStep([&] {
        field = TextOf(Item(FileDialogNameId));
        GotoDlgCtrl(Dialog(), Item(FileDialogNameId));
        HeadlessDisplay::PressKey(VK_RETURN);
    });
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_EQ(field, "\"A.que\" \"b.que\"");
    // The folder and each name end with a zero byte, and one more zero closes the list. The
    // comparison passes an explicit length, since a plain string conversion would stop after the
    // folder.
    std::string expected = root + std::string(1, '\0') + "A.que" + std::string(1, '\0') + "b.que" +
                           std::string(2, '\0');
    EXPECT_EQ(std::string(buffer, expected.size()), expected);
    EXPECT_EQ(ofn.nFileOffset, root.size() + 1);
}

TEST_F(FileDialogTest, MultipleSelectionRefusesOneMissingName)
{
    OPENFILENAME ofn = Record(OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR);
    // One missing name refuses the whole selection: A.que exists, but the buffer stays empty.
    QueueTypeName("\"A.que\" \"absent.que\"");
    QueueKey(VK_ESCAPE);
    EXPECT_FALSE(GetOpenFileName(&ofn));
    ASSERT_EQ(GetMessageBoxLog().size(), 1u);
    EXPECT_NE(GetMessageBoxLog()[0].text.find("absent.que"), std::string::npos);
    EXPECT_EQ(buffer[0], '\0');
}

TEST_F(FileDialogTest, ProposedPathOpensItsFolderWithItsName)
{
    std::string proposed = Path("alpha/inner.que");
    // The copy includes the terminating zero. The start folder is set to null below, so the folder
    // shown can come just from this path.
    std::memcpy(buffer, proposed.c_str(), proposed.size() + 1);
    OPENFILENAME ofn = Record(OFN_NOCHANGEDIR);
    ofn.lpstrInitialDir = nullptr;
    ofn.lpstrTitle = "Choisir le questionnaire";
    std::string field, caption;
    std::vector<std::string> items;
    Screen().QueueStep([&] {
        field = TextOf(Item(FileDialogNameId));
        caption = TextOf(Dialog());
        items = ListItems();
        HeadlessDisplay::PressKey(VK_RETURN);
    });
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_EQ(field, "inner.que");
    EXPECT_EQ(caption, "Choisir le questionnaire");
    EXPECT_EQ(items, (std::vector<std::string>{"..", "inner.que"}));
    EXPECT_EQ(std::string(buffer), proposed);
}

TEST_F(FileDialogTest, TooSmallABufferIsAnErrorWithTheSizeNeeded)
{
    char small[8] = "x";
    OPENFILENAME ofn = Record(OFN_NOCHANGEDIR);
    ofn.lpstrFile = small;
    ofn.nMaxFile = sizeof small;
    QueueTypeName("A.que");
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    // On this error the first two bytes hold the size needed, low byte first: 300 is stored as
    // 0x2C, 0x01. The casts keep a byte above 127 from turning negative. The size counts the
    // terminating zero.
    size_t needed = static_cast<unsigned char>(small[0]) | (static_cast<unsigned char>(small[1]) << 8);
    EXPECT_EQ(needed, Path("A.que").size() + 1);
    EXPECT_EQ(File::GetCurrentDirectory(), before);

    // No input is queued for these calls, which must fail on the missing buffer or record before a
    // dialog waits for a user.
    OPENFILENAME none = Record(0);
    none.lpstrFile = nullptr;
    EXPECT_FALSE(GetOpenFileName(&none));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_INITIALIZATION);
    EXPECT_FALSE(GetSaveFileName(nullptr));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_INITIALIZATION);
}

} // namespace
