// qvn-chart-pictures FOLDER: draws the pictures of the chart models that the
// contents catalogue names (one PNG per model name) into FOLDER. The chart
// pickers of the result cards show them; the build runs this once so the
// pictures are installed beside the program with the catalogue.
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The drawing functions use literal pixel positions made for this size, so changing it alone would
// leave the drawings in the top left corner or cut them off.
constexpr int PictureSize = 32;
constexpr double Pi = 3.14159265358979323846;

// Channels run from 0 to 1, as cairo takes them.
struct Colour
{
    double r, g, b;
};

constexpr Colour Blue{0.16, 0.38, 0.72};
constexpr Colour Orange{0.93, 0.52, 0.13};
constexpr Colour Green{0.27, 0.62, 0.29};
constexpr Colour Red{0.80, 0.20, 0.18};
constexpr Colour Grey{0.45, 0.45, 0.45};
// OneBar and Pie index this with their loop counter, so it needs at least as many entries as they
// have shares, now four.
constexpr Colour Series[] = {Blue, Orange, Green, Red};

void Use(cairo_t* cr, const Colour& c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

// x and y are the top left corner and y grows downwards, so a column of height h standing on the
// base line starts at 28 - h. The colour stays set on the context afterwards.
void Box(cairo_t* cr, double x, double y, double w, double h, const Colour& c)
{
    Use(cr, c);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

// The two axes of the plotted charts.
void Axes(cairo_t* cr)
{
    Use(cr, Grey);
    cairo_set_line_width(cr, 1);
    // The half pixels keep the axes sharp: a line of width 1 centred on 4.5 fills pixel column 4
    // exactly, where one centred on 4 would blur over two. The lower axis fills row 28, so shapes
    // ending at y = 28 rest on it.
    cairo_move_to(cr, 4.5, 3);
    cairo_line_to(cr, 4.5, 28.5);
    cairo_line_to(cr, 30, 28.5);
    cairo_stroke(cr);
}

void Line(cairo_t* cr, const std::vector<double>& heights, const Colour& c, double width = 2)
{
    Use(cr, c);
    cairo_set_line_width(cr, width);
    for (std::size_t i = 0; i < heights.size(); ++i)
    {
        // Spreads the points evenly from x = 7 to 29; five heights fall on 7, 12.5, 18, 23.5 and
        // 29. At least two heights are needed, since one would divide zero by zero.
        const double x = 7 + i * 22.0 / (heights.size() - 1);
        if (i == 0)
            cairo_move_to(cr, x, 28 - heights[i]);
        else
            cairo_line_to(cr, x, 28 - heights[i]);
    }
    cairo_stroke(cr);
}

void Columns(cairo_t* cr, bool stacked)
{
    Axes(cr);
    const double heights[] = {12, 20, 8, 16};
    for (int i = 0; i < 4; ++i)
    {
        const double x = 7 + i * 6;
        // Stacking halves the same total: the column of 12 has blue from y = 22 to 28 and orange
        // above it from 16 to 22.
        if (stacked)
        {
            Box(cr, x, 28 - heights[i], 4, heights[i] / 2, Orange);
            Box(cr, x, 28 - heights[i] / 2, 4, heights[i] / 2, Blue);
        }
        else
            Box(cr, x, 28 - heights[i], 4, heights[i], Blue);
    }
}

void Bars(cairo_t* cr, bool stacked)
{
    // Widths are measured from x = 5, the first pixel right of the vertical axis.
    Axes(cr);
    const double widths[] = {14, 22, 9, 18};
    for (int i = 0; i < 4; ++i)
    {
        const double y = 5 + i * 6;
        if (stacked)
        {
            Box(cr, 5, y, widths[i] / 2, 4, Blue);
            Box(cr, 5 + widths[i] / 2, y, widths[i] / 2, 4, Orange);
        }
        else
            Box(cr, 5, y, widths[i], 4, Blue);
    }
}

void OneBar(cairo_t* cr)
{
    // The shares add up to 26, so the bar runs from x = 3 to 29 and leaves 3 pixels free on both
    // sides.
    const double shares[] = {10, 7, 5, 4};
    double x = 3;
    for (int i = 0; i < 4; ++i)
    {
        Box(cr, x, 11, shares[i], 10, Series[i]);
        x += shares[i];
    }
}

void Barometer(cairo_t* cr)
{
    Axes(cr);
    // Each pair is an offset to the left and one to the right of the middle line at 17.5. The left
    // one must be negative, because its sign is turned to get the width: -6 gives a box from 11.5,
    // 6 wide.
    const double ends[][2] = {{-6, 8}, {-10, 4}, {-3, 11}, {-8, 6}};
    Use(cr, Grey);
    cairo_move_to(cr, 17.5, 3);
    cairo_line_to(cr, 17.5, 28);
    cairo_stroke(cr);
    for (int i = 0; i < 4; ++i)
    {
        const double y = 5 + i * 6;
        Box(cr, 17.5 + ends[i][0], y, -ends[i][0], 4, Red);
        Box(cr, 17.5, y, ends[i][1], 4, Green);
    }
}

void Curve(cairo_t* cr)
{
    Axes(cr);
    Line(cr, {6, 16, 11, 21, 14}, Blue);
    Line(cr, {3, 8, 14, 10, 18}, Orange);
}

void VerticalCurve(cairo_t* cr)
{
    Axes(cr);
    Use(cr, Blue);
    cairo_set_line_width(cr, 2);
    // These are positions across the picture, not heights; the curve runs downwards, from y = 5 to
    // 27 in steps of 5.5.
    const double xs[] = {10, 22, 14, 26, 17};
    for (int i = 0; i < 5; ++i)
    {
        const double y = 5 + i * 5.5;
        if (i == 0)
            cairo_move_to(cr, xs[i], y);
        else
            cairo_line_to(cr, xs[i], y);
    }
    cairo_stroke(cr);
}

void Area(cairo_t* cr)
{
    Axes(cr);
    const double heights[] = {8, 17, 12, 22, 15};
    Use(cr, Blue);
    // The outline starts and ends on the base line, so the fill reaches down to the axis. The
    // closing point 29 is the x of the fifth height, 7 + 4 * 5.5.
    cairo_move_to(cr, 7, 28);
    for (int i = 0; i < 5; ++i)
        cairo_line_to(cr, 7 + i * 5.5, 28 - heights[i]);
    cairo_line_to(cr, 29, 28);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void Pie(cairo_t* cr, bool ring)
{
    const double shares[] = {0.4, 0.25, 0.2, 0.15};
    // -Pi / 2 is twelve o'clock, and angles grow clockwise because y points down. The first share,
    // 0.4, spans 144 degrees, from -90 to 54. The shares must add up to 1 to close the circle.
    double start = -Pi / 2;
    for (int i = 0; i < 4; ++i)
    {
        const double end = start + shares[i] * 2 * Pi;
        Use(cr, Series[i]);
        // cairo_arc draws a line from the current point to the start of the arc; starting at the
        // centre is what makes a wedge.
        cairo_move_to(cr, 16, 16);
        cairo_arc(cr, 16, 16, 13, start, end);
        cairo_close_path(cr);
        cairo_fill(cr);
        start = end;
    }
    if (ring)
    {
        // The hole is a white disc painted over the slices, in the same white as the background
        // that Draw paints.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_arc(cr, 16, 16, 6, 0, 2 * Pi);
        cairo_fill(cr);
    }
}

void Radar(cairo_t* cr)
{
    Use(cr, Grey);
    cairo_set_line_width(cr, 1);
    for (int i = 0; i < 5; ++i)
    {
        const double a = -Pi / 2 + i * 2 * Pi / 5;
        cairo_move_to(cr, 16, 16);
        cairo_line_to(cr, 16 + 13 * std::cos(a), 16 + 13 * std::sin(a));
    }
    cairo_stroke(cr);
    const double lengths[] = {12, 7, 10, 5, 9};
    Use(cr, Blue);
    cairo_set_line_width(cr, 2);
    // Six steps for five points: i % 5 brings the last step back to the first point, which closes
    // the outline.
    for (int i = 0; i <= 5; ++i)
    {
        const double a = -Pi / 2 + (i % 5) * 2 * Pi / 5;
        const double x = 16 + lengths[i % 5] * std::cos(a), y = 16 + lengths[i % 5] * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_stroke(cr);
}

void BoxPlot(cairo_t* cr)
{
    Axes(cr);
    // Values are heights above y = 28. The first plot has its whisker from y = 22 up to 4, its box
    // from 10 to 17 and the white line in the middle of the box, at 13.5.
    const double boxes[][4] = {{6, 11, 18, 24}, {10, 15, 20, 26}}; // whisker, box low, box high, whisker
    for (int i = 0; i < 2; ++i)
    {
        const double x = 10 + i * 11;
        Use(cr, Grey);
        cairo_set_line_width(cr, 1);
        cairo_move_to(cr, x + 3.5, 28 - boxes[i][0]);
        cairo_line_to(cr, x + 3.5, 28 - boxes[i][3]);
        cairo_stroke(cr);
        // Drawn after the whisker so that the box covers the middle part of that line.
        Box(cr, x, 28 - boxes[i][2], 7, boxes[i][2] - boxes[i][1], Blue);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_move_to(cr, x, 28 - (boxes[i][1] + boxes[i][2]) / 2);
        cairo_line_to(cr, x + 7, 28 - (boxes[i][1] + boxes[i][2]) / 2);
        cairo_stroke(cr);
    }
}

void PictureColumns(cairo_t* cr)
{
    Axes(cr);
    const double heights[] = {10, 19, 14};
    for (int i = 0; i < 3; ++i)
    {
        const double x = 7 + i * 8;
        Box(cr, x, 28 - heights[i], 6, heights[i], Green);
        // The picture on top of each column.
        Box(cr, x, 24 - heights[i] - 2, 6, 5, Orange);
    }
}

void FactorialMap(cairo_t* cr)
{
    Use(cr, Grey);
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, 16.5, 3);
    cairo_line_to(cr, 16.5, 29);
    cairo_move_to(cr, 3, 16.5);
    cairo_line_to(cr, 29, 16.5);
    cairo_stroke(cr);
    const double points[][2] = {{8, 9}, {22, 7}, {11, 23}, {25, 21}, {19, 13}};
    for (int i = 0; i < 5; ++i)
    {
        Use(cr, i % 2 ? Red : Blue);
        cairo_arc(cr, points[i][0], points[i][1], 2.2, 0, 2 * Pi);
        cairo_fill(cr);
    }
}

// The name becomes the file name without ".png". draw is a plain function pointer, so a lambda in
// the table below must capture nothing.
struct Model
{
    const char* name;
    void (*draw)(cairo_t*);
};

const Model Models[] = {
    {"pie0", [](cairo_t* cr) { Pie(cr, false); }},
    {"ring0", [](cairo_t* cr) { Pie(cr, true); }},
    {"col0", [](cairo_t* cr) { Columns(cr, false); }},
    {"ncol0", [](cairo_t* cr) { Columns(cr, true); }},
    {"bar0", [](cairo_t* cr) { Bars(cr, false); }},
    {"nbar0", [](cairo_t* cr) { Bars(cr, true); }},
    {"1bar0", OneBar},
    {"barometer", Barometer},
    {"curve0", Curve},
    {"vcurve0", VerticalCurve},
    {"area0", Area},
    {"radar0", Radar},
    {"boxplot0", BoxPlot},
    {"colimg0", PictureColumns},
    {"mapping0", FactorialMap},
};

bool Draw(const Model& model, const std::string& folder)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, PictureSize, PictureSize);
    cairo_t* cr = cairo_create(surface);
    // The surface starts out black and has no transparency, so the white ground has to be painted
    // before the model draws.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    model.draw(cr);
    cairo_destroy(cr);
    const std::string path = folder + "/" + model.name + ".png";
    // The folder is not created here; if it is missing the write fails. The surface must outlive
    // this call, while the drawing context is already released.
    const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!written)
        std::fprintf(stderr, "qvn-chart-pictures: cannot write %s\n", path.c_str());
    return written;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: qvn-chart-pictures FOLDER\n");
        return 2;
    }
    // Draw stands left of the &&, so the remaining pictures are still drawn after one has failed;
    // the exit code then tells of the failure.
    bool all = true;
    for (const Model& model : Models)
        all = Draw(model, argv[1]) && all;
    return all ? 0 : 1;
}
