/*
 * Checks the XML text in which a form describes its pages as a survey: hidden fields, submit
 * buttons and marks for the objects. A test places objects on the base fixture's form, has
 * Describe write the text for one observation and page, and compares the lines that LinesWith
 * filters out of it. Expected lines are compared whole, so a change in the order of attributes
 * shows up here too.
 */
#include "tests/sheets/FormPageTestSupport.h"

using namespace formpagetest;

namespace
{
class SheetFormDescriptionTest : public FormPageTest
{
protected:
    // Pages count from 0, and page -1 asks for all of them in one description. The page list and
    // the send button's text are fixed here, which is why the tests expect 1,2,3 and Envoyer.
    std::string Describe(int observation, int page, const std::string& action = "/x.hyp?a=1&b=2")
    {
        return Text(form->WriteFormDescription(observation, page, "1,2,3", String(), String(action.c_str()),
                                               "Envoyer"));
    }
    // The lines that hold the part, in order.
    static std::vector<std::string> LinesWith(const std::string& text, const std::string& part)
    {
        std::vector<std::string> lines;
        std::size_t start = 0;
        while (start < text.size())
        {
            std::size_t end = text.find("\r\n", start);
            if (end == std::string::npos)
                end = text.size();
            const std::string line = text.substr(start, end - start);
            // Leading tabs are dropped, so the expected lines need not know the nesting depth. The
            // part must hold a character other than a tab: on a line with nothing else
            // find_first_not_of gives npos and substr throws.
            if (line.find(part) != std::string::npos)
                lines.push_back(line.substr(line.find_first_not_of('\t')));
            start = end + 2;
        }
        return lines;
    }
};
} // namespace

TEST_F(SheetFormDescriptionTest, TheActionAndItsQueryBecomeHiddenFields)
{
    MarkedPages();
    const std::string xml = Describe(-1, 1);
    // With position 0 rfind can match only at the very start, so it gives 0 for this prefix and
    // npos otherwise.
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<survey name=\"enquete\"", 0), 0u) << xml;
    const std::vector<std::string> hidden = LinesWith(xml, "type=\"hidden\"");
    ASSERT_GE(hidden.size(), 6u) << xml;
    // The path comes first, then the pairs of the query string in their order, then the form's own
    // fields. Page 1, counted from 0, is written as 2 in the field page but stays 1 in the mark.
    EXPECT_EQ(hidden[0], "<input type=\"hidden\" name=\"action\" value=\"/x.hyp\"/>");
    EXPECT_EQ(hidden[1], "<input type=\"hidden\" name=\"a\" value=\"1\"/>");
    EXPECT_EQ(hidden[2], "<input type=\"hidden\" name=\"b\" value=\"2\"/>");
    EXPECT_EQ(hidden[3], "<input type=\"hidden\" name=\"query\" value=\"page\"/>");
    EXPECT_EQ(hidden[4], "<input type=\"hidden\" name=\"page\" value=\"2\"/>");
    EXPECT_EQ(hidden[5], "<input type=\"hidden\" name=\"pages\" value=\"1,2,3\"/>");
    // Page 2 of 3 has both navigation buttons and no send button.
    EXPECT_EQ(LinesWith(xml, "type=\"submit\""),
              (std::vector<std::string>{"<input type=\"submit\" name=\"nextpage\" value=\"-1\" text=\"Pr\xc3\xa9" "c\xc3\xa9" "dent\"/>",
                                        "<input type=\"submit\" name=\"nextpage\" value=\"0\" text=\"Suivant\"/>"}));
    EXPECT_EQ(LinesWith(xml, "<mark"), (std::vector<std::string>{"<mark name=\"page2\" record=\"-1\" page=\"1\"/>"}));
}

TEST_F(SheetFormDescriptionTest, AnActionWithoutQueryAndAValueToEscape)
{
    MarkedPages(1);
    const std::string xml = Describe(-1, 0, "/x.hyp");
    const auto hidden = LinesWith(xml, "type=\"hidden\"");
    ASSERT_FALSE(hidden.empty());
    EXPECT_EQ(hidden[0], "<input type=\"hidden\" name=\"action\" value=\"/x.hyp\"/>");
    EXPECT_EQ(LinesWith(xml, "type=\"hidden\"")[1], "<input type=\"hidden\" name=\"query\" value=\"save\"/>");
    // The percent codes are decoded to plain characters first, and these are then escaped as XML
    // entities for the attribute.
    const std::string quoted = Describe(-1, 0, "/x.hyp?q=%22%3Cb%3E");
    EXPECT_EQ(LinesWith(quoted, "name=\"q\""), (std::vector<std::string>{"<input type=\"hidden\" name=\"q\" value=\"&quot;&lt;b&gt;\"/>"}));
}

