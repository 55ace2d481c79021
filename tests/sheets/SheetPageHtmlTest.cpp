/*
 * Checks the HTML a sheet writes for its pages: navigation bar, progress bar, object positions,
 * pictures, login form and applet script. The tests place fake objects that write their name in
 * brackets, then search the resulting text for those marks and for exact style attributes. Page
 * arguments count from 0 and -1 means all pages, while the page numbers in links and in the
 * counter start at 1. WritePageHTML gives the page with its bar, WritePageBody the objects alone.
 */
#include "tests/sheets/PageWriterTestSupport.h"

#include "core/io/OutputStream.h"

using namespace pagetest;

using SheetPageHtmlTest = PageWriterTest;

namespace
{
// The text is read while both streams are still open, so it must have reached out without waiting
// for them to be destroyed.
std::string ProgressBar(Sheet& sheet, int page)
{
    String out;
    BufferOutputStream buffer(out);
    HTMLOutputStream html(buffer);
    sheet.WriteProgressBar(html, page);
    return Text(out);
}

// Drops the head text and the list of written files, which the callers do not check.
std::string PageHtml(Sheet& sheet, int page, bool noNavigation, const String& query = "sheet=1")
{
    String head;
    Strings files;
    return Text(sheet.WritePageHTML("p", -1, page, false, false, false, query, noNavigation, head, files));
}
} // namespace

// Both widths are rounded down separately: on the first of three pages 100 / 3 gives 33 and 200 /
// 3 gives 66, which add up to 99. On the last page the remaining share is 0 and its cell is left
// out altogether.
TEST_F(SheetPageHtmlTest, ProgressBarCellsShareTheWidthByPage)
{
    ThreePages();
    // The widths depend on the page count, which is brought up to date here.
    sheet.Recalculate(false);
    ASSERT_EQ(sheet.pageCount, 3);
    struct Case
    {
        int page;
        std::string done;
        std::string todo; // empty: no cell
    };
    for (const Case& c : {Case{0, "33", "66"}, Case{1, "66", "33"}, Case{2, "100", ""}})
    {
        const std::string html = ProgressBar(sheet, c.page);
        EXPECT_NE(html.find("<td width=\"" + c.done + "%\" class=\"td_done\">"), std::string::npos) << html;
        if (c.todo.empty())
            EXPECT_EQ(html.find("td_todo"), std::string::npos) << html;
        else
            EXPECT_NE(html.find("<td width=\"" + c.todo + "%\" class=\"td_todo\">"), std::string::npos) << html;
        // A reverse search limited to position 0 tests that the text starts with the table.
        EXPECT_EQ(html.rfind("<table class=\"progress\" cellpadding=\"0\" cellspacing=\"0\">", 0), 0u) << html;
    }
}

// The value of progress picks the display: 1 writes a counter, where page index 1 of three reads
// "2 / 3", and 2 draws the bar.
TEST_F(SheetPageHtmlTest, PageCounterAndProgressBarInTheNavigationBar)
{
    ThreePages();
    sheet.progress = 1;
    const std::string counter = PageHtml(sheet, 1, false);
    EXPECT_NE(counter.find(">&nbsp;2 / 3&nbsp;\r\n</span>"), std::string::npos) << counter;
    sheet.progress = 2;
    const std::string bar = PageHtml(sheet, 2, false);
    EXPECT_NE(bar.find("<td width=\"100%\" class=\"td_done\">"), std::string::npos) << bar;
    EXPECT_EQ(bar.find("td_todo"), std::string::npos);
}

TEST_F(SheetPageHtmlTest, NavigationButtonsGoToTheNeighbourPages)
{
    ThreePages();
    const std::string middle = PageHtml(sheet, 1, false);
    // Each "&" of the address written "&amp;", as in a link.
    EXPECT_NE(middle.find("onClick=\"location='etude.qst?sheet=1&amp;page=1'\""), std::string::npos) << middle;
    EXPECT_NE(middle.find("onClick=\"location='etude.qst?sheet=1&amp;page=3'\""), std::string::npos) << middle;
    // The first page has no previous page and the last has no next one, so a single button remains
    // on each.
    EXPECT_EQ(Count(PageHtml(sheet, 0, false), "button_navigation"), 1);
    EXPECT_EQ(Count(PageHtml(sheet, 2, false), "button_navigation"), 1);
    // Inside frames the click has to replace the parent document, not just the frame holding the
    // page.
    services.frames = true;
    EXPECT_NE(PageHtml(sheet, 2, false).find("onClick=\"parent.location='etude.qst?"), std::string::npos);
}

// The query passes through two layers: a script literal in single quotes, itself inside an
// attribute in double quotes. A raw double quote would end the attribute and a bare single quote
// would end the literal, so neither may survive from the query.
TEST_F(SheetPageHtmlTest, AHostileQueryCannotCloseTheClickScript)
{
    ThreePages();
    const std::string html = PageHtml(sheet, 1, false, "a='+alert(1)+'\"<x>");
    const std::string click = AttributeAfter(html, "type=\"button\"", "onClick");
    EXPECT_EQ(click.find('"'), std::string::npos) << click;
    EXPECT_EQ(click.find('<'), std::string::npos) << click;
    // Only the two quotes of the literal are unescaped.
    int unescaped = 0;
    // Counts single quotes without a backslash before them. The test on i keeps the look back from
    // running off the start.
    for (std::size_t i = 0; i < click.size(); ++i)
        if (click[i] == '\'' && (i == 0 || click[i - 1] != '\\'))
            ++unescaped;
    EXPECT_EQ(unescaped, 2) << click;
}

