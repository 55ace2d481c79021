/*
 * Checks the HTML and JavaScript written for observation tables, answer texts, command bars,
 * summary tables and choice panels. The tests fill a plain page, bar, section or panel structure,
 * pass it to its writer, and search the returned text for fragments that must or must not appear.
 * ObservationsFixture and EvenBar build the common starting states, which a test then adjusts
 * before writing. Much of the checking concerns escaping, since keys and labels pass through both
 * JavaScript strings and HTML attributes. Two tests also hand the generated script to node, and
 * skip when it is not installed.
 */
#include "core/text/StdString.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"
#include "tests/support/SurveyAnswers.h"
#include "ui/texts/Translation.h"
#include "web/study/exports/ValueText.h"
#include "web/study/tables/AnswerHtml.h"
#include "web/study/tables/ChoicePanel.h"
#include "web/study/tables/CommandBar.h"
#include "web/study/tables/ObservationsTable.h"
#include "web/study/tables/SummaryTables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace studytest;

namespace
{

// Moves on by one character after a match, so overlapping matches count too: "aa" is found twice
// in "aaa". A part that can overlap itself, such as a run of dots, needs care when the expected
// number is chosen.
int CountIn(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The input element whose value is that text.
std::string InputOf(const std::string& html, const std::string& value)
{
    // The value must be given as it stands in the HTML, already escaped, for example " &lt; ". The
    // search goes back from it to the nearest "<input" and forward to the next ">", so the value
    // has to belong to an input element. An absent value gives an empty string, in which a later
    // search finds nothing.
    const std::size_t at = html.find("value=\"" + value + "\"");
    if (at == std::string::npos)
        return {};
    const std::size_t start = html.rfind("<input", at);
    return html.substr(start, html.find('>', at) - start + 1);
}

// A survey of a key question K, a text T and a closed C over the keys.
struct ObservationsFixture
{
    // Makes one record per key and a page showing them all, with the columns numbered 1 to 3 in
    // the order K, T, C. The page starts without rights, and tests switch on those they need.
    explicit ObservationsFixture(const std::vector<std::string>& keys)
    {
        survey.SetRecordCount(static_cast<int>(keys.size()));
        key = AddQuestion(survey, TypeCode, "K");
        text = AddQuestion(survey, TypeText, "T");
        closed = AddQuestion(survey, TypeClosed, "C", "a;b");
        for (std::size_t r = 0; r < keys.size(); ++r)
            key->SetValueText(static_cast<int>(r), FromStdString(keys[r]), -1);
        page.columns = {key, text, closed};
        page.numbers = {1, 2, 3};
        page.allColumns = true;
        page.keyQuestion = key;
        for (std::size_t r = 0; r < keys.size(); ++r)
            page.records.push_back(static_cast<int>(r));
        // end is one past the last row shown, so with first it bounds a half-open range.
        page.end = static_cast<int>(keys.size());
        page.rows = 2000;
        page.address = "etude.hyp?";
        // The callback keeps a pointer to this fixture, so a copied or moved fixture would still
        // read its keys through the old object. Build it in place and use it there.
        page.key = [this](int record) { return ToStdString(key->GetValueText(record, -1)); };
        // The link carries the record index rather than the key text, which is why the tests look
        // for key=0 with the key k1.
        page.recordLink = [](int record) { return "etude.hyp?query=modify&key=" + std::to_string(record); };
    }

    Survey survey;
    Question* key = nullptr;
    Question* text = nullptr;
    Question* closed = nullptr;
    ObservationsPage page;
};

} // namespace

TEST(ObservationsTableTest, RowsPerPageRiseToTheNextRoundNumber)
{
    // The budget is a number of cells. 10000 / 7 gives 1428 rows: 1000 records fit in that, so it
    // stays, while 5000 do not, and it rises to 2000. Likewise 1000 / 7 gives 142 and rises to
    // 200. 49 / 7 gives 7, already a round number, and 5 / 7 gives 0, which is lifted to 1 so that
    // a page has at least one row.
    struct Case { int budget, columns, records, rows; };
    const Case cases[] = {
        {10000, 7, 5000, 2000}, {10000, 7, 1000, 1428}, {1000, 7, 500, 200}, {49, 7, 100, 7}, {5, 7, 100, 1},
        {10000, 1, 3, 10000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.budget) + "/" + std::to_string(c.columns));
        EXPECT_EQ(ObservationRowsPerPage(c.budget, c.columns, c.records), c.rows);
    }
}