TEST_F(SheetFormDescriptionTest, AllPagesSaveWithoutNavigation)
{
    MarkedPages();
    AddInput(1, 100, {sexe}, "sexe");
    const std::string xml = Describe(-1, -1);
    EXPECT_EQ(LinesWith(xml, "name=\"query\""), (std::vector<std::string>{"<input type=\"hidden\" name=\"query\" value=\"save\"/>"}));
    // The closing quote in the part matters: without it the field pages and marks such as page2
    // would match too.
    EXPECT_TRUE(LinesWith(xml, "name=\"page\"").empty()) << xml;
    EXPECT_TRUE(LinesWith(xml, "nextpage").empty()) << xml;
    EXPECT_EQ(LinesWith(xml, "type=\"submit\""), (std::vector<std::string>{"<input type=\"submit\" name=\"\" value=\"\" text=\"Envoyer\"/>"}));
    EXPECT_EQ(LinesWith(xml, "<mark").size(), 4u) << xml;

    // The input is still on the form, so only the toolbar value takes the send button away.
    form->toolbar = 2;
    EXPECT_TRUE(LinesWith(Describe(-1, -1), "type=\"submit\"").empty());
}

// The expected button text is split after \xa9 because the c that follows is a hex digit and would
// otherwise be read into the escape.
TEST_F(SheetFormDescriptionTest, WithoutInputObjectsThereIsNoSendButton)
{
    MarkedPages();
    EXPECT_TRUE(LinesWith(Describe(-1, -1), "type=\"submit\"").empty());
    // The last page keeps its previous button only.
    EXPECT_EQ(LinesWith(Describe(-1, 2), "type=\"submit\""),
              (std::vector<std::string>{"<input type=\"submit\" name=\"nextpage\" value=\"-1\" text=\"Pr\xc3\xa9" "c\xc3\xa9" "dent\"/>"}));
}

TEST_F(SheetFormDescriptionTest, AQuestionShownTwiceIsWrittenOnceAndTheOthersAreCarried)
{
    // The first object that shows a question gets the mark, so second, which repeats sexe, is left
    // out.
    AddInput(0, 40, {sexe}, "first");
    AddInput(0, 120, {sexe}, "second");
    AddInput(0, 200, {age}, "third");
    const std::string xml = Describe(0, 0);
    EXPECT_EQ(LinesWith(xml, "<mark"), (std::vector<std::string>{"<mark name=\"first\" record=\"0\" page=\"0\"/>",
                                                                  "<mark name=\"third\" record=\"0\" page=\"0\"/>"}));
    // The multiple answer of observation 0 is carried in survey order; the questions shown are not.
    EXPECT_EQ(LinesWith(xml, "name=\"v"), (std::vector<std::string>{"<input type=\"hidden\" name=\"v3\" value=\"1;3\"/>"}));
    // An observation outside the survey carries nothing.
    EXPECT_TRUE(LinesWith(Describe(7, 0), "name=\"v").empty());
}

TEST_F(SheetFormDescriptionTest, MaskObjectsAreWrittenOnEveryPageUnmoved)
{
    MarkedPages();
    FormPageObject* banner = AddMarked(KindTextBox, {10, 5, 300, 25}, "banner", true);
    // The rectangle is copied after the recalculation, so a difference found below can come only
    // from writing the descriptions.
    form->Recalculate(false);
    const platform::Rect before = banner->rect;
    for (int page = 0; page < 3; ++page)
    {
        SCOPED_TRACE(page);
        const std::vector<std::string> marks = LinesWith(Describe(-1, page), "<mark");
        ASSERT_EQ(marks.size(), 2u);
        EXPECT_EQ(marks[0], "<mark name=\"banner\" record=\"-1\" page=\"" + std::to_string(page) + "\"/>");
        EXPECT_EQ(banner->rect, before);
        EXPECT_EQ(banner->pageIndex, 0);
    }
    EXPECT_FALSE(IsOutputRendering());
    EXPECT_FALSE(IsScriptVisibility());
}
