// The body of a web form: the objects of its pages with the entry controls
// of the input objects, in a positioned or flowing layout; the head scripts
// and the timer.
#include "sheets/Sheet.h"

#include "core/Service.h"
#include "core/io/OutputStream.h"
#include "core/text/NumberText.h"
#include "objects/Object.h"
#include "objects/RenderFlags.h"
#include "objects/drawn/DrawnTexts.h"
#include "script/samples/SampleConditions.h"
#include "sheets/SheetServices.h"
#include "sheets/writers/PageServices.h"
#include "sheets/writers/PageWriterTexts.h"
#include "sheets/writers/PageWritingPass.h"
#include "sheets/writers/WebFormRequest.h"
#include "stats/frequencies/StatisticFd.h"
#include "study/Study.h"
#include "study/StudySettings.h"
#include "ui/draw/ScreenDC.h"
#include "html/HTMLOutputStream.h"
#include "html/HtmlEscape.h"
#include "html/JsEscape.h"

#include <algorithm>
#include <map>

using namespace pagewriter;

namespace
{
constexpr int WebFormRowStep = 10; // the editor's grid step

// Collects the objects to be repeated on the written pages, last object first. The list order
// later decides the z-index, so among the masks a later object lies above an earlier one. The
// pointers still belong to the sheet.
ObjectList CollectWebFormMasks(const Sheet& sheet)
{
    ObjectList masks;
    const auto& objects = sheet.GetObjects();
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if (((*it)->GetKind() & RepeatedMaskKinds) != 0 && (*it)->mask)
            masks.push_back(it->get());
    return masks;
}

// Gives null for an object that is not an entry and also when no role service is registered, so
// callers have to test the result.
SheetInput* WebFormInput(Object& object)
{
    if (object.GetKind() != KindEntry)
        return nullptr;
    const SheetObjectRoles* roles = Service<SheetObjectRoles>::Find();
    return roles ? roles->AsInput(object) : nullptr;
}

// An input of several questions whose visibility the page's scripts cannot
// evaluate shows the observation's values (blank-controls lowered).
bool ShowsObservationValues(Object& object)
{
    SheetInput* input = WebFormInput(object);
    if (!input || input->GetShownQuestions().size() < 2)
        return false;
    SampleConditions conditions;
    return !object.HasSimpleVisibility(conditions);
}

// Asks for the visibility with the observation's values while the form is being written. It ends
// by raising the flag without looking at its former state, so it may only be called where the flag
// is raised, as it is during WriteWebFormBody.
bool VisibleWithValues(const Object& object, int observation)
{
    SetScriptVisibility(false);
    const bool visible = object.IsVisibleFor(observation);
    SetScriptVisibility(true);
    return visible;
}

// Decides whether an object is drawn as a picture. A request for images covers everything except
// shapes, text boxes and titles, entries included. Otherwise it applies to the card kinds and to
// entries that are locked or have no control to fill in.
bool WrittenAsWebFormImage(Object& object, bool images)
{
    const unsigned kind = object.GetKind();
    if (images && (kind & (KindShape | KindTextBox | KindTitle)) == 0)
        return true;
    if ((kind & CardKindsAsImages) != 0)
        return true;
    if (kind == KindEntry)
        if (SheetInput* input = WebFormInput(object))
            return input->IsLocked() || !input->HasEntryControl();
    return false;
}

// Joins two style texts without leaving a stray separator when one is empty: "display: none" and
// "color: red" give "display: none; color: red".
String JoinStyle(const String& a, const String& b)
{
    if (a.IsEmpty())
        return b;
    return b.IsEmpty() ? a : a + "; " + b;
}

String HttpSeparator()
{
    // A program without these settings writes the default separator.
    const PageWriterSettings* settings = Service<PageWriterSettings>::Find();
    return settings ? settings->GetHttpSeparator() : DefaultHttpSeparator();
}

// The state of one call of the body writer.
struct WebFormBodyPass
{
    WebFormBodyPass(HTMLOutputStream& out, DC& context, const WebFormRequest& asked, WebFormScripts& written,
                    Strings& pictures, bool positioned, int top, const platform::Rect& page)
        : html(out), dc(context), request(asked), scripts(written), files(pictures), exact(positioned), offset(top),
          pageHeight(page.Height()), pageRect(page)
    {
    }

