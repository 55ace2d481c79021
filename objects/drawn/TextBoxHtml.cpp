// Text boxes in generated pages and in the XML form description.
#include "objects/drawn/TextBox.h"

#include "core/text/NumberText.h"
#include "objects/ObjectServices.h"
#include "objects/drawn/DrawnTexts.h"
#include "objects/labels/Label.h"
#include "html/HTMLOutputStream.h"
#include "html/HtmlEscape.h"
#include "html/JsEscape.h"

#include "core/Service.h"
#include "core/ServerMode.h"
#include "core/xml/XMLWriter.h"

namespace
{
// A complete attribute, to be joined to others with a space between them.
const String ButtonClass = "class=\"button_link\"";

// 'text' inside a script call.
String Quoted(const String& text)
{
    return "'" + EscapeJsString(text) + "'";
}

// A non-empty param2 opens a new window and wins over the server's parent target. The result
// starts with a space so that it can follow another attribute directly, and is empty when the
// default target applies.
String TargetText(const String& param2)
{
    if (!param2.IsEmpty())
        return " target=\"_blank\"";
    const PageServer* server = Service<PageServer>::Find();
    return server && server->UsesParentTarget() ? String(" target=\"_parent\"") : String();
}
} // namespace

// Writes the label with its own formatting. Like the other writers here it uses label without a
// test, relying on WriteHTML having returned early when there is none.
void LegendObject::WriteLabelSpan(HTMLOutputStream& html)
{
    html.WriteTagWithAttributes("span", label->GetStyleAttribute(false), false);
    label->WriteHTML(html, study ? study->GetTranslation() : nullptr);
    html.WriteTag("/span", false);
}

void LegendObject::WriteLinkHTML(HTMLOutputStream& html, const String& link)
{
    // The anchor escapes the address for an HTML attribute, whereas the button below puts it into
    // a script assignment and needs it quoted as a script string. The target from param2 applies
    // to the anchor alone.
    if (linkStyle != 0)
    {
        html.WriteTagWithAttributes("a", "href=\"" + EscapeHtmlLink(link) + "\" " + ButtonClass + TargetText(param2),
                                    false);
        WriteLabelSpan(html);
        html.WriteTag("/a", true);
        return;
    }
    // Pages shown in frames move their parent.
    const PageServer* server = Service<PageServer>::Find();
    const String prefix = IsServerMode() && server && server->UsesParentTarget() ? String("parent.") : String();
    html.WriteButton(String(), label->GetText(), prefix + "location=" + Quoted(link), ButtonClass);
}

// The button receives the script as it is; in the anchor the script sits inside an href attribute
// and is escaped for it.
void LegendObject::WriteScriptHTML(HTMLOutputStream& html, const String& script)
{
    if (linkStyle == 0)
    {
        html.WriteButton(String(), label->GetText(), script, String());
        return;
    }
    html.WriteTagWithAttributes("a", "href=\"javascript:" + EscapeHtmlLink(script) + "\" " + ButtonClass, false);
    WriteLabelSpan(html);
    html.WriteTag("/a", true);
}

// On a login page the form is submitted directly and the script is left out. Elsewhere the script
// has to run before SubmitForm, which receives this object's script key.
void LegendObject::WriteSubmitHTML(HTMLOutputStream& html, const String& script)
{
    const bool login = sheet && sheet->IsLoginPage();
    if (login && linkStyle == 0)
        html.WriteButton(String(), label->GetText(), "submit()", String());
    else if (login)
    {
        html.WriteTagWithAttributes("a", "href=\"javascript:submit()\" " + ButtonClass, false);
        WriteLabelSpan(html);
        html.WriteTag("/a", true);
    }
    else if (linkStyle == 0)
        html.WriteButton(String(), label->GetText(), script + ";SubmitForm(" + Quoted(GetScriptKey()) + ", true)",
                         String());
    else
    {
        // The script is in onClick because a browser runs that handler before it follows the href.
        // This gives the same order as the button, where the two calls are joined by a semicolon.
        html.WriteTagWithAttributes("a",
                                    "href=\"javascript:SubmitForm(" + EscapeHtmlLink(Quoted(GetScriptKey())) +
                                        ", true)\" onClick=\"" + EscapeHtmlLink(script) + "\" " + ButtonClass,
                                    false);
        WriteLabelSpan(html);
        html.WriteTag("/a", true);
    }
}

// Makes the text a link that calls OpenEditLegend with the box's id, the address for the change,
// the two button captions and the size of the box. The address stays empty without a page server
// or a study.
void LegendObject::WriteEditableHTML(HTMLOutputStream& html)
{
    const PageServer* server = Service<PageServer>::Find();
    String address;
    if (server && study)
    {
        // View -1 is sent when the box belongs to no sheet.
        const int view = sheet ? sheet->GetSheetNumber() : -1;
        address = server->StudyQueryAddress(*study) +
                  server->AddConnectionParameters("query=editlegend&view=" + IntegerText(view) + "&id=" + id, false);
    }
    const String call = "javascript:OpenEditLegend(" + Quoted(id) + ", " + Quoted(address) + ", " +
                        Quoted(DrawnText(34326, "OK")) + ", " + Quoted(DrawnText(33582, "Annuler")) + ", " +
                        IntegerText(rect.Width()) + ", " + IntegerText(rect.Height()) + ")";
    // Two escapes are needed, in this order: Quoted made each argument a valid script string, and
    // the whole call is now escaped for the attribute that holds it.
    html.WriteTagWithAttributes("a",
                                "href=\"" + EscapeHtmlLink(call) + "\" " + ButtonClass + " title=\"" +
                                    EscapeHtmlAttribute(DrawnText(33702, "Cliquer pour modifier")) + "\"",
                                false);
    // The span carries the id that was passed as the first argument of the call, so the two must
    // stay equal.
    html.WriteTagWithAttributes("span", label->GetStyleAttribute(false) + " id=\"" + EscapeHtmlAttribute(id) + "\"",
                                false);
    // Written as escaped plain text, unlike WriteLabelSpan, which writes the label's formatted
    // HTML.
    html.WriteRaw(EscapeHtmlText(label->GetText(), false));
    html.WriteTag("/span", false);
    html.WriteTag("/a", true);
    // The link depends on a script function, so the sheet is told that its page needs it.
    if (sheet)
        sheet->SetNeedsEditScript();
}

