// The sheet as an HTML page: the body of one page or of all pages, the page
// container with the consultation page's navigation bar, the login page and
// the progress bar.
#include "sheets/Sheet.h"

#include "core/io/OutputStream.h"
#include "core/text/NumberText.h"
#include "objects/Object.h"
#include "objects/RenderFlags.h"
#include "sheets/writers/PageServices.h"
#include "sheets/writers/PageWriterTexts.h"
#include "sheets/writers/PageWritingPass.h"
#include "sheets/writers/WebFormRequest.h"
#include "ui/draw/ScreenDC.h"
#include "html/HTMLOutputStream.h"
#include "html/HtmlColour.h"
#include "html/HtmlEscape.h"
#include "html/JsEscape.h"

#include <algorithm>
#include <map>

using namespace pagewriter;

namespace
{
// The mask objects repeated on pages, from the last object of the list to the first.
ObjectList CollectRepeatedMasks(const Sheet& sheet)
{
    // The pointers are borrowed; the sheet's own list still owns the objects.
    ObjectList masks;
    const auto& objects = sheet.GetObjects();
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if (((*it)->GetKind() & RepeatedMaskKinds) != 0 && (*it)->mask)
            masks.push_back(it->get());
    return masks;
}

// The z-index of each object: its place in the reversed list (0 for the back-most).
std::map<const Object*, int> PageZIndices(const ObjectList& list)
{
    // With three objects the first gets 2 and the last 0, so the first of the list lies on top.
    // The list must therefore still be in its collected order, before any sort for reading.
    std::map<const Object*, int> indices;
    const int count = static_cast<int>(list.size());
    for (int i = 0; i < count; ++i)
        indices[list[static_cast<std::size_t>(i)]] = count - 1 - i;
    return indices;
}

// Returns the complete style attribute with its closing quote, so callers can append further
// attributes. A border is added only when it is not empty.
String PositionedStyle(const platform::Rect& r, int z, const String& border)
{
    return String("style=\"position: absolute; left: %spx; top: %spx; width: %spx; height: %spx; z-index: %s%s\"")
        .Format6(IntegerText(r.left), IntegerText(r.top), IntegerText(r.Width()), IntegerText(r.Height()),
                 IntegerText(z), border.IsEmpty() ? String() : "; " + border);
}

// Both forms are positioned relative, which makes the container the origin for the absolutely
// positioned objects inside it.
String ContainerStyle(const platform::Rect& r, bool centred)
{
    const char* format = centred
                             ? "style=\"position: relative; width: %spx; height: %spx; margin-left: auto; margin-right: auto\"%s"
                             : "style=\"position: relative; left: 0px; top: 0px; width: %spx; height: %spx\"%s";
    const String direction = FormDirectionAttributes().IsEmpty() ? String() : String(" dir=\"RTL\"");
    return String(format).Format3(IntegerText(r.Width()), IntegerText(r.Height()), direction);
}

} // namespace

// The table starts hidden and its cell empty; the two ids let a script find them.
void pagewriter::WritePopupTable(HTMLOutputStream& html, const char* tableId, const char* cellId)
{
    html.WriteTagWithAttributes("table",
                                String("cellpadding=\"0\" cellspacing=\"0\" style=\"border: 1px solid #000000; "
                                       "position: absolute; z-index: 32767; display: none\" id=\"") +
                                    tableId + "\"",
                                true);
    html.WriteTag("tr", true);
    html.WriteTagWithAttributes("td", String("id=\"") + cellId + "\"", false);
    html.WriteTag("/td", true);
    html.WriteTag("/tr", true);
    html.WriteTag("/table", true);
}

namespace
{
// The click of a navigation button of a consultation page.
String PageLocationScript(const String& studyURL, const String& query, int pageNumber, bool frames)
{
    // The page is appended with "&", so address and query together must already have opened the
    // query part. Both are escaped because they stand inside a quoted script string. The page
    // number counts from 1.
    const String script = String("location='%s%s&page=%s'")
                              .Format3(EscapeJsString(studyURL), EscapeJsString(query), IntegerText(pageNumber));
    return frames ? "parent." + script : script;
}
} // namespace