    HTMLOutputStream& html;
    DC& dc;
    const WebFormRequest& request;
    WebFormScripts& scripts;
    Strings& files;
    bool exact;
    int offset;
    // The height of the first page, used to shift the objects and masks of later pages too.
    int pageHeight;
    platform::Rect pageRect;
    // The questions and controls the show and hide scripts refer to. CollectWebFormVisibilityLists
    // fills both before the objects of the page are written.
    Questions collected;
    Strings controls;
    // Filled only for the positioned layout. The lookup uses at, which throws for an object that
    // has no entry.
    std::map<const Object*, int> zIndices;
    // Runs on across the pages, so the identifiers div1, div2 and so on stay unique in the whole
    // form.
    int divisions = 0;
    int images = 1;
    // The lowest edge written so far, with the offset for a top bar included. It becomes the
    // container height when a single page is shown.
    int bottom = 0;
};
} // namespace

namespace
{
// Writes one object in its own div, inside a table cell in the flow layout. There, column is the
// percentage of the page width the row has already used; it is read and moved on from object to
// object.
void WriteWebFormObject(WebFormBodyPass& pass, Object& object, int p, const String& imageBase,
                        int& column)
{
    HTMLOutputStream& html = pass.html;
    const WebFormRequest& request = pass.request;
    if (!pass.exact)
    {
        const int width = std::max(pass.pageRect.Width(), 1);
        // Positions become hundredths of the page width. On a page 800 wide, an object from 200 to
        // 600 gets start 25 and end 75: an empty cell spans 25 columns, the object 50, and column
        // becomes 75.
        const int start = std::min((object.rect.left - pass.pageRect.left) * 100 / width, 100);
        const int end = std::min((object.rect.right - pass.pageRect.left) * 100 / width, 100);
        if (start > column)
        {
            html.WriteTagWithAttributes("td", String("colspan=\"%s\"").Format1(IntegerText(start - column)), false);
            html.WriteTag("/td", true);
        }
        // An object that begins inside its left neighbour gets only the part beyond it: with
        // column 50, start 40 and end 75 the cell spans 25.
        html.WriteTagWithAttributes("td", String("colspan=\"%s\"").Format1(IntegerText(end - std::max(start, column))),
                                    false);
        column = end;
    }
    platform::Rect r = object.rect;
    r.right += 2;
    // A single page is moved to the top of the form: with a page height of 1000, an object at 2300
    // on page 2 lands at 300. With the whole sheet the objects keep their places and the pages lie
    // below one another.
    if (request.page >= 0)
        r.Offset(0, -p * pass.pageHeight);
    r.Offset(0, pass.offset);
    const String identifier = "div" + IntegerText(++pass.divisions);
    const bool asImage = WrittenAsWebFormImage(object, request.images);
    String style;
    // A hidden object is still written, so that the script in OnChange can show it when an answer
    // changes.
    if (request.clientConditions && !VisibleWithValues(object, request.observation))
        style = "display: none";
    if (object.GetKind() != KindShape && !asImage)
        style = JoinStyle(style, object.GetBorderCSS());
    String caption;
    object.GetQuestionCaption(caption);
    if (pass.exact)
    {
        // id="…" name="…" style="position: absolute; left: …px; top: …px; width: …px; height: …px; z-index: …"
        // in one buffer: every object of the page has one.
        String attributes;
        const auto add = [&attributes](const char* text, const String& value) {
            attributes.AppendText(text);
            attributes.AppendText(value.GetText()); // as a format takes its arguments: to a zero byte
        };
        add("id=\"", identifier);
        add("\" name=\"", EscapeHtmlAttribute(caption));
        add("\" style=\"position: absolute; left: ", IntegerText(r.left));
        add("px; top: ", IntegerText(r.top));
        add("px; width: ", IntegerText(r.Width()));
        add("px; height: ", IntegerText(r.Height()));
        add("px; z-index: ", IntegerText(pass.zIndices.at(&object)));
        if (!style.IsEmpty())
            add("; ", style);
        add("\"", object.GetFrameClass());
        html.WriteTagWithAttributes("div", attributes, true);
    }
    else
        html.WriteTagWithAttributes("div",
                                    String("id=\"%s\" name=\"%s\" style=\"%s\"%s")
                                        .Format4(identifier, EscapeHtmlAttribute(caption), style, object.GetFrameClass()),
                                    true);
    if (asImage)
        object.WriteAsImage(html, request.observation, pass.exact, imageBase, pass.images, pass.files);
    else if (object.GetKind() == KindEntry)
    {
        // The flag is lowered only around this one object and then raised again, because the rest
        // of the body is written with script visibility on.
        const bool values = ShowsObservationValues(object);
        if (values)
            SetScriptVisibility(false);
        object.WriteWebForm(html, &pass.dc, request.observation, p, pass.exact, pass.scripts.shown,
                            pass.scripts.validation, identifier, imageBase, pass.images, pass.files);
        SetScriptVisibility(true);
    }
    else
        object.WriteHTML(html, &pass.dc, String(), request.observation, p, pass.exact, imageBase, pass.images,
                         pass.files);
    SampleConditions conditions;
    // Only a condition the browser can evaluate becomes a script. The pieces of the objects add up
    // in change, which WritePageScripts puts into OnChange.
    if (request.clientConditions && object.HasSimpleVisibility(conditions))
        pass.scripts.change +=
            conditions.ToShowHideScript(identifier, pass.collected, pass.controls, request.observation);
    if (!pass.exact)
        html.WriteRaw(HttpSeparator());
    html.WriteTag("/div", true);
    if (!pass.exact)
        html.WriteTag("/td", true);
    pass.bottom = std::max(pass.bottom, r.bottom);
}

// Gathers the questions and controls of the entries on page p. It has to run before the objects
// are written, since their show and hide scripts read these lists. The flag is handled as in
// WriteWebFormObject, so an input is collected in the state in which it is written.
void CollectWebFormVisibilityLists(WebFormBodyPass& pass, const ObjectList& list, int p)
{
    for (Object* object : list)
    {
        if (object->GetKind() != KindEntry || object->pageIndex != p)
            continue;
        const bool values = ShowsObservationValues(*object);
        if (values)
            SetScriptVisibility(false);
        object->CollectWebFormQuestions(pass.request.observation, pass.collected, pass.controls);
        SetScriptVisibility(true);
    }
}

// The rows of the flow layout: objects whose tops lie within the grid step
// of the highest remaining one share a row.
void WriteWebFormRows(WebFormBodyPass& pass, ObjectList& list, int p, const String& imageBase)
{
    while (!list.empty())
    {
        int column = 0;
        ObjectList row;
        // Positions need no rows, so the whole list is taken at once and the loop runs a single
        // time.
        if (pass.exact)
            row.swap(list);
        else
        {
            int top = list.front()->rect.top;
            for (const Object* o : list)
                top = std::min(top, o->rect.top);
            // The distance is measured from the top of the row, not from object to object. With
            // tops at 100, 108 and 115, the first two share a row and 115 starts the next,
            // although it is only 7 below 108. The highest object always qualifies, so the list
            // shrinks and the loop ends.
            for (Object* o : list)
                if (o->rect.top - top <= WebFormRowStep)
                    row.push_back(o);
            std::erase_if(list, [&row](Object* o) { return std::find(row.begin(), row.end(), o) != row.end(); });
            pass.html.WriteTagWithAttributes("tr", "valign=\"top\"", true);
        }
        for (Object* object : row)
            WriteWebFormObject(pass, *object, p, imageBase, column);
        if (!pass.exact)
        {
            // An empty cell fills the row up to 100 columns, which keeps the percentages
            // comparable from row to row.
            if (column != 100)
            {
                pass.html.WriteTagWithAttributes("td", String("colspan=\"%s\"").Format1(IntegerText(100 - column)),
                                                 false);
                pass.html.WriteTag("/td", true);
            }
            pass.html.WriteTag("/tr", true);
        }
    }
}
} // namespace

