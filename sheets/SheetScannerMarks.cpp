/*
 * Places up to three binary codes in a strip at the foot of a page, draws them as rows of squares,
 * and supplies the observation and form numbers with their caption. GetCodeRect gives an empty
 * rectangle for a code that does not apply, and DrawCode draws nothing in it. Observation codes
 * count from zero and captions add one. The reading boxes come from the input objects of the
 * sheet, and the rest paints backgrounds and the entry progress bar.
 */
#include "sheets/Sheet.h"

#include "core/Service.h"
#include "core/draw/ScreenUnits.h"
#include "objects/Object.h"
#include "platform/win/SystemMetrics.h"
#include "survey/Survey.h"
#include "ui/draw/DC.h"
#include "ui/draw/Pen.h"
#include "ui/texts/StringID.h"

#include <algorithm>

namespace
{

constexpr int ObservationCaptionId = 33463;
constexpr int White = 0xFFFFFF;
// Colours are in COLORREF order, blue in the high byte, as GetSysColor returns them.
constexpr int PureBlue = 0xFF0000;

// The identifying question named by the sheet, null for none or "#".
Question* IdentifyingQuestion(const Survey* survey, const String& variable)
{
    if (!survey || variable.IsEmpty() || variable == "#")
        return nullptr;
    return survey->FindQuestion(variable);
}

} // namespace

platform::Rect Sheet::GetCodeRect(int code, int page) const
{
    if (!scannerCodes)
        return {};
    platform::Rect band = GetPageAreaRect(page);
    // The strip is 80 tenths of a millimetre high; the inset takes 20 from each side and the top
    // gives up 20 more, which leaves squares about 20 high. Their side h is the unit of the widths
    // below: 24, 16 and 8 squares.
    band.top = band.bottom - ScreenMmTenthsToPixelsY(80);
    const int dx = ScreenMmTenthsToPixelsX(20);
    const int dy = ScreenMmTenthsToPixelsY(20);
    band.Inflate(-dx, -dy);
    band.top += dy;
    const int h = band.Height();
    switch (code)
    {
    case 1:
        if (scannerVariable.IsEmpty())
            return {};
        return {band.left, band.top, band.left + 24 * h, band.bottom};
    case 2: {
        const int left = band.left + (band.Width() - 16 * h) / 2;
        return {left, band.top, left + 16 * h, band.bottom};
    }
    case 3:
        if (pageCount <= 1)
            return {};
        return {band.right - 8 * h, band.top, band.right, band.bottom};
    default: return {};
    }
}

// The width of the rectangle decides how many low bits show, 32 at most. With 8 squares, the value
// 5 fills the first and third from the right.
void Sheet::DrawCode(DC& dc, const platform::Rect& rect, int value)
{
    const int h = rect.Height();
    if (h <= 0)
        return;
    Pen pen(0, 0, 1);
    const unsigned bits = static_cast<unsigned>(value);
    int bit = 0;
    // Bit 0 is the rightmost square; neighbours share their border line.
    for (int right = rect.right; right - h >= rect.left && bit < 32; right -= h, ++bit)
    {
        const platform::Rect square{right - h, rect.top, right + 1, rect.top + h + 1};
        if (bits & (1u << bit))
            dc.FillDrawRectangle(square, 0, pen);
        else
            dc.DrawRectangle(square, pen);
    }
}

// A usable numeric answer is lowered by one, so 57 gives 56 and the caption shows 57 again. A
// missing answer, an invalid record or a question of another type falls back to the observation
// index.
int Sheet::GetObservationCode(int observation) const
{
    const Question* question = IdentifyingQuestion(survey, scannerVariable);
    if (question && (question->GetType() & TypeNumeric) && survey->IsValidRecord(observation) &&
        !question->IsMissing(observation, false))
        return static_cast<int>(question->GetNumericValue(observation, -1)) - 1;
    return observation;
}

String Sheet::GetObservationCaption(int observation) const
{
    String caption = LoadStringID(ObservationCaptionId);
    if (caption.IsEmpty())
        caption = Literal("Observation n°");
    if (const Question* question = IdentifyingQuestion(survey, scannerVariable))
        caption = question->GetLabel() + " : ";
    char number[16];
    std::snprintf(number, sizeof number, "%d", GetObservationCode(observation) + 1);
    return caption + number;
}

int Sheet::GetScannerFormNumber() const
{
    return scannerId != 0 ? scannerId : Service<SheetSettings>::Get().GetLastFormNumber();
}

// For page -1 the boxes of all inputs are taken without asking their visibility; for a given page,
// those of inputs accepted for the observation, at their sheet positions.
void Sheet::CollectScannerItems(ScannerItems& items, int observation, int page) const
{
    ObjectList inputs;
    CollectPageObjects(KindEntry, false, page, inputs);
    if (inputs.empty())
        return;
    SortReadingOrder(inputs);
    const SheetObjectRoles& roles = Service<SheetObjectRoles>::Get();
    for (Object* object : inputs)
    {
        SheetInput* input = roles.AsInput(*object);
        if (!input)
            continue;
        if (page == -1)
        {
            // Over all pages the boxes are made relative to their page's reading area.
            const platform::Rect area = GetPageAreaRect(object->pageIndex);
            input->AddScannerItems(items, -area.left, -area.top);
        }
        else if (input->GetVisibility(observation) == Visibility::Accepted)
            input->AddScannerItems(items, 0, 0);
    }
}

int Sheet::GetBackgroundColour() const
{
    return backgroundMode == 1 ? backgroundColour : White;
}

void Sheet::FillWindowColour(DC& dc, const platform::Rect& rect)
{
    dc.FillRectangle(rect, static_cast<int>(platform::GetSysColor(platform::COLOR_WINDOW)));
}

void Sheet::DrawEntryProgress(DC& dc, const platform::Rect& rect, int page) const
{
    dc.FillRectangle(rect, White);
    if (pageCount > 0)
    {
        platform::Rect done = rect;
        // Multiplying before dividing keeps the fraction: page 0 of 4 on a width of 200 fills 50.
        // The cap keeps a page past the last inside the frame.
        done.right = rect.left + rect.Width() * std::min(page + 1, pageCount) / pageCount;
        dc.FillRectangle(done, PureBlue);
    }
    Pen pen(0, 0, 0);
    dc.DrawRectangle(rect, pen);
}

int Sheet::GetImageQuality() const
{
    return Service<SheetSettings>::Get().GetJpegQuality();
}
