/*
 * Turns an HTML page into something that can be laid out to a width, drawn on a DeviceContext and
 * asked for its links, text and element boxes, with litehtml doing the parsing and layout. Load
 * builds a fresh HtmlPainter and parses the page against it; litehtml then calls back into the
 * painter for fonts, text widths, images and style sheets, and again for the actual drawing.
 * Layout has to run before Draw, LinkAt or GetBoxes can work with real positions. The document
 * returns its fonts to the painter when it dies, so the painter must outlive it. One litehtml
 * context with the master style sheet is shared by the documents.
 */
#include "ui/htmlview/HtmlDocument.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/TextConversion.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodecs.h"
#include "ui/htmlview/HtmlMasterCss.h"
#include "ui/htmlview/HtmlPaths.h"

#include <litehtml/litehtml.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace
{

using platform::DeviceContext;

// Text measuring and pt_to_px work at this fixed value. A dpi given to SetMedia reaches the media
// features and GetDpi, not the font sizes.
constexpr int ScreenDpi = 96;
// Style sheets larger than this are not read.
constexpr std::streamsize HtmlStyleSheetLimit = 4 << 20;

// Packs red into the low byte: red 0x12, green 0x34, blue 0x56 become 0x563412. Alpha is dropped,
// so callers that care about transparency test it themselves.
platform::ColorRef ToColorRef(const litehtml::web_color& color)
{
    return static_cast<platform::ColorRef>(color.red) | (static_cast<platform::ColorRef>(color.green) << 8) |
           (static_cast<platform::ColorRef>(color.blue) << 16);
}

// litehtml keeps a position and a size; right and bottom are the sums, so they lie just past the
// box.
platform::Rect ToRect(const litehtml::position& box)
{
    return platform::Rect{box.left(), box.top(), box.right(), box.bottom()};
}

// The first family of a CSS font list that names a face; generic families
// become the faces the platform maps to its fonts.
std::string HtmlFaceName(const std::string& list)
{
    // Without a comma, find returns npos and the whole list is taken. For 'My Face', serif the
    // result is My Face: quotes go first, then the blanks around the name.
    std::string first = list.substr(0, list.find(','));
    first.erase(std::remove_if(first.begin(), first.end(), [](char c) { return c == '"' || c == '\''; }), first.end());
    const auto begin = first.find_first_not_of(" \t");
    const auto end = first.find_last_not_of(" \t");
    first = begin == std::string::npos ? std::string() : first.substr(begin, end - begin + 1);
    // The lowercase copy is for comparing only; a real face name is returned with its own letter
    // case.
    std::string lower = first;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "serif")
        return "Times New Roman";
    if (lower == "monospace")
        return "Courier New";
    if (lower.empty() || lower == "sans-serif" || lower == "cursive" || lower == "fantasy")
        return "Arial";
    return first;
}

// The address of this object is the font id litehtml holds, so it stays at one place on the heap
// until delete_font.
struct HtmlFont
{
    platform::FontHandle font;
    platform::TextMetrics metrics;
};

// The document container: litehtml asks it for fonts, text widths and
// pictures, and draws through it. The hdc it hands back is the DeviceContext*
// of the current Draw.
class HtmlPainter : public litehtml::document_container
{
public:
    // The painter has a screen context of its own for measuring, because layout asks for text
    // widths when no Draw is under way.
    explicit HtmlPainter(std::string baseFolder)
        : baseFolder(std::move(baseFolder)), measure(DeviceContext::CreateScreen(ScreenDpi))
    {
    }
    ~HtmlPainter() = default;

