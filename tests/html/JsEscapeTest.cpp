/*
 * Checks, as pairs of input and result, how text is escaped for use inside a JavaScript string
 * literal.
 */
#include "html/JsEscape.h"

#include <gtest/gtest.h>

TEST(JsEscape, EscapesWhatCouldEndTheLiteralOrTheScript)
{
    struct Case
    {
        const char* text;
        const char* escaped;
    };
    // A slash is escaped after "<" but not in "a/b". Control bytes become two-digit hex escapes,
    // and 0xE9 passes unchanged.
    const Case cases[] = {
        {"plain text", "plain text"},
        {"it's", "it\\'s"},
        {"say \"hi\"", "say \\\"hi\\\""},
        {"back\\slash", "back\\\\slash"},
        {"a\r\nb\tc", "a\\r\\nb\\tc"},
        {"</script><b>", "<\\/script><b>"},
        {"a/b", "a/b"},
        {"\x01\x1f\x7f", "\\x01\\x1F\\x7F"},
        {"caf\xe9", "caf\xe9"},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(EscapeJsString(c.text), c.escaped);
    }
}