TEST(ObservationsTableTest, HeaderFlagsByPosition)
{
    // An empty string keeps the defaults, which differ from a string of zeros: the record number,
    // header links and sort arrows are on by default.
    const ObservationHeaders none = ParseObservationHeaders("");
    EXPECT_TRUE(none.recordNumber && none.headerLinks && none.sortArrows && none.linkInKeyColumn);
    EXPECT_FALSE(none.wrap || none.shortLabels || none.consultKeyLinks);
    const ObservationHeaders zeros = ParseObservationHeaders("0000000");
    EXPECT_FALSE(zeros.recordNumber || zeros.headerLinks || zeros.sortArrows || zeros.consultKeyLinks);
    // This flag works the other way round: a 0 at its position leaves the link in the key column,
    // and a 1 takes it out.
    EXPECT_TRUE(zeros.linkInKeyColumn);
    const ObservationHeaders ones = ParseObservationHeaders("1111111");
    EXPECT_TRUE(ones.wrap && ones.shortLabels && ones.consultKeyLinks);
    EXPECT_FALSE(ones.linkInKeyColumn);
    const ObservationRights rights = ParseObservationRights("modify delete nodownload");
    EXPECT_TRUE(rights.modify && rights.remove && rights.noDownload);
    EXPECT_FALSE(rights.access || rights.append);
}

TEST(ObservationsTableTest, HeadersEmptyAndAllOff)
{
    ObservationsFixture f({"k1", "k2"});
    const std::string on = WriteObservationsHtml(f.page);
    // The degree sign is the single byte B0 of Latin-1, so the page text is compared in that
    // encoding and not in UTF-8.
    EXPECT_NE(on.find("<th nowrap=\"nowrap\">N\xB0</th>"), std::string::npos) << on;
    EXPECT_NE(on.find("javascript:Request('2', null, null, null)"), std::string::npos);
    EXPECT_NE(on.find("tri-sans.gif"), std::string::npos);
    // The ampersand from recordLink is escaped once it stands in the href attribute.
    EXPECT_NE(on.find("href=\"etude.hyp?query=modify&amp;key=0\">k1</a>"), std::string::npos);
    f.page.headers = ParseObservationHeaders("0000000");
    const std::string off = WriteObservationsHtml(f.page);
    EXPECT_EQ(off.find("N\xB0"), std::string::npos);
    EXPECT_EQ(off.find("javascript:Request('"), std::string::npos);
    EXPECT_EQ(off.find("tri-"), std::string::npos);
    // No rights: Request alone, no checkboxes or click handlers.
    EXPECT_EQ(off.find("function SubmitModify"), std::string::npos);
    EXPECT_EQ(off.find("checkbox"), std::string::npos);
    EXPECT_EQ(off.find("onClick"), std::string::npos);
    // The Request function is written even when no header calls it.
    EXPECT_NE(off.find("function Request(variable, sort, order, first) {"), std::string::npos);
}

TEST(ObservationsTableTest, CheckRecordsForOneRowAndForSeveral)
{
    // In the browser, a form name shared by several boxes gives a collection, while a single box
    // gives the element itself, which has no items to index. The script therefore sets checked
    // directly for one row and loops for three.
    for (int rows : {1, 3})
    {
        SCOPED_TRACE(rows);
        ObservationsFixture f(rows == 1 ? std::vector<std::string>{"k1"} : std::vector<std::string>{"k1", "k2", "k3"});
        f.page.rights.remove = true;
        const std::string html = WriteObservationsHtml(f.page);
        EXPECT_EQ(CountIn(html, "document.quorin.del.checked = checked;"), rows == 1 ? 1 : 0);
        EXPECT_EQ(CountIn(html, "for (var i = 0; i < 3; i++)"), rows == 1 ? 0 : 1);
        EXPECT_EQ(CountIn(html, "type=\"checkbox\" name=\"del\""), rows);
        EXPECT_NE(html.find("id=\"k1-del\""), std::string::npos);
        EXPECT_NE(html.find("confirm('Supprimer les observations coch"), std::string::npos);
    }
}

