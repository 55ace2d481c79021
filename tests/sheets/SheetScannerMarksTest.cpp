/*
 * Checks the marks that let a printed form be recognised when it is scanned: where the code bands
 * lie, how a number is drawn as squares, and which form, page and observation numbers go into
 * them. The first fixture works on a bare sheet with fake settings and inputs. The second builds a
 * small study, because the observation code is taken from the answers to an identifying question.
 * Form numbers pass between the sheet and the settings, so the order of calls matters in those
 * tests.
 */
#include "tests/sheets/SheetTestSupport.h"

#include "platform/image/Bitmap.h"
#include "study/Study.h"
#include "survey/files/DBase.h"
#include "survey/QuestionTypes.h"
#include "tests/support/SurveyAnswers.h"
#include "ui/draw/DC.h"

using namespace sheettest;

// A printed form read by optical reading. At 96 dpi the code band of a page
// is 30 pixels high less 8 on each side and 8 more at the top: 6 pixels.
class SheetScannerMarksTest : public SheetTest
{
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        sheet.kind = 4;
        sheet.scanner = true;
        sheet.pageCount = 1;
    }
};

TEST_F(SheetScannerMarksTest, CodeRectanglesInTheBottomBand)
{
    const platform::Rect area = sheet.GetPageAreaRect(0);
    const platform::Rect form = sheet.GetCodeRect(2, 0);
    EXPECT_EQ(form.Height(), 6);
    // One square for each bit, each as wide as the band is high: 16 squares of 6 pixels make 96.
    EXPECT_EQ(form.Width(), 16 * 6);
    EXPECT_EQ(form.bottom, area.bottom - 8);
    EXPECT_EQ(form.left - (area.left + 8), (area.right - 8) - form.right); // centred
    EXPECT_TRUE(sheet.GetCodeRect(1, 0).IsEmpty()); // no identifying variable
    EXPECT_TRUE(sheet.GetCodeRect(3, 0).IsEmpty()); // one page
    EXPECT_TRUE(sheet.GetCodeRect(4, 0).IsEmpty());

    sheet.scannerVariable = "#";
    // The page code appears from two pages on, and the identifier code needs a variable, so both
    // conditions are set before the rectangles are asked for again.
    sheet.pageCount = 2;
    const platform::Rect identifier = sheet.GetCodeRect(1, 1);
    EXPECT_EQ(identifier.left, area.left + 8);
    EXPECT_EQ(identifier.Width(), 24 * 6);
    // The second page starts 1123 pixels further down. From the bottom of its area the band goes
    // up 30 pixels, and the squares start 16 below its top, leaving 30 - 16 - 8 = 6.
    EXPECT_EQ(identifier.top, area.top + 1123 + area.Height() - 30 + 16);
    const platform::Rect page = sheet.GetCodeRect(3, 1);
    EXPECT_EQ(page.right, area.right - 8);
    EXPECT_EQ(page.Width(), 8 * 6);

    // Turning the codes off empties the three rectangles, although the variable and the page count
    // would still call for them.
    sheet.scannerCodes = false;
    for (int code = 1; code <= 3; ++code)
        EXPECT_TRUE(sheet.GetCodeRect(code, 1).IsEmpty());
}