    // Filled by set_caption while the page is parsed; Load copies it out afterwards.
    std::string title;
    int clientWidth = 0;
    int clientHeight = 0;
    bool print = false;
    int dpi = ScreenDpi;

    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                   litehtml::font_style italic, unsigned int decoration,
                                   litehtml::font_metrics* fm) override
    {
        platform::LogFont description;
        description.faceName = HtmlFaceName(faceName ? faceName : "");
        // A negative height asks for the character height rather than the line height, as in a GDI
        // LOGFONT. A size of 16 gives -16; the lower bound of 1 keeps a zero from meaning the
        // default height.
        description.height = -std::max(1, size);
        description.weight = weight;
        description.italic = italic == litehtml::fontStyleItalic;
        description.underline = (decoration & litehtml::font_decoration_underline) != 0;
        description.strikeOut = (decoration & litehtml::font_decoration_linethrough) != 0;
        auto font = std::make_unique<HtmlFont>();
        font->font = platform::CreateFontIndirect(description);
        const platform::FontHandle previous = measure->SelectFont(font->font);
        font->metrics = measure->GetTextMetrics();
        const int xHeight = measure->GetTextExtent("x").cy;
        measure->SelectFont(previous);
        if (fm)
        {
            fm->ascent = font->metrics.ascent;
            fm->descent = font->metrics.descent;
            fm->height = font->metrics.height;
            // The extent of "x" is as high as the whole line, not the letter, so it is capped at
            // the ascent and halved: an extent of 18 with an ascent of 14 gives 7.
            fm->x_height = std::max(1, std::min(xHeight, font->metrics.ascent) / 2);
            // Underlined or struck-out text needs its spaces drawn too, or the line would break
            // between words.
            fm->draw_spaces = description.underline || description.strikeOut;
        }
        // The id is read before the move empties font; the object itself keeps its address inside
        // the map.
        const auto id = reinterpret_cast<litehtml::uint_ptr>(font.get());
        fonts[id] = std::move(font);
        return id;
    }

    // Frees the font; an unknown id does nothing. Later calls with the same id find no font and
    // return early.
    void delete_font(litehtml::uint_ptr hFont) override { fonts.erase(hFont); }

    // Measures on the screen context, not on the one Draw uses, so line breaks do not depend on
    // the output device.
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override
    {
        const HtmlFont* font = FindFont(hFont);
        if (!font || !text)
            return 0;
        const platform::FontHandle previous = measure->SelectFont(font->font);
        const int width = measure->GetTextExtent(text).cx;
        measure->SelectFont(previous);
        return width;
    }

    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                   litehtml::web_color color, const litehtml::position& pos) override
    {
        DeviceContext* dc = Context(hdc);
        const HtmlFont* font = FindFont(hFont);
        if (!dc || !font || !text)
            return;
        Clipped(*dc, [&] {
            const platform::FontHandle previous = dc->SelectFont(font->font);
            const platform::ColorRef previousColor = dc->SetTextColor(ToColorRef(color));
            // A transparent mode leaves the background that was painted earlier visible between
            // the letters. The settings changed here are put back in reverse order, so the
            // caller's context comes out as it went in.
            const int previousMode = dc->SetBkMode(platform::TRANSPARENT);
            const unsigned previousAlign = dc->SetTextAlign(platform::TA_TOP | platform::TA_LEFT);
            dc->TextOut(pos.left(), pos.top(), text);
            dc->SetTextAlign(previousAlign);
            dc->SetBkMode(previousMode);
            dc->SetTextColor(previousColor);
            dc->SelectFont(previous);
        });
    }

    // Integer arithmetic that rounds down: 12 pt gives 16 px, and 10 pt gives 13 rather than
    // 13.33.
    int pt_to_px(int pt) const override { return pt * ScreenDpi / 72; }
    int get_default_font_size() const override { return 16; }
    const litehtml::tchar_t* get_default_font_name() const override { return "Times New Roman"; }

    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override
    {
        DeviceContext* dc = Context(hdc);
        if (!dc || marker.pos.width <= 0)
            return;
        Clipped(*dc, [&] {
            const platform::Rect box = ToRect(marker.pos);
            switch (marker.marker_type)
            {
            case litehtml::list_style_type_circle:
            case litehtml::list_style_type_disc: {
                // A disc is filled with the marker color, a circle with white inside a colored
                // outline; both share the pen and the ellipse below.
                const platform::BrushHandle brush =
                    platform::CreateSolidBrush(marker.marker_type == litehtml::list_style_type_disc
                                                   ? ToColorRef(marker.color)
                                                   : platform::ColorRef(0xFFFFFF));
                const platform::PenHandle pen = platform::CreatePen(platform::PS_SOLID, 1, ToColorRef(marker.color));
                const platform::BrushHandle oldBrush = dc->SelectBrush(brush);
                const platform::PenHandle oldPen = dc->SelectPen(pen);
                dc->Ellipse(box.left, box.top, box.right, box.bottom);
                // The old pen and brush return to the context before the new handles leave their
                // scope.
                dc->SelectPen(oldPen);
                dc->SelectBrush(oldBrush);
                break;
            }
            case litehtml::list_style_type_none: break;
            // Marker types not named above are drawn as a filled box.
            default: dc->FillRect(box, ToColorRef(marker.color)); break;
            }
        });
    }

    // Loads the image into the cache ahead of time, so get_image_size and draw_background find it
    // there.
    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool) override
    {
        (void)FindImage(src, baseurl);
    }

    // An image that cannot be loaded reports a size of 0 by 0.
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz) override
    {
        const std::shared_ptr<platform::Bitmap> image = FindImage(src, baseurl);
        sz.width = image ? image->Width() : 0;
        sz.height = image ? image->Height() : 0;
    }

    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override
    {
        DeviceContext* dc = Context(hdc);
        if (!dc)
            return;
        Clipped(*dc, [&] {
            const platform::Rect box = ToRect(bg.clip_box);
            // The color goes down first, so it shows through wherever the image does not cover the
            // box.
            if (bg.color.alpha > 0)
                dc->FillRect(box, ToColorRef(bg.color));
            if (bg.image.empty())
                return;
            const std::shared_ptr<platform::Bitmap> image = FindImage(bg.image.c_str(), bg.baseurl.c_str());
            // Besides having nothing to draw, a zero size would keep the tiling loops below from
            // ever advancing. The check comes before SaveDC, so returning here leaves no saved
            // state behind.
            if (!image || bg.image_size.width <= 0 || bg.image_size.height <= 0)
                return;
            // A second save inside the one made by Clipped: tiles may stick out of the box, and
            // this clip cuts them off at its edges.
            const int saved = dc->SaveDC();
            (void)dc->IntersectClipRect(box);
            const int w = bg.image_size.width, h = bg.image_size.height;
            const bool repeatX = bg.repeat == litehtml::background_repeat_repeat ||
                                 bg.repeat == litehtml::background_repeat_repeat_x;
            const bool repeatY = bg.repeat == litehtml::background_repeat_repeat ||
                                 bg.repeat == litehtml::background_repeat_repeat_y;
            int startX = bg.position_x, startY = bg.position_y;
            // Steps back to the first tile that starts at or before the edge. With position 25,
            // left edge 0 and width 10 the start goes 25, 15, 5, -5, and the tile at -5 is cut at
            // 0.
            if (repeatX)
                while (startX > box.left)
                    startX -= w;
            if (repeatY)
                while (startY > box.top)
                    startY -= h;
            for (int y = startY; y < box.bottom; y += h)
            {
                for (int x = startX; x < box.right; x += w)
                {
                    dc->DrawBitmap(*image, platform::Rect{x, y, x + w, y + h});
                    // On an axis that does not repeat, the loop ends after its first tile.
                    if (!repeatX)
                        break;
                }
                if (!repeatY)
                    break;
            }
            (void)dc->RestoreDC(saved);
        });
    }

    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& draw_pos,
                      bool) override
    {
        DeviceContext* dc = Context(hdc);
        if (!dc)
            return;
        Clipped(*dc, [&] {
            const platform::Rect box = ToRect(draw_pos);
            // Paints one side as a solid band, whatever visible style the page asked for. Sides
            // without width, hidden or fully transparent are skipped.
            const auto side = [dc](const litehtml::border& border, const platform::Rect& band) {
                if (border.width <= 0 || border.style == litehtml::border_style_none ||
                    border.style == litehtml::border_style_hidden || border.color.alpha == 0)
                    return;
                dc->FillRect(band, ToColorRef(border.color));
            };
            // The bands lie inside the box: with a right edge of 100 and a width of 2 the right
            // one covers 98 to 100. Left and right come last and so cover the corners.
            side(borders.top, {box.left, box.top, box.right, box.top + borders.top.width});
            side(borders.bottom, {box.left, box.bottom - borders.bottom.width, box.right, box.bottom});
            side(borders.left, {box.left, box.top, box.left + borders.left.width, box.bottom});
            side(borders.right, {box.right - borders.right.width, box.top, box.right, box.bottom});
        });
    }

    void set_caption(const litehtml::tchar_t* caption) override { title = caption ? caption : ""; }
    // The new base is resolved against the current folder, and later relative paths start from the
    // result. An empty base leaves the folder alone.
    void set_base_url(const litehtml::tchar_t* base_url) override
    {
        if (base_url && *base_url)
            baseFolder = ResolveHtmlFolder(baseFolder, base_url);
    }
    void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
    // Clicks are not handled through litehtml; the caller asks LinkAt instead.
    void on_anchor_click(const litehtml::tchar_t*, const litehtml::element::ptr&) override {}
    void set_cursor(const litehtml::tchar_t*) override {}

    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override
    {
        // ASCII letters only: the others are left as the page wrote them.
        bool start = true;
        for (char& c : text)
        {
            // The character functions need a value in the unsigned char range; bytes of UTF-8
            // sequences could be negative as plain char.
            const auto u = static_cast<unsigned char>(c);
            if (tt == litehtml::text_transform_uppercase || (tt == litehtml::text_transform_capitalize && start))
                c = static_cast<char>(std::toupper(u));
            else if (tt == litehtml::text_transform_lowercase)
                c = static_cast<char>(std::tolower(u));
            // Only white space starts a new word, so capitalize turns "new well-known" into "New
            // Well-known".
            start = std::isspace(u) != 0;
        }
    }

    // On a path that does not resolve or a file that does not open, text and baseurl stay as they
    // came in.
    void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) override
    {
        const std::string path = ResolveHtmlLocalPath(baseurl.empty() ? baseFolder : baseurl, url);
        if (path.empty())
            return;
        std::ifstream in(path, std::ios::binary);
        std::ostringstream read;
        if (!in)
            return;
        std::string buffer(static_cast<std::size_t>(HtmlStyleSheetLimit), '\0');
        in.read(buffer.data(), HtmlStyleSheetLimit);
        // A file shorter than the buffer ends the read early; gcount gives the bytes that really
        // arrived, and the zero padding after them is cut off.
        buffer.resize(static_cast<std::size_t>(in.gcount()));
        text = platform::TextToUtf8(buffer);
        // The slash is kept, so css/main.css gives css/ and URLs inside the sheet resolve from its
        // own folder. Without a slash npos + 1 wraps to 0 and the base becomes empty, which makes
        // the next import fall back on baseFolder.
        baseurl = path.substr(0, path.find_last_of('/') + 1);
    }

    // Rounded corners are ignored; the clip is the plain rectangle. Clipped applies the last one
    // pushed, without intersecting it with those below.
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool, bool) override
    {
        clips.push_back(ToRect(pos));
    }
    void del_clip() override
    {
        if (!clips.empty())
            clips.pop_back();
    }

    void get_client_rect(litehtml::position& client) const override
    {
        client = litehtml::position(0, 0, clientWidth, clientHeight);
    }

    // Returning null lets litehtml create its own element for the tag.
    std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                                                      const std::shared_ptr<litehtml::document>&) override
    {
        return nullptr;
    }

    // These values decide which media queries match. Layout sets the width first and then calls
    // media_changed, so the rules are checked against the new width.
    void get_media_features(litehtml::media_features& media) const override
    {
        media.type = print ? litehtml::media_type_print : litehtml::media_type_screen;
        media.width = clientWidth;
        media.height = clientHeight;
        media.device_width = clientWidth;
        media.device_height = clientHeight;
        media.color = 8;
        media.color_index = 0;
        media.monochrome = 0;
        media.resolution = dpi;
    }

    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override
    {
        language = "fr";
        culture.clear();
    }

    void BeginDraw(DeviceContext& dc) { current = &dc; }
    // The context belongs to the caller of Draw, so the pointer is dropped at once. Clearing the
    // clips keeps a leftover one from cutting the next drawing.
    void EndDraw() { current = nullptr; clips.clear(); }