TEST(ObservationsTableTest, KeysStayInsideTheirScriptStrings)
{
    // This key would close the JavaScript string and the call after "a", and run the rest as code,
    // if its quote were not escaped.
    ObservationsFixture f({"a');alert(1);//"});
    f.page.rights.modify = true;
    const std::string html = WriteObservationsHtml(f.page);
    EXPECT_EQ(html.find("OnV2('V2_a');"), std::string::npos) << html;
    // The JavaScript escape, then the attribute escape.
    EXPECT_NE(html.find("onClick=\"OnV2('V2_a\\');alert(1);//')\""), std::string::npos) << html;
    EXPECT_NE(html.find("function OnV3(id) {"), std::string::npos);
    // The closed question hands its items to the popup as an array, with the labels "a;b" from the
    // fixture.
    EXPECT_NE(html.find("OnVn(id, 0, new Array('a', 'b'), 1);"), std::string::npos);
    EXPECT_NE(html.find("OnVn(id, 2, null, 1);"), std::string::npos);
    EXPECT_NE(html.find("id=\"InputPopupID\""), std::string::npos);
    // The link column takes no click handler.
    EXPECT_EQ(html.find("OnV1('"), std::string::npos);
}

TEST(ObservationsTableTest, LongTextsAreShortenedUnlessEditedOrSubset)
{
    ObservationsFixture f({"k1"});
    // Forty characters are cut to thirty plus three dots while all columns are shown. With
    // allColumns off, the same text is written whole.
    f.text->SetValueText(0, FromStdString(std::string(40, 'x')), -1);
    const std::string cut = WriteObservationsHtml(f.page);
    EXPECT_NE(cut.find(">" + std::string(30, 'x') + "...<"), std::string::npos);
    f.page.allColumns = false;
    const std::string whole = WriteObservationsHtml(f.page);
    EXPECT_NE(whole.find(">" + std::string(40, 'x') + "<"), std::string::npos);
}

TEST(ObservationsTableTest, HtmlAnswersLoseTheirScripts)
{
    Survey survey;
    survey.SetRecordCount(1);
    // The ending "_html" marks the answer as markup: it is dropped from the heading, and the cell
    // keeps tags such as b instead of showing them as text.
    Question* comment = AddQuestion(survey, TypeText, "Comment_html");
    comment->SetValueText(0, "<b>bien</b><script>alert(1)</script><img src=\"x.gif\" onerror=\"alert(2)\">", -1);
    ObservationsPage page;
    // This page has neither a key question nor callbacks, so the writer must manage without them.
    page.columns = {comment};
    page.numbers = {1};
    page.records = {0};
    page.end = 1;
    const std::string html = WriteObservationsHtml(page);
    EXPECT_NE(html.find(">Comment<"), std::string::npos);
    EXPECT_NE(html.find("<b>bien</b>"), std::string::npos);
    EXPECT_EQ(html.find("alert"), std::string::npos) << html;
    // The image stays, loses its onerror attribute and is closed as an empty element.
    EXPECT_NE(html.find("<img src=\"x.gif\" />"), std::string::npos);
}