TEST_F(SheetScannerMarksTest, DrawCodeFillsTheSquaresOfTheSetBitsFromTheRight)
{
    DC dc(200, 40);
    dc.FillRectangle({0, 0, 200, 40}, 0xFFFFFF);
    const platform::Rect rect{10, 10, 10 + 8 * 10, 20}; // 8 squares of 10 pixels
    // The square count follows from the shape: 80 pixels wide by 10 high gives 8 squares. In
    // binary 5 is 101, so squares 0 and 2 counted from the right are filled.
    Sheet::DrawCode(dc, rect, 5);
    const platform::Bitmap& bitmap = *dc.GetBitmap();
    std::vector<bool> filled;
    for (int square = 0; square < 8; ++square)
    {
        // The right edge is at 90, so the centres sampled are 85, 75, 65 and so on down to 15,
        // away from the outlines.
        const int centreX = rect.right - square * 10 - 5;
        // The mask drops the top byte of the pixel, leaving the colour alone to compare.
        filled.push_back((bitmap.GetPixel(centreX, 15) & 0xFFFFFF) == 0);
        // Every square has its outline.
        EXPECT_EQ(bitmap.GetPixel(rect.right - square * 10, 15) & 0xFFFFFF, 0u) << square;
    }
    EXPECT_EQ(filled, (std::vector<bool>{true, false, true, false, false, false, false, false}));
    EXPECT_EQ(bitmap.GetPixel(5, 15) & 0xFFFFFF, 0xFFFFFFu); // nothing left of the rectangle
}

TEST_F(SheetScannerMarksTest, FormNumberFromTheSheetOrTheSettings)
{
    // A sheet without a number of its own shows the one in the settings, 128 by default in the
    // fake; once scannerId is set, it wins over them.
    EXPECT_EQ(sheet.GetScannerFormNumber(), 128);
    settings.lastFormNumber = 300;
    EXPECT_EQ(sheet.GetScannerFormNumber(), 300);
    sheet.scannerId = 17;
    EXPECT_EQ(sheet.GetScannerFormNumber(), 17);
}

TEST_F(SheetScannerMarksTest, ReadingFrameIdentifier)
{
    // With true the call only tells whether an update is due and changes nothing; with false it
    // does the update.
    EXPECT_TRUE(sheet.UpdateReadingFrameId(true, -1)); // never numbered
    EXPECT_FALSE(sheet.UpdateReadingFrameId(false, -1));
    EXPECT_EQ(sheet.scannerId, 128);
    // The sheet took 128, and the settings moved on to 129 so that the next form gets another
    // number.
    EXPECT_EQ(settings.lastFormNumber, 129);
    EXPECT_EQ(sheet.scannerFrame, sheet.GetPageAreaRect(-1));
    EXPECT_FALSE(sheet.UpdateReadingFrameId(true, -1));
    // The stored frame no longer matches the page area, which makes an update due again even
    // though the sheet already has its number.
    sheet.scannerMargins.left = 100; // the frame moved
    EXPECT_TRUE(sheet.UpdateReadingFrameId(true, -1));
    sheet.scanner = false;
    EXPECT_FALSE(sheet.UpdateReadingFrameId(true, -1));
}

TEST_F(SheetScannerMarksTest, ScannerItemsOfAllPagesAreRelativeToTheirPage)
{
    // Its top at 1223 puts the object on the second page, index 1, since a page is 1123 pixels
    // high.
    PageObject* object = Add(KindEntry, {100, 1123 + 100, 200, 1123 + 150});
    FakeInput& input = MakeInput(object);
    input.boxes = {{100, 1223, 110, 1233}};
    ScannerItems items;
    sheet.CollectScannerItems(items, -1, -1);
    ASSERT_EQ(items.GetCount(), 1);
    const platform::Rect area = sheet.GetPageAreaRect(1);
    // The box is given in sheet coordinates; taking the corner of the page area away makes it
    // relative to the page it is printed on.
    EXPECT_EQ(items.GetAt(0).rect, (platform::Rect{100 - area.left, 1223 - area.top, 110 - area.left, 1233 - area.top}));
    items.RemoveAll();
    // A refused question must leave no box to read, so the list stays empty until the visibility
    // is accepted again.
    input.visibility = Visibility::Refused;
    sheet.CollectScannerItems(items, 0, 1);
    EXPECT_EQ(items.GetCount(), 0);
    input.visibility = Visibility::Accepted;
    sheet.CollectScannerItems(items, 0, 1);
    ASSERT_EQ(items.GetCount(), 1);
    // Asked for with 0 and 1, the box keeps its sheet coordinates, unlike in the first collection.
    EXPECT_EQ(items.GetAt(0).rect, (platform::Rect{100, 1223, 110, 1233}));
}

