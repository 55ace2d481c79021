/*
 * Drives an HtmlView inside a real parent window with pages that each test writes to its own
 * output folder. Tests navigate by call or by simulated click, scroll with window messages, and
 * then look at the location, the scroll position, a saved picture or a printed PDF. The fixture's
 * callback notes each target it is asked about and answers with the cancel flag, so a test sets
 * that flag before it clicks. The printing test runs pdftotext and pdfinfo, which must be
 * installed.
 */
#include "ui/htmlview/HtmlView.h"

#include "ui/htmlview/HtmlDocument.h"

#include "platform/display/HeadlessDisplay.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodecs.h"
#include "platform/print/PrintJob.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"
#include "tests/support/TestOutput.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace
{

using namespace platform;

class PlainParent : public WindowBase
{
public:
    bool Make() { return CreateEx(0, nullptr, "Parent", WS_OVERLAPPEDWINDOW, Rect{0, 0, 520, 400}, nullptr); }
};

// Returns what the command wrote to standard output. A failed start gives an empty string and the
// exit status is ignored, so a missing tool shows up as missing text in the caller's checks.
std::string ReadCommand(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    std::array<char, 4096> buffer{};
    std::size_t got = 0;
    // A read may fill only part of the buffer, so just the bytes received are appended.
    while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        out.append(buffer.data(), got);
    (void)pclose(pipe);
    return out;
}

class HtmlViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = testsupport::PerTestOutput("htmlview");
        // Pages and output of an earlier run must not be found by this one.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(parent.Make());
        ASSERT_TRUE(view.Create(Rect{10, 10, 410, 310}, parent.GetHandle(), 1));
        // The flag is read at each call, not when the callback is set, so a test can change its
        // answer between two clicks. True stops the navigation.
        view.SetBeforeNavigate([this](const std::string& target) {
            asked.push_back(target);
            return cancel;
        });
    }

    // The temporary stream closes at the end of its statement, so the file is complete before its
    // path is returned. Binary mode keeps the bytes as given.
    std::string Write(const std::string& name, const std::string& page)
    {
        std::ofstream((folder / name).string(), std::ios::binary) << page;
        return (folder / name).string();
    }

    // Boxes are in page coordinates and clicks in window coordinates, so the scroll offset is
    // taken off: a link from 100 to 120 on a page scrolled by 60 is clicked at 50. Across, the
    // point is 3 pixels from the left edge, not the centre. An index with no link throws.
    Point CentreOfLink(int index)
    {
        const std::vector<Rect> links = view.GetDocument().GetBoxes("a");
        const Rect& link = links.at(static_cast<std::size_t>(index));
        return Point{link.left + 3, (link.top + link.bottom) / 2 - view.GetScrollY()};
    }

    std::filesystem::path folder;
    PlainParent parent;
    // Declared after the parent so that it is destroyed before it.
    HtmlView view;
    std::vector<std::string> asked;
    bool cancel = false;
};

TEST_F(HtmlViewTest, AClickedLocalLinkIsAskedForThenShownUnlessCancelled)
{
    const std::string start =
        Write("start.htm", "<p><a href=\"index.htm\">sommaire</a> <a href=\"https://example.org/\">dehors</a></p>");
    const std::string index = Write("index.htm", "<p>Sommaire</p>");
    ASSERT_TRUE(view.Navigate(start));
    EXPECT_EQ(start, view.GetLocation());

    // The owner is asked even when it refuses; only the location shows that nothing was loaded.
    cancel = true;
    view.ClickAt(CentreOfLink(0));
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(index, asked[0]);
    EXPECT_EQ(start, view.GetLocation());

    // A remote address goes to the owner as written and is never loaded here.
    cancel = false;
    view.ClickAt(CentreOfLink(1));
    ASSERT_EQ(2u, asked.size());
    EXPECT_EQ("https://example.org/", asked[1]);
    EXPECT_EQ(start, view.GetLocation());

    view.ClickAt(CentreOfLink(0));
    EXPECT_EQ(index, view.GetLocation());
    EXPECT_NE(std::string::npos, view.GetDocument().GetText().find("Sommaire"));
}

