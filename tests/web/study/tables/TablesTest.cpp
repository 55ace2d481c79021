/*
 * Checks the HTML of the variables table, the record navigation bar and the structured list by
 * searching the written text for fragments, not by comparing whole pages. Surveys are built in
 * memory with AddQuestion and SetCodes, and WriteHtml hands a writer its stream and returns the
 * text. The navigation tests share EvenRecords, whose find callback accepts the even records, and
 * ButtonOf cuts out one button so that a click handler is looked for in that tag alone. Each test
 * builds its own data, so the tests can run in any order.
 */
#include "core/que/QuestionnaireRecords.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"
#include "tests/support/SurveyAnswers.h"
#include "html/HTMLOutputStream.h"
#include "web/study/StudyText.h"
#include "web/study/tables/RecordNavigation.h"
#include "web/study/tables/StructuredList.h"
#include "web/study/tables/VariablesTable.h"

#include <gtest/gtest.h>

#include <set>

using namespace studytest;

namespace
{

// The search resumes one character after the last match, not after its end, so overlapping matches
// count too: "aa" is found twice in "aaa".
int CountOfText(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The button of that text, from "<input" to ">".
std::string ButtonOf(const std::string& html, const std::string& value)
{
    // The value must be given as it stands in the page, blanks and escapes included, such as "
    // &lt; ". A caption that is not found gives an empty string, in which a search for a handler
    // fails as well.
    const std::size_t at = html.find("value=\"" + value + "\"");
    if (at == std::string::npos)
        return {};
    // The tag is found backwards from its value attribute. Captions hold &gt; and not a bare '>',
    // so they cannot end the tag early.
    const std::size_t start = html.rfind("<input", at);
    return html.substr(start, html.find('>', at) - start + 1);
}

} // namespace

TEST(VariablesTableTest, RowsForStudyPartsGroupsAndQuestions)
{
    Survey survey;
    survey.SetRecordCount(1);
    AddQuestion(survey, TypeClosed, "Q1", "a;b;c");
    // The last argument, 3, is what the " (3)" looked for below comes from.
    AddQuestion(survey, TypeMultiple, "Q2", "x;y", 3);
    AddQuestion(survey, TypeText, "Q3");
    titrerec part;
    part.Libelle.Set("Partie <1>");
    part.Premiere = 1;
    survey.GetHeader().parts.push_back(part);
    grouperec group;
    group.Libelle.Set("Groupe");
    // NbCriteres says how many entries of Criteres are filled, so it must agree with the two
    // assignments that follow.
    group.NbCriteres = 2;
    group.Criteres[0] = 1;
    group.Criteres[1] = 2;
    survey.GetHeader().groups.push_back(group);
    const std::string html = WriteHtml([&](HTMLOutputStream& out) { WriteVariablesTableHtml(out, survey, "A & B", nullptr); });
    // rfind from position 0 can match only at the start, so this checks that the page begins with
    // the table tag.
    EXPECT_EQ(html.rfind("<table class=\"table\" border=\"1\" cellspacing=\"0\">", 0), 0u);
    EXPECT_NE(html.find("<tr class=\"row1\">"), std::string::npos);
    // Study row, part, group and three questions: counters 0 to 5.
    for (int counter = 0; counter < 6; ++counter)
        EXPECT_NE(html.find("HighlightOff(this, " + std::to_string(counter) + ");"), std::string::npos) << counter;
    EXPECT_EQ(html.find("HighlightOff(this, 6);"), std::string::npos);
    EXPECT_NE(html.find("A &amp; B"), std::string::npos);
    EXPECT_NE(html.find("Partie &lt;1&gt;"), std::string::npos);
    EXPECT_LT(html.find("Partie"), html.find("Groupe"));
    EXPECT_LT(html.find("Groupe"), html.find(">Q2<"));
    // The escaper keeps a trailing blank as a non-breaking one.
    EXPECT_NE(html.find("a; b; c;&nbsp;"), std::string::npos);
    EXPECT_NE(html.find(" (3)"), std::string::npos);
    // A question without modalities shows a blank cell.
    const std::size_t q3 = html.find(">Q3<");
    ASSERT_NE(q3, std::string::npos);
    // The search starts at Q3's own name, because a blank cell of an earlier row would otherwise
    // satisfy it.
    EXPECT_NE(html.find("<td class=\"table0_variable\">&nbsp;</td>", q3), std::string::npos);
}

namespace
{

// Records 0 to 9 of which the even ones are accepted.
RecordNavigation EvenRecords()
{
    RecordNavigation bar;
    bar.recordCount = 10;
    bar.selectedCount = 5;
    // The start itself is tried first, so a caller looking for a neighbour must start one step
    // away: find(5, -1) gives 4 and find(4, 1) gives 4 again. Leaving 0 to 9 gives -1, as find(9,
    // 1) does. A step of 0 on an odd record would never end.
    bar.find = [](int start, int step) {
        for (int o = start; o >= 0 && o < 10; o += step)
            if (o % 2 == 0)
                return o;
        return -1;
    };
    // The quote opened here is not closed by prefix or query; the expected link in the next test
    // but one shows it closed after the last parameter.
    bar.prefix = "location='etude.hyp?";
    bar.query = "query=table&table=2";
    return bar;
}

} // namespace

TEST(RecordNavigationTest, EndsOfTheSelectionHaveNoClickHandlers)
{
    const RecordNavigation bar = EvenRecords();
    struct Case { int record; bool backwards; bool forwards; };
    // The first accepted record, one in the middle and the last one. Record 8 has no way forwards
    // although record 9 exists, because 9 is not accepted.
    for (const Case& c : {Case{0, false, true}, Case{4, true, true}, Case{8, true, false}})
    {
        SCOPED_TRACE(c.record);
        const std::string html = WriteRecordNavigationHtml(bar, c.record, false);
        for (const char* value : {"&lt;&lt;", " &lt; "})
            EXPECT_EQ(ButtonOf(html, value).find("onClick") != std::string::npos, c.backwards) << value;
        for (const char* value : {" &gt; ", "&gt;&gt;"})
            EXPECT_EQ(ButtonOf(html, value).find("onClick") != std::string::npos, c.forwards) << value;
        // Records count from 0 but are shown from 1, so record 4 appears as "5".
        EXPECT_NE(html.find("value=\"" + std::to_string(c.record + 1) + "\""), std::string::npos);
    }
}

TEST(RecordNavigationTest, LinksCarryTheRecordPartAndTheCount)
{
    RecordNavigation bar = EvenRecords();
    // The hook receives the query with record and change already in it, so its own parameter comes
    // last in the link.
    bar.complete = [](const std::string& query) { return query + "&lang=EN"; };
    const std::string html = WriteRecordNavigationHtml(bar, 4, false);
    // Each & is expected as &amp;, the one added by the hook included, so escaping has to follow
    // the hook.
    EXPECT_NE(ButtonOf(html, " &lt; ")
                  .find("location='etude.hyp?query=table&amp;table=2&amp;record=4&amp;change=-1&amp;lang=EN'"),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("value=\"/10\""), std::string::npos);
    EXPECT_NE(html.find("5 observations"), std::string::npos);
}

TEST(RecordNavigationTest, CountsAndOutsideRecords)
{
    RecordNavigation bar = EvenRecords();
    // With ten records the valid ones are 0 to 9, so 10 is the first one outside; both sides give
    // an empty text.
    EXPECT_EQ(WriteRecordNavigationHtml(bar, 10, false), "");
    EXPECT_EQ(WriteRecordNavigationHtml(bar, -1, true), "");
    // When all the records are selected the count says nothing new, and the bar leaves it out.
    bar.selectedCount = 10;
    EXPECT_EQ(WriteRecordNavigationHtml(bar, 0, false).find("observation"), std::string::npos);
    EXPECT_EQ(SelectedCountText(0), "Aucune observation");
    EXPECT_EQ(SelectedCountText(1), "1 observation");
    bar.selectedCount = 1;
    EXPECT_NE(WriteRecordNavigationHtml(bar, 0, true).find("colspan=\"6\""), std::string::npos);
}

TEST(StructuredListTest, TemplateChoiceByText)
{
    Strings lists;
    lists.Add("liste un");
    struct Case { const char* text; const char* expected; int listNumber; };
    // List numbers start at 1. A number past the end gives an empty text and 0, "-1" stays -1 with
    // an empty text, and a text that is no number is itself the template, with -1.
    const Case cases[] = {
        {"1", "liste un", 1}, {"2", "", 0}, {"-1", "", -1}, {"0", "", 0}, {"", "", 0}, {"[Q1] fiche", "[Q1] fiche", -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // 99 is none of the expected results, so a call that left the number unset would fail.
        int listNumber = 99;
        EXPECT_EQ(std::string(ChooseStructuredTemplate(c.text, lists, listNumber).GetText()), c.expected);
        EXPECT_EQ(listNumber, c.listNumber);
    }
}

TEST(StructuredListTest, ClosedSortQuestionStartsATablePerAnswer)
{
    Survey survey;
    survey.SetRecordCount(4);
    Question* q1 = AddQuestion(survey, TypeClosed, "Q1", "oui;non");
    // One code per record: records 0 and 1 answer "oui", record 2 "non", and record 3 has code 0,
    // no answer, which gets a table of its own. That makes the three tables counted below.
    SetCodes(*q1, {1, 1, 2, 0});
    StructuredListRows rows;
    rows.records = {0, 1, 2, 3};
    rows.groupBy = q1;
    rows.expand = [](int record) { return record == 1 ? String() : String(("fiche <" + std::to_string(record) + ">\r\nfin").c_str()); };
    const std::string html = WriteHtml([&](HTMLOutputStream& out) { WriteStructuredListHtml(out, rows); });
    EXPECT_EQ(CountOfText(html, "<table "), 3);
    EXPECT_EQ(CountOfText(html, "</table>"), 3);
    EXPECT_NE(html.find("Q1 <b>oui</b>"), std::string::npos);
    EXPECT_NE(html.find("Q1 <b>non</b>"), std::string::npos);
    EXPECT_NE(html.find("Q1 <b>Non r"), std::string::npos);
    // The empty expansion of record 1 writes no row; rows keep their place.
    EXPECT_EQ(CountOfText(html, "<td class=\"cell\">"), 3);
    // The angle brackets are escaped, the \r\n becomes one <br/>, and another <br/> ends the text.
    EXPECT_NE(html.find("fiche &lt;2&gt;<br/>fin<br/>"), std::string::npos);
    EXPECT_NE(html.find("HighlightOff(this, 2);"), std::string::npos);
    EXPECT_EQ(html.find("HighlightOff(this, 1);"), std::string::npos);
}
