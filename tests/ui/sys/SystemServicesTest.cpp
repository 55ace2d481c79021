/*
 * Tests the services around the windows: version information, message boxes, clipboard, paper
 * sizes, opening documents and font smoothing. Most of them keep state for the whole process, so
 * the tests set a known state or restore it afterwards, and some read the platform side directly
 * to confirm what a call really did. Message box answers are queued before the box is shown, and
 * documents are handed to a substitute opener, so nothing waits for a user or starts a real
 * viewer.
 */
#include "ui/sys/ClipboardServices.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/sys/PrinterPaper.h"
#include "ui/sys/ShellServices.h"
#include "ui/sys/VersionInfo.h"
#include "ui/window/Window.h"

#include "core/ProgramVersion.h"
#include "core/io/FileSystem.h"
#include "platform/display/Clipboard.h"
#include "platform/gdi/FontSystem.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinConstants.h"
#include "tests/support/LoadStretch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace
{

class VersionInfoTest : public ::testing::Test
{
protected:
    // VersionInfo is one shared object, so values set by a test are dropped before the next one
    // reads the start-up block.
    void TearDown() override { VersionInfo::Get().Reset(); }
};

TEST_F(VersionInfoTest, VersionNumbersFromTheText)
{
    struct Case
    {
        const char* text;
        int numbers[4];
    } cases[] = {
        {"5.1", {5, 1, 0, 0}},
        {"6.1.0.0", {6, 1, 0, 0}},
        {"1.2.3.4.5", {1, 2, 3, 4}},
        {"", {0, 0, 0, 0}},
        {"7..9", {7, 0, 9, 0}},
        {"x.3", {0, 3, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        VersionInfo::Get().SetValue("FileVersion", c.text);
        // Starts from -1 so that a part left unwritten cannot pass for a 0.
        int n[4] = {-1, -1, -1, -1};
        VersionInfo::Get().GetFileVersionNumbers(n[0], n[1], n[2], n[3]);
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(n[i], c.numbers[i]) << "part " << i;
    }
}

TEST_F(VersionInfoTest, StartUpBlockHoldsTheSuiteVersion)
{
    EXPECT_EQ(VersionInfo::Get().GetFileVersion(), ProgramVersionText);
    EXPECT_TRUE(VersionInfo::Get().GetInternalName().IsEmpty());
    EXPECT_TRUE(VersionInfo::Get().GetValue("NoSuchValue").IsEmpty());
}

TEST_F(VersionInfoTest, ApplicationNameFromInternalNameElseProgramFile)
{
    // The lower-case key still sets the internal name, so value names are matched without regard
    // to case.
    VersionInfo::Get().SetValue("internalname", "Quorin");
    SetApplicationNames();
    EXPECT_EQ(GetApplicationName(), "Quorin");
    VersionInfo::Get().Reset();
    // The name is worked out when this is called, so it has to be called again after the reset.
    // With no internal name, the program's file name without its extension is used.
    SetApplicationNames();
    const std::string module = GetModuleFilePath().GetText();
    EXPECT_EQ(std::string(GetApplicationName().GetText()), std::filesystem::path(module).stem().string());
}

TEST(MessageBoxesTest, EachFormHasItsType)
{
    platform::SetMessageBoxEcho(false);
    struct Case
    {
        int (*show)(const String&);
        unsigned type;
        int answer;
        int expected;
    } cases[] = {
        {ShowError, 16, platform::IDOK, platform::IDOK},
        {ShowWarning, 48, platform::IDOK, platform::IDOK},
        {ShowInformation, 64, platform::IDOK, platform::IDOK},
        {AskOkCancel, 49, platform::IDCANCEL, platform::IDCANCEL},
        {AskOkCancelDefaultCancel, 305, platform::IDOK, platform::IDOK},
        {AskYesNo, 36, platform::IDNO, platform::IDNO},
        {AskYesNoCancel, 35, platform::IDCANCEL, platform::IDCANCEL},
        {AskYesNoDefaultNo, 308, platform::IDYES, platform::IDYES},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        platform::ClearMessageBoxLog();
        // Queued before the box is shown, since the call returns only once it has an answer.
        platform::QueueMessageBoxAnswer(c.answer);
        EXPECT_EQ(c.show("Texte"), c.expected);
        const auto log = platform::GetMessageBoxLog();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].type, c.type);
        EXPECT_EQ(log[0].text, "Texte");
    }
    platform::ClearMessageBoxLog();
    platform::SetMessageBoxEcho(true);
}

TEST(ClipboardServicesTest, TextGoesOutAsUnicode)
{
    // The accented letter goes in as the single byte e9 and comes out as the two UTF-8 bytes c3
    // a9; the tab is kept.
    ASSERT_TRUE(CopyTextToClipboard("caf\xe9\tx", true));
    std::string text;
    ASSERT_TRUE(platform::Clipboard::GetText(&text));
    EXPECT_EQ(text, "caf\xc3\xa9\tx");
    // The same through a window, as the dialogs copy.
    const Window window;
    ASSERT_TRUE(window.CopyTextToClipboard("deux", true));
    ASSERT_TRUE(platform::Clipboard::GetText(&text));
    EXPECT_EQ(text, "deux");
    ASSERT_TRUE(window.CopyHtmlToClipboard("<i>x</i>", false));
    ASSERT_TRUE(platform::Clipboard::GetHtml(&text));
    EXPECT_EQ(text, "<i>x</i>");
}

TEST(ClipboardServicesTest, HtmlBlockHasTheByteOffsets)
{
    const String fragment = "<b>12</b>3"; // 10 bytes
    ASSERT_TRUE(CopyHtmlToClipboard(fragment, true));
    std::string block;
    // Reads the raw block with its header of offsets. GetHtml, used further down, gives only the
    // fragment inside it.
    ASSERT_TRUE(platform::Clipboard::GetPrivate(HtmlClipboardFormatName, &block));
    // Reads the number from the 8 characters after the name, or gives -1 if the name is not in the
    // block.
    auto field = [&block](const char* name) {
        const std::size_t at = block.find(name);
        return at == std::string::npos ? -1 : std::stoi(block.substr(at + std::string(name).size(), 8));
    };
    // The header takes 97 bytes, so the HTML starts at 97 and its end, 182, equals the block size.
    // The fragment offsets point at the comment markers, as the substr checks show: the 35 bytes
    // from 111 to 146 include the opening marker and the 10-byte fragment. The figures hold only
    // for a fragment of that length.
    EXPECT_EQ(field("StartHTML:"), 97);
    EXPECT_EQ(field("EndHTML:"), 182);
    EXPECT_EQ(field("StartFragment:"), 111);
    EXPECT_EQ(field("EndFragment:"), 146);
    EXPECT_EQ(block.size(), 182u);
    EXPECT_EQ(block.substr(97, 6), "<html>");
    EXPECT_EQ(block.substr(111, 17), "<!--StartFragment");
    EXPECT_EQ(block.substr(146, 15), "<!--EndFragment");
    std::string html;
    ASSERT_TRUE(platform::Clipboard::GetHtml(&html));
    EXPECT_EQ(html, "<b>12</b>3");
}

TEST(ClipboardServicesTest, EmptyFirstOnlyWhenAsked)
{
    ASSERT_TRUE(CopyTextToClipboard("text", true));
    // With false the clipboard is not emptied, so the text stays beside the HTML; the later call
    // with true removes it.
    ASSERT_TRUE(CopyHtmlToClipboard("<p>x</p>", false));
    std::string text;
    EXPECT_TRUE(platform::Clipboard::GetText(&text));
    EXPECT_EQ(text, "text");
    ASSERT_TRUE(CopyHtmlToClipboard("<p>y</p>", true));
    EXPECT_FALSE(platform::Clipboard::GetText(&text));
}

TEST(PrinterPaperTest, SizesAndDefaults)
{
    struct Case
    {
        int code, orientation, width, height;
    } cases[] = {
        {9, 1, 2100, 2970}, {9, 2, 2970, 2100}, {99, 1, 2100, 2970}, {1, 1, 2159, 2794},
        {5, 2, 3556, 2159}, {41, 1, 2159, 3302}, {0, 1, 2100, 2970},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code);
        int w = 0, h = 0;
        GetPaperSize(c.code, c.orientation, w, h);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
    }
    // The defaults belong to the process, so this part runs only if nothing has made them yet.
    // Until then SetPrinterPaper has no effect, and the paper code still reads as 9.
    if (!HasPrinterDefaults())
    {
        SetPrinterPaper(1, 2);
        EXPECT_EQ(GetPrinterDefaults().paperCode, 9);
        MakePrinterDefaults();
    }
    SetPrinterPaper(5, 2);
    EXPECT_EQ(GetPrinterDefaults().paperCode, 5);
    EXPECT_EQ(GetPrinterDefaults().orientation, 2);
}

