// The HTML that every kind of page object shares.
#include "objects/Object.h"

#include "core/Service.h"
#include "core/text/NumberText.h"
#include "core/text/Variant.h"
#include "objects/ObjectServices.h"
#include "objects/fields/Expand.h"
#include "objects/media/WebPictures.h"
#include "ui/draw/DC.h"

#include "platform/image/Bitmap.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinConstants.h"
#include "survey/Question.h"
#include "survey/Survey.h"
#include "html/HTMLOutputStream.h"
#include "html/HtmlColour.h"
#include "html/HtmlEscape.h"

#include <cstdint>

namespace
{
String SizeAttributes(int width, int height)
{
    return "width=\"" + IntegerText(width) + "px\" height=\"" + IntegerText(height) + "px\" border=\"0\"";
}

// Records count from 0 in the program and from 1 in the address: record 4 with change -1 gives
// "&record=5&change=-1". A change of 0 is left out.
String RecordQuery(int record, int change)
{
    String query = "&record=" + IntegerText(record + 1);
    if (change != 0)
        query += "&change=" + IntegerText(change);
    return query;
}

// The name of a path without its folder (either separator).
String WithoutFolder(const String& path)
{
    // The start moves past each separator found, so the last one decides: "a\b/c.png" gives
    // "c.png". A path without separators comes back whole, and one that ends in a separator gives
    // an empty name.
    int start = 0;
    for (int i = 0; i < path.GetLength(); ++i)
        if (path[i] == '/' || path[i] == '\\')
            start = i + 1;
    return path.MidToEnd(start);
}

// The six paging and form actions keep their own code, while the three address actions get fixed
// numbers. The 0 for other actions makes GetLinkParameters write no link at all.
int LinkCode(int action)
{
    switch (action)
    {
    case ActionFinish:
    case ActionCancel:
    case ActionRecord:
    case ActionPreviousPage:
    case ActionNextPage:
    case ActionPageNumber: return action;
    case ActionWebPage: return 8;
    case ActionAddress: return 9;
    case ActionQuery: return 10;
    default: return 0;
    }
}
} // namespace

// Writes nothing at this level and leaves the counter and the file list as they were.
void Object::WriteHTML(HTMLOutputStream&, DC*, const String&, int, int, bool, const String&, int&, Strings&)
{
}

// Goes through WriteHTML with an empty query and without filling the cell; the questions and the
// other form arguments aren't used here.
void Object::WriteWebForm(HTMLOutputStream& html, DC* dc, int record, int page, bool, Questions&, String&,
                          const String&, const String& imageBase, int& counter, Strings& files)
{
    WriteHTML(html, dc, String(), record, page, false, imageBase, counter, files);
}

String Object::GetHTMLTableAttributes(bool fillCell) const
{
    if (fillCell)
        return "width=\"100%\" height=\"100%\" cellspacing=\"0\"";
    return "width=\"" + IntegerText(rect.Width()) + "px\"";
}

String Object::GetFrameClass()
{
    // Buttons get neither a frame class here nor a border from GetBorderCSS.
    if (IsButton())
        return String();
    switch (GetFrameStyle())
    {
    case FrameShadowLine: return " class=\"shadow\"";
    case FrameRounded: return " class=\"rounded\"";
    case FrameRoundedShadow: return " class=\"rounded shadow\"";
    default: return String();
    }
}

String Object::GetBorderCSS()
{
    const int style = GetFrameStyle();
    if (IsButton() || style == FrameNone || style == FrameHidden || border.color == -1)
        return String();
    // A border that is shown gets a line of at least one pixel, even when its stored width is 0.
    const int width = border.width > 0 ? border.width : 1;
    return "border: " + IntegerText(width) + "px " + FormatHtmlColour(static_cast<std::uint32_t>(border.color)) + " solid";
}

// An empty result means that the action has no click script, and WritePictureWithAction then tries
// its next choice.
String Object::GetClickScript() const
{
    if (action == ActionCancel)
        return "history.go(-1)";
    if (action == ActionPrint)
        return "window.print()";
    return String();
}