// The page counts from 0 but is shown from 1: page 0 of 5 reads "1 / 5".
void pagewriter::WritePageCounter(HTMLOutputStream& html, int page, int count)
{
    html.WriteTagWithAttributes("span", FormatCssStyleAttribute("Arial", 8, 0, 0), false);
    html.WriteText(" " + IntegerText(page + 1) + " / " + IntegerText(count) + " ");
    html.WriteRaw("\r\n");
    html.WriteTag("/span", false);
}

// Draws the bar as a table of one or two cells whose widths are percentages. They are rounded
// down: page 0 of 3 gives 33 and 66.
void Sheet::WriteProgressBar(HTMLOutputStream& html, int page)
{
    // At least 1, so that the divisions below cannot be by zero.
    const int count = std::max(pageCount, 1);
    html.WriteTagWithAttributes("table", "class=\"progress\" cellpadding=\"0\" cellspacing=\"0\"", true);
    html.WriteTag("tr", true);
    html.WriteTagWithAttributes("td", String("width=\"%s%%\" class=\"td_done\"").Format1(IntegerText((page + 1) * 100 / count)),
                                false);
    html.WriteTag("/td", true);
    // On the last page the done cell takes the full 100 percent and the second cell is left out.
    if (page + 1 != count)
    {
        html.WriteTagWithAttributes(
            "td", String("width=\"%s%%\" class=\"td_todo\"").Format1(IntegerText((count - page - 1) * 100 / count)), false);
        html.WriteTag("/td", true);
    }
    html.WriteTag("/tr", true);
    html.WriteTag("/table", true);
}

// Writes the objects of one page, or of all pages when page is negative, without any container
// around them. It also reports through bottom the lowest edge reached, which WritePageHTML uses
// for the container's height.
String Sheet::WritePageBody(const String& prefix, int observation, int page, bool flow, bool positioned, bool images,
                            const String& query, int offset, int& bottom, Strings& files)
{
    PageWritingPass pass(*this);
    Recalculate(false);
    String out;
    BufferOutputStream buffer(out);
    HTMLOutputStream html(buffer);
    // Reset before any object is written. WritePageHTML looks at the first two after this call, so
    // resetting them later would lose what was found.
    needsActiveContent = needsInputPopup = needsCalendar = false;
    // Clears the mark that WriteLoginPage sets.
    writingLoginPage = false;
    const bool exact = UsesPositionedLayout(flow, positioned);
    const ObjectList masks = CollectRepeatedMasks(*this);
    ScreenDC dc;
    dc.SetGdiPlusMode(UsesAntiAliasing());
    const int pageHeight = GetFullPageRect(0).Height();
    const SheetPageServices& services = GetPageServices();
    bottom = 0;
    // Declared outside the page loop, so it does not start again at 1 on each page.
    int counter = 1;
    for (int p = 0; p < pageCount; ++p)
    {
        if (page >= 0 && p != page)
            continue;
        const String imageBase = services.MapStudyFile(*this, MakePageImageBase(prefix, p));
        ObjectList list;
        CollectPageObjects(PageObjectKinds, false, p, list);
        // In the positioned layout the masks appear on every page, in the flowing one only on the
        // sheet's first. A flowing call for a later page alone therefore has none.
        if (exact || p == 0)
            for (Object* mask : masks)
            {
                // The mask objects themselves are placed for this page, so RestoreMasks must run
                // at the end of each turn.
                pass.PlaceMask(*mask, p, p * pageHeight);
                list.push_back(mask);
            }
        // Hidden objects go before the z-indices are counted, so they take up no places.
        std::erase_if(list, [observation](const Object* o) { return !o->IsVisibleFor(observation); });
        // Must come before the sort, which changes the order from which the stacking is derived.
        const std::map<const Object*, int> zIndices = PageZIndices(list);
        SortReadingOrder(list);
        for (Object* object : list)
        {
            platform::Rect r = object->rect;
            // Only the copy is widened and moved; the object's own rectangle stays as it is.
            r.right += 2;
            // Object positions run on down the sheet. With a page height of 1000, an object at
            // 2100 on page 2 moves to 100 when that page is written alone, and stays at 2100 when
            // all are written.
            if (page >= 0)
                r.Offset(0, -p * pageHeight);
            r.Offset(0, offset);
            const unsigned objectKind = object->GetKind();
            // Entries are written as images in any case; with images set, so are the kinds outside
            // DrawnKinds.
            const bool asImage = objectKind == KindEntry || (images && (objectKind & DrawnKinds) == 0);
            // Objects written as images get no style border, and neither do shapes.
            const String border =
                objectKind != KindEntry && objectKind != KindShape && !asImage ? object->GetBorderCSS() : String();
            if (exact)
                html.WriteTagWithAttributes(
                    "div", PositionedStyle(r, zIndices.at(object), border) + object->GetFrameClass(), true);
            if (asImage)
                object->WriteAsImage(html, observation, exact, imageBase, counter, files);
            else
                object->WriteHTML(html, &dc, query, observation, p, exact, imageBase, counter, files);
            html.WriteTag(exact ? "/div" : "br/", true);
            // Uses the moved rectangle, so the offset for a bar at the top is already included.
            bottom = std::max(bottom, r.bottom);
        }
        // With all pages written, a break follows each of them, the last one included.
        if (page < 0)
        {
            html.WriteTagWithAttributes("div", "class=\"pagebreak\"", false);
            html.WriteTag("/div", true);
        }
        pass.RestoreMasks();
    }
    return out;
}

