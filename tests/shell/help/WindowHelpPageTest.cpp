/*
 * Writes help pages from live windows into a scratch folder and compares the bytes that reach the
 * disk. The fixture builds a frame with a small menu bar; a test then gives windows to a
 * WindowHelpPageWriter, or calls AppendHelpSection on a prepared file, and reads Aide/talvek.htm
 * back. Page text is one byte per character, so accented letters are expected as escapes such as
 * \xE9.
 */
#include "shell/help/WindowHelpPage.h"

#include "../DesktopDoubles.h"
#include "../ShellTestSupport.h"
#include "core/text/StdString.h"
#include "platform/framework/DialogBase.h"
#include "platform/framework/FrameWindow.h"
#include "platform/win/Menus.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace
{

using namespace platform;

// The search resumes one character after each hit, so overlapping matches count too: "aa" occurs
// twice in "aaa".
size_t CountOf(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

class WindowHelpPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(frame.Create("Talvek!"));
        HMENU bar = CreateMenu();
        HMENU file = CreatePopupMenu();
        AppendMenu(file, MF_STRING, 57600, "Nouvelle \xE9tude...\tCtrl+N");
        AppendMenu(file, MF_SEPARATOR, 0, nullptr);
        // An entry made of dots alone has no label worth a line; the page must leave it out, as it
        // does the separator above.
        AppendMenu(file, MF_STRING, 35094, "...");
        AppendMenu(file, MF_STRING, 57665, "&Quitter");
        // With MF_POPUP the id argument carries the submenu's handle, hence the cast.
        AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&Fichier");
        SetMenu(frame.GetHandle(), bar);
    }
    void TearDown() override { frame.DestroyWindow(); }
    // Reads the file afresh at each call, so a test has to call it again after another write.
    std::string Page() { return program.Read("Aide/talvek.htm"); }

    DesktopDoubles doubles;
    ScratchFolder program;
    FrameWindow frame;
};

TEST_F(WindowHelpPageTest, MainWindowMenusMakeOneWholePage)
{
    WindowHelpPageWriter writer(program.CorePath("Aide"), frame.GetHandle());
    Window main(frame.GetHandle());
    writer.WriteWindowHelpPage(main, nullptr);
    std::string page = Page();
    ASSERT_FALSE(page.empty());
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(page.rfind("<html>\r\n<head>\r\n<title>Aide Talvek!</title>\r\n<meta", 0), 0u) << page;
    // The tail is 18 characters: two closing tags of 7, each followed by a two-character line end.
    EXPECT_EQ(page.substr(page.size() - 18), HelpPageTail);
    EXPECT_NE(page.find("<li><b>Fichier</b><ul>"), std::string::npos) << page;
    EXPECT_NE(page.find("<li><b>Nouvelle \xE9tude...</b></li>"), std::string::npos) << page;
    EXPECT_EQ(page.find("<b>...</b>"), std::string::npos);
    EXPECT_EQ(page.find("Ctrl+N"), std::string::npos);
    // The menu title and two commands make three items; the separator and the dots entry add none.
    EXPECT_EQ(CountOf(page, "<li>"), 3u) << "Fichier, Nouvelle étude, Quitter";
    struct stat info {};
    ASSERT_EQ(stat(program.Path("Aide").c_str(), &info), 0);
    // The mask drops the file type bits; 0700 leaves the new folder to its owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // A second write goes into the existing page before its tail: one opening and one tail remain,
    // while the sections, one paragraph mark per write, become two.
    writer.WriteWindowHelpPage(main, nullptr);
    page = Page();
    EXPECT_EQ(CountOf(page, HelpPageTail), 1u);
    EXPECT_EQ(CountOf(page, "<html>"), 1u);
    EXPECT_EQ(CountOf(page, "<p>"), 2u);
    EXPECT_EQ(page.substr(page.size() - 18), HelpPageTail);
}

