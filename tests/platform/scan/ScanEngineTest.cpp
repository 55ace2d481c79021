/*
 * Drives the scan engine on synthetic pages whose marks are known in advance. A test form is
 * drawn, scanned at 200 dpi into a grey page and handed to an engine, which is asked to find the
 * frame before codes and boxes are read in sheet units. The answers are gathered in one structure,
 * so that readings from different engines can be compared. Further tests cover failed searches,
 * zone mapping, painting and an acquisition through the SANE test backend.
 */
#include "FormPageFixture.h"

#include "platform/scan/ScanEngine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{

using platform::ScanEngine;
using scantest::TestForm;

ScanRect ScanEngineTestRect(const platform::ScanRectangle& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

// Creates the output folder on demand, so a test can run alone or in any order.
std::string ScanEngineTestPath(const std::string& name)
{
    const std::filesystem::path folder = std::filesystem::path(SUITE_OUTPUT_DIR) / "scan";
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

// The page of the reading tests: 200 dpi, turned by 0.8 degree, shifted by 40 pixels, specks.
platform::GreyPage ScanEngineTestPage(const TestForm& form, double degrees = 0.8)
{
    // The fixed seed 7 makes the specks the same on every call, so separate tests read the same
    // page.
    return form.Draw(12, 128, 2).Scan(200, degrees, 40, 40, 0.002, 7);
}

// The answers the engine gives for the test form on its current page.
struct ScanEngineReading
{
    // The value -1 stands for a failed call, which keeps it apart from a code that was read as 0.
    int observation = -1, formNumber = -1, page = -1;
    int boxes[6] = {};
    int ovals[2] = {};
    int scale = -1;
};

// Expects an engine whose frame has been found. The one variable n is reused, but its content
// counts only when the call returned true; otherwise -1 is stored, so a stale number can't pass
// for an answer.
ScanEngineReading ScanEngineRead(ScanEngine& engine, const TestForm& form)
{
    ScanEngineReading r;
    int32_t n = 0;
    r.observation = engine.ReadCode(ScanEngineTestRect(form.observationBox), n) ? n : -1;
    r.formNumber = engine.ReadCode(ScanEngineTestRect(form.formBox), n) ? n : -1;
    r.page = engine.ReadCode(ScanEngineTestRect(form.pageBox), n) ? n : -1;
    // The second argument selects the kind of zone: 0 for the square boxes, 1 for the ovals and 2
    // for the scale.
    for (int i = 0; i < 6; ++i)
        r.boxes[i] = engine.ScanBox(ScanEngineTestRect(form.boxes[i]), 0, n) ? n : -1;
    for (int i = 0; i < 2; ++i)
        r.ovals[i] = engine.ScanBox(ScanEngineTestRect(form.ovals[i]), 1, n) ? n : -1;
    r.scale = engine.ScanBox(ScanEngineTestRect(form.scale), 2, n) ? n : -1;
    return r;
}

// The reading code's rule for a scale of five steps: the step of a position.
int ScanEngineScaleStep(int position)
{
    // Five steps lie four intervals apart, and each limit is halfway between two steps. Integer
    // division gives the limits 12, 37, 62 and 87, so a position of 75 falls in step 4 and
    // anything above 87 in step 5.
    const int n = 4;
    for (int k = 1; k <= n; ++k)
        if (position <= (100 * (2 * k - 1)) / (2 * n))
            return k;
    return n + 1;
}

// Reads the turned, shifted and speckled page and compares it with what was drawn. For boxes and
// ovals, 20 is the dividing line between crossed and empty; the exact amount of ink is not fixed.
TEST(ScanEngineTest, TurnedAndShiftedPageReadsItsCodesBoxesAndScale)
{
    const TestForm form;
    ScanEngine engine;
    engine.SetPage(ScanEngineTestPage(form));
    ASSERT_TRUE(engine.FindFrame(ScanEngineTestRect(form.frame))) << "error " << engine.GetError();
    const ScanEngineReading r = ScanEngineRead(engine, form);
    EXPECT_EQ(r.observation, 12);
    EXPECT_EQ(r.formNumber, 128);
    EXPECT_EQ(r.page, 2);
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        if (form.crossed[i])
            EXPECT_GT(r.boxes[i], 20);
        else
            EXPECT_LT(r.boxes[i], 20);
    }
    EXPECT_GT(r.ovals[0], 20);
    EXPECT_LT(r.ovals[1], 20);
    // The mark is drawn at 0.75 of the scale. Comparing steps leaves room for small errors:
    // positions 63 to 87 give step 4.
    EXPECT_EQ(ScanEngineScaleStep(r.scale), 4) << "position " << r.scale;
}

// Saves one page in both formats and loads each into a fresh engine. Pixels must match exactly, so
// neither format may lose grey levels on the way.
TEST(ScanEngineTest, TiffAndBmpFilesGiveTheSameAnswers)
{
    const TestForm form;
    ScanEngine direct;
    direct.SetPage(ScanEngineTestPage(form));
    ASSERT_TRUE(direct.SaveImage(ScanEngineTestPath("page.tif")));
    ASSERT_TRUE(direct.SaveImage(ScanEngineTestPath("page.bmp")));
    ScanEngineReading readings[2];
    const char* names[2] = {"page.tif", "page.bmp"};
    for (int i = 0; i < 2; ++i)
    {
        ScanEngine engine;
        ASSERT_TRUE(engine.LoadImage(ScanEngineTestPath(names[i]), 200)) << names[i];
        EXPECT_EQ(engine.GetPage().width, direct.GetPage().width);
        EXPECT_EQ(engine.GetPage().pixels, direct.GetPage().pixels) << names[i];
        ASSERT_TRUE(engine.FindFrame(ScanEngineTestRect(form.frame))) << names[i];
        readings[i] = ScanEngineRead(engine, form);
    }
    // Checked against the drawn number first, since two failed readings would both be -1 and equal
    // each other.
    EXPECT_EQ(readings[0].formNumber, 128);
    EXPECT_EQ(readings[0].formNumber, readings[1].formNumber);
    EXPECT_EQ(readings[0].scale, readings[1].scale);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(readings[0].boxes[i], readings[1].boxes[i]);
}

// Runs searches that have to fail and checks the background value and error number each leaves
// behind.
TEST(ScanEngineTest, FailedFrameSearchesTellWhy)
{
    const TestForm form;
    struct Case
    {
        const char* name;
        platform::GreyPage page;
        // A value of -1 means that the exact figure is open and only the range 1 to 99 is checked.
        int background;
        // With 0 the error number is not checked.
        int error;
    };
    platform::GreyPage turned = ScanEngineTestPage(form);
    platform::TurnGreyPage(turned);
    platform::GreyPage blank;
    // The size of a form scanned at 200 dpi: 794 * 200 / 96 gives 1654 and 1123 * 200 / 96 gives
    // 2339.
    blank.Reset(1654, 2339, 255);
    scantest::FormPage erased = form.Draw(12, 128, 2);
    // Covers x 0 to 100 and y 1023 to 1103 in sheet units, which takes in the frame corner at 40,
    // 1083.
    erased.erased.push_back({0, form.frame.bottom - 60, form.frame.left + 60, form.frame.bottom + 20});
    scantest::FormPage bent = form.Draw(12, 128, 2);
    bent.erased.push_back({form.frame.right - 40, form.frame.bottom - 40, 794, 1123});
    bent.Outline({form.frame.right - 40, form.frame.bottom - 40, form.frame.right + 30, form.frame.bottom + 25}, 2);
    const Case cases[] = {
        {"upside down", turned, 100, 0},
        {"blank", blank, 0, 1},
        {"bottom-left corner erased", erased.Scan(200, 0.3, 10, 10, 0.001, 3), -1, 3},
        {"bottom-right corner out of place", bent.Scan(200, 0, 0, 0, 0, 3), -1, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new engine for each case, so no error or background is carried over from the one
        // before.
        ScanEngine engine;
        engine.SetPage(c.page);
        EXPECT_FALSE(engine.FindFrame(ScanEngineTestRect(form.frame)));
        if (c.background >= 0)
        {
            EXPECT_EQ(engine.GetBackground(), c.background);
        }
        else
        {
            EXPECT_GE(engine.GetBackground(), 1);
            EXPECT_LE(engine.GetBackground(), 99);
        }
        if (c.error > 0)
        {
            EXPECT_EQ(engine.GetError(), c.error);
        }
    }
}

// Form number 3 sets squares 0 and 1, so square 2 should be empty. Partly filling it makes the
// code unreadable, and the error number then tells which square was in doubt.
TEST(ScanEngineTest, CodeSquareHalfFilledFailsWithItsIndex)
{
    const TestForm form;
    scantest::FormPage sheet = form.Draw(12, 3, 2);
    // Square 2 of the form number (from the right) half filled.
    const platform::ScanRectangle box = form.formBox;
    const int h = box.bottom - box.top;
    // Counting from the right, square 2 spans 3 * h to 2 * h before the box's right edge. With h =
    // 8 the fill is 3 units high.
    sheet.FillRect({box.right - 3 * h, box.top, box.right - 2 * h, box.top + h * 3 / 8});
    ScanEngine engine;
    engine.SetPage(sheet.Scan(200, 0, 0, 0, 0, 1));
    ASSERT_TRUE(engine.FindFrame(ScanEngineTestRect(form.frame)));
    // Starts at a value that neither code holds, so the final 2 must come from the successful
    // read.
    int32_t number = 7;
    EXPECT_FALSE(engine.ReadCode(ScanEngineTestRect(form.formBox), number));
    EXPECT_EQ(engine.GetError(), 2);
    // The failure is confined to its own code box; another box on the same page still reads.
    EXPECT_TRUE(engine.ReadCode(ScanEngineTestRect(form.pageBox), number));
    EXPECT_EQ(number, 2);
}

TEST(ScanEngineTest, AdjustMovesAZoneOntoItsOutline)
{
    const TestForm form;
    ScanEngine engine;
    engine.SetPage(form.Draw(1, 1, 1).Scan(200, 0, 0, 0, 0, 1));
    ASSERT_TRUE(engine.FindFrame(ScanEngineTestRect(form.frame)));
    // Map turns sheet units into page pixels, the units in which Adjust then works.
    const ScanRect mapped = engine.Map(ScanEngineTestRect(form.boxes[0]));
    // Displaced by 3 pixels right and 2 up; Adjust has to bring it back to within one pixel.
    ScanRect moved{mapped.left + 3, mapped.top - 2, mapped.right + 3, mapped.bottom - 2};
    ASSERT_TRUE(engine.Adjust(moved, false));
    EXPECT_NEAR(moved.left, mapped.left, 1);
    EXPECT_NEAR(moved.top, mapped.top, 1);
    ScanRect empty{100, 100, 160, 160}; // no outline there
    EXPECT_FALSE(engine.Adjust(empty, false));
    // A failed adjustment leaves the zone where it was.
    EXPECT_EQ(empty.left, 100);
    // Unmap undoes Map, with one unit allowed for rounding.
    const ScanRect back = engine.Unmap(mapped);
    EXPECT_NEAR(back.left, form.boxes[0].left, 1);
    EXPECT_NEAR(back.bottom, form.boxes[0].bottom, 1);
}

TEST(ScanEngineTest, PaintImageCopiesAZoneAndFramesIt)
{
    const TestForm form;
    ScanEngine engine;
    engine.SetPage(form.Draw(1, 1, 1).Scan(200, 0, 0, 0, 0, 1));
    std::vector<uint32_t> pixels(40 * 40, 0);
    // The third value is the row length in bytes: 40 pixels of 4 bytes each.
    ScanImage target{40, 40, 160, pixels.data()};
    engine.PaintImage(target, {0, 0, 40, 40}, ScanEngineTestRect(form.boxes[1]), 0xFF0000);
    // The frame colour is passed without alpha and is stored fully opaque.
    EXPECT_EQ(pixels[0], 0xFFFF0000u);           // the frame
    EXPECT_EQ(pixels[20 * 40 + 20] & 0xFFu, 20u); // the cross at the centre
    ScanImage image{};
    ASSERT_TRUE(engine.GetImage(image));
    EXPECT_EQ(image.width, 1654);
    // Clearing drops the page, after which there is no image to hand out.
    engine.Clear();
    EXPECT_FALSE(engine.GetImage(image));
}

} // namespace

namespace
{

// SANE reads its configuration from a folder of the test's own whose
// dll.conf names only the test backend: no network and no hardware is
// looked for.
void ScanEngineTestUsePrivateSane()
{
    const std::filesystem::path folder = std::filesystem::path(SUITE_OUTPUT_DIR) / "scan" / "sane";
    std::filesystem::create_directories(folder);
    FILE* file = std::fopen((folder / "dll.conf").string().c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("test\n", file);
    std::fclose(file);
    // Has to run before SANE is first used, and replaces a value already set. It stays in force
    // for the rest of the process.
    setenv("SANE_CONFIG_DIR", folder.string().c_str(), 1);
}

TEST(ScanEngineTest, TestBackendDeliversOnePage)
{
    ScanEngineTestUsePrivateSane();
    ScanEngine engine;
    ASSERT_TRUE(engine.Select());
    // The device name begins with its backend's name, which shows that the private configuration
    // was used.
    EXPECT_EQ(engine.GetDevice().rfind("test:", 0), 0u) << engine.GetDevice();
    int32_t twoSided = 1;
    // A4 in tenths of a millimetre.
    const ScanPoint a4{2100, 2970};
    // The two-sided flag goes both ways: it carries the wish in and reports what the device
    // granted.
    ASSERT_TRUE(engine.Acquire(100, 0, &twoSided, &a4, false));
    EXPECT_EQ(twoSided, 0); // the test backend has no two-sided option
    EXPECT_GT(engine.GetPage().width, 100);
    EXPECT_GT(engine.GetPage().height, 100);
    EXPECT_TRUE(engine.SaveAcquired(ScanEngineTestPath("acquired.bmp")));
    // This call delivers no page and so returns false, yet it fills the log with the device's
    // options.
    EXPECT_FALSE(engine.Acquire(100, 0, nullptr, &a4, true)); // options only
    EXPECT_NE(engine.GetAcquisitionLog().find("resolution"), std::string::npos);
}

} // namespace