// The hidden field carries the move as a number: -2 finishes, -1 goes back, 0 goes on, and a page
// number action sends its own number.
String Object::GetNextPageScript() const
{
    switch (action)
    {
    case ActionFinish: return "document.quorin.nextpage.value='-2'";
    case ActionPreviousPage: return "document.quorin.nextpage.value='-1'";
    case ActionNextPage: return "document.quorin.nextpage.value='0'";
    // A page number, whatever the file held, so that nothing leaves the literal.
    case ActionPageNumber: return "document.quorin.nextpage.value='" + IntegerText(Variant(param1).ToInt()) + "'";
    default: return String();
    }
}

// Besides returning the attributes, this writes a hidden input to the stream. It therefore has to
// be called once for a picture, just before the picture is written. An empty result means that the
// action is another one or its question isn't found, and nothing was written.
String Object::GetSetItemAttributes(HTMLOutputStream& html, int record) const
{
    if (action != ActionSetItem || !survey)
        return String();
    Question* question = survey->FindQuestion(param1);
    if (!question)
        return String();
    int place = -1;
    for (int i = 0; i < survey->GetQuestionCount(); ++i)
        if (survey->GetQuestion(i) == question)
            place = i;
    // Fields are numbered from 1 by the question's place in the survey, so the third question
    // gives "v3".
    const String field = "v" + IntegerText(place + 1);
    const int code = Variant(param2).ToInt();
    const String codeText = IntegerText(code);
    // The place of the code among the record's answers, counted from 1, or -1 when it isn't chosen
    // or the record isn't valid. If code 5 is the second answer to question 3, the hidden input
    // "v3_5" holds 2 and the picture "v3-5" gets the class "checked".
    int position = -1;
    if (survey->IsValidRecord(record))
        for (int answer = 0; answer < question->GetPositions(); ++answer)
            if (question->GetClosedAnswer(record, answer) == code)
                position = answer + 1;
    html.WriteHiddenInput(field + "_" + codeText, position > 0 ? IntegerText(position) : String());
    String attributes = " id=\"" + field + "-" + codeText + "\"";
    if (position > 0)
        attributes += " class=\"checked\"";
    if (border.color != -1)
        attributes += " style=\"border-color: " + FormatHtmlColour(static_cast<std::uint32_t>(border.color)) + "\"";
    attributes += " onClick=\"OnClickImageFO('" + field + "', " + codeText + ", " +
                  IntegerText(question->GetModalityCount()) + ", " + IntegerText(question->GetPositions()) + ");OnChange()\"";
    return attributes;
}

// Paints the object into a bitmap of its own size and returns what SaveImageForWeb gives for the
// saved picture, or an empty string when there is no bitmap.
String Object::RenderToImage(const String& fileBase, int record, int background)
{
    // An object with no width or height still gets a bitmap of at least one pixel each way.
    DC dc(std::max(rect.Width(), 1), std::max(rect.Height(), 1));
    dc.SetGdiPlusMode(sheet ? sheet->UsesAntiAliasing() : true);
    // The object paints at its page coordinates, so the origin is shifted to bring its top left
    // corner to 0, 0 of the bitmap.
    dc.SetOrigin(-rect.left, -rect.top);
    const int window = static_cast<int>(platform::GetSysColor(platform::COLOR_WINDOW) & 0xFFFFFF);
    dc.FillRectangle(rect, window);
    const int wasSelected = selected;
    // With the selection at 0 DrawHandles paints nothing, so the handles of an object selected in
    // the editor stay out of the picture. The old value is put back right after painting.
    selected = 0;
    PaintFor(dc, record);
    selected = wasSelected;
    std::shared_ptr<platform::Bitmap> bitmap = dc.GetBitmap();
    if (!bitmap)
        return String();
    // Shapes are saved as GIF whatever the sheet's format. When the caller gives no background,
    // the window colour that was filled in above is passed along as the last argument; other kinds
    // pass -1 there.
    if (kind == KindShape)
        return SaveImageForWeb(fileBase, *bitmap, WebPictureGif, 0, background == -1 ? window : -1);
    return SaveImageForWeb(fileBase, *bitmap, sheet ? sheet->GetImageFormat() : WebPictureAutomatic,
                           sheet ? sheet->GetImageQuality() : 75, -1);
}

