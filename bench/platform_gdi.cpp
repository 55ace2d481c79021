// Drawing speed on a 1000 x 1000 surface: rectangles and short texts, both ways of drawing.
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Graphics.h"
#include "platform/image/Bitmap.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace platform;

// Sends the same sequence of 10,000 positions through two drawing classes, DeviceContext and
// Graphics, each benchmark on its own bitmap. Surfaces, fonts, brushes and pens are made before
// the timed loop. The surface is not cleared between passes, so later passes draw over earlier
// ones.
constexpr int Side = 1000;
constexpr int Count = 10000;

// Spreads rectangles 10 to 39 wide and 8 to 27 high without a random generator. The margins of 40
// and 30 keep them inside the surface: i = 100 gives x = 3700 % 960 = 820, y = 5300 % 970 = 450,
// and so {820, 450, 840, 458}.
Rect NthRect(int i)
{
    const int x = (i * 37) % (Side - 40), y = (i * 53) % (Side - 30);
    return {x, y, x + 10 + i % 30, y + 8 + i % 20};
}

void RasterFillRectangles(benchmark::State& state)
{
    auto bitmap = Bitmap::Create(Side, Side);
    auto dc = DeviceContext::CreateForBitmap(bitmap);
    // The unsigned product wraps modulo 2^32, so successive fills differ widely in colour.
    for (auto _ : state)
        for (int i = 0; i < Count; ++i)
            dc->FillRect(NthRect(i), ColorRef(i * 2654435761u));
    state.SetItemsProcessed(state.iterations() * Count);
}
BENCHMARK(RasterFillRectangles)->Unit(benchmark::kMillisecond);

void RasterDrawRectangles(benchmark::State& state)
{
    auto bitmap = Bitmap::Create(Side, Side);
    auto dc = DeviceContext::CreateForBitmap(bitmap);
    dc->SelectBrush(CreateSolidBrush(0x00FFCC));
    for (auto _ : state)
        for (int i = 0; i < Count; ++i) {
            const Rect r = NthRect(i);
            dc->Rectangle(r.left, r.top, r.right, r.bottom);
        }
    state.SetItemsProcessed(state.iterations() * Count);
}
BENCHMARK(RasterDrawRectangles)->Unit(benchmark::kMillisecond);

void RasterShortTexts(benchmark::State& state)
{
    auto bitmap = Bitmap::Create(Side, Side);
    auto dc = DeviceContext::CreateForBitmap(bitmap);
    LogFont font;
    font.faceName = "MS Sans Serif";
    font.height = FontHeightFromPoints(8, 96);
    dc->SelectFont(CreateFontIndirect(font));
    dc->SetBkMode(TRANSPARENT);
    // With baseline alignment the y passed to TextOut is the foot of the letters, hence r.bottom
    // below.
    dc->SetTextAlign(TA_BASELINE | TA_LEFT);
    for (auto _ : state)
        for (int i = 0; i < Count; ++i) {
            const Rect r = NthRect(i);
            // Cycles through 100 different strings; building them is part of the measured time.
            dc->TextOut(r.left, r.bottom, "Q" + std::to_string(i % 100) + " Oui");
        }
    state.SetItemsProcessed(state.iterations() * Count);
}
BENCHMARK(RasterShortTexts)->Unit(benchmark::kMillisecond);

void SmoothFillAndDrawRectangles(benchmark::State& state)
{
    auto bitmap = Bitmap::Create(Side, Side);
    auto g = Graphics::FromBitmap(bitmap);
    const GraphicsBrush fill = GraphicsBrush::FromColorRef(0x3366CC, 0.5f);
    const GraphicsPen pen = GraphicsPen::FromColorRef(0, 1);
    for (auto _ : state)
        for (int i = 0; i < Count; ++i) {
            const Rect r = NthRect(i);
            // RectF takes a width and height, not right and bottom: {820, 450, 840, 458} becomes
            // {820, 450, 20, 8}.
            const RectF f{float(r.left), float(r.top), float(r.Width()), float(r.Height())};
            g->FillRectangle(fill, f);
            g->DrawRectangle(pen, f);
        }
    // One item here is a fill plus an outline, so the rate counts pairs of calls.
    state.SetItemsProcessed(state.iterations() * Count);
}
BENCHMARK(SmoothFillAndDrawRectangles)->Unit(benchmark::kMillisecond);

void SmoothShortTexts(benchmark::State& state)
{
    auto bitmap = Bitmap::Create(Side, Side);
    auto g = Graphics::FromBitmap(bitmap);
    const GraphicsFont font{"Arial", 8, 0, FontUnit::Point};
    // The top byte is the alpha: FF makes the black opaque.
    const GraphicsBrush brush = GraphicsBrush::Solid(0xFF000000);
    for (auto _ : state)
        for (int i = 0; i < Count; ++i) {
            const Rect r = NthRect(i);
            g->DrawString("Q" + std::to_string(i % 100) + " Oui", font, PointF{float(r.left), float(r.top)}, brush);
        }
    state.SetItemsProcessed(state.iterations() * Count);
}
BENCHMARK(SmoothShortTexts)->Unit(benchmark::kMillisecond);

} // namespace
