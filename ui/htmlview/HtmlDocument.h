#pragma once

#include "platform/gdi/Geometry.h"

#include <memory>
#include <string>
#include <vector>

namespace platform
{
class DeviceContext;
}

// A page of HTML and CSS laid out by litehtml and drawn through a device
// context: the viewer's document, without a window. Pages are the program's
// own (tables, links, bold, colours, pictures); nothing in them is ever run
// and nothing is fetched from the network: pictures and style sheets come
// from local files only.
class HtmlDocument
{
public:
    HtmlDocument();
    ~HtmlDocument();
    HtmlDocument(const HtmlDocument&) = delete;
    HtmlDocument& operator=(const HtmlDocument&) = delete;

    // Parses a page (UTF-8; bytes that are not UTF-8 are read as Windows-1252).
    // baseFolder resolves the page's relative pictures and style sheets.
    void Load(const std::string& page, const std::string& baseFolder);
    bool IsLoaded() const;
    // Lays the page out for a width in pixels; gives the page's height.
    int Layout(int width);
    int GetWidth() const;
    int GetHeight() const;
    // Draws the part of the page inside clip, the page's top-left corner at
    // (x, y); both in the context's logical units.
    void Draw(platform::DeviceContext& dc, int x, int y, const platform::Rect& clip);
    // The address of the link under a point of the page, as written; empty when none.
    std::string LinkAt(int x, int y) const;
    // The text the page shows (UTF-8), without its markup.
    std::string GetText() const;
    // Where the elements a CSS selector matches were laid out, in page pixels.
    std::vector<platform::Rect> GetBoxes(const std::string& selector) const;
    // The page's title (UTF-8).
    const std::string& GetTitle() const;
    // Lays out for printing: media "print", the given resolution in pixels per inch.
    void SetMedia(bool print, int dpi);
    int GetDpi() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