private:
    // Turns the number that Draw handed to litehtml back into its pointer; a zero falls back to
    // the context set by BeginDraw.
    DeviceContext* Context(litehtml::uint_ptr hdc) const
    {
        return hdc ? reinterpret_cast<DeviceContext*>(hdc) : current;
    }

    const HtmlFont* FindFont(litehtml::uint_ptr id) const
    {
        const auto found = fonts.find(id);
        return found == fonts.end() ? nullptr : found->second.get();
    }

    // Runs a drawing inside the innermost clip litehtml set.
    template <class Paint> void Clipped(DeviceContext& dc, Paint&& paint)
    {
        if (clips.empty())
        {
            paint();
            return;
        }
        // The saved state is restored after the drawing, so the clip does not carry over to the
        // next call. A return inside the passed lambda leaves just the lambda, and the restore
        // still runs.
        const int saved = dc.SaveDC();
        (void)dc.IntersectClipRect(clips.back());
        paint();
        (void)dc.RestoreDC(saved);
    }

    // Looks up by resolved path, so different relative URLs for the same path share one bitmap. An
    // empty path returns null and is not stored.
    std::shared_ptr<platform::Bitmap> FindImage(const char* src, const char* baseurl)
    {
        const std::string path =
            ResolveHtmlLocalPath(baseurl && *baseurl ? std::string(baseurl) : baseFolder, src ? src : "");
        if (path.empty())
            return nullptr;
        const auto found = images.find(path);
        if (found != images.end())
            return found->second;
        std::shared_ptr<platform::Bitmap> image;
        // A failed load is stored as null, so the file is not tried again on every layout and
        // paint while this painter lives.
        if (platform::LoadImageFile(path, image) != platform::ImageError::None)
            image = nullptr;
        images[path] = image;
        return image;
    }

    std::string baseFolder;
    std::unique_ptr<DeviceContext> measure;
    // Owns the fonts by id; an entry goes when litehtml calls delete_font or when the painter is
    // destroyed.
    std::map<litehtml::uint_ptr, std::unique_ptr<HtmlFont>> fonts;
    std::map<std::string, std::shared_ptr<platform::Bitmap>> images;
    std::vector<platform::Rect> clips;
    // Set only between BeginDraw and EndDraw.
    DeviceContext* current = nullptr;
};

