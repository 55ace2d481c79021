/*
 * Draws test forms as a list of ink shapes in sheet units and turns them into grey page images as
 * a scanner might deliver them. The drawing methods of FormPage only append shapes; nothing is
 * painted until Scan walks the list and asks, for each pixel near a shape, whether its centre lies
 * in the ink. TestForm holds the layout and the marks to set, and Draw turns that state into a
 * FormPage. Since the shapes stay in sheet units, one page can be scanned at different
 * resolutions, turns and shifts.
 */
#include "FormPageFixture.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace scantest
{

void FormPage::FillRect(const platform::ScanRectangle& r)
{
    shapes.push_back({InkShape::Fill, double(r.left), double(r.top), double(r.right), double(r.bottom), 0});
}

void FormPage::Outline(const platform::ScanRectangle& r, double pen)
{
    // The pen lies half outside and half inside the edge: a left side at 200 with a pen of 2
    // covers 199 to 201. The four bars overlap at the corners, so no notch stays open there.
    const double h = pen / 2;
    shapes.push_back({InkShape::Fill, r.left - h, r.top - h, r.right + h, r.top + h, 0});
    shapes.push_back({InkShape::Fill, r.left - h, r.bottom - h, r.right + h, r.bottom + h, 0});
    shapes.push_back({InkShape::Fill, r.left - h, r.top - h, r.left + h, r.bottom + h, 0});
    shapes.push_back({InkShape::Fill, r.right - h, r.top - h, r.right + h, r.bottom + h, 0});
}

void FormPage::Line(double x0, double y0, double x1, double y1, double width)
{
    shapes.push_back({InkShape::Stroke, x0, y0, x1, y1, width});
}

void FormPage::Oval(const platform::ScanRectangle& r, double pen)
{
    // For a ring the four numbers are the centre and the half-axes, not two corners as for the
    // other kinds.
    shapes.push_back({InkShape::Ring, (r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0, (r.right - r.left) / 2.0,
                      (r.bottom - r.top) / 2.0, pen});
}

void FormPage::Code(const platform::ScanRectangle& box, int value)
{
    // The cells are squares as high as the box, set from its right edge with the lowest bit first.
    // The height must be above zero, as it is also the step of the loop. In a box with three
    // cells, 5 fills the outer two; bits that find no whole cell are dropped.
    const int h = box.bottom - box.top;
    int bit = 0;
    for (int right = box.right; right - h >= box.left; right -= h, ++bit)
    {
        const platform::ScanRectangle square{right - h, box.top, right, box.bottom};
        if (value & (1 << bit))
            FillRect(square);
        // Drawn for each cell, filled or not, so a zero bit shows as an empty square.
        Outline(square, 1);
    }
}

void FormPage::Cross(const platform::ScanRectangle& r)
{
    // The strokes end inside the box and are not quite symmetric. In a box from 200, 300 to 230,
    // 330 the first runs from 206, 304.5 to 225.5, 324.
    const double w = r.right - r.left, h = r.bottom - r.top;
    Line(r.left + w * 0.2, r.top + h * 0.15, r.right - w * 0.15, r.bottom - h * 0.2, 3.5);
    Line(r.right - w * 0.2, r.top + h * 0.2, r.left + w * 0.15, r.bottom - h * 0.15, 3.5);
}

namespace
{

bool FixtureInk(const InkShape& s, double x, double y)
{
    switch (s.kind)
    {
    // Left and top belong to the shape, right and bottom do not, so adjoining areas never share a
    // point.
    case InkShape::Fill: return x >= s.a && x < s.c && y >= s.b && y < s.d;
    case InkShape::Stroke: {
        const double dx = s.c - s.a, dy = s.d - s.b, len2 = dx * dx + dy * dy;
        // t is the place of the nearest point along the line, 0 at the start and 1 at the end.
        // Clamping it gives the stroke round ends, and a line without length becomes a dot.
        double t = len2 > 0 ? ((x - s.a) * dx + (y - s.b) * dy) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        return std::hypot(x - (s.a + t * dx), y - (s.b + t * dy)) <= s.width / 2;
    }
    case InkShape::Ring: {
        // The oval is scaled to a unit circle, and the distance from it is scaled back by the mean
        // half-axis. This is exact for circles and approximate for others. With half-axes of 15
        // and a pen of 1, ink lies between 14.5 and 15.5. Neither half-axis may be zero.
        const double u = (x - s.a) / s.c, v = (y - s.b) / s.d;
        const double r = std::sqrt(u * u + v * v), mean = (s.c + s.d) / 2;
        return std::fabs(r - 1) * mean <= s.width / 2;
    }
    }
    return false;
}

void FixtureBounds(const InkShape& s, double& l, double& t, double& r, double& b)
{
    // Wider than the pen needs; too large a box only costs time, while one too small would cut off
    // ink.
    const double m = s.width + 1;
    if (s.kind == InkShape::Ring)
    {
        l = s.a - s.c - m, r = s.a + s.c + m, t = s.b - s.d - m, b = s.b + s.d + m;
        return;
    }
    // A stroke may run in any direction, so its corners have to be sorted first.
    l = std::min(s.a, s.c) - m, r = std::max(s.a, s.c) + m, t = std::min(s.b, s.d) - m, b = std::max(s.b, s.d) + m;
}

} // namespace

platform::GreyPage FormPage::Scan(int dpi, double degrees, double shiftX, double shiftY, double specks,
                                  unsigned seed) const
{
    // A sheet unit is 1/96 inch: at 200 dpi, 96 units become 200 pixels.
    const double scale = dpi / 96.0, angle = degrees * 3.14159265358979323846 / 180;
    const double cs = std::cos(angle), sn = std::sin(angle);
    platform::GreyPage page;
    page.dpi = dpi;
    page.Reset(static_cast<int>(std::lround(sheetWidth * scale)), static_cast<int>(std::lround(sheetHeight * scale)), 255);
    const double cx = page.width / 2.0, cy = page.height / 2.0;
    // sheet -> image: scale, turn about the centre, shift; and back.
    auto toImage = [&](double x, double y, double& ix, double& iy) {
        const double u = x * scale - cx, v = y * scale - cy;
        ix = cx + u * cs - v * sn + shiftX;
        iy = cy + u * sn + v * cs + shiftY;
    };
    auto toSheet = [&](double ix, double iy, double& x, double& y) {
        // Undoes toImage in reverse order: takes off the shift, turns back by the same angle, then
        // divides by the scale. A change to one of the two needs the matching change in the other,
        // or ink would fall outside the searched area.
        const double u = ix - shiftX - cx, v = iy - shiftY - cy;
        x = (cx + u * cs + v * sn) / scale;
        y = (cy - u * sn + v * cs) / scale;
    };
    // Tested in sheet units for every shape, so an erased area wins over ink whether that was
    // added before or after.
    auto erasedAt = [&](double x, double y) {
        for (const platform::ScanRectangle& e : erased)
            if (x >= e.left && x < e.right && y >= e.top && y < e.bottom)
                return true;
        return false;
    };
    for (const InkShape& s : shapes)
    {
        double l, t, r, b;
        FixtureBounds(s, l, t, r, b);
        // All four corners are needed, because after the turn any of them may be the outermost.
        double xs[4], ys[4];
        toImage(l, t, xs[0], ys[0]);
        toImage(r, t, xs[1], ys[1]);
        toImage(l, b, xs[2], ys[2]);
        toImage(r, b, xs[3], ys[3]);
        // Cut to the image, so the pixel index below stays in range. A shape wholly outside leaves
        // an empty loop.
        const int x0 = std::max(0, static_cast<int>(*std::min_element(xs, xs + 4)));
        const int x1 = std::min(page.width - 1, static_cast<int>(*std::max_element(xs, xs + 4)) + 1);
        const int y0 = std::max(0, static_cast<int>(*std::min_element(ys, ys + 4)));
        const int y1 = std::min(page.height - 1, static_cast<int>(*std::max_element(ys, ys + 4)) + 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
            {
                double sx, sy;
                // Going from pixel to sheet asks about each pixel once and leaves no gaps, as
                // mapping ink points forward could. The 0.5 takes the pixel's centre.
                toSheet(x + 0.5, y + 0.5, sx, sy);
                if (FixtureInk(s, sx, sy) && !erasedAt(sx, sy))
                    page.pixels[static_cast<std::size_t>(y) * page.width + x] = 20;
            }
    }
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> px(0, page.width - 1), py(0, page.height - 1);
    // A share of the pixels: 0.002 of 1000 by 1000 gives 2000 specks. Two may fall on the same
    // place. They come after the shapes, so they can also land on ink and in erased areas.
    const long count = static_cast<long>(specks * page.width * page.height);
    for (long i = 0; i < count; ++i)
        page.pixels[static_cast<std::size_t>(py(random)) * page.width + px(random)] = 40;
    return page;
}

TestForm::TestForm()
{
    // Boxes 30 units wide, 60 apart: the first spans 200 to 230, the sixth 500 to 530. The ovals
    // below start at the same left edge.
    for (int i = 0; i < 6; ++i)
        boxes[i] = {200 + i * 60, 300, 230 + i * 60, 330};
    for (int i = 0; i < 2; ++i)
        ovals[i] = {200 + i * 60, 400, 230 + i * 60, 430};
}

FormPage TestForm::Draw(int observation, int form, int page) const
{
    FormPage sheet;
    sheet.Outline(frame, 2);
    sheet.Outline({frame.left, frame.bottom - 30, frame.right, frame.bottom}, 2);
    sheet.Code(observationBox, observation);
    sheet.Code(formBox, form);
    sheet.Code(pageBox, page);
    for (int i = 0; i < 6; ++i)
    {
        sheet.Outline(boxes[i], 1);
        if (crossed[i])
            sheet.Cross(boxes[i]);
    }
    for (int i = 0; i < 2; ++i)
    {
        sheet.Oval(ovals[i], 1);
        if (ovalCrossed[i])
            sheet.Cross(ovals[i]);
    }
    const double mid = (scale.top + scale.bottom) / 2.0;
    sheet.Line(scale.left, mid, scale.right, mid, 2);
    // scaleMark is a share of the scale's length: 0 is its left end, 0.5 the middle, 1 the right
    // end. The cross below reaches 6 units to either side of that point.
    const double mark = scale.left + (scale.right - scale.left) * scaleMark;
    sheet.Line(mark - 6, scale.top + 1, mark + 6, scale.bottom - 1, 3);
    sheet.Line(mark + 6, scale.top + 1, mark - 6, scale.bottom - 1, 3);
    return sheet;
}

} // namespace scantest
