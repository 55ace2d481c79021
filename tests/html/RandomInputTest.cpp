#include "html/HTMLInputStream.h"
#include "html/HtmlEscape.h"

#include <gtest/gtest.h>
#include <random>

namespace
{

// Random pages built from the bytes that matter to the tokenizer and the
// entity decoder; fixed seeds so that a failure can be replayed.
String RandomPage(std::mt19937& random, int length)
{
    static const char Alphabet[] = "<>&#;x0123456789abcdefABCDEF \t\r\n\"=/;amp;lt;eacute;";
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof Alphabet) - 2);
    std::uniform_int_distribution<int> any(0, 255);
    String page;
    for (int i = 0; i < length; i++)
        page.AppendChar(i % 17 == 16 ? static_cast<char>(any(random)) : Alphabet[pick(random)]);
    return page;
}

TEST(HtmlRandomInput, TokenizerAndDecoderStayWithinTheirInput)
{
    for (unsigned seed = 1; seed <= 300; seed++)
    {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        String page = RandomPage(random, static_cast<int>(seed % 97) * 7);
        // Decoding never makes a text longer.
        EXPECT_LE(DecodeHtmlEntities(page).GetLength(), page.GetLength());
        BufferInputStream input(page);
        HTMLInputStream html(input);
        int items = 0;
        int bytes = 0;
        while (items <= page.GetLength() && html.Next())
        {
            String a;
            String b;
            if (html.GetTag(a, b))
                bytes += a.GetLength() + b.GetLength();
            else if (html.GetText(a))
                bytes += a.GetLength();
            items++;
        }
        // Each item takes at least one byte of the page, and holds no more than it read.
        EXPECT_LE(items, page.GetLength());
        EXPECT_LE(bytes, page.GetLength());
    }
}

} // namespace