TEST(ObservationsTableTest, PagingAndAppend)
{
    std::vector<std::string> keys;
    for (int i = 0; i < 25; ++i)
        keys.push_back("k" + std::to_string(i));
    ObservationsFixture f(keys);
    // 25 records at 10 a page make three pages, starting at 0, 10 and 20. The page shown starts at
    // 10, so it is page 2, with links back to 0 and on to 20. The option values are these starting
    // positions, not page numbers.
    f.page.rows = 10;
    f.page.first = 10;
    f.page.end = 20;
    f.page.rights.append = true;
    const std::string html = WriteObservationsHtml(f.page);
    EXPECT_NE(html.find("Request(null, null, null, '0')"), std::string::npos);
    EXPECT_NE(html.find("Request(null, null, null, '20')"), std::string::npos);
    EXPECT_NE(html.find("<option value=\"10\" selected>2</option>"), std::string::npos) << html;
    EXPECT_NE(html.find("/3"), std::string::npos);
    // The middle page has a neighbour on both sides, so no control is disabled.
    EXPECT_EQ(CountIn(html, "disabled"), 0);
    EXPECT_NE(html.find("javascript:SubmitAppend()"), std::string::npos);
    EXPECT_NE(html.find("document.quorin.append.value = '*';"), std::string::npos);
    EXPECT_NE(InputOf(html, "*").find("SubmitAppend()"), std::string::npos);
}

