#pragma once

#include "platform/scan/GreyPage.h"
#include "platform/scan/PageFrame.h"

#include <vector>

namespace scantest
{

// Shapes of a printed form in sheet units (96 per inch).
struct InkShape
{
    enum Kind { Fill, Stroke, Ring } kind = Fill;
    double a = 0, b = 0, c = 0, d = 0; // Fill: left top right bottom; Stroke: x0 y0 x1 y1; Ring: cx cy rx ry
    double width = 1;                  // Stroke and Ring
};

// A form drawn as shapes, then "scanned": scaled to the resolution, turned
// about the page centre, shifted and sprinkled with specks.
struct FormPage
{
    std::vector<InkShape> shapes;
    int sheetWidth = 794;
    int sheetHeight = 1123;

    void Outline(const platform::ScanRectangle& r, double pen);
    void FillRect(const platform::ScanRectangle& r);
    void Line(double x0, double y0, double x1, double y1, double width);
    void Oval(const platform::ScanRectangle& r, double pen);
    // The squares of a code box, bit 0 rightmost, the side the box height.
    void Code(const platform::ScanRectangle& box, int value);
    // Two hand-drawn strokes across a box.
    void Cross(const platform::ScanRectangle& r);
    // Removes every shape part within the rectangle, by painting paper over it afterwards.
    std::vector<platform::ScanRectangle> erased;

    platform::GreyPage Scan(int dpi, double degrees, double shiftX, double shiftY, double specks,
                            unsigned seed) const;
};

// The layout the reading tests use: frame, code band, three code boxes,
// six square boxes (1, 3 and 4 crossed), two ovals (0 crossed), a five-step
// scale marked at three quarters.
struct TestForm
{
    platform::ScanRectangle frame{40, 40, 754, 1083};
    platform::ScanRectangle observationBox{60, 1065, 60 + 24 * 8, 1073};
    platform::ScanRectangle formBox{397 - 64, 1065, 397 + 64, 1073};
    platform::ScanRectangle pageBox{734 - 64, 1065, 734, 1073};
    platform::ScanRectangle boxes[6];
    bool crossed[6] = {false, true, false, true, true, false};
    platform::ScanRectangle ovals[2];
    bool ovalCrossed[2] = {true, false};
    platform::ScanRectangle scale{200, 500, 500, 520};
    double scaleMark = 0.75;

    TestForm();
    FormPage Draw(int observation, int form, int page) const;
};

} // namespace scantest
