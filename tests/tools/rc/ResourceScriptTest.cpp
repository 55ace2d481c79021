/*
 * Checks that a resource script is parsed into dialogs, menus, accelerators, strings and embedded
 * files, that bad text is refused with a message naming the line, and that C++ can be written from
 * the result. Most checks call the parser directly on text held in the test and look at the filled
 * script. The last test runs the compiler program through the shell instead, to see its exit
 * status, its error output and that no source file appears. Tests that need files on disk make a
 * temporary folder and remove it at the end.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/win/WinConstants.h"
#include "tools/rc/CppWriter.h"
#include "tools/rc/ResourceScript.h"

using namespace platform;

namespace {

bool Parse(const std::string& text, rc::Script& script, std::string& error)
{
    // The name passed here is the one that error messages begin with, which is why the expected
    // errors below start with test.rcs.
    return rc::ParseScriptText(text, "test.rcs", "", script, error);
}

TEST(ResourceScript, DialogWithControlsStylesAndDefines)
{
    const char* text = R"(# a comment
DEFINE IDD_212_REGMUL 212
DEFINE IDC_LIST 1001
DIALOG IDD_212_REGMUL 0 0 220 120
  CAPTION "Régression multiple"
  FONT 8 "MS Sans Serif"
  STYLE WS_POPUP | WS_CAPTION | DS_MODALFRAME
BEGIN
  LABEL IDC_STATIC "&Variables :" 7 7 60 8
  CONTROL IDC_LIST "ListBox" "" 7 18 100 80 WS_VSCROLL | WS_TABSTOP | NOT WS_VISIBLE EXSTYLE WS_EX_CLIENTEDGE
  DEFBUTTON IDOK "OK" 160 7 50 14
END
)";
    rc::Script s;
    std::string error;
    ASSERT_TRUE(Parse(text, s, error)) << error;
    ASSERT_EQ(s.dialogs.size(), 1u);
    const rc::Dialog& d = s.dialogs[0];
    EXPECT_EQ(d.name, "IDD_212_REGMUL");
    EXPECT_EQ(d.id, 212);
    EXPECT_EQ(d.caption, "R\xC3\xA9gression multiple"); // kept in UTF-8
    EXPECT_EQ(d.fontPoints, 8);
    // The STYLE line does not name DS_SETFONT, yet the dialog must carry it: this bit tells
    // Windows that the template includes a font.
    EXPECT_EQ(d.style, WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT);
    ASSERT_EQ(d.controls.size(), 3u);
    EXPECT_EQ(d.controls[0].className, "Static");
    // IDC_STATIC is -1, so the id has to be kept as a signed value.
    EXPECT_EQ(d.controls[0].id, -1);
    // The script gives the label no style at all; these four are the defaults that come with the
    // LABEL keyword.
    EXPECT_EQ(d.controls[0].style, WS_CHILD | WS_VISIBLE | SS_LEFT | WS_GROUP);
    // NOT takes away WS_VISIBLE, which a control otherwise has by default, and leaves WS_CHILD in
    // place.
    EXPECT_EQ(d.controls[1].style, WS_CHILD | WS_VSCROLL | WS_TABSTOP);
    EXPECT_EQ(d.controls[1].exStyle, WS_EX_CLIENTEDGE);
    EXPECT_EQ(d.controls[1].cy, 80);
    EXPECT_EQ(d.controls[2].id, IDOK);
    // The kind of button is a number in the low four bits, not a set of flags, so it is masked out
    // before the comparison.
    EXPECT_EQ(d.controls[2].style & 0xF, BS_DEFPUSHBUTTON);
}

TEST(ResourceScript, MenusAcceleratorsStringsAndFiles)
{
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "suite_rc_test";
    std::filesystem::create_directories(folder);
    {
        // The streams live in this inner block so that both files are closed, and thus fully
        // written, before the parser opens them.
        std::ofstream png(folder / "mark.png", std::ios::binary);
        png << "\x89PNG";
        std::ofstream ids(folder / "ids.h");
        ids << "#pragma once\n#define ID_STAGE_STOP 35238\nconstexpr unsigned ID_DECIMALS = 35226;\nenum {\n    ID_MORE = 0x8A0B,\n};\n";
    }
    const char* text = R"(INCLUDE "ids.h"
MENU 32000
BEGIN
  POPUP "&Fichier"
  BEGIN
    ITEM ID_FILE_OPEN "&Ouvrir..."
    SEPARATOR
    POPUP "Plus"
    BEGIN
      ITEM ID_MORE "Encore" GRAYED CHECKED
    END
  END
END
ACCELERATORS 32000
BEGIN
  KEY VK_F3 ID_STAGE_STOP
  KEY "s" ID_FILE_SAVE CONTROL
  KEY "," ID_DECIMALS ALT
END
STRINGTABLE
BEGIN
  34637 "<taper ici la description>"
  0xE000 "Talvek"
END
FILE 33179 TYPE "PNG" "mark.png"
)";
    rc::Script s;
    std::string error;
    ASSERT_TRUE(rc::ParseScriptText(text, "test.rcs", folder.string(), s, error)) << error;
    ASSERT_EQ(s.menus.size(), 1u);
    // The menu tree is stored flat, in script order, with a depth for each item. Here that gives
    // Fichier (0), Ouvrir (1), the separator (1), Plus (1) and Encore (2), hence five entries. The
    // BEGIN and END lines only change the depth.
    const auto& items = s.menus[0].items;
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].flags, MF_POPUP);
    EXPECT_EQ(items[1].depth, 1);
    EXPECT_EQ(items[1].id, ID_FILE_OPEN);
    EXPECT_EQ(items[2].flags, MF_SEPARATOR);
    EXPECT_EQ(items[4].depth, 2);
    EXPECT_EQ(items[4].id, 0x8A0B);
    EXPECT_EQ(items[4].flags, MF_GRAYED | MF_CHECKED);
    ASSERT_FALSE(s.accelerators.empty());
    ASSERT_EQ(s.accelerators[0].entries.size(), 3u);
    EXPECT_EQ(s.accelerators[0].entries[0].key, VK_F3);
    EXPECT_EQ(s.accelerators[0].entries[0].flags, FVIRTKEY);
    EXPECT_EQ(s.accelerators[0].entries[0].command, 35238);
    EXPECT_EQ(s.accelerators[0].entries[1].key, 'S'); // a letter as a virtual key is upper case
    EXPECT_EQ(s.accelerators[0].entries[1].flags, FVIRTKEY | FCONTROL);
    // A character that is not a letter stays a character key: the flags hold FALT without
    // FVIRTKEY, unlike the "s" above.
    EXPECT_EQ(s.accelerators[0].entries[2].key, ',');
    EXPECT_EQ(s.accelerators[0].entries[2].flags, FALT);
    ASSERT_EQ(s.strings.size(), 2u);
    EXPECT_EQ(s.strings[1].id, 0xE000u);
    ASSERT_EQ(s.binaries.size(), 1u);
    EXPECT_EQ(s.binaries[0].type, "PNG");
    // Four bytes, the 89 and the letters PNG, show that the file was found in the folder given to
    // the parser and read whole.
    EXPECT_EQ(s.binaries[0].bytes.size(), 4u);

    // The bundle name shapes the names in the generated code: Demo gives RegisterDemo in the
    // source and the accessor Demo in the header.
    std::string source = rc::WriteSource(s, "Demo", "Demo.h");
    EXPECT_NE(source.find("{34637u, \"<taper ici la description>\"}"), std::string::npos);
    EXPECT_NE(source.find("void RegisterDemo()"), std::string::npos);
    EXPECT_NE(rc::WriteHeader("Demo").find("const platform::ResourceBundle& Demo();"), std::string::npos);
    std::filesystem::remove_all(folder);
}

TEST(ResourceScript, BadScriptsNameTheLine)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    // The whole message is compared, so the line number counts too. A block left open is reported
    // at the last line with text: the MENU case has three lines and says 3. In the UTF-8 case, C3
    // announces a second byte that the parenthesis cannot be. The second DIALOG is read as an
    // option of the first because no BEGIN came between them.
    const Case cases[] = {
        {"STRINGTABLE\nBEGIN\n  12 \"open\n", "test.rcs:3: text without its closing quote"},
        {"DIALOG D 0 0 10 10\nBEGIN\n  CONTROL 1 \"Edit\" \"\" 0 0 5 5 WS_NOPE\nEND\n", "test.rcs:3: unknown name WS_NOPE"},
        {"STRINGTABLE\nBEGIN\n 1 \"a\"\n 1 \"b\"\nEND\n", "test.rcs:4: string 1 is defined twice"},
        {"MENU M\nBEGIN\n  ITEM 5 \"x\"\n", "test.rcs:3: the script ends inside a block (END missing)"},
        {"FROB 1\n", "test.rcs:1: unknown statement FROB"},
        {"DIALOG D 0 0 10\n", "test.rcs:1: expected height"},
        {"DIALOG D 0 0 10 99999\n", "test.rcs:1: height out of range"},
        {"STRINGTABLE\nBEGIN\n 1 \"\xC3(\"\nEND\n", "test.rcs:3: text is not valid UTF-8"},
        {"DIALOG D 0 0 10 10\nDIALOG E 0 0 1 1\n", "test.rcs:2: unknown dialog option DIALOG (BEGIN missing?)"},
        {"ACCELERATORS A\nBEGIN\n KEY \"ab\" 5\nEND\n", "test.rcs:3: a key text is one character"},
        {"INCLUDE \"/no/such/file.h\"\n", "test.rcs:1: cannot read /no/such/file.h"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        rc::Script s;
        s.strings.push_back({7, "kept"});
        std::string error;
        EXPECT_FALSE(Parse(c.text, s, error));
        EXPECT_EQ(error, c.error);
        // A failed script leaves what was there.
        ASSERT_EQ(s.strings.size(), 1u);
        EXPECT_TRUE(s.dialogs.empty() && s.menus.empty());
    }
}

TEST(ResourceScript, CompilerRefusesABadScriptAndWritesNothing)
{
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "suite_rc_cli";
    std::filesystem::create_directories(folder);
    {
        std::ofstream bad(folder / "bad.rcs");
        bad << "STRINGTABLE\nBEGIN\n  5 \"ok\"\n  oops\nEND\n";
    }
    std::string out = (folder / "Out").string();
    // Error output goes to a file because the shell call returns only a status, and the message
    // has to be read afterwards.
    std::string command = std::string(SUITE_RC_PATH) + " --bundle Out --header " + out + ".h --source " + out + ".cpp " +
                          (folder / "bad.rcs").string() + " 2>" + (folder / "err.txt").string();
    int status = std::system(command.c_str());
    EXPECT_NE(status, 0);
    EXPECT_FALSE(std::filesystem::exists(out + ".cpp"));
    std::ifstream err(folder / "err.txt");
    // The extra parentheses around the first iterator keep this from being read as the declaration
    // of a function.
    std::string message((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    // Where an id is expected, a bare word is looked up as a name. The message is searched rather
    // than compared because the script was given with its full path.
    EXPECT_NE(message.find("bad.rcs:4: unknown name oops"), std::string::npos) << message;
    std::filesystem::remove_all(folder);
}

} // namespace
