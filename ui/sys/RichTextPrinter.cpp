/*
 * Prints a text by running the same layout twice. CountPages first sends it to a scratch file and
 * aborts that job, which gives the total for the print question and the footers; after the answer,
 * PrintRichText runs the real job. Both go through RunPages, which wraps the whole text once and
 * then fills page after page. Measuring depends on the font selected in the device context, so the
 * helpers that select another font must put the body font back before they return.
 */
#include "ui/sys/RichTextPrinter.h"

#include "core/io/File.h"
#include "core/io/FileSystem.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Geometry.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <utility>

namespace
{

constexpr int ScreenDpi = 96;
constexpr int MaximumTabStops = 32;
constexpr int UnknownPageCount = 65535;

struct Fonts
{
    platform::FontHandle body;
    platform::FontHandle title;
    platform::FontHandle footer;
};

// The caller's layout wishes, passed unchanged to both passes. tabPositions is borrowed, so the
// array must outlive the print, and it must hold at least min(tabSetting, 32) entries.
struct TextStyle
{
    String face;
    int size = 10;
    int tabSetting = 0;
    const int* tabPositions = nullptr;
};

struct PassOutcome
{
    bool ok = false;
    int pages = 0; // the pages the text took; 0 when the range ended the pass first
};

platform::FontHandle MakeFont(const String& face, int height, int weight)
{
    platform::LogFont description;
    // By GDI convention a negative height asks for the character height, a positive one for the
    // cell height including internal leading.
    description.height = height;
    description.weight = weight;
    description.charSet = 1;
    description.faceName = face.GetText();
    return platform::CreateFontIndirect(description);
}

// Tab stops in device pixels, ascending.
std::vector<int> MakeTabStops(int tabSetting, const int* tabPositions, int dpi)
{
    // With tabSetting -48 at 600 dpi the stops are 300, 600 and so on up to 9600. A setting of 0,
    // or a positive one without positions, leaves the list empty and NextStop falls back on its
    // half-inch grid.
    std::vector<int> stops;
    if (tabSetting > 0 && tabPositions)
        for (int i = 0; i < std::min(tabSetting, MaximumTabStops); i++)
            stops.push_back(tabPositions[i] * dpi / ScreenDpi);
    else if (tabSetting < 0)
        for (int i = 1; i <= MaximumTabStops; i++)
            stops.push_back(-tabSetting * i * dpi / ScreenDpi);
    // NextStop takes the first stop beyond x, which is the nearest one only in an ascending list;
    // the caller's positions may come in any order.
    std::sort(stops.begin(), stops.end());
    return stops;
}

// The layout of text lines with tab stops; after the last stop, one every half inch.
class LineLayout
{
public:
    // Holds the context by reference and measures with whatever font is selected in it at the time
    // of the call, so the body font must be current whenever Run is used.
    LineLayout(platform::DeviceContext& dc, std::vector<int> stops) : dc(dc), stops(std::move(stops)) {}

    int NextStop(int x) const
    {
        // Strictly greater, so a tab that starts exactly on a stop moves to the next one and
        // always has some width.
        for (int stop : stops)
            if (stop > x)
                return stop;
        // The lower bound of 1 keeps the division below from dividing by zero.
        const int step = std::max(1, dc.GetDeviceCaps(platform::LOGPIXELSX) / 2);
        // The grid starts at the left edge, not at the last stop: with a step of 300, x = 700
        // gives (2 + 1) * 300 = 900.
        return (x / step + 1) * step;
    }