TEST(ShellServicesTest, OpensDocumentsRefusesProgramsAndMissingFiles)
{
    const std::string folder = std::string(GetRunTempFolder().GetText()) + "/shell-open";
    std::filesystem::create_directories(folder);
    const std::string program = folder + "/run.sh";
    std::ofstream(program) << "#!/bin/sh\n";
    // The owner's execute permission is what makes this script count as a program.
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    std::ofstream(folder + "/report.txt") << "x";
    // Has no execute permission, yet must be refused as well, because opening a launcher runs a
    // command.
    std::ofstream(folder + "/launch.desktop") << "[Desktop Entry]\nExec=true\n";
    // Puts a command that does nothing and succeeds in place of the real opener, so accepted
    // targets open no window.
    SetShellOpener("/bin/true");
    struct Case
    {
        std::string target;
        bool opened;
    } cases[] = {
        {folder + "/report.txt", true},
        {"https://example.org/page?a=1", true},
        {program, false},                   // a program
        {folder + "/launch.desktop", false}, // a launcher
        {folder + "/missing.txt", false},
        {"", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(ShellOpen(c.target.c_str()), c.opened);
    }
    SetShellOpener("");
}

// The opener gets the file as one argument, never through a shell.
TEST(ShellServicesTest, TheFileIsOneArgumentOfTheOpener)
{
    const std::string folder = std::string(GetRunTempFolder().GetText()) + "/shell-argument";
    std::filesystem::create_directories(folder);
    const std::string opener = folder + "/opener.sh";
    const std::string heard = folder + "/heard.txt";
    // The script records its argument count and first argument. It writes to a .part file and then
    // renames it, so that heard.txt appears only when complete.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > " << heard << ".part && mv " << heard
                          << ".part " << heard << "\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    // The blank, the semicolon and the $(...) would each be acted on by a shell; passed as one
    // argument they remain plain characters of the name.
    const std::string document = folder + "/a b;touch hacked $(id).txt";
    std::ofstream(document) << "x";
    SetShellOpener(opener.c_str());
    // The opener runs as a separate process, so the test waits for heard.txt before reading it.
    ASSERT_TRUE(ShellOpen(document.c_str()));
    (void)testsupport::WaitUntil([&] { return std::filesystem::exists(heard); });
    std::ifstream in(heard);
    std::string line;
    std::getline(in, line);
    // The 1 is the argument count: a name split at its blank would give a higher number and a
    // shorter first argument.
    EXPECT_EQ(line, "1|" + document);
    EXPECT_FALSE(std::filesystem::exists(folder + "/hacked"));
    SetShellOpener("");
}

TEST(ShellServicesTest, FontSmoothingOffForOwnDrawingThenRestored)
{
    const bool before = IsFontSmoothingEnabled();
    DisableFontSmoothing();
    // Checked on both sides: the service's own answer and the flag the text rasterizer uses.
    EXPECT_FALSE(IsFontSmoothingEnabled());
    EXPECT_FALSE(platform::RasterTextSmoothing());
    RestoreFontSmoothing();
    EXPECT_EQ(IsFontSmoothingEnabled(), before);
    EXPECT_EQ(platform::RasterTextSmoothing(), before);
}

TEST(ShellServicesTest, FontSmoothingSwitchedOffTwiceComesBackAsItWasFirst)
{
    platform::SetRasterTextSmoothing(true);
    DisableFontSmoothing();
    // The second call must not record the already disabled state as the one to restore; otherwise
    // smoothing would stay off after the restore.
    DisableFontSmoothing();
    RestoreFontSmoothing();
    EXPECT_TRUE(platform::RasterTextSmoothing());
    // Given back once: a second restore changes nothing.
    platform::SetRasterTextSmoothing(false);
    RestoreFontSmoothing();
    EXPECT_FALSE(platform::RasterTextSmoothing());
    // Leaves smoothing on for whatever test runs next in this process.
    platform::SetRasterTextSmoothing(true);
}

} // namespace
