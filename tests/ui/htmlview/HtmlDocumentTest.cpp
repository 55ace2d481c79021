/*
 * Draws small HTML pages into a bitmap in memory and checks the pixels against the boxes, texts
 * and links the document reports. Render does the common work and returns bitmap and document
 * together; since the page is drawn at (0, 0), a box from GetBoxes can be used directly as an area
 * of the bitmap. The helpers then count dark pixels or pixels of one exact colour inside such a
 * box. A last test checks, without drawing, how addresses in a page turn into local paths.
 */
#include "ui/htmlview/HtmlDocument.h"

#include "ui/htmlview/HtmlPaths.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodecs.h"
#include "tests/support/TestOutput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{

using platform::Bitmap;
using platform::DeviceContext;
using platform::Rect;

// Alpha is in the top byte, then red, green and blue, so this is the opaque form of the #EDF3FE
// used in ShadedTable. The two must change together.
constexpr std::uint32_t Shade = 0xFFEDF3FE;
constexpr std::uint32_t White = 0xFFFFFFFF;

struct Rendered
{
    std::shared_ptr<Bitmap> bitmap;
    std::unique_ptr<HtmlDocument> document;
};

// Relative addresses in the page are resolved from the folder. The height only limits the bitmap,
// not the layout, so what lies lower on a longer page is missing from the pixels.
Rendered Render(const std::string& page, const std::string& folder = "/", int width = 400, int height = 240)
{
    Rendered out{Bitmap::Create(width, height), std::make_unique<HtmlDocument>()};
    auto dc = DeviceContext::CreateForBitmap(out.bitmap);
    // The white ground is what rows without a colour of their own are compared with.
    dc->FillRect(Rect{0, 0, width, height}, platform::ColorRef(0xFFFFFF));
    out.document->Load(page, folder);
    (void)out.document->Layout(width);
    // Drawing comes after Layout, which places the boxes for the given width.
    out.document->Draw(*dc, 0, 0, Rect{0, 0, width, height});
    // Pending drawing has to reach the bitmap before the tests read its pixels.
    dc->Flush();
    return out;
}

// Dark means red, green and blue all below 128; alpha is ignored. Neither the row shade nor pure
// red counts, as each has a channel at 128 or more.
bool IsInk(std::uint32_t argb)
{
    return ((argb >> 16) & 0xFF) < 0x80 && ((argb >> 8) & 0xFF) < 0x80 && (argb & 0xFF) < 0x80;
}

// The box is clipped on all four sides, so one that lies partly or wholly outside is allowed and
// gives a smaller count or 0.
int InkInside(const Bitmap& bitmap, const Rect& box)
{
    int ink = 0;
    for (int y = std::max(0, box.top); y < std::min(bitmap.Height(), box.bottom); ++y)
        for (int x = std::max(0, box.left); x < std::min(bitmap.Width(), box.right); ++x)
            ink += IsInk(bitmap.GetPixel(x, y)) ? 1 : 0;
    return ink;
}

// The match is exact, alpha included, so the blended pixels at the edges of letters do not count
// as background.
int CountColour(const Bitmap& bitmap, const Rect& box, std::uint32_t argb)
{
    int count = 0;
    for (int y = std::max(0, box.top); y < std::min(bitmap.Height(), box.bottom); ++y)
        for (int x = std::max(0, box.left); x < std::min(bitmap.Width(), box.right); ++x)
            count += bitmap.GetPixel(x, y) == argb ? 1 : 0;
    return count;
}

// Without cell spacing no white gaps cut through the shaded rows, which the count of background
// pixels depends on.
const char* const ShadedTable = "<html><head><title>Liste</title><style>td { font-family: Arial; }</style></head><body>"
                                "<table cellspacing=\"0\">"
                                "<tr bgcolor=\"#EDF3FE\"><td>Anne</td><td>31</td></tr>"
                                "<tr><td>Bruno</td><td>45</td></tr>"
                                "<tr bgcolor=\"#EDF3FE\"><td>Chloé</td><td>27</td></tr>"
                                "</table><script>document.write('run')</script></body></html>";

TEST(HtmlDocumentTest, TableRowsAreShadedWhereTheirColourSaysAndEveryCellShowsItsText)
{
    const Rendered page = Render(ShadedTable);
    const std::vector<Rect> rows = page.document->GetBoxes("tr");
    ASSERT_EQ(3u, rows.size());
    const std::uint32_t expected[] = {Shade, White, Shade};
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        SCOPED_TRACE(i);
        ASSERT_FALSE(rows[i].IsEmpty());
        // A row reaching below the bitmap would lose pixels to clipping and fail the share below
        // for the wrong reason.
        ASSERT_LE(rows[i].bottom, page.bitmap->Height());
        // Most of the row is its background; the rest is the ink of its texts.
        EXPECT_GT(CountColour(*page.bitmap, rows[i], expected[i]) * 2, rows[i].Width() * rows[i].Height());
        if (i > 0)
        {
            // Boxes may touch but not overlap, or one row's colour would be counted in another.
            EXPECT_GE(rows[i].top, rows[i - 1].bottom);
        }
    }
    const std::vector<Rect> cells = page.document->GetBoxes("td");
    ASSERT_EQ(6u, cells.size());
    for (const Rect& cell : cells)
        EXPECT_GT(InkInside(*page.bitmap, cell), 10) << cell.left << "," << cell.top;
    // Nothing is drawn below the table.
    EXPECT_EQ(0, InkInside(*page.bitmap, Rect{0, rows.back().bottom + 2, page.bitmap->Width(), page.bitmap->Height()}));
    EXPECT_EQ("Liste", page.document->GetTitle());
    EXPECT_NE(std::string::npos, page.document->GetText().find("Chloé"));
    // A script is text of the page, never run and never shown.
    EXPECT_EQ(std::string::npos, page.document->GetText().find("run')"));
}