TEST(AnswerHtmlTest, AllowListKeepsFormattingOnly)
{
    struct Case { const char* input; const char* expected; };
    // Each pair holds an answer and the markup left of it. Script and style go with their content,
    // while other unlisted tags and attributes are dropped. A bare "<" or ">" becomes an entity,
    // and attribute values come out in double quotes whatever their quoting was.
    const Case cases[] = {
        {"<b>x</b> <i>y</i>", "<b>x</b> <i>y</i>"},
        {"a<script>alert(1)</script>b", "ab"},
        {"<SCRIPT src=x></SCRIPT>c", "c"},
        {"<p onclick=\"alert(1)\" class=\"k\">t</p>", "<p class=\"k\">t</p>"},
        {"<img src=\"javascript:alert(1)\" alt=\"a\">", "<img alt=\"a\" />"},
        {"<img src=\" jav\tascript:x\">", "<img />"},
        {"<iframe src=x></iframe><form><input></form>", ""},
        {"<style>b{}</style><!-- c -->d", "d"},
        {"1 < 2 > 0", "1 &lt; 2 &gt; 0"},
        {"<table border=1><tr><td colspan=2>v</td></tr></table>",
         "<table border=\"1\"><tr><td colspan=\"2\">v</td></tr></table>"},
        {"<ul><li>a</li></ul>", "<ul><li>a</li></ul>"},
        {"<b title='\"x\"'>q</b>", "<b title=\"&quot;x&quot;\">q</b>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(ToStdString(SanitizeAnswerHtml(c.input)), c.expected);
    }
}

TEST(AnswerHtmlTest, CellAttributesKeepSafePairs)
{
    struct Case { const char* input; const char* expected; };
    // The kept pairs start with a space, so the result can follow a tag name directly. Here title
    // is dropped, though SanitizeAnswerHtml keeps it, and input that does not parse into allowed
    // pairs gives an empty string.
    const Case cases[] = {
        {"bgcolor=\"#FF0000\" align=\"right\"", " bgcolor=\"#FF0000\" align=\"right\""},
        {"onclick=\"alert(1)\" class=\"x\"", " class=\"x\""},
        {"style=\"background:url(javascript:alert(1))\"", ""},
        {"width=\"5\" title=\"t\"", " width=\"5\""},
        {"style='a\"b'", ""},
        {"\"><script>", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(ToStdString(SafeCellAttributes(c.input)), c.expected);
    }
}

namespace
{

// Builds a bar whose selection is the even records, so that the neighbouring record and the next
// selected one differ.
CommandBar EvenBar(int records)
{
    CommandBar bar;
    bar.address = "etude.hyp?";
    bar.moveQuery = "query=consult";
    bar.recordQuery = "query=consult";
    bar.recordCount = records;
    for (int i = 0; i < records; i += 2)
        bar.selected.push_back(i);
    // The search includes its starting record: with 10 records, find(5, -1) gives 4 and find(9, 1)
    // gives -1. The step must not be 0, or an odd start would loop for ever. The record count is
    // captured by value, because the callback outlives this function.
    bar.find = [records](int start, int step) {
        for (int o = start; o >= 0 && o < records; o += step)
            if (o % 2 == 0)
                return o;
        return -1;
    };
    return bar;
}

} // namespace

TEST(CommandBarTest, EndsOfTheSelectionHaveNoClickHandlers)
{
    const CommandBar bar = EvenBar(10);
    struct Case { int record; bool backwards; bool forwards; };
    // The selection is 0, 2, 4, 6, 8. Record 8 has no way forwards although record 9 exists,
    // because 9 is not selected.
    for (const Case& c : {Case{0, false, true}, Case{4, true, true}, Case{8, true, false}})
    {
        SCOPED_TRACE(c.record);
        const std::string html = WriteCommandBarHtml(bar, c.record);
        for (const char* value : {"&lt;&lt;", " &lt; "})
            EXPECT_EQ(InputOf(html, value).find("onClick") != std::string::npos, c.backwards) << value;
        for (const char* value : {" &gt; ", "&gt;&gt;"})
            EXPECT_EQ(InputOf(html, value).find("onClick") != std::string::npos, c.forwards) << value;
    }
    // Links count records from 1. Going back from index 4 starts the search at index 3, written as
    // record=4, and change=-1 gives its direction.
    EXPECT_NE(InputOf(WriteCommandBarHtml(bar, 4), " &lt; ")
                  .find("location='etude.hyp?query=consult&amp;record=4&amp;change=-1'"),
              std::string::npos);
}

TEST(CommandBarTest, RecordListOrBoxByTheLimit)
{
    // 300 selected records exceed the default limit, so a box for typing the number replaces the
    // list. Raising the limit to 500 brings the list back.
    const CommandBar many = EvenBar(600); // 300 selected
    const std::string box = WriteCommandBarHtml(many, 0);
    EXPECT_NE(box.find("name=\"record\""), std::string::npos);
    EXPECT_EQ(box.find("<select"), std::string::npos);
    CommandBar listed = many;
    listed.listLimit = 500;
    listed.label = [](int record) { return "L" + std::to_string(record); };
    const std::string list = WriteCommandBarHtml(listed, 4);
    EXPECT_EQ(CountIn(list, "<option "), 300);
    // The option for index 4 sends record=5 because of the count from 1, while the label callback
    // receives the index itself.
    EXPECT_NE(list.find("<option value=\"etude.hyp?query=consult&record=5\" selected>L4</option>"), std::string::npos);
    EXPECT_NE(list.find("300 observations"), std::string::npos);
}

TEST(CommandBarTest, StrataPrintDeleteAndEmptyCases)
{
    CommandBar bar = EvenBar(4);
    // An empty selection and a find that gives -1 stand for a stratum without records. The bar is
    // still written, with a message in place of the list.
    bar.selected.clear();
    bar.find = [](int, int) { return -1; };
    bar.strataQuery = "query=consult";
    bar.strata = {"Echantillon total"};
    bar.printQuery = "query=consultkey&print=1";
    bar.deleteQuery = "query=deleterecord&key=k";
    // With a stratum of -1 and a typed condition, the list gets an extra selected entry, since the
    // condition matches none of the named strata.
    bar.currentStratum = -1;
    bar.typedCondition = "Q1=2";
    const std::string html = WriteCommandBarHtml(bar, 1);
    EXPECT_NE(html.find("Aucune observation"), std::string::npos);
    EXPECT_NE(html.find("<option value=\"etude.hyp?query=consult&sample=-1\" selected>Autre strate...</option>"),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("value=\"Q1=2\""), std::string::npos);
    EXPECT_NE(html.find("window.open('etude.hyp?query=consultkey&amp;print=1&amp;record=2')"), std::string::npos);
    EXPECT_NE(html.find("if (confirm('Supprimer cette observation ?')) location="), std::string::npos);
    // Outside the survey only the strata list is left.
    const std::string outside = WriteCommandBarHtml(bar, 9);
    EXPECT_NE(outside.find("<select"), std::string::npos);
    EXPECT_EQ(outside.find("Imprimer"), std::string::npos);
    // A bar without strata or records gives no markup at all, not an empty frame.
    EXPECT_EQ(WriteCommandBarHtml(CommandBar(), 0), "");
}

TEST(SummaryTablesTest, ModalityCellsStopAtTheSixth)
{
    std::vector<std::string> eight;
    for (int i = 1; i <= 8; ++i)
        eight.push_back("m" + std::to_string(i));
    // Five labels in six cells leave the last one empty, so rows keep the same width. With eight,
    // the sixth cell turns into dots that stand for m6 to m8.
    const std::vector<std::string> cells = SummaryModalityCells({eight.begin(), eight.begin() + 5}, 6);
    ASSERT_EQ(cells.size(), 6u);
    EXPECT_EQ(cells[4], "m5");
    EXPECT_EQ(cells[5], "");
    const std::vector<std::string> full = SummaryModalityCells(eight, 6);
    EXPECT_EQ(full[5], "..........");
    SummarySection section;
    // The literal is split after \xE9 because a hexadecimal escape takes all hex digits that
    // follow, and the "e" of "es" would become part of it.
    section.title = "Questions ferm\xE9" "es";
    section.headers = {"Non r\xE9ponse"};
    section.blankHeaders = 6;
    section.nowrapFrom = 1;
    section.rows.push_back({"Q", {"0"}});
    for (const std::string& cell : full)
        section.rows.back().cells.push_back(cell);
    const std::string html = WriteSummaryTablesHtml("Etude", {section, section});
    EXPECT_NE(html.find("<b>Etude - Questions ferm"), std::string::npos);
    // The line break stands between sections, so two sections have one. The dots appear twice,
    // once per section.
    EXPECT_EQ(CountIn(html, "<br/>"), 1);
    EXPECT_EQ(CountIn(html, ".........."), 2);
    EXPECT_EQ(html.find("m6"), std::string::npos);
    EXPECT_NE(html.find("<td class=\"column1\"><b>Q</b></td>"), std::string::npos) << html;
}

TEST(ChoicePanelTest, CurrentEntryIsOnAndLinksStay)
{
    ChoicePanel panel;
    panel.heading = "Tables";
    // The third entry has no address and is therefore written as plain text without a link. The
    // current entry keeps its link, so it can be chosen again to reload.
    panel.entries = {{"Variables", "etude.hyp?query=table"}, {"Observations", "etude.hyp?query=table&table=1"},
                     {"Autre", ""}};
    panel.current = 1;
    const std::string html = WriteChoicePanelHtml(panel);
    EXPECT_NE(html.find("<td class=\"ButtonOn\" state=\"On\" nowrap=\"nowrap\">"
                        "<a href=\"etude.hyp?query=table&amp;table=1\" "
                        "target=\"_parent\">Observations</a>"),
              std::string::npos)
        << html;
    EXPECT_EQ(CountIn(html, "class=\"ButtonOff\""), 2);
    EXPECT_NE(html.find("<td class=\"ButtonOff\" nowrap=\"nowrap\">Autre</td>"), std::string::npos);
    EXPECT_NE(html.find("src=\"/button.js\""), std::string::npos);
    EXPECT_NE(html.find("<title>Tables</title>"), std::string::npos);
}

TEST(ObservationsTableTest, ScriptPassesNodeCheck)
{
    // The shell's exit status tells whether node is on the path. Without it the test is skipped,
    // not failed.
    if (std::system("command -v node >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "node is not installed";
    // One key carries a quote and the other a backslash, the two characters that can upset a
    // quoted JavaScript string.
    ObservationsFixture f({"a');alert(1);//", "k\\2"});
    f.page.rights = ParseObservationRights("access modify new delete");
    std::string script = WriteObservationsScript(f.page);
    const std::string open = "<script type=\"text/javascript\">\r\n";
    ASSERT_EQ(script.rfind(open, 0), 0u);
    // node expects bare JavaScript, so the script tags are cut off at both ends. The lengths rely
    // on the text ending exactly with the closing tag and its line break.
    script = script.substr(open.size(), script.size() - open.size() - std::string("</script>\r\n").size());
    // The cell handlers of the page, called as the browser would.
    script += "OnV2('V2_a\\');alert(1);//');\n";
    const std::filesystem::path folder = std::filesystem::path(SUITE_OUTPUT_DIR) / "observations-script";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "observations.js";
    {
        // The inner block closes the stream, which flushes the file before node opens it.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << script;
    }
    // With --check node parses the script without running it, so this finds syntax errors alone.
    EXPECT_EQ(std::system(("node --check '" + file.string() + "'").c_str()), 0) << script;
    // Run with the site's functions as stubs: the escaped key reaches OpenInput whole.
    const std::filesystem::path run = folder / "run.js";
    {
        std::ofstream out(run, std::ios::binary | std::ios::trunc);
        // The stub records the id it receives, and the added line exits with 3 if that differs
        // from the unescaped key, which makes the status checked below nonzero.
        out << "var seen = null; function OpenInput(id) { seen = id; }\n" << script
            << "if (seen !== \"V2_a');alert(1);//\") { process.exit(3); }\n";
    }
    EXPECT_EQ(std::system(("node '" + run.string() + "'").c_str()), 0);
}

TEST(ChoicePanelTest, ViewNamedLikeTheRequestWinsOverItsNumber)
{
    // Names are compared without regard to case, so "detail" finds entry 2. A value that names no
    // view is read as an index from 0: "0" gives the first, while "9" lies past the end and gives
    // -1, as do empty and non-numeric values.
    const std::vector<std::string> views = {"Synthese", "2", "Detail"};
    struct Case { const char* current; int entry; };
    // "2" names the second view even though, as a number, it points at the third.
    const Case cases[] = {{"detail", 2}, {"2", 1}, {"0", 0}, {"9", -1}, {"", -1}, {"x", -1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.current);
        EXPECT_EQ(CurrentViewEntry(views, c.current), c.entry);
    }
}

TEST(ObservationsTableTest, InputItemsFollowTheValueMode)
{
    Survey survey;
    Question* scale = AddQuestion(survey, TypeScale, "Note", "bas;l'haut");
    Question* plain = AddQuestion(survey, TypeClosed, "Q", "a;b");
    // The values are indexed from 1, like the items. With one decimal, 2.5 and 10 are written as
    // '2.5' and '10.0'.
    scale->GetRecord().weightsPresent = 1;
    scale->GetRecord().NbDecimales = 1;
    scale->GetRecord().Ponderations[1] = 2.5;
    scale->GetRecord().Ponderations[2] = 10;
    Translation translation;
    // Just one of the two labels is translated, so the other must fall back to its own text, with
    // its apostrophe still escaped.
    translation.Add("bas", "low");
    struct Case
    {
        const Question* question;
        int mode;
        const Translation* translation;
        const char* list;
    };
    const Case cases[] = {
        {scale, ItemLabels, nullptr, "new Array('bas', 'l\\'haut')"},
        {scale, ItemLabels, &translation, "new Array('low', 'l\\'haut')"},
        {scale, ItemCodes, nullptr, "new Array('1', '2')"},
        {scale, ItemValues, nullptr, "new Array('2.5', '10.0')"},
        // Without values of its own a question's values are its numbers.
        {plain, ItemValues, nullptr, "new Array('1', '2')"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(ObservationItemList(*c.question, c.mode, c.translation), c.list);
    }
}

TEST(ObservationsTableTest, TheScriptsPassNodeCheckWithEveryRight)
{
    if (std::system("command -v node >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "node is not installed";
    ObservationsFixture f({"a');alert(1);//", "k2"});
    // Turning on three rights together brings their functions into one script, where a clash or an
    // unclosed block would break the parse. Two keys also select the loop over several checkboxes.
    f.page.rights.modify = true;
    f.page.rights.remove = true;
    f.page.rights.append = true;
    std::string script = WriteObservationsScript(f.page);
    const std::string open = "<script type=\"text/javascript\">\r\n";
    ASSERT_EQ(script.rfind(open, 0), 0u);
    // The end is found by searching for the last closing tag, so whatever follows it does not
    // matter here.
    script = script.substr(open.size(), script.rfind("</script>") - open.size());
    const std::filesystem::path folder = std::filesystem::path(SUITE_OUTPUT_DIR) / "observations-table";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "observations.js";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << script;
    }
    EXPECT_EQ(std::system(("node --check '" + file.string() + "'").c_str()), 0) << script;
}