// Built on first use and then kept for the life of the program, so the master style sheet is
// parsed once. Documents receive its address, which a static object keeps valid.
litehtml::context& HtmlContext()
{
    static litehtml::context context = [] {
        litehtml::context made;
        made.load_master_stylesheet(HtmlMasterCss());
        return made;
    }();
    return context;
}

// Where an element lies: its own box, or for rows and inline elements, which
// keep none of their own, the boxes of what they hold.
platform::Rect HtmlElementBox(const litehtml::element::ptr& element)
{
    platform::Rect box = ToRect(element->get_placement());
    if (!box.IsEmpty())
        return box;
    // Unites the children's boxes, going down further where a child has none either: {0, 0, 10,
    // 10} and {20, 5, 30, 15} give {0, 0, 30, 15}. Empty boxes are left out, since they would pull
    // the result towards their own corner.
    for (int i = 0; i < static_cast<int>(element->get_children_count()); ++i)
    {
        const platform::Rect child = HtmlElementBox(element->get_child(i));
        if (child.IsEmpty())
            continue;
        box = box.IsEmpty() ? child
                            : platform::Rect{std::min(box.left, child.left), std::min(box.top, child.top),
                                             std::max(box.right, child.right), std::max(box.bottom, child.bottom)};
    }
    return box;
}

