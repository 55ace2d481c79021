/*
 * Draws small pictures from rows of characters and encodes them as BMP or PNG. Grids go through
 * FromGrid, which turns characters into pixels with a colour map; Frame and Glyph supply the maps
 * for two-colour frames and black glyphs. MakePictures joins the bitmaps with their resource ids,
 * types and file names, and Encode later picks the codec from the type. The order of that list is
 * part of the contract, since the picture test finds entries by index.
 */
#include "ButtonPictures.h"

#include "platform/image/ImageCodecs.h"

#include <map>

namespace pickertest
{

namespace
{

// '.' transparent, '#' ink, 'o' frame edge, '-' frame inside.
std::shared_ptr<platform::Bitmap> FromGrid(const std::vector<std::string>& rows,
                                           const std::map<char, std::uint32_t>& colours)
{
    // The first row fixes the width. There must be at least one row, and no row may be shorter
    // than the first, because the loop indexes the strings unchecked.
    auto image = platform::Bitmap::Create(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < image->Height(); ++y)
        for (int x = 0; x < image->Width(); ++x)
        {
            auto it = colours.find(rows[static_cast<size_t>(y)][static_cast<size_t>(x)]);
            // A character without an entry gives 0, so its alpha is 0 as well and the pixel is
            // transparent. That is why no map lists '.'.
            image->SetPixel(x, y, it == colours.end() ? 0u : it->second);
        }
    return image;
}

// An 8 x 8 picture: an edge two pixels wide around a 4 x 4 inside.
std::shared_ptr<platform::Bitmap> Frame(std::uint32_t edge, std::uint32_t inside)
{
    return FromGrid({"oooooooo", "oooooooo", "oo----oo", "oo----oo", "oo----oo", "oo----oo", "oooooooo", "oooooooo"},
                    {{'o', edge}, {'-', inside}});
}

// Ink is opaque black; all else in the grid stays transparent, so the button's background shows
// through.
std::shared_ptr<platform::Bitmap> Glyph(const std::vector<std::string>& rows)
{
    return FromGrid(rows, {{'#', 0xFF000000u}});
}

// Bold "G" (gras), slanted "I", underlined "S" (souligné).
const std::vector<std::string> Bold = {
    "................", "................", ".....######.....", "....########....", "...###....###...",
    "...###..........", "...###..........", "...###..######..", "...###..######..", "...###.....###..",
    "...###.....###..", "....#########...", ".....#######....", "................", "................",
    "................"};
const std::vector<std::string> Italic = {
    "................", "................", "........#####...", "..........#.....", "..........#.....",
    ".........#......", ".........#......", "........#.......", "........#.......", ".......#........",
    ".......#........", "......#.........", "....#####.......", "................", "................",
    "................"};
const std::vector<std::string> Underline = {
    "................", "................", ".....######.....", "....#......#....", "....#...........",
    ".....#..........", "......####......", "..........#.....", "...........#....", "....#......#....",
    ".....######.....", "................", "...##########...", "................", "................",
    "................"};
// Text lines set left, centred or right: long lines of 12 and, between them,
// short ones of 8 starting at column 2, 4 or 6.
std::vector<std::string> TextLines(size_t shortStart)
{
    std::vector<std::string> rows(16, std::string(16, '.'));
    // Long lines fall on rows 2, 6 and 10, short ones on rows 4, 8 and 12; the next step, 14, ends
    // the loop before row + 2 could leave the grid.
    for (size_t row = 2; row <= 12; row += 4)
    {
        rows[row].replace(2, 12, 12, '#');
        // Replacing 8 characters by 8 keeps the row 16 wide. With a start of 6 the line covers
        // columns 6 to 13 and ends flush with the long lines, which cover 2 to 13.
        rows[row + 2].replace(shortStart, 8, 8, '#');
    }
    return rows;
}
// "F" (fond) for the background colour, "A" for the text colour; the colour band goes under them.
const std::vector<std::string> ColourA = {
    "................", "....########....", "....##..........", "....##..........", "....##..........",
    "....#######.....", "....##..........", "....##..........", "....##..........", "....##..........",
    "....##..........", "................", "................", "................", "................",
    "................"};
const std::vector<std::string> ColourB = {
    "................", ".......##.......", "......####......", "......#..#......", ".....##..##.....",
    ".....##..##.....", "....##....##....", "....########....", "...##......##...", "...##......##...",
    "..##........##..", "................", "................", "................", "................",
    "................"};

} // namespace

// Draws new bitmaps on each call, so a caller may change its copy freely. The glyph grids are
// built during static initialisation, so this must not be called from another file's static
// initialiser.
std::vector<Picture> MakePictures()
{
    return {
        {32772, "BITMAP", "hover-frame.bmp", Frame(0xFF316AC5u, 0xFFC1D2EEu)},
        {32761, "BITMAP", "pressed-frame.bmp", Frame(0xFF0A246Au, 0xFF98B5E2u)},
        {33179, "PNG", "bold.png", Glyph(Bold)},
        {33210, "PNG", "italic.png", Glyph(Italic)},
        {33260, "PNG", "underline.png", Glyph(Underline)},
        {32924, "PNG", "left.png", Glyph(TextLines(2))},
        {32923, "PNG", "centre.png", Glyph(TextLines(4))},
        {32925, "PNG", "right.png", Glyph(TextLines(6))},
        {33190, "PNG", "colour-a.png", Glyph(ColourA)},
        {33193, "PNG", "colour-b.png", Glyph(ColourB)},
    };
}

std::vector<std::uint8_t> Encode(const Picture& picture)
{
    std::vector<std::uint8_t> bytes;
    // The type is a C string, so it is wrapped in std::string to compare the text and not the
    // address. The image must not be null.
    const platform::ImageError e = std::string(picture.type) == "BITMAP" ? platform::EncodeBmp(*picture.image, bytes)
                                                                         : platform::EncodePng(*picture.image, bytes);
    // A codec may fail after writing some bytes; clearing them keeps "empty" as the one sign of
    // failure.
    if (e != platform::ImageError::None)
        bytes.clear();
    return bytes;
}

} // namespace pickertest