// Puts the body into its container, adds the navigation bar above or below it, and then the popup
// table and script link if the body asked for them. With a negative page all pages are written and
// there is no bar.
String Sheet::WritePageHTML(const String& prefix, int observation, int page, bool flow, bool positioned, bool images,
                            const String& query, bool noNavigation, String& headText, Strings& files)
{
    PageWritingPass pass(*this);
    Recalculate(false);
    const bool exact = UsesPositionedLayout(flow, positioned);
    const bool bar = !noNavigation && page >= 0;
    // Toolbar 0 puts the bar at the top and 2 leaves it out; other values put it at the bottom.
    const bool barAtTop = bar && toolbar == 0;
    const bool barDrawn = bar && toolbar != 2;
    int bottom = 0;
    // The body is made first although it is placed later: its lowest edge sets the container's
    // height, and writing it settles which extras are needed. For a bar at the top its objects are
    // moved down by BarHeight.
    const String body =
        WritePageBody(prefix, observation, page, flow, positioned, images, query, barAtTop ? BarHeight : 0, bottom, files);
    String out;
    BufferOutputStream buffer(out);
    HTMLOutputStream html(buffer);
    platform::Rect container = GetFullPageRect(0);
    // For all pages the height reaches the end of the last page, for a single page only the lowest
    // object. The lower limit of 0 keeps the page index from going negative on a sheet without
    // pages.
    container.bottom = page < 0 ? GetFullPageRect(std::max(pageCount - 1, 0)).bottom : bottom;
    if (barDrawn)
        container.bottom += BarHeight;
    if (exact)
        html.WriteTagWithAttributes("div", ContainerStyle(container, IsForm() && centreInBrowser), true);
    if (!barAtTop)
        html.WriteRaw(body);
    if (barDrawn)
    {
        // A bar at the bottom takes the last BarHeight pixels, the strip just added to the
        // container.
        if (exact)
            html.WriteTagWithAttributes(
                "div",
                String("style=\"position: absolute; left: %spx; top: %spx; width: %spx; height: %spx\"")
                    .Format4(IntegerText(container.left), IntegerText(barAtTop ? 0 : container.bottom - BarHeight),
                             IntegerText(container.Width()), IntegerText(BarHeight)),
                true);
        if (!barAtTop)
            html.WriteRule("style=\"margin-top:10px\"");
        const SheetPageServices& services = GetPageServices();
        const String studyURL = services.GetStudyURL(*this);
        const bool frames = services.UsesFrames();
        html.WriteTagWithAttributes("table", "border=\"0\"", true);
        html.WriteTag("tr", true);
        html.WriteTag("td", false);
        // The page counts from 0 but the address counts from 1. On page index 2, the third page,
        // the previous button asks for page 2 and the next button for page 4.
        if (page > 0)
            html.WriteButton(String(), PageWriterText(*this, 33473, "Précédent"),
                             PageLocationScript(studyURL, query, page, frames), "class=\"button_navigation\"");
        html.WriteTag("/td", true);
        // A one-page sheet shows no progress; otherwise 1 gives the counter, 2 the bar, and other
        // values an empty cell.
        if (pageCount > 1)
        {
            html.WriteTag("td", false);
            if (progress == 1)
                WritePageCounter(html, page, pageCount);
            else if (progress == 2)
                WriteProgressBar(html, page);
            html.WriteTag("/td", true);
        }
        html.WriteTag("td", false);
        if (page < pageCount - 1)
            html.WriteButton(String(), PageWriterText(*this, 33502, "Suivant"),
                             PageLocationScript(studyURL, query, page + 2, frames), "class=\"button_navigation\"");
        html.WriteTag("/td", true);
        html.WriteTag("/tr", true);
        html.WriteTag("/table", true);
        if (barAtTop)
            html.WriteTag("hr/", true);
        if (exact)
            html.WriteTag("/div", true);
    }
    if (barAtTop)
        html.WriteRaw(body);
    if (exact)
        html.WriteTag("/div", true);
    if (needsInputPopup)
        WritePopupTable(html, "InputPopupID", "InputTableID");
    // Cleared in every case, so text the caller passes in is not kept.
    headText.Clear();
    if (needsActiveContent)
    {
        BufferOutputStream headBuffer(headText);
        HTMLOutputStream head(headBuffer);
        head.WriteScriptLink("/AC_RunActiveContent.js");
    }
    return out;
}

