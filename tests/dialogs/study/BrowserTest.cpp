/*
 * Exercises how the browser window treats a link target: as a command for its parent window, a
 * page to show, an address for an external opener, or nothing. One test asks for the decision
 * directly. The others write small pages to disk, navigate to one and click its links, then check
 * the commands the parent received, the location shown and what the opener recorded. Page numbers
 * and folders both matter, so the fixture keeps one folder the browser accepts for commands and
 * one it does not.
 */
#include "dialogs/study/Browser.h"

#include "core/io/FileSystem.h"
#include "platform/framework/WindowBase.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "tests/support/TestOutput.h"
#include "ui/htmlview/HtmlDocument.h"
#include "ui/htmlview/HtmlView.h"
#include "ui/sys/ShellServices.h"
#include "tests/support/LoadStretch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace
{

using namespace platform;

// A host window that keeps the commands it receives and their source.
class CommandHost : public WindowBase
{
public:
    bool Make() { return CreateEx(0, nullptr, "Hôte", WS_OVERLAPPEDWINDOW, Rect{0, 0, 500, 360}, nullptr); }
    std::vector<std::pair<UINT, HWND>> commands;

protected:
    bool OnCommand(UINT id, UINT, HWND source) override
    {
        commands.emplace_back(id, source);
        return true;
    }
};

// Creates the parent folders and replaces any existing file. The stream is a temporary that closes
// at the end of its statement, so the text is complete on disk before the path is returned and the
// file is loaded or run.
std::string WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

class BrowserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        temporary = ToNativePath(GetRunTempFolder());
        // With an empty folder, targets such as temporary + "/35001.htm" would point at the file
        // system root.
        ASSERT_FALSE(temporary.empty());
        outside = testsupport::PerTestOutput("browser");
        // A record left by an earlier run would end the wait for the opener too early.
        std::filesystem::remove_all(outside);
        ASSERT_TRUE(host.Make());
        ASSERT_TRUE(browser.Create(Rect{5, 5, 405, 305}, host.GetHandle(), 1));
        // 35001 is the one listed command; 35002 serves as its unlisted counterpart.
        browser.AllowCommand(35001);
    }
    void TearDown() override { SetShellOpener(""); }

    // Boxes are fetched on each call because a followed link replaces the document. A negative
    // index becomes a huge unsigned value and fails the assertion, which leaves this helper but
    // not the calling test.
    void ClickLink(int index)
    {
        const std::vector<Rect> links = browser.GetView().GetDocument().GetBoxes("a");
        ASSERT_LT(static_cast<std::size_t>(index), links.size());
        const Rect& link = links[static_cast<std::size_t>(index)];
        browser.GetView().ClickAt(Point{link.left + 3, (link.top + link.bottom) / 2});
    }

    std::string temporary;
    std::filesystem::path outside;
    // Declared before the browser so that it is destroyed after it, since members go in reverse
    // order and the host is the browser's parent.
    CommandHost host;
    Browser browser;
};

TEST_F(BrowserTest, NumberedProgramPagesAreCommandsOnlyWhenListedAndOnlyInTheProgramsFolders)
{
    const std::filesystem::path site = outside / "site";
    browser.AddProgramFolder(String(site.string().c_str()));
    struct Case
    {
        std::string target;
        Browser::Decision decision;
        int command;
    };
    // The site folder is registered but its parent is not, so the same 35001.htm is a command in
    // one and a page in the other. The letter in 35001a makes it an ordinary page name.
    const Case cases[] = {
        {temporary + "/35001.htm", Browser::Decision::Command, 35001},
        {(site / "35001.htm").string(), Browser::Decision::Command, 35001},
        {temporary + "/35002.htm", Browser::Decision::Ignore, 0},
        {temporary + "/index.htm", Browser::Decision::Navigate, 0},
        {temporary + "/35001a.htm", Browser::Decision::Navigate, 0},
        {(outside / "35001.htm").string(), Browser::Decision::Navigate, 0},
        {"/etc/35001.htm", Browser::Decision::Navigate, 0},
        {"http://example.org/35001.htm", Browser::Decision::Outside, 0},
        {"mailto:etude@example.org", Browser::Decision::Outside, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.target);
        // Starts at -1 so that an expected 0 proves Decide wrote the value.
        int command = -1;
        EXPECT_EQ(c.decision, browser.Decide(c.target, command));
        EXPECT_EQ(c.command, command);
    }
}

TEST_F(BrowserTest, ClickedLinksSendTheListedCommandIgnoreOtherNumbersAndFollowPages)
{
    const std::filesystem::path folder = std::filesystem::path(temporary) / "pages";
    const std::string start = WriteFile(folder / "start.htm", "<p><a href=\"35001.htm\">liste</a> "
                                                              "<a href=\"35002.htm\">autre</a> "
                                                              "<a href=\"index.htm\">sommaire</a></p>");
    const std::string index = WriteFile(folder / "index.htm", "<p>Sommaire</p>");
    ASSERT_TRUE(browser.Navigate(String(start.c_str())));

    ClickLink(0);
    ASSERT_EQ(1u, host.commands.size());
    EXPECT_EQ(35001u, host.commands[0].first);
    EXPECT_EQ(browser.GetHandle(), host.commands[0].second);
    EXPECT_EQ(start, browser.GetView().GetLocation());

    ClickLink(1);
    EXPECT_EQ(1u, host.commands.size());
    EXPECT_EQ(start, browser.GetView().GetLocation());

    ClickLink(2);
    EXPECT_EQ(1u, host.commands.size());
    EXPECT_EQ(index, browser.GetView().GetLocation());
    // SetUp empties only the outside folder, so pages put under the temporary folder are removed
    // here.
    std::filesystem::remove_all(folder);
}

TEST_F(BrowserTest, ANumberedPageOutsideTheProgramsFoldersIsAPageAndRemoteLinksGoToTheOpener)
{
    const std::filesystem::path record = outside / "opened.txt";
    const std::string opener =
        WriteFile(outside / "opener.sh", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + record.string() + "'\n");
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    SetShellOpener(String(opener.c_str()));
    const std::string start = WriteFile(outside / "start.htm", "<p><a href=\"35001.htm\">liste</a> "
                                                               "<a href=\"https://example.org/a b\">dehors</a></p>");
    const std::string numbered = WriteFile(outside / "35001.htm", "<p>Page 35001</p>");
    ASSERT_TRUE(browser.Navigate(String(start.c_str())));

    // The remote link goes first because it leaves the start page displayed; the numbered link
    // navigates away from it.
    ClickLink(1);
    (void)testsupport::WaitUntil([&] { return std::filesystem::exists(record); });
    // The shell creates the redirected file before printf fills it, so existence alone does not
    // mean the text is there.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream in(record);
    std::string opened;
    std::getline(in, opened);
    EXPECT_EQ("1|https://example.org/a b", opened) << "one argument, never a shell line";
    EXPECT_EQ(start, browser.GetView().GetLocation());

    ClickLink(0);
    EXPECT_TRUE(host.commands.empty());
    EXPECT_EQ(numbered, browser.GetView().GetLocation());
}

} // namespace
