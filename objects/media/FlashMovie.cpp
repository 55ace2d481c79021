#include "objects/media/FlashMovie.h"

#include "objects/charts/Flash.h"

#include "core/io/FileSystem.h"

#include <fstream>
#include <vector>

// The header is read by the charts' movie reader; a size is taken only from
// a whole, non-empty frame rectangle.
bool ReadFlashMovieSize(std::span<const std::uint8_t> bytes, int& width, int& height)
{
    int version = 0, w = 0, h = 0;
    bool frameWhole = false;
    if (bytes.size() < 9 || !ReadMovieHeader(bytes, version, w, h, frameWhole) || !frameWhole)
        return false;
    if (w <= 0 || h <= 0 || w > 32767 || h > 32767)
        return false;
    width = w;
    height = h;
    return true;
}

bool ReadFlashMovieSize(const File& file, int& width, int& height)
{
    std::ifstream in(ToNativePath(file), std::ios::binary);
    std::vector<std::uint8_t> head(4096);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    return ReadFlashMovieSize(head, width, height);
}
