/*
 * Prints digits or a bar code into a synthetic scanned form and checks what ScanField reads back
 * for different kinds and character classes. FieldTestPage prepares the engine with a page whose
 * frame is found, and FieldTestRead then reads one zone and collects the answer; the reading has
 * to come second. Text and uncertainty run in parallel, one mark for each character, with a blank
 * for a sure one and '-' for a doubtful one. The last two tests call the helpers for character
 * sets and byte conversion directly.
 */
#include "FormPageFixture.h"
#include "PrintedMarks.h"

#include "platform/scan/FieldRecognition.h"
#include "platform/scan/ScanEngine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

using platform::ScanEngine;
using scantest::TestForm;

// A numeric field of the test form, clear of its boxes and scale, in sheet units.
constexpr ScanRect FieldTestZone{200, 600, 360, 632};

struct FieldTestResult
{
    bool read = false;
    std::string text;
    std::string uncertainty;
};

// Reads one zone into buffers that always have their full size; length is only what the engine is
// told, so a test can ask for a shorter text.
FieldTestResult FieldTestRead(ScanEngine& engine, const ScanRect& zone, int kind, int characterClass,
                              int length = SCAN_FIELD_TEXT_LENGTH)
{
    char text[SCAN_FIELD_TEXT_LENGTH + 1], uncertainty[SCAN_FIELD_TEXT_LENGTH + 1];
    // Filled with a visible character, so that a buffer the engine left untouched cannot pass for
    // an empty text.
    std::memset(text, 'x', sizeof text);
    std::memset(uncertainty, 'x', sizeof uncertainty);
    FieldTestResult r;
    r.read = engine.ScanField(zone, kind, characterClass, false, text, length, uncertainty, length);
    r.text = text;
    r.uncertainty = uncertainty;
    return r;
}

// The 200-dpi test page, turned and shifted, with something printed into the
// zone where the found frame puts it; the engine holds it with its frame found.
template <typename Print>
void FieldTestPage(ScanEngine& engine, const ScanRect& zone, Print print)
{
    const TestForm form;
    // Turned by 0.8 degrees and shifted by 40 pixels each way, with specks for 0.2 percent of the
    // pixels. The fixed seed puts the specks in the same places on each run.
    platform::GreyPage page = form.Draw(12, 128, 2).Scan(200, 0.8, 40, 40, 0.002, 7);
    const ScanRect frame{form.frame.left, form.frame.top, form.frame.right, form.frame.bottom};
    // The frame is needed first, because only then can Map tell where the zone lies in pixels. The
    // print goes into the local page after that, so the page is set and its frame found once more.
    engine.SetPage(page);
    ASSERT_TRUE(engine.FindFrame(frame));
    const ScanRect mapped = engine.Map(zone);
    print(page, platform::ScanRectangle{mapped.left, mapped.top, mapped.right, mapped.bottom});
    engine.SetPage(page);
    ASSERT_TRUE(engine.FindFrame(frame));
}

TEST(FieldRecognitionTest, PrintedDigitsOfANumericFieldReadBack)
{
    ScanEngine engine;
    FieldTestPage(engine, FieldTestZone,
                  [](platform::GreyPage& page, const platform::ScanRectangle& r) { scantest::PrintText(page, r, "4521"); });
    const FieldTestResult r = FieldTestRead(engine, FieldTestZone, SCAN_KIND_PRINTED, SCAN_CLASS_NUMBER);
    EXPECT_TRUE(r.read);
    EXPECT_EQ("4521", r.text);
    // Which characters are doubtful is left open here; only the lengths have to agree.
    EXPECT_EQ(r.text.size(), r.uncertainty.size());
}

TEST(FieldRecognitionTest, HandwritingIsDoubtfulThroughout)
{
    ScanEngine engine;
    FieldTestPage(engine, FieldTestZone,
                  [](platform::GreyPage& page, const platform::ScanRectangle& r) { scantest::PrintText(page, r, "307"); });
    // The digits are printed as in the test before; it is the requested kind that makes each of
    // them doubtful.
    const FieldTestResult r = FieldTestRead(engine, FieldTestZone, SCAN_KIND_HANDWRITING, SCAN_CLASS_NUMBER);
    ASSERT_TRUE(r.read);
    EXPECT_EQ("307", r.text);
    EXPECT_EQ("---", r.uncertainty);
}