TEST_F(SheetPageHtmlTest, AllPagesHaveNoBarAndAPageBreakEach)
{
    std::vector<HtmlObject*> pages = ThreePages();
    const std::string html = PageHtml(sheet, -1, false);
    EXPECT_EQ(html.find("button_navigation"), std::string::npos);
    // The breaks number one per page, the last page included.
    EXPECT_EQ(Count(html, "<div class=\"pagebreak\">"), 3);
    // Objects keep their sheet coordinates.
    EXPECT_NE(html.find("top: " + std::to_string(2 * PageHeight() + 30) + "px"), std::string::npos) << html;
}

// The fourth page starts at three page heights, and that amount is taken off: the object at 3 *
// PageHeight() + 30 is written at top 30. The written width is 2 more than the rectangle's, 42 for
// 40, while the height stays 20.
TEST_F(SheetPageHtmlTest, OnePageIsMovedUpToTheTopOfTheContainer)
{
    ThreePages();
    AddHtml(KindTextBox, {20, 3 * PageHeight() + 30, 60, 3 * PageHeight() + 50}, "fourth");
    int bottom = 0;
    Strings files;
    const std::string html = Text(sheet.WritePageBody("p", -1, 3, false, true, false, "", 0, bottom, files));
    EXPECT_NE(html.find("left: 20px; top: 30px; width: 42px; height: 20px; z-index: 0\">\r\n[fourth]"),
              std::string::npos)
        << html;
    EXPECT_EQ(html.find("[page"), std::string::npos);
    // The lowest edge is 30 + 20 = 50. With an offset of 40, both the top and this edge move down
    // by 40.
    EXPECT_EQ(bottom, 50);
    const std::string offset = Text(sheet.WritePageBody("p", -1, 3, false, true, false, "", 40, bottom, files));
    EXPECT_NE(offset.find("top: 70px"), std::string::npos);
    EXPECT_EQ(bottom, 90);
}

// In the positioned layout the mask object is written once per page, moved down by one page height
// each time and kept at z-index 0 under the page's objects. The flowing layout has no pages to
// repeat it on, so it appears once, followed by a line break.
TEST_F(SheetPageHtmlTest, MaskObjectsRepeatBehindThePageObjectsInThePositionedLayoutOnly)
{
    ThreePages();
    HtmlObject* mask = AddHtml(KindTextBox, {20, 20, 70, 25}, "mask", true);
    int bottom = 0;
    Strings files;
    const std::string positioned = Text(sheet.WritePageBody("p", -1, -1, false, true, false, "", 0, bottom, files));
    EXPECT_EQ(Count(positioned, "[mask]"), 3);
    EXPECT_NE(positioned.find("top: " + std::to_string(2 * PageHeight() + 20) + "px; width: 52px; height: 5px; z-index: 0\""),
              std::string::npos)
        << positioned;
    EXPECT_NE(positioned.find("z-index: 1\">\r\n[page3]"), std::string::npos) << positioned;
    const std::string flow = Text(sheet.WritePageBody("p", -1, -1, true, false, false, "", 0, bottom, files));
    EXPECT_EQ(Count(flow, "[mask]"), 1);
    EXPECT_EQ(flow.find("<div style"), std::string::npos);
    EXPECT_NE(flow.find("[mask]<br/>"), std::string::npos) << flow;
    // Put back where it was.
    EXPECT_EQ(mask->rect, (platform::Rect{20, 20, 70, 25}));
    // Repeating the mask changes its rectangle and page while writing, so both must be restored or
    // the sheet itself would be altered.
    EXPECT_EQ(mask->pageIndex, 0);
}

// The container is as high as the lowest object plus the bar: 200 + 40 = 240. With toolbar at 0
// the bar comes first and pushes the object down by its height, from 20 to 60.
TEST_F(SheetPageHtmlTest, TheContainerHoldsTheBarBelowTheLowestObject)
{
    sheet.toolbar = 1;
    AddHtml(KindTextBox, {20, 20, 110, 200}, "only");
    const std::string html = PageHtml(sheet, 0, false);
    EXPECT_NE(html.find("<div style=\"position: relative; left: 0px; top: 0px; width: " + std::to_string(PageWidth()) +
                        "px; height: 240px\">"),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("top: 200px; width: " + std::to_string(PageWidth()) + "px; height: 40px\">\r\n<hr style="),
              std::string::npos)
        << html;
    EXPECT_LT(html.find("[only]"), html.find("<hr"));
    sheet.toolbar = 0;
    const std::string top = PageHtml(sheet, 0, false);
    EXPECT_LT(top.find("<hr/>"), top.find("[only]"));
    EXPECT_NE(top.find("top: 60px"), std::string::npos);
}