// Writes the requested page, or the whole sheet when request.page is negative, and returns the
// HTML. It adds to scripts and files and gives the lowest object edge back in bottom. Each page
// goes through the same steps: collect objects and masks, rank them, sort them, drop the empty
// ones, write the rows.
String Sheet::WriteWebFormBody(const WebFormRequest& request, int offset, WebFormScripts& scripts, Strings& files,
                               int& bottom)
{
    PageWritingPass writing(*this);
    String out;
    BufferOutputStream buffer(out);
    HTMLOutputStream html(buffer);
    SetOutputRendering(true);
    // Raised for the whole body. The helpers that lower the flag for one object raise it again on
    // the strength of this.
    SetScriptVisibility(true);
    // Cleared first so that needs left from an earlier form do not bring their scripts into this
    // one; WriteWebForm reads two of them after the body.
    needsActiveContent = needsInputPopup = needsCalendar = false;
    writingLoginPage = false;
    const ObjectList masks = CollectWebFormMasks(*this);
    ScreenDC dc;
    dc.SetGdiPlusMode(UsesAntiAliasing());
    WebFormBodyPass pass(html, dc, request, scripts, files, UsesPositionedLayout(request.flow, request.positioned),
                         offset, GetFullPageRect(0));
    for (int p = 0; p < pageCount; ++p)
    {
        if (request.page >= 0 && p != request.page)
            continue;
        const String imageBase = GetPageServices().MapStudyFile(*this, MakePageImageBase(request.prefix, p));
        ObjectList list;
        CollectPageObjects(PageObjectKinds, false, p, list);
        for (Object* mask : masks)
        {
            // The masks are shared by the pages, so they are placed on this page and put back by
            // RestoreMasks before the next one starts.
            writing.PlaceMask(*mask, p, p * pass.pageHeight);
            list.push_back(mask);
        }
        // The first object in the list lies on top: three objects get 2, 1 and 0. This has to
        // precede the sort into reading order, which would change the ranking. The masks were
        // appended last and so lie beneath the page's own objects.
        if (pass.exact)
            for (std::size_t i = 0; i < list.size(); ++i)
                pass.zIndices[list[i]] = static_cast<int>(list.size() - 1 - i);
        SortReadingOrder(list);
        if (request.clientConditions && (request.page >= 0 || p == 0))
            CollectWebFormVisibilityLists(pass, list, request.page >= 0 ? request.page : p);
        // Empty entries and titles go only after the ranking. The gaps they leave in the z-indices
        // do not change which object covers which.
        std::erase_if(list, [](const Object* o) {
            return (o->GetKind() == KindEntry || o->GetKind() == KindTitle) && o->IsEmpty();
        });
        if (!pass.exact)
            html.WriteTagWithAttributes("table",
                                        String("width=\"%spx\" cellspacing=\"1\"%s")
                                            .Format2(IntegerText(pass.pageRect.Width()),
                                                     centreInBrowser ? String(" align=\"center\"") : String()),
                                        true);
        WriteWebFormRows(pass, list, p, imageBase);
        if (!pass.exact)
            html.WriteTag("/table", true);
        if (request.page < 0)
        {
            html.WriteTagWithAttributes("div", "class=\"pagebreak\"", false);
            html.WriteTag("/div", true);
        }
        writing.RestoreMasks();
    }
    bottom = pass.bottom;
    return out;
}

