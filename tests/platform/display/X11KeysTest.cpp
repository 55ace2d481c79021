/*
 * Tables of inputs and expected results check the conversions from X keysyms and UTF-8 text to
 * virtual keys, Unicode values and windows-1252 bytes. Table rows run under a SCOPED_TRACE, so a
 * failure names the input that caused it. In these tests 0 is how a conversion says that it has no
 * key, character or byte to give, and the tables hold it to that as well as to its successes.
 */
#include "platform/display/X11Keys.h"

#include "platform/win/WinConstants.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(X11Keys, KeySymsToVirtualKeys)
{
    struct Case
    {
        unsigned long keySym;
        unsigned expected;
    };
    // Both cases of a letter give the capital's code, and the keypad's Return gives the same key
    // as the main one. The function keys run in step: 0xFFBF + 10 lies 11 after F1's 0xFFBE, so
    // the key is VK_F1 + 11 = 112 + 11 = 123.
    const Case cases[] = {
        {'a', 'A'},          {'Z', 'Z'},           {'7', '7'},          {0xFF0D, VK_RETURN}, {0xFF8D, VK_RETURN},
        {0xFF09, VK_TAB},    {0xFE20, VK_TAB},     {0xFF08, VK_BACK},   {0xFF1B, VK_ESCAPE}, {0xFF51, VK_LEFT},
        {0xFF54, VK_DOWN},   {0xFFBE, VK_F1},      {0xFFBF + 10, 123},  {0xFFB3, VK_NUMPAD0 + 3},
        {0xFFE1, VK_SHIFT},  {0xFFE4, VK_CONTROL}, {0xFFE9, VK_MENU},   {0xFFFF, VK_DELETE}, {0x20, VK_SPACE},
        {0xE9, 0},           {0x20AC, 0},          {0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.keySym);
        EXPECT_EQ(VirtualKeyOfKeySym(c.keySym), c.expected);
    }
}

TEST(X11Keys, KeySymsToCodePageCharacters)
{
    struct Case
    {
        unsigned long keySym;
        unsigned unicode;
        unsigned char byte; // windows-1252
    };
    // A keysym of the form 0x1000000 + code point carries its character directly, so 0x1000152
    // gives 0x152. 0x3B1 is a valid character that windows-1252 lacks: its code point is found but
    // its byte is 0.
    const Case cases[] = {
        {'a', 'a', 'a'},         {0xE9, 0xE9, 0xE9},          {0xC7, 0xC7, 0xC7},   {0x20AC, 0x20AC, 0x80},
        {0x13BD, 0x153, 0x9C},   {0x1000152, 0x152, 0x8C},    {0x1002019, 0x2019, 0x92},
        {0x10003B1, 0x3B1, 0},   {0xFF51, 0, 0},              {0xFFB5, '5', '5'},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.keySym);
        EXPECT_EQ(UnicodeOfKeySym(c.keySym), c.unicode);
        EXPECT_EQ(CodePageByteOf(UnicodeOfKeySym(c.keySym)), c.byte);
    }
}

TEST(X11Keys, FirstCodePointOfUtf8)
{
    EXPECT_EQ(FirstCodePoint("a"), 'a');
    // Only the first character counts: C3 A9 gives (3 << 6) | 0x29 = 0xE9, and the rest is
    // ignored.
    EXPECT_EQ(FirstCodePoint("\xC3\xA9t\xC3\xA9"), 0xE9u);
    EXPECT_EQ(FirstCodePoint("\xE2\x82\xAC"), 0x20ACu);
    EXPECT_EQ(FirstCodePoint(""), 0u);
    EXPECT_EQ(FirstCodePoint("\xC3"), 0u);     // cut short
    EXPECT_EQ(FirstCodePoint("\xC3("), 0u);    // bad continuation
    // A continuation byte cannot begin a character.
    EXPECT_EQ(FirstCodePoint("\x80"), 0u);
}

TEST(X11Keys, ReferenceLayoutKeys)
{
    struct Case
    {
        char c;
        bool found;
        unsigned vk;
        bool shift;
    };
    const Case cases[] = {
        {'a', true, 'A', false}, {'A', true, 'A', true},          {'5', true, '5', false},
        {'%', true, '5', true},  {' ', true, VK_SPACE, false},    {'?', true, VK_OEM_2, true},
        {'\xE9', false, 0, false}, {'[', false, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.c);
        unsigned vk = 0;
        bool shift = false;
        // The cast keeps '\xE9' at 233; where char is signed it would otherwise be passed on as a
        // negative number.
        EXPECT_EQ(ReferenceKeyOf(static_cast<unsigned char>(c.c), &vk, &shift), c.found);
        if (c.found)
        {
            EXPECT_EQ(vk, c.vk);
            EXPECT_EQ(shift, c.shift);
        }
    }
}

TEST(X11Keys, CodePageTextToUtf8)
{
    EXPECT_EQ(CodePageToUtf8("Fen\xEAtre \x80 \x9C"), "Fen\xC3\xAAtre \xE2\x82\xAC \xC5\x93");
    // The literal is split because b is a hex digit and would be read as part of the \x81 escape.
    EXPECT_EQ(CodePageToUtf8("a\x81" "b"), "ab"); // undefined in windows-1252
    EXPECT_EQ(CodePageToUtf8(""), "");
}