TEST(FieldRecognitionTest, AnEmptyFieldReadsEmpty)
{
    ScanEngine engine;
    FieldTestPage(engine, FieldTestZone, [](platform::GreyPage&, const platform::ScanRectangle&) {});
    for (int kind : {SCAN_KIND_PRINTED, SCAN_KIND_HANDWRITING, SCAN_KIND_BARCODE})
    {
        const FieldTestResult r = FieldTestRead(engine, FieldTestZone, kind, SCAN_CLASS_TEXT);
        EXPECT_FALSE(r.read) << kind;
        EXPECT_EQ("", r.text) << kind;
        EXPECT_EQ("", r.uncertainty) << kind;
    }
}

TEST(FieldRecognitionTest, BarcodeReadsItsDigits)
{
    ScanEngine engine;
    std::string printed;
    // Larger than the numeric zone, 200 by 60 sheet units, to leave room for the bars and a blank
    // margin.
    const ScanRect zone{200, 600, 400, 660};
    FieldTestPage(engine, zone, [&](platform::GreyPage& page, const platform::ScanRectangle& r) {
        // The 20 pixels on each side stay blank, as bar codes need a quiet zone. The returned
        // digits are compared instead of the seven given, because EAN-8 adds a check digit: with
        // weights 3 and 1, 1234567 adds up to 60, so the digit is 0.
        printed = scantest::PrintEan8(page, {r.left + 20, r.top + 5, r.right - 20, r.bottom - 5}, "1234567");
    });
    const FieldTestResult r = FieldTestRead(engine, zone, SCAN_KIND_BARCODE, SCAN_CLASS_CODE);
    EXPECT_TRUE(r.read);
    EXPECT_EQ(printed, r.text);
    EXPECT_EQ(std::string(printed.size(), ' '), r.uncertainty);
}

// The text buffers are filled within their length, zero included.
TEST(FieldRecognitionTest, ShortBuffersAreCutAndEnded)
{
    ScanEngine engine;
    FieldTestPage(engine, FieldTestZone,
                  [](platform::GreyPage& page, const platform::ScanRectangle& r) { scantest::PrintText(page, r, "4521"); });
    // Of the length 3 one place goes to the closing zero, so two of the four digits remain.
    const FieldTestResult r = FieldTestRead(engine, FieldTestZone, SCAN_KIND_PRINTED, SCAN_CLASS_NUMBER, 3);
    EXPECT_EQ("45", r.text);
    EXPECT_EQ(2u, r.uncertainty.size());
}

TEST(FieldRecognitionTest, ClassesNarrowTheCharacters)
{
    const struct
    {
        int characterClass;
        const char* allowed;
        const char* refused;
    } cases[] = {
        {SCAN_CLASS_NUMBER, "0123456789-+.,", "AO/"},
        {SCAN_CLASS_CODE, "09AZ", "a-/"},
        {SCAN_CLASS_DATE, "09/-.", "A,"},
    };
    for (const auto& c : cases)
    {
        const std::string chars = platform::FieldRecognitionCharacters(c.characterClass);
        // Checked one by one, so that a failure names the class and the character.
        for (const char* p = c.allowed; *p; ++p)
            EXPECT_NE(std::string::npos, chars.find(*p)) << c.characterClass << " " << *p;
        for (const char* p = c.refused; *p; ++p)
            EXPECT_EQ(std::string::npos, chars.find(*p)) << c.characterClass << " " << *p;
    }
    // Free text has no list of its own, and an empty string is returned rather than null.
    EXPECT_STREQ("", platform::FieldRecognitionCharacters(SCAN_CLASS_TEXT));
}

TEST(FieldRecognitionTest, Utf8CharactersBecomeCodePageBytes)
{
    EXPECT_EQ('A', platform::FieldRecognitionByte("A"));
    // The bytes C3 A9 stand for U+00E9, which fits in one byte as E9. The euro sign is U+20AC and
    // becomes a question mark.
    EXPECT_EQ('\xE9', platform::FieldRecognitionByte("\xC3\xA9"));     // e acute
    EXPECT_EQ('?', platform::FieldRecognitionByte("\xE2\x82\xAC"));    // euro sign
}

} // namespace