TEST_F(HtmlViewTest, OnlyLocalFilesThatCanBeReadAreShown)
{
    const std::string start = Write("start.htm", "<p>Début</p>");
    // The path already begins with a slash, which makes the usual three. The location reported
    // afterwards is the plain path, without the scheme.
    ASSERT_TRUE(view.Navigate("file://" + start));
    for (const std::string& address : {std::string("http://example.org/"), (folder / "absent.htm").string(),
                                      std::string("")})
    {
        SCOPED_TRACE(address);
        EXPECT_FALSE(view.Navigate(address));
        // A failed navigation leaves the page shown before in place.
        EXPECT_EQ(start, view.GetLocation());
    }
}

TEST_F(HtmlViewTest, TheWindowShowsThePageAndScrollsALongOne)
{
    std::string rows;
    // Enough rows to make the page taller than the 300-pixel view, without which there would be
    // nothing to scroll.
    for (int i = 0; i < 80; ++i)
        rows += "<tr><td>ligne " + std::to_string(i) + "</td></tr>";
    ASSERT_TRUE(view.Navigate(Write("long.htm", "<table>" + rows + "</table>")));
    EXPECT_GT(view.GetDocument().GetHeight(), 300);
    const std::string png = (folder / "view.png").string();
    ASSERT_TRUE(HeadlessDisplay::SaveWindowPng(view.GetHandle(), png));
    std::shared_ptr<Bitmap> shot;
    ASSERT_EQ(ImageError::None, LoadImageFile(png, shot));
    int ink = 0;
    // The mask drops alpha, and only pure black counts, so the grey edges of letters are left out.
    for (int y = 0; y < shot->Height(); ++y)
        for (int x = 0; x < shot->Width(); ++x)
            ink += (shot->GetPixel(x, y) & 0xFFFFFF) == 0 ? 1 : 0;
    EXPECT_GT(ink, 100);

    (void)SendMessage(view.GetHandle(), WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_GT(view.GetScrollY(), 0);
    (void)SendMessage(view.GetHandle(), WM_KEYDOWN, VK_END, 0);
    Rect client;
    ASSERT_TRUE(GetClientRect(view.GetHandle(), &client));
    // The furthest scroll puts the end of the page at the bottom of the window: a page of 1600 in
    // a client area of 300 stops at 1300. The height is measured because a border could make it
    // smaller than the window.
    EXPECT_EQ(view.GetDocument().GetHeight() - client.Height(), view.GetScrollY());
    (void)SendMessage(view.GetHandle(), WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(0, view.GetScrollY());
}

TEST_F(HtmlViewTest, PrintingWritesAPdfWithThePagesText)
{
    std::string rows;
    // Enough rows to need a second sheet, which the page count below checks.
    for (int i = 0; i < 120; ++i)
        rows += "<tr><td>Observation " + std::to_string(i) + "</td></tr>";
    ASSERT_TRUE(view.Navigate(Write("liste.htm", "<table>" + rows + "</table>")));
    PrintSettings settings;
    settings.outputFile = (folder / "liste.pdf").string();
    ASSERT_EQ(PrintError::None, view.Print(settings));
    // The closing dash sends the text to standard output, where ReadCommand picks it up.
    const std::string text = ReadCommand("pdftotext '" + settings.outputFile + "' -");
    // The first, a middle and the last row, so that a cut at either end or between sheets is
    // noticed.
    for (const char* line : {"Observation 0", "Observation 57", "Observation 119"})
        EXPECT_NE(std::string::npos, text.find(line)) << line << " in\n" << text;
    const std::string info = ReadCommand("pdfinfo '" + settings.outputFile + "'");
    const std::size_t pages = info.find("Pages:");
    ASSERT_NE(std::string::npos, pages) << info;
    // Six is the length of "Pages:", and atoi skips the blanks that follow, so "Pages:   3" gives
    // 3.
    EXPECT_GE(std::atoi(info.c_str() + pages + 6), 2) << info;
    // The window's layout is back to its own width.
    Rect client;
    ASSERT_TRUE(GetClientRect(view.GetHandle(), &client));
    EXPECT_LE(view.GetDocument().GetWidth(), client.Width());
}

} // namespace