TEST(HtmlDocumentTest, EscapedMarkupShowsAsItsLiteralText)
{
    // The entities must become characters only after the tags are recognised: the text then reads
    // as markup, yet no b element exists.
    const Rendered page = Render("<table><tr><td>&lt;b&gt;x&lt;/b&gt;</td></tr></table>");
    EXPECT_NE(std::string::npos, page.document->GetText().find("<b>x</b>"));
    EXPECT_TRUE(page.document->GetBoxes("b").empty());
}

TEST(HtmlDocumentTest, TheLinkUnderAPointIsItsAddressAndElsewhereNothing)
{
    const Rendered page =
        Render("<p>Voir <a href=\"35001.htm\"><b>la liste</b></a> ou <a href=\"index.htm\">le sommaire</a>.</p>");
    // The first link wraps a b element, so the point falls on bold text and LinkAt has to find the
    // link around it.
    const std::vector<Rect> links = page.document->GetBoxes("a");
    ASSERT_EQ(2u, links.size());
    const std::string expected[] = {"35001.htm", "index.htm"};
    // The point is 2 pixels in from the left edge at half height: a box from (10, 8) to (60, 24)
    // is probed at (12, 16).
    for (std::size_t i = 0; i < links.size(); ++i)
        EXPECT_EQ(expected[i], page.document->LinkAt(links[i].left + 2, (links[i].top + links[i].bottom) / 2));
    EXPECT_EQ("", page.document->LinkAt(1, 1));
}

TEST(HtmlDocumentTest, ALocalPictureIsDrawnAndARemoteOneIsNeverFetched)
{
    const std::filesystem::path folder = testsupport::PerTestOutput("htmlview");
    std::filesystem::create_directories(folder);
    auto picture = Bitmap::Create(20, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            picture->SetPixel(x, y, 0xFFFF0000);
    ASSERT_EQ(platform::ImageError::None, platform::SavePng(*picture, (folder / "rouge.png").string()));
    const Rendered page = Render("<p><img id=\"local\" src=\"rouge.png\"><img id=\"remote\" "
                                 "src=\"http://192.0.2.1/x.png\"></p>",
                                 folder.string());
    const std::vector<Rect> local = page.document->GetBoxes("#local");
    ASSERT_EQ(1u, local.size());
    EXPECT_EQ(20, local[0].Width());
    // The middle of the 20 by 10 picture, away from any blending at its edges.
    EXPECT_EQ(0xFFFF0000, page.bitmap->GetPixel(local[0].left + 10, local[0].top + 5));
    const std::vector<Rect> remote = page.document->GetBoxes("#remote");
    ASSERT_EQ(1u, remote.size());
    // The element still has its box, but without a width, since no picture was loaded for it.
    EXPECT_EQ(0, remote[0].Width());
}

TEST(HtmlPathsTest, AddressesResolveToLocalFilesOrAreRemote)
{
    struct Case
    {
        const char* address;
        bool remote;
        // Empty when the address has no local path, which is not the same as remote: a file
        // address on another host, like the empty address, is neither remote nor local.
        const char* local;
    };
    // Relative addresses start from /tmp/site, and ".." climbs out of it. The query and the
    // fragment are dropped, %20 becomes a space, and the scheme is recognised in capitals too.
    const Case cases[] = {
        {"index.htm", false, "/tmp/site/index.htm"},
        {"../35001.htm", false, "/tmp/35001.htm"},
        {"./a/./b.htm?x=1#haut", false, "/tmp/site/a/b.htm"},
        {"/var/page.htm", false, "/var/page.htm"},
        {"file:///var/www/une%20page.htm", false, "/var/www/une page.htm"},
        {"file://localhost/var/a.htm", false, "/var/a.htm"},
        {"file://autre/var/a.htm", false, ""},
        {"http://example.org/35001.htm", true, ""},
        {"HTTPS://example.org/", true, ""},
        {"mailto:a@b.fr", true, ""},
        {"javascript:alert(1)", true, ""},
        {"", false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(c.remote, IsRemoteHtmlAddress(c.address));
        EXPECT_EQ(c.local, ResolveHtmlLocalPath("/tmp/site", c.address));
    }
    // Folders come back with a closing slash, and one already on the base is not doubled.
    EXPECT_EQ("/tmp/site/a/", ResolveHtmlFolder("/tmp/site/", "a/b.htm"));
    EXPECT_EQ("/tmp/", HtmlFolderOf("/tmp/x.htm"));
}

} // namespace