TEST_F(WindowHelpPageTest, AnEditedTailKeepsItsBytes)
{
    // None of these files ends with the whole tail, so there is nothing to lift off and the
    // section must follow the old bytes untouched. The last one ends with part of a tail, which
    // must not be cut away as if it were complete.
    const struct
    {
        const char* name;
        std::string before;
    } cases[] = {
        {"tail edited away", "<html>\r\n<body>\r\nnotes de l'auteur"},
        {"shorter than the tail", "abc"},
        {"cut tail", std::string("<html>\r\n<body>\r\n</body>\r\n</ht")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        program.Write("Aide/talvek.htm", c.before);
        // The opening text passed here is absent from the expected result, because the file
        // already has content.
        ASSERT_TRUE(AppendHelpSection(program.CorePath("Aide/talvek.htm"), "<head>", "<p>\r\n</body>\r\n</html>\r\n"));
        const std::string page = Page();
        EXPECT_EQ(page, c.before + "<p>\r\n</body>\r\n</html>\r\n");
    }
}

TEST_F(WindowHelpPageTest, ControlsOfADialogPageWithItsSheet)
{
    // The sheet is the parent of the page; the heading is expected to name the sheet first, then
    // the page.
    HWND sheet = CreateWindowEx(0, "Static", "Propri\xE9t\xE9s", WS_POPUP | WS_VISIBLE, 0, 0, 200, 120, nullptr, nullptr,
                                nullptr, nullptr);
    HWND page = CreateWindowEx(0, "Static", "Police", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100, sheet, nullptr, nullptr,
                               nullptr);
    auto child = [&](const char* cls, const char* text, DWORD style) {
        return CreateWindowEx(0, cls, text, WS_CHILD | style, 0, 0, 50, 20, page, nullptr, nullptr, nullptr);
    };
    child("Static", "Taille", WS_VISIBLE);
    child("Button", "OK", WS_VISIBLE | BS_PUSHBUTTON);
    child("Button", "Gras", WS_VISIBLE | BS_AUTOCHECKBOX);
    child("Button", "Cach\xE9", BS_PUSHBUTTON); // hidden
    // What a user typed in a field is not help text, so it must not reach the page.
    child("Edit", "saisie", WS_VISIBLE);
    HWND names = child("ComboBox", "", WS_VISIBLE | CBS_DROPDOWNLIST);
    HWND words = child("ListBox", "", WS_VISIBLE);
    // The empty entry fails the question name test below, yet the box must still be described as
    // the list of variables rather than by its entries.
    for (const char* n : {"AGE", "", "SEXE"})
        SendMessage(names, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n));
    for (const char* n : {"rouge", "vert"})
        SendMessage(words, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n));

    WindowHelpPageWriter writer(program.CorePath("Aide"), frame.GetHandle());
    writer.SetQuestionNames([](const String& name) { return name == "AGE" || name == "SEXE"; });
    Window pageWindow(page), sheetWindow(sheet);
    writer.WriteWindowHelpPage(pageWindow, &sheetWindow);
    const std::string text = Page();
    EXPECT_NE(text.find("<h2>Propri\xE9t\xE9s : Police</h2>\r\n"), std::string::npos) << text;
    // The picture shows the sheet at half size: 200 by 120 gives 100 by 60, whereas the page
    // itself would have given a height of 50.
    EXPECT_NE(text.find("<img src=\"talvek.gif\" alt=\"\" width=\"100px\" height=\"60px\"/>"), std::string::npos)
        << text;
    EXPECT_TRUE(std::filesystem::exists(program.Path("Aide/talvek.gif")));
    EXPECT_NE(text.find("<li>Texte <b>Taille</b>\r\n</li>"), std::string::npos) << text;
    EXPECT_NE(text.find("<li>Bouton <b>OK</b>"), std::string::npos);
    EXPECT_NE(text.find("<li>Case \xE0 cocher <b>Gras</b>"), std::string::npos);
    EXPECT_NE(text.find("<li>Menu d\xE9roulant <b>Liste des variables</b>"), std::string::npos) << text;
    EXPECT_NE(text.find("<li>Liste <b>rouge, vert</b>"), std::string::npos) << text;
    EXPECT_EQ(text.find("Cach\xE9"), std::string::npos);
    EXPECT_EQ(text.find("saisie"), std::string::npos);
    // A second page gets a picture of its own.
    writer.WriteWindowHelpPage(pageWindow, &sheetWindow);
    EXPECT_TRUE(std::filesystem::exists(program.Path("Aide/talvek1.gif")));
    // The page and its controls are children of the sheet and go with it.
    DestroyWindow(sheet);
}

} // namespace