void Object::WriteAsImage(HTMLOutputStream& html, int record, bool fillCell, const String& fileBase, int& counter,
                          Strings& files)
{
    // A hidden object adds no file and doesn't use up a number.
    if (!IsVisibleFor(record))
        return;
    // The counter is part of the file name, and it's raised at the end so that the next picture
    // gets another name.
    const String path = RenderToImage(fileBase + IntegerText(counter), record, -1);
    html.WriteTagWithAttributes("table", GetHTMLTableAttributes(fillCell), true);
    html.WriteTag("tr", true);
    html.WriteTagWithAttributes("td", "align=\"center\"", false);
    html.WriteImage(WithoutFolder(path), "image", String());
    html.WriteTag("/td", true);
    html.WriteTag("/tr", true);
    html.WriteTag("/table", true);
    // The page refers to the picture by its bare name, while this list keeps the full path.
    files.AddString(path);
    ++counter;
}

// Tries the ways to make a picture active in a fixed order: a link, a click script, a choice of an
// answer, a form button. The first that gives a non-empty text is written and ends the method; if
// none does, the plain picture is written.
void Object::WritePictureWithAction(HTMLOutputStream& html, const String& source, const String& alternative,
                                    const String& baseQuery, int record)
{
    const int width = rect.Width();
    const int height = rect.Height();
    const String address = GetActionURL(baseQuery, record);
    if (!address.IsEmpty())
    {
        String target;
        const PageServer* server = Service<PageServer>::Find();
        // A non-empty second parameter opens the link in a new window, and this goes before the
        // server's wish to use the parent frame.
        if (!param2.IsEmpty())
            target = " target=\"_blank\"";
        else if (server && server->UsesParentTarget())
            target = " target=\"_parent\"";
        html.WriteTagWithAttributes("a", "href=\"" + EscapeHtmlLink(address) + "\" class=\"button_link\"" + target,
                                    false);
        html.WriteImage(source, alternative, SizeAttributes(width, height));
        html.WriteTag("/a", true);
        return;
    }
    const String click = GetClickScript();
    if (!click.IsEmpty())
    {
        html.WriteImage(source, alternative,
                        SizeAttributes(width, height) + " class=\"button_link\" onClick=\"" + click + "\"");
        return;
    }
    // Asked for only after the link and the click script came out empty, because the call itself
    // writes the hidden input. The text starts with a space and can be joined directly to the
    // size.
    const String setItem = GetSetItemAttributes(html, record);
    if (!setItem.IsEmpty())
    {
        html.WriteImage(source, alternative, SizeAttributes(width, height) + setItem);
        return;
    }
    const String nextPage = GetNextPageScript();
    if (!nextPage.IsEmpty())
    {
        // A login page just submits; elsewhere the script first sets the page to go to and then
        // calls SubmitForm with the object's key.
        const bool login = sheet && sheet->IsLoginPage();
        html.WriteImageButton(String(), String(), source, width, height,
                              login ? String("submit()") : nextPage + ";SubmitForm('" + GetScriptKey() + "', false)");
        return;
    }
    html.WriteImage(source, alternative, SizeAttributes(width, height));
}