// On a login page, a label whose text is the word for the identifier or the password becomes an
// input field. Both field names are empty on other pages, so the same words are written there as
// ordinary text.
void LegendObject::WriteContentHTML(HTMLOutputStream& html)
{
    html.WriteTagWithAttributes("span", label->GetStyleAttribute(false), false);
    const String loginName = sheet && sheet->IsLoginPage() ? sheet->GetLoginFieldName() : String();
    const String passwordName = sheet && sheet->IsLoginPage() ? sheet->GetPasswordFieldName() : String();
    const String text = label->GetText();
    const bool login = text.Equals(DrawnText(33407, "identifiant"), false);
    const bool password = text.Equals(DrawnText(33452, "mot de passe"), false);
    // The field takes the label's look and width, without a border: a label 120 wide gives a width
    // of 120px.
    const String style = "style=\"" +
                         EscapeHtmlAttribute(label->GetCssStyle(false) + "; width: " + IntegerText(label->rect.Width()) +
                                             "px; border: none") +
                         "\"";
    // With both field names set, each word gets its own field. When the sheet names just one of
    // them, either word takes that one: a text input for the login name, a password input for the
    // password name.
    if (login && !loginName.IsEmpty())
        html.WriteTextInput(loginName, String(), 0, 0, false, style);
    else if ((login || password) && !passwordName.IsEmpty())
        html.WritePasswordInput(passwordName, String(), 0, 0, style);
    else if (password && !loginName.IsEmpty())
        html.WriteTextInput(loginName, String(), 0, 0, false, style);
    else
        label->WriteHTML(html, study ? study->GetTranslation() : nullptr);
    html.WriteTag("/span", false);
}

void LegendObject::WriteHTML(HTMLOutputStream& html, DC* dc, const String& baseQuery, int record, int page,
                             bool fillCell, const String&, int&, Strings&)
{
    if (!label || !IsVisibleFor(record))
        return;
    // Must precede the writers below, which read the text from the label and not from the expanded
    // string.
    String expanded;
    (void)ExpandText(expanded, sourceText, label, record, page, dc);
    html.WriteTagWithAttributes("table", GetHTMLTableAttributes(fillCell), true);
    html.WriteTagWithAttributes("tr", "valign=\"top\"", true);
    String cell = label->GetAlignAttribute();
    // A button is written without the box's background colour.
    if (!IsButton())
        cell = FormatBgColorAttribute(background) + " " + cell;
    html.WriteTagWithAttributes("td", cell, false);
    const String link = GetActionURL(baseQuery, record);
    const String click = GetClickScript();
    const String submit = GetNextPageScript();
    // The first non-empty result wins: an address, then a click script, then a script that changes
    // page. The editable link comes after them, so a box with an action is not editable in the
    // page, nor is any box outside server mode.
    if (!link.IsEmpty())
        WriteLinkHTML(html, link);
    else if (!click.IsEmpty())
        WriteScriptHTML(html, click);
    else if (!submit.IsEmpty())
        WriteSubmitHTML(html, submit);
    else if (editable != 0 && IsServerMode())
        WriteEditableHTML(html);
    else
        WriteContentHTML(html);
    html.WriteTag("/td", true);
    html.WriteTag("/tr", true);
    html.WriteTag("/table", true);
}

// Describes the box as a caption if it has no action, otherwise as a submit input. Attributes are
// set first and belong to the element written afterwards, so the text must be set before either
// one.
void LegendObject::WriteFormXML(XMLWriter& writer, int record, int page)
{
    if (!label || !IsVisibleFor(record))
        return;
    String text;
    (void)ExpandText(text, sourceText, label, record, page, nullptr);
    writer.SetAttributeString("text", text);
    const String link = GetActionURL(String(), record);
    String name;
    String value;
    // Navigation is sent as a name and value pair: nextpage with -1 for the previous page, 0 for
    // the next one, or the page in param1. An action without a case of its own falls back to its
    // address, if it has one.
    switch (action)
    {
    case ActionPreviousPage: name = "nextpage"; value = "-1"; break;
    case ActionNextPage: name = "nextpage"; value = "0"; break;
    case ActionPageNumber: name = "nextpage"; value = param1; break;
    case ActionGoToView: name = "setview"; value = param1; break;
    case ActionSetItem: name = param1; value = param2; break;
    default:
        if (!link.IsEmpty())
        {
            name = "link";
            value = link;
        }
        break;
    }
    if (action == ActionNone)
    {
        writer.WriteEmptyElement("caption");
        return;
    }
    // One filled part is enough for both attributes to be written, so a set-item action with an
    // empty param2 still sends its name.
    if (!name.IsEmpty() || !value.IsEmpty())
    {
        writer.SetAttributeString("name", name);
        writer.SetAttributeString("value", value);
    }
    writer.SetAttributeString("type", "submit");
    writer.WriteEmptyElement("input");
}
