// A sheet's pages as pictures: in one text with anchors and a table of
// contents, or one text per page with an index and links between pages.
#include "sheets/Sheet.h"

#include "core/io/OutputStream.h"
#include "core/text/NumberText.h"
#include "objects/RenderFlags.h"
#include "sheets/writers/PageServices.h"
#include "sheets/writers/PageWriterTexts.h"
#include "sheets/writers/PageWritingPass.h"
#include "sheets/writers/SheetListPages.h"
#include "html/HTMLOutputStream.h"
#include "html/HtmlEscape.h"

#include <functional>

namespace
{
// Opens an "a" element with one attribute, a name for a jump target or an href for a link, and
// leaves the closing tag to the caller. The value is escaped here, so callers pass plain file
// names and page numbers.
void WritePictureSetAnchor(HTMLOutputStream& html, const char* attribute, const String& value, bool lineEnd)
{
    html.WriteTagWithAttributes("a", String(attribute) + "=\"" + EscapeHtmlAttribute(value) + "\"", lineEnd);
}

// The page's picture for the observation, listed when it was written.
void WritePictureSetImage(Sheet& sheet, HTMLOutputStream& html, const String& prefix, int observation, int page,
                          Strings& files)
{
    const SheetPageServices& services = GetPageServices();
    // The number in the name counts from one, while page counts from zero. The unique name and the
    // random digits keep the pictures of separate calls apart.
    const String name = File::MakeUniqueName("_") + RandomHexDigits16() + prefix + IntegerText(page + 1);
    const String path = sheet.DrawPageImage(services.MapStudyFile(sheet, name), observation, page);
    if (path.IsEmpty())
        return;
    html.WriteImage(services.GetImageURL(path), String("page %s").Format1(IntegerText(page + 1)), String());
    // Only pictures that were drawn reach the list: an empty path has already returned without
    // writing an image.
    files.AddString(path);
}

// Each call writes into its own string, so calls can nest: WriteSheetsPicturePages runs
// WritePicturePages inside its callback and inserts the finished text. The callback has finished
// when this returns, which is why callers may capture locals by reference.
String PictureSetText(const std::function<void(HTMLOutputStream&)>& write)
{
    String out;
    BufferOutputStream buffer(out);
    HTMLOutputStream html(buffer);
    write(html);
    return out;
}
} // namespace

// Returns the contents, or an empty text when anchors is false, and adds one text to pageTexts for
// each page written. A negative page writes the whole sheet; otherwise page is a zero-based index,
// and one past the last page adds no text.
String Sheet::WritePicturePages(const String& target, const String& prefix, int observation, int page, bool anchors,
                                bool conditions, Strings& pageTexts, Strings& files)
{
    PageWritingPass pass(*this);
    Recalculate(false);
    // With the target report.htm and the prefix 2_, the contents anchor is report2_0 and the page
    // anchors are report2_1, report2_2 and so on. Zero is free for the contents because page
    // numbers start at one.
    const String base = File(target).GetNameWithoutExtension() + prefix;
    const bool allPages = pageCount > 1 && page < 0;
    // A prefix turns the page anchors on even for a sheet of one page, whose contents entry is
    // then a single link instead of a list.
    const bool pageAnchors = (anchors && allPages) || !prefix.IsEmpty();
    String contents;
    if (anchors)
        contents = PictureSetText([&](HTMLOutputStream& html) {
            WritePictureSetAnchor(html, "name", base + "0", false);
            if (allPages)
            {
                html.WriteText(GetName());
                if (!prefix.IsEmpty())
                    html.WriteRaw("\r\n");
                html.WriteTag("ul", true);
                for (int n = 1; n <= pageCount; ++n)
                {
                    html.WriteTag("li", false);
                    WritePictureSetAnchor(html, "href", "#" + base + IntegerText(n), false);
                    html.WriteText(GetPageTitle(n - 1));
                    html.WriteTag("/a", true);
                    html.WriteTag("/li", true);
                }
                html.WriteTag("/ul", true);
            }
            else if (!prefix.IsEmpty())
            {
                WritePictureSetAnchor(html, "href", "#" + base + "1", false);
                html.WriteText(GetName());
                html.WriteTag("/a", true);
            }
            html.WriteTag("/a", true);
            html.WriteTag("p", true);
        });
    SetOutputRendering(true);
    // With conditions the flag is lowered, the state in which the web form's VisibleWithValues
    // asks whether an object shows for an observation. It has to be set before the loop, where the
    // pages are drawn.
    SetScriptVisibility(!conditions);
    for (int p = 0; p < pageCount; ++p)
    {
        if (page >= 0 && p != page)
            continue;
        pageTexts.AddString(PictureSetText([&](HTMLOutputStream& html) {
            if (pageAnchors)
            {
                WritePictureSetAnchor(html, "name", base + IntegerText(p + 1), false);
                html.WriteRaw("\r\n");
            }
            WritePictureSetImage(*this, html, prefix, observation, p, files);
            if (pageAnchors)
            {
                html.WriteTag("br/", true);
                WritePictureSetAnchor(html, "href", "#" + base + "0", false);
                html.WriteText(PageWriterText(*this, 33404, "Haut de page"));
                html.WriteTag("/a", true);
            }
            html.WriteTag("p", true);
        }));
    }
    // The flag ends lowered whatever conditions was, so the raised state does not outlast the
    // drawing.
    SetScriptVisibility(false);
    return contents;
}

