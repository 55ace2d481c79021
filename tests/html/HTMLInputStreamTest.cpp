/*
 * Runs small pages through the tokenizer and compares the items it yields, in order, with a flat
 * text listing. A page is wrapped as a String, then a BufferInputStream, then an HTMLInputStream,
 * and the getters are read after a Next that returned true.
 */
#include "html/HTMLInputStream.h"

#include <gtest/gtest.h>

namespace
{

// One line per item: "T NAME|attributes" or "X text".
std::string Tokens(const char* page)
{
    String source(page);
    BufferInputStream input(source);
    HTMLInputStream html(input);
    std::string out;
    // The guard ends the loop after 1000 items, so a Next that kept returning true would fail the
    // comparison instead of hanging the test.
    for (int guard = 0; guard < 1000 && html.Next(); guard++)
    {
        String a;
        String b;
        if (html.GetTag(a, b))
            out += std::string("T ") + a.GetText() + "|" + b.GetText() + "\n";
        else if (html.GetText(a))
            out += std::string("X ") + a.GetText() + "\n";
        else
            out += "?\n";
    }
    return out;
}

TEST(HTMLInputStream, TokenTable)
{
    struct Case
    {
        const char* page;
        const char* expected;
    };
    // Tag names come back in upper case with their slash, so "<br/>" gives "BR/". Just one
    // whitespace byte after the name is dropped: "<td\r\nclass=c>" leaves "\nclass=c".
    const Case cases[] = {
        {"<P class=x>  Hello &amp; bye </p>", "T P|class=x\nX Hello & bye\nT /P|\n"},
        {"", ""},
        {"   \r\n\t ", ""},
        {"just text", "X just text\n"},
        {"<a\thref=\"x\" id=1><br/>\n <B>t&eacute;</b>", "T A|href=\"x\" id=1\nT BR/|\nT B|\nX t\xE9\nT /B|\n"},
        {"<td\r\nclass=c>", "T TD|\nclass=c\n"},
        {"<unclosed attr", "T UNCLOSED|attr\n"},
        {"<><i>x", "T I|\nX x\n"},
        {"a<b>c", "X a\nT B|\nX c\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.page);
        EXPECT_EQ(Tokens(c.page), c.expected);
    }
}

TEST(HTMLInputStream, GettersAnswerOnlyForTheLastItem)
{
    String source("<p>x");
    BufferInputStream input(source);
    HTMLInputStream html(input);
    String a;
    String b;
    ASSERT_TRUE(html.Next());
    EXPECT_TRUE(html.GetTag(a, b));
    EXPECT_FALSE(html.GetText(a));
    ASSERT_TRUE(html.Next());
    EXPECT_FALSE(html.GetTag(a, b));
    EXPECT_TRUE(html.GetText(a));
    EXPECT_FALSE(html.Next());
    EXPECT_FALSE(html.GetText(a));
}

} // namespace
