// The HTML viewer of the dialogs with pictures: the input, cut at its first
// 0 byte, is a page and the bytes of the pictures it may name (a.png, b.gif,
// c.jpg, d.bmp, the same bytes under each name); the page is laid out and
// drawn into a bitmap, its text and links read.
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodecs.h"
#include "tests/fuzz/FuzzDriver.h"
#include "ui/htmlview/HtmlDocument.h"

#include <algorithm>
#include <cstring>

namespace
{
const char* const pictures[] = {"a.png", "b.gif", "c.jpg", "d.bmp"};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::uint8_t* cut = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
    const std::size_t pageSize = cut ? static_cast<std::size_t>(cut - data) : size;
    const std::string folder = fuzz::ScratchFolder();
    const std::size_t pictureSize = cut ? size - pageSize - 1 : 0;
    for (const char* name : pictures)
        fuzz::WriteFile(folder + "/" + name, cut ? cut + 1 : data, pictureSize);
    const std::string page(reinterpret_cast<const char*>(data), std::min<std::size_t>(pageSize, 1 << 16));
    const int width = 320;
    const int height = 200;
    auto bitmap = platform::Bitmap::Create(width, height);
    auto dc = platform::DeviceContext::CreateForBitmap(bitmap);
    HtmlDocument document;
    document.Load(page, folder);
    (void)document.Layout(width);
    document.Draw(*dc, 0, 0, platform::Rect{0, 0, width, height});
    dc->Flush();
    (void)document.GetText();
    (void)document.LinkAt(10, 10);
    return 0;
}

std::vector<std::string> FuzzSeeds()
{
    auto picture = platform::Bitmap::Create(6, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            picture->SetPixel(x, y, 0xFF2060A0);
    std::vector<std::uint8_t> png;
    if (platform::EncodePng(*picture, png) != platform::ImageError::None)
        return {};
    const std::string bytes(png.begin(), png.end());
    const std::string page = "<html><head><title>T</title><style>img{border:1px solid red}</style></head><body>"
                             "<p>Texte <a href=\"x.htm\">lien</a></p><img src=\"a.png\"><img src=\"b.gif\" "
                             "width=40><img src=\"c.jpg\" height=\"7\"><img src=\"d.bmp\"><table><tr><td>"
                             "<img src=\"a.png\" style=\"width:200%\"></td></tr></table></body></html>";
    return {page + std::string(1, '\0') + bytes, page + std::string(1, '\0') + "GIF89a"};
}