    // Width of a line, or draws it at (left, top) when draw is set.
    int Run(std::string_view line, bool draw, int left = 0, int top = 0) const
    {
        // x is relative to the line's start, and drawing only adds left to it, so a line takes the
        // same stops whether measured or drawn. A trailing tab counts in the width, because x
        // moves to the stop before the last, empty piece ends the loop.
        int x = 0;
        std::size_t start = 0;
        while (start <= line.size())
        {
            std::size_t tab = line.find('\t', start);
            const std::string_view piece = line.substr(start, tab == std::string_view::npos ? line.npos : tab - start);
            if (draw && !piece.empty())
                dc.TextOut(left + x, top, piece);
            x += piece.empty() ? 0 : dc.GetTextExtent(piece).cx;
            if (tab == std::string_view::npos)
                break;
            x = NextStop(x);
            start = tab + 1;
        }
        return x;
    }

private:
    platform::DeviceContext& dc;
    std::vector<int> stops;
};

// The longest start of a line (at least one byte, less than all of it) that fits the width.
std::size_t FittingPrefix(const LineLayout& layout, std::string_view line, int width)
{
    // Binary search on the byte count; the line must have at least two bytes, which WrapText
    // checks before calling. A length of 1 is returned untested when nothing longer fits, so the
    // caller's cutting loop still advances.
    std::size_t low = 1;
    std::size_t high = line.size() - 1;
    while (low < high)
    {
        // Rounded up, since low = middle would otherwise loop for ever once high is low + 1. For
        // ten bytes of which six fit, the range goes 1-9, 5-9, 5-6 and ends at 6.
        const std::size_t middle = (low + high + 1) / 2;
        if (layout.Run(line.substr(0, middle), false) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

// Splits the text into the lines it takes at a width: paragraphs at line ends,
// then words at blanks, a word wider than the line cut where it must be.
std::vector<std::string> WrapText(const LineLayout& layout, std::string_view text, int width)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The equality lets an empty text, or the empty rest after a final line end, yield one empty
    // line; the result therefore has at least one element.
    while (start <= text.size())
    {
        std::size_t end = text.find('\n', start);
        std::string_view paragraph = text.substr(start, end == text.npos ? text.npos : end - start);
        // Drops the carriage return of a CR LF line end so that it is neither measured nor drawn.
        if (!paragraph.empty() && paragraph.back() == '\r')
            paragraph.remove_suffix(1);
        std::string line;
        std::size_t at = 0;
        // Runs at least once, so an empty paragraph still produces its blank line.
        do
        {
            std::size_t blank = paragraph.find(' ', at);
            // The word keeps the blank that follows it, so joining words needs no separator and
            // runs of blanks survive. "aa bb" gives "aa " and "bb".
            std::string word(paragraph.substr(at, blank == paragraph.npos ? paragraph.npos : blank - at + 1));
            at = blank == paragraph.npos ? paragraph.size() : blank + 1;
            if (!line.empty() && layout.Run(line + word, false) > width)
            {
                lines.push_back(line);
                line.clear();
            }
            line += word;
            // Cuts a word wider than the line into pieces, leaving the rest in line for the next
            // words. A line of blanks alone is left uncut, however wide.
            while (line.size() > 1 && layout.Run(line, false) > width && line.find_first_not_of(' ') != line.npos)
            {
                std::size_t fit = FittingPrefix(layout, line, width);
                lines.push_back(line.substr(0, fit));
                line.erase(0, fit);
            }
        } while (at < paragraph.size());
        lines.push_back(line);
        if (end == text.npos)
            break;
        start = end + 1;
    }
    return lines;
}

std::string FooterText(int page, int total)
{
    // An int takes at most 11 characters, so two of them, the separator and the terminator need 26
    // bytes.
    char footer[32];
    std::snprintf(footer, sizeof footer, "%d / %d", page, total);
    return footer;
}

// The body keeps its screen size on paper; title and footer are in device pixels.
Fonts MakeFonts(const TextStyle& style, int dpi)
{
    // At size 12 and 600 dpi the body is -12 * 600 / 96 = -75, the title -120 and the footer -60;
    // the last two do not follow the dpi.
    return Fonts{MakeFont(style.face, -style.size * dpi / ScreenDpi, 400), MakeFont(style.face, -10 * style.size, 700),
                 MakeFont(style.face, -5 * style.size, 400)};
}

// The printable area and the heights of the three fonts, in device pixels.
struct PageMetrics
{
    int width = 0;
    int height = 0;
    int titleHeight = 0;
    int footerHeight = 0;
    int lineHeight = 1;
};

PageMetrics MeasurePage(platform::DeviceContext& dc, const Fonts& fonts)
{
    PageMetrics m;
    // The unprintable margin is taken off twice, once for each side, using the left and top
    // offsets for both.
    m.width = dc.GetDeviceCaps(platform::PHYSICALWIDTH) - 2 * dc.GetDeviceCaps(platform::PHYSICALOFFSETX);
    m.height = dc.GetDeviceCaps(platform::PHYSICALHEIGHT) - 2 * dc.GetDeviceCaps(platform::PHYSICALOFFSETY);
    dc.SelectFont(fonts.title);
    m.titleHeight = dc.GetTextMetrics().height;
    dc.SelectFont(fonts.footer);
    m.footerHeight = dc.GetTextMetrics().height;
    // Measured last so that the body font stays selected: RunPages wraps the text straight after
    // this call.
    dc.SelectFont(fonts.body);
    m.lineHeight = std::max(1, dc.GetTextMetrics().height);
    return m;
}

// The title (page 1) and the footer (when there is more than one page); gives
// the top and bottom of the room left for the text.
std::pair<int, int> DrawPageFrame(platform::DeviceContext& dc, const Fonts& fonts, const PageMetrics& m,
                                  const String& title, int page, int total)
{
    constexpr unsigned OneLine = platform::DT_SINGLELINE | platform::DT_NOPREFIX;
    int top = 0;
    if (page == 1 && !title.IsEmpty())
    {
        dc.SelectFont(fonts.title);
        platform::Rect titleRect{0, 0, m.width, m.titleHeight};
        dc.DrawText(title.GetText(), titleRect, platform::DT_CENTER | OneLine);
        // Twice the title's height leaves a gap of one title line above the text.
        top = 2 * m.titleHeight;
    }
    // UnknownPageCount is above 1, so the counting pass draws footers and keeps room for them.
    const bool footer = total > 1;
    if (footer)
    {
        dc.SelectFont(fonts.footer);
        platform::Rect footerRect{0, 0, m.width, m.height};
        dc.DrawText(FooterText(page, total), footerRect, platform::DT_RIGHT | platform::DT_BOTTOM | OneLine);
    }
    // RunPages draws the text lines next and relies on the body font being current.
    dc.SelectFont(fonts.body);
    // With a page height of 6000 and a footer height of 60, the text must end by 5880.
    return {top, m.height - 2 * (footer ? m.footerHeight : m.titleHeight)};
}

// One run through the document: every page formatted, those of the job's range
// output. total is the page count the footers show (UnknownPageCount in the
// counting pass).
PassOutcome RunPages(platform::PrintJob& job, const std::string& text, const String& title, const TextStyle& style,
                     int total, RichTextPrintResult* result)
{
    PassOutcome outcome;
    platform::DeviceContext* dc = job.GetDeviceContext();
    if (!dc)
        return outcome;
    const Fonts fonts = MakeFonts(style, dc->GetDeviceCaps(platform::LOGPIXELSY));
    const platform::FontHandle previous = dc->CurrentFont();
    const PageMetrics m = MeasurePage(*dc, fonts);
    const LineLayout layout(*dc,
                            MakeTabStops(style.tabSetting, style.tabPositions, dc->GetDeviceCaps(platform::LOGPIXELSX)));
    // Wrapped once for all pages, so the page breaks are just positions in this list.
    const std::vector<std::string> lines = WrapText(layout, text, m.width);

    std::size_t next = 0;
    int page = 0;
    do
    {
        page++;
        platform::DeviceContext* pageDc = job.StartPage();
        if (!pageDc)
            return outcome;
        const auto [top, bottom] = DrawPageFrame(*pageDc, fonts, m, title, page, total);
        // At least one line per page, so that a page too small for any still ends.
        int y = top;
        do
        {
            if (next < lines.size())
                layout.Run(lines[next++], true, 0, y);
            // A further line is placed only if its full height fits: with top 0, line height 100
            // and bottom 950, the page takes nine lines.
            y += m.lineHeight;
        } while (next < lines.size() && y + m.lineHeight <= bottom);
        // Pages outside the range go through the same steps, because the text on them must be
        // consumed for later pages to start in the right place; they are just not recorded.
        if (result && job.IsPageInRange(page))
        {
            result->printedPages.push_back(page);
            result->footers.push_back(total > 1 ? FooterText(page, total) : std::string());
        }
        if (job.EndPage() != platform::PrintError::None)
            return outcome;
    } while (next < lines.size() && !job.IsPastRange());
    dc->SelectFont(previous);
    outcome.ok = true;
    outcome.pages = next >= lines.size() ? page : 0;
    return outcome;
}

String ParentText(platform::HWND parent)
{
    if (!parent)
        return String("Document");
    // Zeroed first, so a call that writes nothing falls back to "Document" like an empty window
    // title does.
    char buffer[256] = {};
    platform::GetWindowText(parent, buffer, sizeof buffer);
    return buffer[0] ? String(buffer) : String("Document");
}

// Counts the pages on the default printer's paper, nothing printed.
int CountPages(const std::string& text, const String& title, const TextStyle& style,
               const platform::PrintSettings& defaults)
{
    const File scratch = File::MakeTempFile();
    if (scratch.IsEmpty())
        return UnknownPageCount;
    platform::PrintSettings settings = defaults;
    // Sends the output to the scratch file instead of the printer, while the other settings stay
    // as given so that the layout is measured on that paper.
    settings.outputFile = ToNativePath(scratch);
    // First page 1 with last page 0 is the pair PrintRichText also uses for all pages; a narrower
    // range could end the pass before the text does and give 0.
    settings.firstPage = 1;
    settings.lastPage = 0;
    platform::PrintJob job;
    int count = 0;
    if (job.StartDoc(settings) == platform::PrintError::None)
        count = RunPages(job, text, title, style, UnknownPageCount, nullptr).pages;
    // Aborted whether or not the pass worked, and before the scratch file is deleted.
    job.AbortDoc();
    (void)scratch.Delete();
    // A count that failed does not stop the print: the question is then asked with the widest page
    // range.
    return count > 0 ? count : UnknownPageCount;
}

} // namespace

bool PrintRichText(const String& text, const String& title, const String& faceName, int size, int tabSetting,
                   const int* tabPositions, platform::HWND parent, RichTextPrintResult* result,
                   const platform::PrintSettings* start)
{
    RichTextPrintResult local;
    RichTextPrintResult& out = result ? *result : local;
    // Cleared before anything can return, so a result object used again carries no pages from an
    // earlier print.
    out = RichTextPrintResult();
    PrintDialog* dialog = Service<PrintDialog>::Find();
    PrintQuestion question;
    if (start != nullptr)
        question.settings = *start;
    question.settings.documentName = ParentText(parent).ToUTF8().GetText();
    // Reported as a cancelled print and not as a failure, before any page is laid out.
    if (!dialog)
    {
        out.cancelled = true;
        return true;
    }
    const TextStyle style{faceName, size, tabSetting, tabPositions};
    const std::string body(text.GetText());
    // Has to come before the question, which shows the total as its last page.
    const int total = CountPages(body, title, style, question.settings);
    question.maxPage = total;
    question.toPage = total;
    if (!dialog->Ask(question))
    {
        out.cancelled = true;
        return true;
    }
    out.pageCount = total;
    // Copied only after Ask, which receives the question by reference and can change the settings
    // in it.
    platform::PrintSettings settings = question.settings;
    settings.firstPage = question.pageRange ? question.fromPage : 1;
    settings.lastPage = question.pageRange ? question.toPage : 0;
    platform::PrintJob job;
    if (job.StartDoc(settings) != platform::PrintError::None)
        return false;
    // A started job ends in exactly one of two ways: AbortDoc when a page failed, EndDoc when the
    // run went through.
    if (!RunPages(job, body, title, style, total, &out).ok)
    {
        job.AbortDoc();
        return false;
    }
    return job.EndDoc() == platform::PrintError::None;
}
