/*
 * Turns a rectangle of a bitmap into text and back-checks it against a hand-written picture. The
 * pattern is cut into rows, each character is looked up in the caller's legend, and its colour is
 * compared with the pixel at that row and column. Only the first mismatch is worded, but the
 * report then shows both whole pictures. A separate helper writes a bitmap to disk under a cleaned
 * file name.
 */
#include "platform/image/PixelPattern.h"

#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodecs.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace platform {

namespace {

// Empty rows are dropped, so a pattern may begin with a line break: "\nab\ncd\n" gives the two
// rows "ab" and "cd". The rows are views into the pattern's own text and must not outlive it.
std::vector<std::string_view> SplitRows(std::string_view pattern)
{
    std::vector<std::string_view> rows;
    while (!pattern.empty()) {
        const auto end = pattern.find('\n');
        std::string_view row = pattern.substr(0, end);
        if (!row.empty())
            rows.push_back(row);
        if (end == std::string_view::npos)
            break;
        pattern.remove_prefix(end + 1);
    }
    return rows;
}

char SymbolOf(std::uint32_t argb, std::span<const PixelLegend> legend)
{
    for (const auto& entry : legend)
        if (entry.argb == argb)
            return entry.symbol;
    return '*';
}

} // namespace

std::string DescribePixels(const Bitmap& bitmap, int left, int top, int width, int height,
                           std::span<const PixelLegend> legend)
{
    std::string text;
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x)
            text += SymbolOf(bitmap.GetPixel(x, y), legend);
        text += '\n';
    }
    return text;
}

std::string ComparePixelPattern(const Bitmap& bitmap, int left, int top, std::string_view pattern,
                                std::span<const PixelLegend> legend)
{
    const auto rows = SplitRows(pattern);
    std::string firstMismatch;
    std::size_t width = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // The outer loop goes on after a mismatch so that this ends as the widest row, which the
        // report needs.
        width = std::max(width, rows[r].size());
        for (std::size_t c = 0; c < rows[r].size() && firstMismatch.empty(); ++c) {
            const char expected = rows[r][c];
            if (expected == '?')
                continue;
            // With left 10 and top 20, the third character of the second row is pixel (12, 21).
            const int x = left + static_cast<int>(c), y = top + static_cast<int>(r);
            const std::uint32_t actual = bitmap.GetPixel(x, y);
            bool known = false, same = false;
            for (const auto& entry : legend)
                if (entry.symbol == expected) {
                    known = true;
                    same = entry.argb == actual;
                }
            if (!known || !same) {
                char line[120];
                std::snprintf(line, sizeof line, "first mismatch at (%d, %d): expected '%c', pixel 0x%08X%s\n", x, y,
                              expected, static_cast<unsigned>(actual), known ? "" : " (symbol not in legend)");
                firstMismatch = line;
            }
        }
    }
    if (firstMismatch.empty())
        return {};
    std::string text = firstMismatch + "expected:\n";
    for (auto row : rows) {
        text += row;
        text += '\n';
    }
    text += "actual:\n";
    // Uses the widest row, so beside a shorter row it also shows pixels that were not compared.
    text += DescribePixels(bitmap, left, top, static_cast<int>(width), static_cast<int>(rows.size()), legend);
    return text;
}

std::string SavePixelsForInspection(const Bitmap& bitmap, const std::string& name)
{
    const char* dir = std::getenv("SUITE_PIXEL_DUMP_DIR");
    // A variable that is set but empty counts as unset.
    if (!dir || !*dir)
        dir = std::getenv("TMPDIR");
    if (!dir || !*dir)
        dir = "/tmp";
    std::string safe;
    // The cast is needed because isalnum is undefined for negative char values. "a b/c" becomes
    // "a_b_c", so a name cannot add a folder to the path.
    for (char c : name)
        safe += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
    const std::string path = std::string(dir) + "/" + (safe.empty() ? "pixels" : safe) + ".png";
    return SavePng(bitmap, path) == ImageError::None ? path : std::string();
}

} // namespace platform