// The element under a point, or its nearest enclosing link.
std::string HtmlLinkOf(litehtml::element::ptr element)
{
    // Walks up from the element itself. An a tag without href does not end the search, and the
    // href is returned as the page wrote it, not resolved to a path.
    for (; element; element = element->parent())
    {
        const char* tag = element->get_tagName();
        if (tag && std::string(tag) == "a")
            if (const char* href = element->get_attr("href"))
                return href;
    }
    return std::string();
}

} // namespace

// Members are destroyed in reverse order, so document must stay declared after painter. The print
// and dpi values are kept here because the painter is replaced on each Load.
struct HtmlDocument::Impl
{
    std::unique_ptr<HtmlPainter> painter;
    litehtml::document::ptr document;
    std::string title;
    bool print = false;
    int dpi = ScreenDpi;
};

HtmlDocument::HtmlDocument() : impl(std::make_unique<Impl>()) {}

HtmlDocument::~HtmlDocument()
{
    // The document's fonts go back to the painter first.
    impl->document.reset();
}

void HtmlDocument::Load(const std::string& page, const std::string& baseFolder)
{
    // The old document has to go before the painter it draws through is replaced on the next line.
    impl->document.reset();
    impl->painter = std::make_unique<HtmlPainter>(baseFolder);
    // Set before parsing, because litehtml may already ask for the media features while it builds
    // the document.
    impl->painter->print = impl->print;
    impl->painter->dpi = impl->dpi;
    const std::string text = platform::TextToUtf8(page);
    impl->document = litehtml::document::createFromUTF8(text.c_str(), impl->painter.get(), &HtmlContext());
    impl->title = impl->painter->title;
}

