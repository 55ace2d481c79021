/*
 * Follows a conditional format from the page where it is typed to the pixels of the painted card.
 * The test fills a survey question with known answers, opens the formats dialog from the card's
 * table page and enters a condition there. It then recomputes, lays out and paints the card into a
 * bitmap and compares a pixel of each count cell with the fill of a new rule.
 */
#include "tests/dialogs/objects/ResultCardFixture.h"
#include "tests/support/TestOutput.h"

#include "core/text/NumberText.h"
#include "dialogs/objects/results/ResultsFormatsDialog.h"
#include "dialogs/objects/variable/VariableTablePage.h"
#include "objects/results/cells/Cells.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Input.h"
#include "survey/Survey.h"
#include "ui/draw/DC.h"
#include "ui/draw/Images.h"

#include <cstring>
#include <filesystem>

namespace {

using Formats = ResultsFormatsDialog;
using Click = dialogtest::Driven<Dialog>;
using objectsheettest::Utf8;

// The straight pixel of a colour value (red in the low byte).
std::uint32_t Pixel(int bgr)
{
    // Swaps red and blue, leaves green where it is and sets full opacity: 0x0000C0 becomes
    // 0xFFC00000. GetPixel returns this form, so the two can be compared directly.
    return 0xFF000000U | (static_cast<std::uint32_t>(bgr & 0xFF) << 16) | static_cast<std::uint32_t>(bgr & 0xFF00) |
           ((static_cast<std::uint32_t>(bgr) >> 16) & 0xFF);
}

class ConditionalFormatPaintTest : public objectsheettest::ResultCardTest
{
};

// The "Tableau" page's "Mise en forme conditionnelle..." on a card of
// REGION (Est 14, Ouest 4, Sud 22 answers): a rule "effectif > 10" with the
// new rule's light yellow fill; the card painted shows that fill on the
// counts of Est and Sud only.
TEST_F(ConditionalFormatPaintTest, TheCellsWhoseCountsExceedTenArePaintedInTheRulesFill)
{
    Survey& survey = *GetStudy().GetSurvey();
    const int counts[] = {14, 4, 22};
    std::vector<int> codes;
    // Repeats each code as often as its count: 14 ones, 4 twos and 22 threes, 40 records in all.
    for (int code = 1; code <= 3; ++code)
        codes.insert(codes.end(), static_cast<std::size_t>(counts[code - 1]), code);
    survey.SetRecordCount(static_cast<int>(codes.size()));
    studytest::SetCodes(*survey.FindQuestion("REGION"), codes);
    VariableObject* card = AddCard("REGION");
    card->parts[ResultsObject::TablePart] = 1;
    card->showCounts = 1;
    card->showPercents = 0;
    platform::HeadlessDisplay& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    EXPECT_EQ(RunPage(KindVariableCard, "Tableau",
                      [&](Window& page) {
                          // Queued before the click on the page's button, since it works on the
                          // dialog which that click opens.
                          display.QueueStep([&] {
                              Window shown(platform::GetActiveWindow());
                              EXPECT_EQ(Utf8(shown.GetText()), "Mise en forme conditionnelle");
                              Choose(shown, Formats::ModeId, FormatCondition);
                              shown.SetItemText(Formats::ConditionId, String("effectif > 10"));
                              // Sends the edit's change notification after the text is set, so the
                              // dialog takes up the condition before OK.
                              Click::Click(shown, Formats::ConditionId, platform::EN_CHANGE);
                              Click::Click(shown, platform::IDOK);
                          });
                          Click::Click(page, VariableTablePage::FormatsId);
                      }),
              platform::IDOK);
    ASSERT_EQ(card->formats.GetCount(), 1);
    EXPECT_EQ(card->formats.GetAt(0)->condition, String("effectif > 10"));

    // The rule was added after the card was made, so its results and child objects are built anew
    // before layout and painting.
    card->Recompute();
    card->BuildChildren();
    DC dc(600, 400);
    dc.FillRectangle({0, 0, 600, 400}, 0xFFFFFF);
    // The rectangle starts without height, top and bottom both 10; only the position and the width
    // are given to Layout.
    card->rect = {10, 10, 400, 10};
    card->Layout(dc);
    card->PaintFor(dc, 0);
    const std::shared_ptr<platform::Bitmap> image = dc.GetBitmap();
    ASSERT_NE(image, nullptr);
    const std::filesystem::path folder = testsupport::PerTestOutput("formats");
    std::filesystem::create_directories(folder);
    EXPECT_EQ(SavePng(image.get(), (folder / "card.png").string()), platform::ImageError::None);
    ASSERT_NE(card->table, nullptr);
    int checked = 0;
    for (int i = 0; i < card->table->GetCellCount(); ++i)
    {
        const Cell* cell = card->table->GetCell(i);
        // Only the column of counts is examined. Each of its cells must parse as a number, or the
        // assertion below stops the test.
        if (cell->column != 1)
            continue;
        // The count's text, without the markup of its look.
        std::string text = Utf8(cell->GetText());
        for (const char* tag : {"<B>", "</B>"})
            if (const std::size_t at = text.find(tag); at != std::string::npos)
                text.erase(at, std::strlen(tag));
        double value = -1;
        ASSERT_TRUE(ParseNumber(text.c_str(), value)) << text;
        // A cell whose number is none of the three counts, such as a total of 40, is passed over.
        for (int count : counts)
            if (value == count)
            {
                SCOPED_TRACE(text);
                // Inside the cell's fill, clear of its text and border.
                const platform::Rect& r = cell->rect;
                // Compares both ways: 14 and 22 must have the fill, and 4 must not.
                EXPECT_EQ(image->GetPixel(r.left + 1, r.top + 1) == Pixel(Formats::NewFillColour), count > 10);
                ++checked;
            }
    }
    // Makes sure that all three counts were met; without it a table with no matching cell would
    // pass.
    EXPECT_EQ(checked, 3);
}

} // namespace