// Builds the scripts for the page head: the skin's own code, the linked files, then OnChange and
// OnValidate wrapped around the pieces collected while the body was written. The body must
// therefore be finished first.
String Sheet::WritePageScripts(const String& change, const String& validation, bool activeContent, bool calendar)
{
    String out;
    BufferOutputStream buffer(out);
    HTMLOutputStream html(buffer);
    FormSkinTexts skin;
    if (GetFormSkin(skin) && !skin.htmlCode.IsEmpty())
        html.WriteRaw(skin.htmlCode + "\r\n");
    if (activeContent)
        html.WriteScriptLink("/AC_RunActiveContent.js");
    if (noGoingBack)
        html.WriteScriptLink("/js/noback.js");
    html.WriteTagWithAttributes("script", "type=\"text/javascript\"", true);
    const auto line = [&html](const String& text) { html.WriteRaw(text + "\r\n"); };
    line("window.onbeforeunload = confirmExit;");
    line("function OnChange() {");
    line("\tsetDirtyFlag();");
    // The form variable is declared only when there are pieces to follow it.
    if (!change.IsEmpty())
    {
        line("\tvar quorin = document.quorin;");
        html.WriteRaw(change);
    }
    line("}");
    line("function OnValidate() {");
    line("\tvar quorin = document.quorin;");
    // Going back skips the collected checks but still sets the validate flag, as a completed check
    // does.
    line("\tif (quorin.nextpage && quorin.nextpage.value == '-1') {");
    line("\t\tsetValidateFlag();");
    line("\t\treturn true;");
    line("\t}");
    if (!validation.IsEmpty())
    {
        line("\tvar i,n,r;");
        html.WriteRaw(validation);
    }
    line("\tsetValidateFlag();");
    line("\treturn true;");
    line("}");
    if (calendar)
    {
        String months;
        // Builds a list of quoted names with a comma before each one but the first. The names are
        // escaped because they stand inside script strings, whereas the day names below come as a
        // text that already has its quotes.
        for (int month = 1; month <= 12; ++month)
            months += (month > 1 ? ", '" : "'") + EscapeJsString(GetMonthName(month)) + "'";
        line("var calendarMonths = [" + months);
        line("];");
        line("var calendarDays = [" + DrawnText(33440, "'Lun', 'Mar', 'Mer', 'Jeu', 'Ven', 'Sam', 'Dim'"));
        line("];");
        // Without settings the interface language is the default French one.
        const StudySettings* settings = Service<StudySettings>::Find();
        const bool english = settings && settings->GetCurrentLanguageCode().Compare("EN", false) == 0;
        // The day list starts with Monday, so 0 begins the week on Monday and 6 on Sunday, as is
        // usual in English.
        line(String("var calendarFirstDay = %s;").Format1(english ? "6" : "0"));
    }
    html.WriteTag("/script", true);
    return out;
}

