/*
 * Loads a bitmap file into memory without its file header and answers questions about the
 * remaining DIB: dimensions, colour count and palette. The same byte vector is passed to every
 * function, and the header size at its start decides which of the two field layouts is read.
 * LoadDibFile checks that size before handing the data over.
 */
#include "analysis/shell/draw/Bitmaps.h"

#include "analysis/shell/util/FileUtilities.h"

#include <fstream>
#include <iterator>

namespace quorin
{

namespace
{

// Reads little-endian whatever the machine's own order. A field that would pass the end reads as
// 0, so a short header gives zeros.
std::uint32_t Read32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return at + 4 > b.size() ? 0 : b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::uint16_t Read16(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return at + 2 > b.size() ? 0 : static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

bool IsCore(const std::vector<std::uint8_t>& dib) { return DibHeaderSize(dib) == 12; }

// The 12-byte core header has 16-bit dimensions, which puts its bit count at 10 instead of 14.
int BitCount(const std::vector<std::uint8_t>& dib) { return IsCore(dib) ? Read16(dib, 10) : Read16(dib, 14); }

} // namespace

bool LoadDibFile(const std::string& path, std::vector<std::uint8_t>* dib)
{
    dib->clear();
    std::ifstream in(NativePath(path), std::ios::binary);
    if (!in)
        return false;
    std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.size() < 14 + 12 || file[0] != 'B' || file[1] != 'M')
        return false;
    // The size declared in the file header decides how much is kept; bytes after it are dropped.
    const std::uint32_t size = Read32(file, 2);
    if (size < 14 + 12 || size > file.size())
        return false;
    dib->assign(file.begin() + 14, file.begin() + size);
    const int header = DibHeaderSize(*dib);
    // Sixteen bytes reach just past the bit count at 14. A size too large for an int turns
    // negative and is refused here as well.
    if (header != 12 && (header < 16 || static_cast<std::size_t>(header) > dib->size()))
    {
        dib->clear();
        return false;
    }
    return true;
}

int DibHeaderSize(const std::vector<std::uint8_t>& dib) { return static_cast<int>(Read32(dib, 0)); }

int DibWidth(const std::vector<std::uint8_t>& dib)
{
    return IsCore(dib) ? Read16(dib, 4) : static_cast<int>(Read32(dib, 4));
}

// Negative for a bitmap stored from the top row down, so callers needing the number of rows must
// take the absolute value.
int DibHeight(const std::vector<std::uint8_t>& dib)
{
    return IsCore(dib) ? Read16(dib, 6) : static_cast<int>(Read32(dib, 8));
}

int DibColorCount(const std::vector<std::uint8_t>& dib)
{
    const int bits = BitCount(dib);
    // A count given in the header wins over the bit depth. Otherwise 8 bits give 256 colours, and
    // 24 or more give no palette.
    if (!IsCore(dib) && DibHeaderSize(dib) >= 36 && Read32(dib, 32) != 0)
        return static_cast<int>(Read32(dib, 32));
    return bits >= 24 || bits <= 0 ? 0 : 1 << bits;
}

std::vector<platform::ColorRef> GetBitmapPalette(const std::vector<std::uint8_t>& dib)
{
    std::vector<platform::ColorRef> colours;
    const std::size_t step = IsCore(dib) ? 3 : 4;
    std::size_t at = static_cast<std::size_t>(DibHeaderSize(dib));
    // Entries are stored blue, green, red, while a ColorRef has red in its low byte. A table cut
    // short gives fewer colours than DibColorCount.
    for (int i = 0; i < DibColorCount(dib) && at + 3 <= dib.size(); i++, at += step)
        colours.push_back(static_cast<platform::ColorRef>(dib[at + 2] | (dib[at + 1] << 8) | (dib[at] << 16)));
    return colours;
}

} // namespace quorin