// Writes all pages in the positioned layout, whatever the sheet's layout settings, and for no
// observation. Its object loop resembles that of WritePageBody, but numbers the surrounding
// elements and does not filter by visibility.
String Sheet::WriteLoginPage(const String& prefix, const String& loginName, const String& passwordName, Strings& files)
{
    PageWritingPass pass(*this);
    Recalculate(false);
    String out;
    BufferOutputStream buffer(out);
    HTMLOutputStream html(buffer);
    platform::Rect container = GetFullPageRect(0);
    container.bottom = GetFullPageRect(std::max(pageCount - 1, 0)).bottom;
    html.WriteTagWithAttributes("div", ContainerStyle(container, centreInBrowser), true);
    SetOutputRendering(true);
    SetScriptVisibility(true);
    // This mark and the two field names are kept in members because the writing calls below do not
    // receive them as arguments. They must be set before the loop.
    writingLoginPage = true;
    needsActiveContent = needsInputPopup = false;
    loginFieldName = loginName;
    passwordFieldName = passwordName;
    const ObjectList masks = CollectRepeatedMasks(*this);
    ScreenDC dc;
    dc.SetGdiPlusMode(UsesAntiAliasing());
    const int pageHeight = GetFullPageRect(0).Height();
    // Numbers the surrounding elements across all pages, so their ids "div1", "div2" and so on do
    // not repeat; images is the separate counter handed to the objects.
    int counter = 1;
    int images = 1;
    for (int p = 0; p < pageCount; ++p)
    {
        const String imageBase = GetPageServices().MapStudyFile(*this, MakePageImageBase(prefix, p));
        ObjectList list;
        CollectPageObjects(LoginObjectKinds, false, p, list);
        for (Object* mask : masks)
        {
            pass.PlaceMask(*mask, p, p * pageHeight);
            list.push_back(mask);
        }
        const std::map<const Object*, int> zIndices = PageZIndices(list);
        SortReadingOrder(list);
        // Empty titles go after the z-indices are taken, so the remaining objects keep the values
        // they had.
        std::erase_if(list, [](const Object* o) { return o->GetKind() == KindTitle && o->IsEmpty(); });
        for (Object* object : list)
        {
            platform::Rect r = object->rect;
            r.right += 2;
            r.Offset(0, -p * pageHeight);
            String caption;
            object->GetQuestionCaption(caption);
            // Card kinds are written as images and, like shapes, get no style border.
            const bool card = (object->GetKind() & CardKindsAsImages) != 0;
            const String border = object->GetKind() != KindShape && !card ? object->GetBorderCSS() : String();
            html.WriteTagWithAttributes(
                "div",
                String("id=\"div%s\"  name=\"%s\" ").Format2(IntegerText(counter), EscapeHtmlAttribute(caption)) +
                    PositionedStyle(r, zIndices.at(object), border) + object->GetFrameClass(),
                true);
            if (card)
                object->WriteAsImage(html, -1, true, imageBase, images, files);
            else
                object->WriteHTML(html, &dc, String(), -1, p, true, imageBase, images, files);
            html.WriteTag("/div", true);
            ++counter;
        }
        // Undoes PlaceMask before the next page places the same masks again.
        pass.RestoreMasks();
    }
    html.WriteTag("/div", true);
    // Closes a form whose opening tag this method does not write directly.
    html.WriteTag("/form", true);
    return out;
}
