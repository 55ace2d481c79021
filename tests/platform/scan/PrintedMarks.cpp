/*
 * Draws test marks straight into the pixels of a grey page, where 0 is black and 255 is white
 * paper. Text is rendered by cairo on a separate surface and merged in, while barcode bars are
 * computed as a string of modules and set to black. Both functions clip at the page borders, so a
 * rectangle may lie partly outside the page.
 */
#include "PrintedMarks.h"

#include <cairo.h>

#include <algorithm>

namespace scantest
{

void PrintText(platform::GreyPage& page, const platform::ScanRectangle& where, const std::string& text)
{
    const int w = where.right - where.left, h = where.bottom - where.top;
    // An A8 surface holds only ink coverage, 0 for none to 255 for full, and starts empty. Text
    // longer than the rectangle is cut off at its right edge.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, h * 0.7);
    cairo_move_to(cr, h * 0.2, h * 0.8);
    cairo_show_text(cr, text.c_str());
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const unsigned char* ink = cairo_image_surface_get_data(surface);
    // Rows may be padded, so the row step is the stride and not the width.
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const int px = where.left + x, py = where.top + y;
            if (px < 0 || py < 0 || px >= page.width || py >= page.height)
                continue;
            std::uint8_t& pixel = page.pixels[static_cast<std::size_t>(py) * page.width + px];
            // The darker value wins: text over existing marks never lightens them, and uncovered
            // pixels stay as they were.
            pixel = static_cast<std::uint8_t>(std::min<int>(pixel, 255 - ink[y * stride + x]));
        }
    cairo_surface_destroy(surface);
}

std::string PrintEan8(platform::GreyPage& page, const platform::ScanRectangle& where, const std::string& digits)
{
    static const char* const left[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                         "0110001", "0101111", "0111011", "0110111", "0001011"};
    std::string code = digits.substr(0, 7);
    int sum = 0;
    // Weights run 3, 1, 3 and so on from the left. For 1234567 the sum is 60; the outer modulo
    // then turns 10 into the check digit 0.
    for (int i = 0; i < 7; ++i)
        sum += (code[i] - '0') * (i % 2 == 0 ? 3 : 1);
    code += static_cast<char>('0' + (10 - sum % 10) % 10);
    std::string bars = "101";
    for (int i = 0; i < 8; ++i)
    {
        if (i == 4)
            bars += "01010";
        // Digits after the centre guard use the complement of the left-hand pattern.
        std::string pattern = left[code[i] - '0'];
        if (i >= 4)
            for (char& c : pattern)
                c = c == '0' ? '1' : '0';
        bars += pattern;
    }
    bars += "101";
    // There are 67 modules (3 + 28 + 5 + 28 + 3). A rectangle 200 pixels wide gives 2 pixels each,
    // so 134 are used and the rest stays untouched.
    const int module = std::max(1, (where.right - where.left) / static_cast<int>(bars.size()));
    for (std::size_t i = 0; i < bars.size(); ++i)
        if (bars[i] == '1')
            for (int y = where.top; y < where.bottom; ++y)
                for (int x = 0; x < module; ++x)
                {
                    const int px = where.left + static_cast<int>(i) * module + x;
                    if (px >= 0 && px < page.width && y >= 0 && y < page.height)
                        page.pixels[static_cast<std::size_t>(y) * page.width + px] = 0;
                }
    return code;
}

} // namespace scantest
