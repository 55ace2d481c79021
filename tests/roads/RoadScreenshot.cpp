/*
 * Takes pictures of an X display's root window and turns them to and from PNG, with pixels kept as
 * rows of red, green and blue bytes without padding. GrabScreen and DigestScreen go through
 * WithRootImage, which holds the connection and the grabbed image just while its callback runs.
 * CountScreenPixels opens its own connection, to fetch only a part of the screen. No state is kept
 * between calls, and failures show in the return value.
 */
#include "tests/roads/RoadScreenshot.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <png.h>
#include <string_view>
#include <utility>
#include <vector>

namespace roads
{

// Gives the colour as 0xRRGGBB. Outside the image it gives a value wider than 24 bits, which
// equals no colour, so a caller that compares pixels need not check the bounds.
unsigned long PixelAt(const ScreenImage& image, int x, int y)
{
    if (x < 0 || y < 0 || x >= image.width || y >= image.height)
        return 0xFFFFFFFFul;
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + x) * 3;
    return (static_cast<unsigned long>(image.rgb[at]) << 16) | (static_cast<unsigned long>(image.rgb[at + 1]) << 8) |
           image.rgb[at + 2];
}

bool ReadPng(const std::string& bytes, ScreenImage& image)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (bytes.empty() || png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()) == 0)
        return false;
    // Set before the size is computed, since PNG_IMAGE_SIZE depends on it; libpng then converts
    // palette, grey or 16-bit sources to three bytes a pixel.
    png.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr) == 0)
    {
        png_image_free(&png);
        return false;
    }
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgb = std::move(rgb);
    return true;
}

// `rgb` must hold width * height * 3 bytes, as its size is not compared here.
bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgb)
{
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool written = false;
    // libpng reports an error by jumping back here with a non-zero value, which skips the block
    // and leaves `written` false; the cleanup below runs on both paths.
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0)
    {
        png_init_io(png, out);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y)
            png_write_row(png, const_cast<png_bytep>(rgb.data() + static_cast<size_t>(y) * width * 3));
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    std::fclose(out);
    return written;
}

namespace
{

// The root window's pixels as the X server holds them, given to `use`; false
// when the display or its image cannot be read.
template <class Use>
bool WithRootImage(const std::string& displayName, Use use)
{
    Display* display = XOpenDisplay(displayName.c_str());
    if (display == nullptr)
        return false;
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, root, &attributes);
    // A grab of the root includes the windows shown on it. The image lives until XDestroyImage, so
    // `use` must copy what it wants to keep.
    XImage* grabbed = XGetImage(display, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    const bool read = grabbed != nullptr;
    if (read)
    {
        use(*grabbed, attributes.width, attributes.height);
        XDestroyImage(grabbed);
    }
    XCloseDisplay(display);
    return read;
}

} // namespace

bool GrabScreen(const std::string& displayName, ScreenImage& image)
{
    return WithRootImage(displayName,
                         [&](XImage& grabbed, int width, int height)
                         {
                             image.width = width;
                             image.height = height;
                             image.rgb.assign(static_cast<size_t>(width) * height * 3, 0);
                             size_t at = 0;
                             for (int y = 0; y < height; ++y)
                                 for (int x = 0; x < width; ++x)
                                 {
                                     const unsigned long pixel = XGetPixel(&grabbed, x, y);
                                     // The shifts suit masks of FF0000, FF00 and FF: pixel C08040
                                     // gives the bytes C0, 80 and 40.
                                     image.rgb[at++] = static_cast<unsigned char>((pixel & grabbed.red_mask) >> 16);
                                     image.rgb[at++] = static_cast<unsigned char>((pixel & grabbed.green_mask) >> 8);
                                     image.rgb[at++] = static_cast<unsigned char>(pixel & grabbed.blue_mask);
                                 }
                         });
}

bool WriteScreenshot(const std::string& displayName, const std::string& pngPath)
{
    ScreenImage image;
    // The grab comes first, so no file is created when the screen cannot be read.
    return GrabScreen(displayName, image) && WritePng(pngPath, image.width, image.height, image.rgb);
}

// Gives -1 when nothing was read, because the display failed or the rectangle lies off the screen;
// 0 means that the area was read and holds no such pixel.
int CountScreenPixels(const std::string& displayName, int x, int y, int width, int height, unsigned long rgb)
{
    Display* display = XOpenDisplay(displayName.c_str());
    if (display == nullptr)
        return -1;
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, root, &attributes);
    const int left = std::max(0, x), top = std::max(0, y);
    // The X server refuses a rectangle that passes the root's edges, so it is clipped: x -10 with
    // width 30 becomes columns 0 to 19.
    const int right = std::min(attributes.width, x + width), bottom = std::min(attributes.height, y + height);
    int count = -1;
    if (right > left && bottom > top)
        if (XImage* image = XGetImage(display, root, left, top, right - left, bottom - top, AllPlanes, ZPixmap))
        {
            count = 0;
            for (int j = 0; j < bottom - top; ++j)
                for (int i = 0; i < right - left; ++i)
                {
                    const unsigned long pixel = XGetPixel(image, i, j);
                    const unsigned long value = ((pixel & image->red_mask) >> 16 << 16) | ((pixel & image->green_mask) >> 8 << 8) |
                                                (pixel & image->blue_mask);
                    count += value == rgb ? 1 : 0;
                }
            XDestroyImage(image);
        }
    XCloseDisplay(display);
    return count;
}

bool DigestScreen(const std::string& displayName, std::size_t& digest)
{
    return WithRootImage(displayName,
                         [&](const XImage& grabbed, int, int)
                         {
                             // Hashes the raw bytes, line padding included, which spares
                             // converting each pixel. std::hash promises equal results only within
                             // one run of the program, so digests are for comparing in memory, not
                             // for storing.
                             digest = std::hash<std::string_view>{}(std::string_view(
                                 grabbed.data, static_cast<std::size_t>(grabbed.bytes_per_line) * grabbed.height));
                         });
}

} // namespace roads