// Writes the sheet for one file per page. With several pages it returns the index and fills
// pageTexts and pageFiles in step, one entry each per page. With one page it returns that page's
// text and leaves both lists alone, so the caller must store it; with no page the result is empty.
String Sheet::WritePictureFiles(const String& target, const String& prefix, int observation, Strings& pageTexts,
                                Strings& pageFiles, Strings& files)
{
    PageWritingPass pass(*this);
    Recalculate(false);
    const File targetFile(target);
    const String base = targetFile.GetNameWithoutExtension() + prefix;
    const String extension = targetFile.GetExtension();
    const String topLink = targetFile.GetName();
    // Takes a one-based page number and gives a bare file name, so the links work only while the
    // pages lie in the same directory.
    auto pageLink = [&](int number) { return base + IntegerText(number) + "." + extension; };
    String index;
    if (pageCount > 1)
        index = PictureSetText([&](HTMLOutputStream& html) {
            html.WriteText(GetName());
            html.WriteRaw("\r\n");
            html.WriteTag("ul", true);
            for (int n = 1; n <= pageCount; ++n)
            {
                html.WriteTag("li", false);
                WritePictureSetAnchor(html, "href", pageLink(n), false);
                html.WriteText(GetPageTitle(n - 1));
                html.WriteTag("/a", true);
                html.WriteTag("/li", true);
            }
            html.WriteTag("/ul", true);
            html.WriteTag("p", true);
        });
    String single;
    for (int i = 0; i < pageCount; ++i)
    {
        const String text = PictureSetText([&](HTMLOutputStream& html) {
            if (pageCount > 1)
            {
                // Since i counts from zero and pageLink from one, pageLink(i) is the previous page
                // and pageLink(i + 2) the next. On the second of three pages, i is 1, the links go
                // to pages 1 and 3 and the counter reads 2 / 3. The first and last page keep the
                // words without a link.
                if (i > 0)
                    WritePictureSetAnchor(html, "href", pageLink(i), false);
                html.WriteText(PageWriterText(*this, 33467, "Page précédente"));
                if (i > 0)
                    html.WriteTag("/a", false);
                html.WriteText(" - ");
                if (progress == 1)
                    html.WriteText(IntegerText(i + 1) + " / " + IntegerText(pageCount));
                else if (progress == 2)
                    WriteProgressBar(html, i);
                html.WriteText(" - ");
                if (i < pageCount - 1)
                    WritePictureSetAnchor(html, "href", pageLink(i + 2), false);
                html.WriteText(PageWriterText(*this, 33468, "Page suivante"));
                if (i < pageCount - 1)
                    html.WriteTag("/a", false);
                html.WriteText(" - ");
            }
            // The link leads to the target file itself, which holds the index. A single page
            // without a prefix has no index to go back to and gets no link.
            if (pageCount > 1 || !prefix.IsEmpty())
            {
                WritePictureSetAnchor(html, "href", topLink, false);
                html.WriteText(PageWriterText(*this, 33404, "Haut de page"));
                html.WriteTag("/a", false);
            }
            html.WriteTag("p", true);
            WritePictureSetImage(*this, html, prefix, observation, i, files);
        });
        if (pageCount == 1)
            single = text;
        else
        {
            pageTexts.AddString(text);
            File pageFile = targetFile.GetDirectory();
            pageFile.Append(pageLink(i + 1), '/');
            pageFiles.AddString(pageFile);
        }
    }
    return pageCount > 1 ? index : single;
}

String WriteSheetsPicturePages(const std::vector<Sheet*>& sheets, const String& target, const String& prefix,
                               int observation, int page, bool anchors, bool conditions, Strings& pageTexts,
                               Strings& files)
{
    return PictureSetText([&](HTMLOutputStream& html) {
        html.WriteTag("ul", true);
        for (std::size_t n = 0; n < sheets.size(); ++n)
        {
            html.WriteTag("li", false);
            // The underscore keeps the anchors of different sheets apart: without it, page 11 of
            // sheet 1 and page 1 of sheet 11 would both end in 111. The result is finished HTML
            // and goes in raw.
            html.WriteRaw(sheets[n]->WritePicturePages(target, prefix + IntegerText(static_cast<int>(n) + 1) + "_",
                                                       observation, page, anchors, conditions, pageTexts, files));
            html.WriteTag("/li", true);
        }
        html.WriteTag("/ul", true);
    });
}

String WriteSheetsPictureFiles(const std::vector<Sheet*>& sheets, const String& target, const String& prefix,
                               int observation, Strings& pageTexts, Strings& pageFiles, Strings& files)
{
    const File targetFile(target);
    return PictureSetText([&](HTMLOutputStream& html) {
        html.WriteTag("ul", true);
        for (std::size_t n = 0; n < sheets.size(); ++n)
        {
            Sheet& sheet = *sheets[n];
            const String sheetPrefix = prefix + IntegerText(static_cast<int>(n) + 1) + "_";
            // This comes before the test of pageCount because the call recalculates the sheet, and
            // both must decide between index and single page on the same count.
            const String result = sheet.WritePictureFiles(target, sheetPrefix, observation, pageTexts, pageFiles, files);
            html.WriteTag("li", false);
            if (sheet.pageCount == 1)
            {
                // A single page comes back as text without a file, so it is named here as pageLink
                // would name page 1, linked from the list, and added to both lists together to
                // keep them in step.
                const String name = targetFile.GetNameWithoutExtension() + sheetPrefix + "1." + targetFile.GetExtension();
                WritePictureSetAnchor(html, "href", name, false);
                html.WriteText(sheet.GetName());
                html.WriteTag("/a", true);
                html.WriteTag("p", true);
                File pageFile = targetFile.GetDirectory();
                pageFile.Append(name, '/');
                pageTexts.AddString(result);
                pageFiles.AddString(pageFile);
            }
            else
                html.WriteRaw(result);
            html.WriteTag("/li", true);
        }
        html.WriteTag("/ul", true);
    });
}