// An input object is written as an image file, which is listed in files and must exist on disk.
// The text box beside it stays ordinary markup.
TEST_F(SheetPageHtmlTest, InputObjectsAreAlwaysPictures)
{
    HtmlObject* input = AddHtml(KindEntry, {20, 20, 60, 40}, "input");
    MakeInput(input);
    AddHtml(KindTextBox, {20, 50, 60, 80}, "text");
    int bottom = 0;
    Strings files;
    const std::string html = Text(sheet.WritePageBody("p", -1, 0, false, true, false, "", 0, bottom, files));
    EXPECT_EQ(html.find("[input]"), std::string::npos) << html;
    EXPECT_NE(html.find("[text]"), std::string::npos);
    ASSERT_EQ(files.GetCount(), 1);
    const std::string path = Text(files.GetAt(0));
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_NE(html.find("<img"), std::string::npos);
}

// Writes the same page twice, so only the generated part can make the names differ. The extension
// and folder are stripped first, because the pattern has to match the whole name.
TEST_F(SheetPageHtmlTest, PictureNamesAreRandomHexadecimalAndDifferBetweenWrites)
{
    HtmlObject* input = AddHtml(KindEntry, {20, 20, 60, 40}, "input");
    MakeInput(input);
    std::vector<std::string> names;
    for (int i = 0; i < 2; ++i)
    {
        int bottom = 0;
        Strings files;
        (void)sheet.WritePageBody("", -1, 0, false, true, false, "", 0, bottom, files);
        ASSERT_EQ(files.GetCount(), 1);
        names.push_back(std::filesystem::path(Text(files.GetAt(0))).stem().string());
    }
    const std::regex shape("_[0-9a-f]{17,}_1"); // stamp, 16 random digits, page 1, picture 1
    for (const std::string& name : names)
        EXPECT_TRUE(std::regex_match(name, shape)) << name;
    EXPECT_NE(names[0], names[1]);
}

TEST_F(SheetPageHtmlTest, LoginPageTurnsTheTwoTextBoxesIntoInputs)
{
    AddHtml(KindTextBox, {20, 20, 60, 40}, "box");
    bool sawLogin = false;
    String seenName;
    // The login state lasts only while the page is being written. The probe therefore notes it
    // from inside its own WriteHTML, since asking the sheet afterwards gives false and an empty
    // name.
    struct Probe : HtmlObject
    {
        using HtmlObject::HtmlObject;
        void WriteHTML(HTMLOutputStream& html, DC*, const String&, int, int, bool, const String&, int&, Strings&) override
        {
            login = sheet->IsLoginPage();
            name = sheet->GetLoginFieldName();
            html.WriteRaw("[probe]");
        }
        bool login = false;
        String name;
    };
    auto probe = std::make_unique<Probe>(&sheet, KindTextBox, "probe");
    // Taken before the move, because the sheet owns the probe from then on.
    Probe* seen = probe.get();
    probe->rect = {20, 50, 60, 80};
    sheet.AttachObject(std::move(probe));
    Strings files;
    const std::string html = Text(sheet.WriteLoginPage("p", "user", "secret", files));
    sawLogin = seen->login;
    seenName = seen->name;
    EXPECT_TRUE(sawLogin);
    // The name in force while the probe is written is the first of the two passed.
    EXPECT_EQ(Text(seenName), "user");
    EXPECT_FALSE(sheet.IsLoginPage());
    EXPECT_TRUE(sheet.GetLoginFieldName().IsEmpty());
    EXPECT_NE(html.find("id=\"div1\"  name=\"\" style=\"position: absolute;"), std::string::npos) << html;
    EXPECT_NE(html.find("id=\"div2\""), std::string::npos);
    const std::string end = "</div>\r\n</form>\r\n";
    // Guards the subtraction below, which would wrap round for a text shorter than the ending.
    ASSERT_GE(html.size(), end.size());
    EXPECT_EQ(html.substr(html.size() - end.size()), end);
}

// Each line of markup becomes a quoted literal, joined to the next by a plus sign. Quotes and
// backslashes get a backslash, and "</" becomes "<\/" so that the browser does not take it for the
// end of the script. A lone line feed splits lines just as a carriage return with line feed does.
// For instance l'un followed by </applet> gives 'l\'un' + '<\/applet>'.
TEST(SheetAppletScriptTest, EachLineBecomesALiteralThatCannotEndItself)
{
    struct Case
    {
        const char* markup;
        const char* script;
    };
    const Case cases[] = {
        {"<applet code=\"a\">", "WriteAppletTag('<applet code=\\\"a\\\">');\r\n"},
        {"l'un\r\n</applet>", "WriteAppletTag('l\\'un' +\r\n'<\\/applet>');\r\n"},
        {"c:\\x\n'", "WriteAppletTag('c:\\\\x' +\r\n'\\'');\r\n"},
    };
    for (const Case& c : cases)
    {
        const std::string script = Text(Sheet::WriteAppletScript(c.markup));
        EXPECT_EQ(script, std::string("<script type=\"text/javascript\">\r\n") + c.script + "</script>\r\n");
    }
}