bool HtmlDocument::IsLoaded() const { return impl->document != nullptr; }

// Returns the height the page needs at this width, or 0 when nothing is loaded. A width below 1 is
// raised to 1. Run it again after SetMedia, which stores values but does not lay the page out.
int HtmlDocument::Layout(int width)
{
    if (!impl->document)
        return 0;
    impl->painter->clientWidth = std::max(1, width);
    impl->painter->clientHeight = 0;
    (void)impl->document->media_changed();
    (void)impl->document->render(std::max(1, width));
    return impl->document->height();
}

int HtmlDocument::GetWidth() const { return impl->document ? impl->document->width() : 0; }

int HtmlDocument::GetHeight() const { return impl->document ? impl->document->height() : 0; }

// x and y place the page's origin on the context. The clip tells litehtml which part is wanted; it
// is not set on the context here.
void HtmlDocument::Draw(DeviceContext& dc, int x, int y, const platform::Rect& clip)
{
    if (!impl->document)
        return;
    const litehtml::position area(clip.left, clip.top, clip.Width(), clip.Height());
    impl->painter->BeginDraw(dc);
    impl->document->draw(reinterpret_cast<litehtml::uint_ptr>(&dc), x, y, &area);
    impl->painter->EndDraw();
}

std::string HtmlDocument::LinkAt(int x, int y) const
{
    if (!impl->document || !impl->document->root())
        return std::string();
    // The point is in page coordinates, so a caller has to subtract the offset it gave to Draw. It
    // is passed twice because no scroll offset is known here: page and client positions are the
    // same.
    return HtmlLinkOf(impl->document->root()->get_element_by_point(x, y, x, y));
}

std::string HtmlDocument::GetText() const
{
    std::string text;
    if (impl->document && impl->document->root())
        impl->document->root()->get_text(text);
    return text;
}

// Gives one box per matching element, empty ones included, so the count tells how many elements
// matched.
std::vector<platform::Rect> HtmlDocument::GetBoxes(const std::string& selector) const
{
    std::vector<platform::Rect> boxes;
    if (!impl->document || !impl->document->root())
        return boxes;
    for (const litehtml::element::ptr& element : impl->document->root()->select_all(selector))
        boxes.push_back(HtmlElementBox(element));
    return boxes;
}

const std::string& HtmlDocument::GetTitle() const { return impl->title; }

// Reaches both the current painter and, through impl, the one the next Load makes. A dpi of 0 or
// less falls back to ScreenDpi.
void HtmlDocument::SetMedia(bool print, int dpi)
{
    impl->print = print;
    impl->dpi = dpi > 0 ? dpi : ScreenDpi;
    if (impl->painter)
    {
        impl->painter->print = impl->print;
        impl->painter->dpi = impl->dpi;
    }
}

int HtmlDocument::GetDpi() const { return impl->dpi; }