// Builds the address behind the action, or an empty string when there is nothing to link to, which
// callers take as a sign to do something else. Apart from ActionAddress, the actions give an
// address only when a page server is present.
String Object::GetActionURL(const String& baseQuery, int record) const
{
    const PageServer* server = Service<PageServer>::Find();
    const bool online = server != nullptr;
    const String queryAddress = online && study ? server->StudyQueryAddress(*study) : String();
    // Uses the server without a test, so each case checks that one is there before it calls this.
    const auto asQuery = [&](const String& query) { return queryAddress + server->AddConnectionParameters(baseQuery + query, false); };
    String address;
    if (action == ActionAddress || action == ActionQuery)
    {
        // Works on a copy, so param1 keeps its encoded form. The fields are expanded with plain
        // brackets in the text, and brackets left in the result are encoded again.
        String source = param1;
        source.Replace("%5B", "[", false);
        source.Replace("%5D", "]", false);
        Expand expand(source);
        (void)expand.ExpandFields(study, sheet, nullptr, record, pageIndex, address, true);
        address.Replace("[", "%5B", true);
        address.Replace("]", "%5D", true);
    }
    switch (action)
    {
    case ActionRecord:
    {
        if (!online || baseQuery.IsEmpty() || !survey)
            return String();
        const int count = survey->GetRecordCount();
        int target = -1;
        int change = 1;
        // The parameter picks the first, previous, next or last record, and change tells the
        // direction of the move. From record 4, value 1 gives target 3 and so
        // "&record=4&change=-1". Another value leaves the target at -1.
        switch (Variant(param1).ToInt())
        {
        case 0: target = 0; break;
        case 1: target = record - 1; change = -1; break;
        case 2: target = record + 1; break;
        case 3: target = count - 1; change = -1; break;
        default: break;
        }
        // There is no link before the first record or after the last, nor when the survey is
        // empty.
        if (target < 0 || target >= count)
            return String();
        return asQuery(RecordQuery(target, change));
    }
    case ActionPreviousPage:
        if (!online || baseQuery.IsEmpty() || pageIndex == 0)
            return String();
        // The page index counts from 0 and the address from 1, so the index itself is the number
        // of the page before: index 2 gives "&page=2".
        return asQuery("&page=" + IntegerText(pageIndex));
    case ActionNextPage:
        if (!online || baseQuery.IsEmpty() || !sheet || pageIndex >= sheet->GetPageCount() - 1)
            return String();
        // One is added for the next page and one for counting from 1, so index 2 gives "&page=4".
        // The last page was already turned away above.
        return asQuery("&page=" + IntegerText(pageIndex + 2));
    case ActionPageNumber:
        if (!online || baseQuery.IsEmpty())
            return String();
        // The parameter already counts from 1 and goes in unchanged.
        return asQuery("&page=" + IntegerText(Variant(param1).ToInt()));
    case ActionGoToView:
    {
        const int position = online && sheet ? sheet->FindViewPosition(param1) : -1;
        if (position < 0)
            return String();
        return queryAddress + server->AddConnectionParameters(server->ViewAddress(position), true);
    }
    // Only the file name is linked, without the folder it had on disk.
    case ActionWebPage: return online ? WithoutFolder(param1) : String();
    case ActionAddress:
        // A text box without an address of its own falls back on its link text, which replaces the
        // expanded address.
        if (param1.IsEmpty() && kind == KindTextBox)
            address = GetOwnLinkText();
        return online ? server->AddConnectionParameters(address, false) : address;
    case ActionQuery: return online ? queryAddress + server->AddConnectionParameters(address, false) : String();
    default: return String();
    }
}

// Adds one named text for the link, its parts split by semicolons: page from 1, left, top, width,
// height, code, param1, param2 and the address. param1 is left empty when there is an address, and
// without an address the last part is missing. A web page link on page 0 at 20, 30, sized 100 by
// 20, with address "a.htm" and no param2, gives "1;20;30;100;20;8;;;a.htm".
void Object::GetLinkParameters(int& counter, const String& baseQuery, int record, int page, int originX,
                               int originY, Strings& names, Strings& values) const
{
    const int code = LinkCode(action);
    if (code == 0)
        return;
    platform::Rect moved = rect;
    moved.Offset(-originX, -originY);
    const String address = GetActionURL(baseQuery, record);
    String value = IntegerText(page + 1) + ";" + IntegerText(moved.left) + ";" + IntegerText(moved.top) + ";" +
                   IntegerText(moved.Width()) + ";" + IntegerText(moved.Height()) + ";" + IntegerText(code) + ";";
    if (address.IsEmpty())
        value += param1;
    value += ";" + param2;
    if (!address.IsEmpty())
        value += ";" + address;
    names.AddString("link" + IntegerText(counter + 1));
    values.AddString(value);
    // Reached only when a link was added, so the numbers in the names have no gaps.
    ++counter;
}

String Object::GetLinkParametersText(int& counter, int page, int originX, int originY) const
{
    Strings names;
    Strings values;
    // With an empty query and record -1, record and page moves get no address, so their first
    // parameter is written in its place.
    GetLinkParameters(counter, String(), -1, page, originX, originY, names, values);
    String text;
    for (int i = 0; i < names.GetCount(); ++i)
        text += names.GetAt(i) + "=" + values.GetAt(i) + "\r\n";
    return text;
}

void Object::WriteLinkParameters(HTMLOutputStream& html, int& counter, const String& baseQuery, int record, int page,
                                 int originX, int originY) const
{
    if (!IsVisibleFor(record))
        return;
    Strings names;
    Strings values;
    GetLinkParameters(counter, baseQuery, record, page, originX, originY, names, values);
    for (int i = 0; i < names.GetCount(); ++i)
        html.WriteParam(names.GetAt(i), values.GetAt(i));
}