TEST_F(SheetScannerMarksTest, BackgroundColourAndProgressBar)
{
    sheet.backgroundColour = 0x00FF00;
    EXPECT_EQ(sheet.GetBackgroundColour(), 0x00FF00);
    // In this mode white is returned, and the colour set above is ignored.
    sheet.backgroundMode = 2;
    EXPECT_EQ(sheet.GetBackgroundColour(), 0xFFFFFF);

    sheet.pageCount = 4;
    DC dc(120, 20);
    dc.FillRectangle({0, 0, 120, 20}, 0x000000);
    // Page index 1 of 4 counts as two pages done, so the bar from x = 10 to 110 is blue up to 60.
    // The samples at 30 and 80 fall on either side, and the black ground shows that the white was
    // painted too.
    sheet.DrawEntryProgress(dc, {10, 5, 110, 15}, 1);
    const platform::Bitmap& bitmap = *dc.GetBitmap();
    EXPECT_EQ(bitmap.GetPixel(30, 10) & 0xFFFFFF, 0x0000FFu); // half done: blue (0xRRGGBB here)
    EXPECT_EQ(bitmap.GetPixel(80, 10) & 0xFFFFFF, 0xFFFFFFu);
}

// The identifying question of a study's printed form.
class SheetObservationCodeTest : public SheetTest
{
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        auto database = std::make_unique<DBase>(File("enquete.que"), "test");
        database->SetRecordCount(3);
        Question* number = studytest::AddQuestion(*database, TypeNumeric, "numero");
        number->SetLabel("Numéro");
        // The second answer, 32767, stands for a missing one; the cases below rely on it.
        studytest::SetNumbers(*number, {12, 32767, 4});
        studytest::AddQuestion(*database, TypeText, "nom");
        study.SetDatabase(std::move(database));
        form = std::make_unique<Sheet>(&study);
        form->kind = 4;
        form->scanner = true;
    }
    void TearDown() override
    {
        // The form goes while the drawing objects still exist and before the study it points to.
        form.reset();
        SheetTest::TearDown();
    }
    Study study;
    std::unique_ptr<Sheet> form;
};

TEST_F(SheetObservationCodeTest, CodesAndCaptions)
{
    struct Case
    {
        const char* variable;
        int observation;
        int code;
        const char* captionEnd;
    };
    // A usable numeric answer gives itself less one, 12 becoming 11. With a missing answer, with
    // "#" and with an unknown or text variable, the code is the observation's index from zero, and
    // the caption shows that index plus one. The degree sign and the 3 are separate literals
    // because a hexadecimal escape would otherwise swallow the digit.
    const Case cases[] = {
        {"numero", 0, 11, " : 12"}, // the answer less one; the caption shows the answer
        {"numero", 1, 1, " : 2"},   // missing: the observation's number
        {"#", 2, 2, "n\xB0" "3"},
        {"nom", 0, 0, " : 1"},      // not numeric
        {"absent", 2, 2, "n\xB0" "3"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.variable);
        form->scannerVariable = c.variable;
        EXPECT_EQ(form->GetObservationCode(c.observation), c.code);
        const std::string caption = Text(form->GetObservationCaption(c.observation));
        const std::string end = c.captionEnd;
        // Keeps the subtraction in the next check from wrapping when a caption is too short.
        ASSERT_GE(caption.size(), end.size());
        EXPECT_EQ(caption.substr(caption.size() - end.size()), end);
    }
    form->scannerVariable = "numero";
    // Stops before the accented letter, so the check doesn't depend on how the label is encoded.
    EXPECT_EQ(Text(form->GetObservationCaption(0)).rfind("Num", 0), 0u);
}
