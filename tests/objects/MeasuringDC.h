#pragma once

#include "ui/draw/DC.h"
#include "ui/draw/Font.h"
#include "ui/draw/PlatformObjects.h"

#include "core/text/String.h"
#include "platform/gdi/GdiObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A drawing context with fixed metrics for layout tests: every character is
// 10 pixels wide, every font 13 pixels high with an ascent of 10 (one more of
// each per point above 8, so that sizes can be told apart). Texts drawn are
// recorded.
class MeasuringDC : public DC
{
public:
    struct Drawn
    {
        std::string text;
        int x;
        int y;
        int colour;
        int size;
        int style;
    };

    MeasuringDC() : DC(4, 4) {}

    int MeasureTextWidth(Font&, const String& text) override { return 10 * text.GetLength(); }
    platform::TextMetrics GetTextMetrics(Font& font) override
    {
        platform::TextMetrics metrics;
        const int extra = font.size > 8 ? font.size - 8 : 0;
        metrics.height = 13 + extra;
        metrics.ascent = 10 + extra;
        metrics.descent = 3;
        return metrics;
    }
    void DrawText(Font& font, int color, const String& text, int x, int y) override
    {
        drawn.push_back({std::string(text.GetText(), static_cast<std::size_t>(text.GetLength())), x, y, color,
                         font.size, font.style});
    }

    std::vector<Drawn> drawn;
};

// Tests that need the drawing objects (font handles) started at 96 dpi.
class ObjectsDrawingTest : public ::testing::Test
{
protected:
    void SetUp() override { StartDrawingObjects(96); }
    void TearDown() override { StopDrawingObjects(); }
};
