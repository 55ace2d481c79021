#pragma once

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"

#include <span>
#include <string>

// The drawing calls the regression displays and the scatter plot share: the
// chart font of the settings and its line height, texts in rectangles,
// lines and shapes in palette colours (negative: the interface colours),
// the frame and the title band.
namespace quorin
{

// Decimals of the results (the ratios setting).
int RegressionDecimals();

class RegressionCanvas
{
public:
    explicit RegressionCanvas(platform::DeviceContext& dc);
    ~RegressionCanvas();
    RegressionCanvas(const RegressionCanvas&) = delete;
    RegressionCanvas& operator=(const RegressionCanvas&) = delete;

    // A colour index past the interface colours: black.
    static constexpr int Black = -100;

    int Width(const std::string& text) const;
    // The text in the rectangle with DrawText's format, in the label font when asked.
    void Text(const std::string& text, platform::Rect rect, unsigned format, bool label = false);
    void Line(int x1, int y1, int x2, int y2, int colour, int width);
    // The leader line from a marker to its label, under the connectors' rules.
    void Leader(const platform::Rect& marker, const platform::Rect& label, int colour);
    void Frame(const platform::Rect& rect, int colour);
    void Polyline(std::span<const platform::Point> points, int colour);
    void FillSquare(const platform::Rect& rect, int colour);
    void FillDiamond(const platform::Rect& rect, int colour);
    // The title centred in a band at the point, one line and a half high; the band.
    platform::Rect TitleBand(const std::string& title, platform::Point at, int width = 0);
    // A number with the results decimals and the number punctuation.
    std::string Number(double value) const;

    platform::DeviceContext& dc;
    int line = 0;

private:
    platform::FontHandle font;
    platform::FontHandle labelFont;
    platform::FontHandle previousFont;
};

} // namespace quorin