// Writes nothing when the sheet shows no time or elapsed is negative. The cell stays empty for the
// script to fill, and the script follows the table so that the cell exists when SetInputTimer
// runs.
void Sheet::WriteTimer(HTMLOutputStream& html, int elapsed, int limit)
{
    if (!showElapsedTime || elapsed < 0)
        return;
    html.WriteTagWithAttributes("table", "class=\"timer\" cellpadding=\"0\" cellspacing=\"0\"", true);
    html.WriteTag("tr", true);
    html.WriteTagWithAttributes("td", "class=\"timer\" id=\"InputTimerID\"", false);
    html.WriteTag("/td", true);
    html.WriteTag("/tr", true);
    html.WriteTag("/table", true);
    html.WriteTagWithAttributes("script", "type=\"text/javascript\"", true);
    html.WriteRaw(String("\tSetInputTimer(%s, %s);").Format2(IntegerText(elapsed), IntegerText(limit)) + "\r\n");
    html.WriteTag("/script", true);
}

bool Sheet::GetFormSkin(FormSkinTexts& skin) const
{
    // A program without a skin list has no skin texts.
    const PageWriterSettings* settings = Service<PageWriterSettings>::Find();
    if (!settings)
        return false;
    // The sheet's own skin takes precedence. If it has none, or its name is not found, the skin of
    // the study is tried.
    if (!skinName.IsEmpty() && settings->FindFormSkin(skinName, skin))
        return true;
    // Gives false when there is no study, no skin name or no match, and callers use the texts only
    // after true.
    return study && !study->skin.IsEmpty() && settings->FindFormSkin(study->skin, skin);
}
