/*
 * Writes HTML tags, escaped text and form controls to a stream. When the wrapped stream is a
 * BufferOutputStream, the bytes are appended straight to its target string; otherwise they pass
 * through the filter stream. The page and control writers build on a few basic ones, Put,
 * PutAttribute and PutTag, which handle both ways. Values and visible texts are escaped here,
 * while tag names, raw text and ready attribute strings go out as given, so callers must have
 * escaped those.
 */
#include "html/HTMLOutputStream.h"

#include "html/HtmlEscape.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace
{

String Number(int value)
{
    return String(std::to_string(value).c_str());
}

// Appends name="value", the value escaped. The writers below build each tag
// in one buffer: a page is thousands of them.
void AppendNamedAttribute(String& out, const char* name, const String& value)
{
    out.AppendText(name);
    out.AppendText("=\"");
    AppendEscapedHtmlAttribute(out, value);
    out.AppendChar('"');
}

// Appends " " and the attribute text when it is not empty.
void AppendAttributes(String& out, const String& attributes)
{
    if (!attributes.IsEmpty())
    {
        out.AppendChar(' ');
        out.AppendString(attributes);
    }
}

// A click handler often moves to an address ("location='...?a=1&b=2'"): its
// "&" are written "&amp;" as in a link, so that none starts a character
// reference.
void AppendOnClick(String& out, const String& onclick)
{
    if (!onclick.IsEmpty())
    {
        out.AppendText(" onClick=\"");
        out.AppendString(EscapeHtmlLink(onclick));
        out.AppendChar('"');
    }
}

// "<name attributes/>", as a tag whose attribute text ends with "/".
void WriteClosedTag(HTMLOutputStream& stream, const char* name, const String& attributes, bool newline)
{
    stream.Write("<", 1);
    stream.Write(name, static_cast<int>(std::strlen(name)));
    stream.Write(" ", 1);
    // The blank before the attributes is written even when there are none, which is still a valid
    // tag.
    if (!attributes.IsEmpty())
        stream.Write(attributes.GetText(), attributes.GetLength());
    if (newline)
        stream.Write("/>\r\n", 4);
    else
        stream.Write("/>", 2);
}

String WideStyle(const String& style)
{
    // The width comes last because a later CSS declaration wins over an earlier one of the same
    // kind: "width: 50px" becomes "width: 50px; width: 100%" and fills the line.
    return style.IsEmpty() ? String("width: 100%") : style + "; width: 100%";
}

} // namespace

String HtmlAttribute(const char* name, const String& value)
{
    String out;
    AppendNamedAttribute(out, name, value);
    return out;
}

HTMLOutputStream::HTMLOutputStream(OutputStream& stream) : TextOutputStream(stream)
{
    // The string is borrowed from the buffer stream and must live as long as this object writes.
    // For another kind of stream direct stays null, and each writer that uses it has to test for
    // that.
    const auto* buffer = dynamic_cast<BufferOutputStream*>(&stream);
    direct = buffer ? &buffer->GetTarget() : nullptr;
}

int HTMLOutputStream::Write(const void* bytes, int n)
{
    // A count of zero or less writes nothing, so callers may pass empty pieces without a test of
    // their own.
    if (n <= 0)
        return 0;
    if (!direct)
        return FilterOutputStream::Write(bytes, n);
    direct->AppendBytes(static_cast<const char*>(bytes), n);
    return n;
}

void HTMLOutputStream::WriteRaw(const String& bytes) { Put(bytes.GetText(), bytes.GetLength()); }

// The text must end with a zero byte, as its length is measured here; the calls with an explicit
// length spare that step.
void HTMLOutputStream::Put(const char* text) { Put(text, static_cast<int>(std::strlen(text))); }

// Tells whether a piece of text lies in the memory of the target string. Call it only when direct
// is set. The addresses are compared as integers, since C++ gives no dependable order for pointers
// into unrelated blocks, and the whole capacity counts, not just the used length.
bool HTMLOutputStream::IsInsideDirect(const char* bytes) const
{
    const auto at = reinterpret_cast<std::uintptr_t>(bytes);
    const auto start = reinterpret_cast<std::uintptr_t>(direct->GetText());
    return at >= start && at < start + static_cast<std::uintptr_t>(direct->GetCapacity());
}

void HTMLOutputStream::PutAttribute(const char* name, const String& value)
{
    Put(name);
    Put("=\"", 2);
    // The value may be the target string itself. Appending to it while reading from it would read
    // text that grows or moves, so that case takes the other way.
    if (direct && &value != direct)
        AppendEscapedHtmlAttribute(*direct, value);
    else
        WriteEscapedHtmlAttribute(*this, value);
    Put("\"", 1);
}

// Writes one opening, closing or empty tag; the name and the attributes are copied unchanged. The
// attributes may be null when their length is 0, which is why each use of them is guarded by
// attributed.
void HTMLOutputStream::PutTag(const char* name, int length, const char* attributes, int attributesLength,
                              bool newline)
{
    const bool attributed = attributesLength > 0;
    if (direct && (IsInsideDirect(name) || (attributed && IsInsideDirect(attributes))))
    {
        // A piece that lies in the string would move with its growth: copied first.
        const String copiedName = String::FromBytes(name, length);
        const String copiedAttributes = String::FromBytes(attributes, attributesLength);
        // The copies lie outside the target string, so this second call passes the test above and
        // goes no deeper.
        PutTag(copiedName.GetText(), length, copiedAttributes.GetText(), attributesLength, newline);
        return;
    }
    if (direct)
    {
        // Straight into the string, in one growth.
        const int old = direct->GetLength();
        // The sum must match the bytes written below exactly. For the name "td", the attributes
        // "width=5" and a newline it is 1 + 2 + (1 + 7) + 3 = 14, where the 3 stands for ">" and
        // the line break, and a tag without newline counts 1 for ">" alone.
        const int total = 1 + length + (attributed ? 1 + attributesLength : 0) + (newline ? 3 : 1);
        // The write position is taken from the buffer after it has grown, as growth may move the
        // string. Text already there stays in front, up to old.
        char* out = direct->GetBuffer(old + total) + old;
        *out++ = '<';
        std::memcpy(out, name, static_cast<std::size_t>(length));
        out += length;
        if (attributed)
        {
            *out++ = ' ';
            std::memcpy(out, attributes, static_cast<std::size_t>(attributesLength));
            out += attributesLength;
        }
        *out++ = '>';
        if (newline)
            std::memcpy(out, "\r\n", 2);
        return;
    }
    Put("<", 1);
    Put(name, length);
    if (attributed)
    {
        Put(" ", 1);
        Put(attributes, attributesLength);
    }
    if (newline)
        Put(">\r\n", 3);
    else
        Put(">", 1);
}

void HTMLOutputStream::WriteTag(const String& name, bool newline)
{
    // The name goes out as it stands, so callers give "/b" to close an element and "br/" for an
    // empty one.
    PutTag(name.GetText(), name.GetLength(), nullptr, 0, newline);
}

void HTMLOutputStream::WriteTag(const char* name, bool newline)
{
    PutTag(name, static_cast<int>(std::strlen(name)), nullptr, 0, newline);
}

void HTMLOutputStream::WriteTagWithAttributes(const String& name, const String& attributes, bool newline)
{
    // The attribute text must be escaped already, for instance by HtmlAttribute. A trailing "/" in
    // it turns the tag into an empty element.
    PutTag(name.GetText(), name.GetLength(), attributes.GetText(), attributes.GetLength(), newline);
}

void HTMLOutputStream::WriteTagWithAttributes(const char* name, const String& attributes, bool newline)
{
    PutTag(name, static_cast<int>(std::strlen(name)), attributes.GetText(), attributes.GetLength(), newline);
}

void HTMLOutputStream::WriteTagWithAttributes(const char* name, const char* attributes, bool newline)
{
    PutTag(name, static_cast<int>(std::strlen(name)), attributes, static_cast<int>(std::strlen(attributes)),
           newline);
}

void HTMLOutputStream::WriteText(const String& text)
{
    // When the text is the target string itself, the other branch first makes a complete escaped
    // copy and appends that, so the source is not read while it grows.
    if (direct && &text != direct)
        AppendEscapedHtmlText(*direct, text, true);
    else
        WriteRaw(EscapeHtmlText(text, true));
}

// The flags are bits and may be combined. Tags are closed in the reverse order of their opening to
// keep them nested: bold with underline opens b then u, and closes u then b.
void HTMLOutputStream::WriteFormattedText(const String& text, int flags)
{
    if (flags & HtmlBold)
        WriteTag("b", false);
    if (flags & HtmlItalic)
        WriteTag("i", false);
    if (flags & HtmlUnderline)
        WriteTag("u", false);
    if (flags & HtmlCenter)
        WriteTag("center", false);
    WriteText(text);
    if (flags & HtmlCenter)
        WriteTag("/center", false);
    if (flags & HtmlUnderline)
        WriteTag("/u", false);
    if (flags & HtmlItalic)
        WriteTag("/i", false);
    if (flags & HtmlBold)
        WriteTag("/b", false);
}

void HTMLOutputStream::WriteHeading(int level, const String& text, int flags)
{
    // The level becomes part of the tag name, so 2 gives h2. It is not checked here; HTML defines
    // the levels 1 to 6.
    WriteTag("h" + Number(level), false);
    WriteFormattedText(text, flags);
    WriteTag("/h" + Number(level), true);
}

// Opens the page and writes its whole head. The body is opened when bodyAttributes holds a value,
// even an empty one; without a value no body tag is written, and EndPage must then be called with
// false so that the tags match.
void HTMLOutputStream::BeginPage(const String& title, const String& headText,
                                 const std::optional<String>& bodyAttributes, const String& htmlAttributes)
{
    WriteTagWithAttributes("html", htmlAttributes, true);
    WriteTag("head", true);
    if (!title.IsEmpty())
    {
        WriteTag("title", false);
        WriteText(title);
        WriteTag("/title", true);
    }
    // The head text is markup and goes out unescaped.
    WriteRaw(headText);
    WriteTag("/head", true);
    if (bodyAttributes)
        WriteTagWithAttributes("body", *bodyAttributes, true);
}

void HTMLOutputStream::EndPage(bool body)
{
    if (body)
        WriteTag("/body", true);
    WriteTag("/html", true);
}

void HTMLOutputStream::WriteRefreshPage(const String& url, const String& title, const String& headText,
                                        const String& bodyText)
{
    // The 0 is the delay in seconds, so the browser moves on at once. The address stands in single
    // quotes inside the content value, and the whole value is then escaped as one attribute.
    String head = headText + "<meta " + HtmlAttribute("http-equiv", "refresh") + " " +
                  HtmlAttribute("content", "0; url='" + url + "'") + "/>\r\n";
    // One flag steers both ends of the page: an empty body text gives neither the opening nor the
    // closing body tag.
    bool body = !bodyText.IsEmpty();
    BeginPage(title, head, body ? std::optional<String>(String()) : std::nullopt, String());
    WriteRaw(bodyText);
    EndPage(body);
}

void HTMLOutputStream::WriteImage(const String& src, const String& alt, const String& attributes)
{
    // The alt attribute is written even when it is empty. The "/" added at the end joins the ">"
    // from PutTag to close the element.
    String out = HtmlAttribute("src", src) + " " + HtmlAttribute("alt", alt);
    AppendAttributes(out, attributes);
    WriteTagWithAttributes("img", out + "/", false);
}

void HTMLOutputStream::WriteRule(const String& attributes)
{
    if (attributes.IsEmpty())
        WriteTag("hr/", true);
    else
        WriteTagWithAttributes("hr", attributes + "/", true);
}

void HTMLOutputStream::WriteScriptLink(const String& src)
{
    // A script element needs its own closing tag in HTML even when it is empty, so it is not
    // written in the short form with "/".
    WriteTagWithAttributes("script", HtmlAttribute("type", "text/javascript") + " " + HtmlAttribute("src", src),
                           false);
    WriteTag("/script", true);
}

void HTMLOutputStream::WriteParam(const String& name, const String& value)
{
    // Line breaks become the two characters backslash and n, so the value stays on one line. The
    // pair of carriage return and line feed is replaced first; the other order would leave the
    // carriage return behind.
    String flat = value;
    flat.Replace("\r\n", "\\n", true);
    flat.Replace("\n", "\\n", true);
    WriteTagWithAttributes("param", HtmlAttribute("name", name) + " " + HtmlAttribute("value", flat) + "/", true);
}

void HTMLOutputStream::WriteInput(const String& attributes)
{
    WriteClosedTag(*this, "input", attributes, true);
}

void HTMLOutputStream::WriteHiddenInput(const String& name, const String& value)
{
    // The value attribute is written even when empty, unlike in WriteTextField, which leaves it
    // out.
    Put("<input type=\"hidden\" ");
    PutAttribute("name", name);
    Put(" ", 1);
    PutAttribute("value", value);
    Put("/>\r\n", 4);
}

void HTMLOutputStream::WriteButton(const String& name, const String& value, const String& onclick,
                                   const String& attributes)
{
    String out = HtmlAttribute("type", "button") + " " + HtmlAttribute("name", name) + " " +
                 HtmlAttribute("value", value);
    // The handler is escaped on the way, but the extra attributes after it are added as they are
    // and must be ready markup.
    AppendOnClick(out, onclick);
    AppendAttributes(out, attributes);
    WriteInput(out);
}

void HTMLOutputStream::WriteSubmit(const String& name, const String& value, const String& onclick,
                                   const String& attributes)
{
    String out = HtmlAttribute("type", "submit") + " " + HtmlAttribute("name", name) + " " +
                 HtmlAttribute("value", value);
    AppendOnClick(out, onclick);
    AppendAttributes(out, attributes);
    WriteInput(out);
}

void HTMLOutputStream::WriteImageButton(const String& name, const String& value, const String& src, int width,
                                        int height, const String& onclick)
{
    String out = HtmlAttribute("type", "image") + " " + HtmlAttribute("name", name) + " " +
                 HtmlAttribute("value", value) + " " + HtmlAttribute("src", src) + " " +
                 HtmlAttribute("width", Number(width) + "px") + " " + HtmlAttribute("height", Number(height) + "px") +
                 " " + HtmlAttribute("border", "0");
    AppendOnClick(out, onclick);
    WriteInput(out);
}

// Common part of the text, wide text and password inputs. A size or maxlength of 0 leaves its
// attribute out. The style is a pointer because null and empty differ: null writes no style at
// all, while an empty style still gives the full width. When it is set, the attributes should not
// hold a style of their own, as a browser keeps just the first of two equal attributes.
void HTMLOutputStream::WriteTextField(const char* type, const String& name, const String& value, int size,
                                      int maxlength, bool readOnly, const String* style, const String& attributes)
{
    Put("<input type=\"");
    Put(type);
    Put("\" ", 2);
    PutAttribute("name", name);
    if (!value.IsEmpty())
    {
        Put(" ", 1);
        PutAttribute("value", value);
    }
    if (size)
    {
        Put(" ", 1);
        PutAttribute("size", Number(size));
    }
    if (maxlength)
    {
        Put(" ", 1);
        PutAttribute("maxlength", Number(maxlength));
    }
    if (readOnly)
        Put(" readonly=\"readonly\"");
    if (style)
    {
        Put(" ", 1);
        PutAttribute("style", WideStyle(*style));
    }
    if (!attributes.IsEmpty())
    {
        Put(" ", 1);
        Put(attributes);
    }
    Put("/>\r\n", 4);
}

void HTMLOutputStream::WriteTextInput(const String& name, const String& value, int size, int maxlength,
                                      bool readOnly, const String& attributes)
{
    WriteTextField("text", name, value, size, maxlength, readOnly, nullptr, attributes);
}

void HTMLOutputStream::WriteWideTextInput(const String& name, const String& value, int size, int maxlength,
                                          bool readOnly, const String& style, const String& attributes)
{
    // The address of a reference is not null, so this call gives the full width even with an empty
    // style.
    WriteTextField("text", name, value, size, maxlength, readOnly, &style, attributes);
}

void HTMLOutputStream::WritePasswordInput(const String& name, const String& value, int size, int maxlength,
                                          const String& attributes)
{
    WriteTextField("password", name, value, size, maxlength, false, nullptr, attributes);
}

void HTMLOutputStream::WriteTextArea(const String& name, const String& text, int rows, int cols,
                                     const String& style, const String& attributes)
{
    Put("<textarea ");
    PutAttribute("name", name);
    if (rows)
    {
        Put(" ", 1);
        PutAttribute("rows", Number(rows));
    }
    if (cols)
    {
        Put(" ", 1);
        PutAttribute("cols", Number(cols));
    }
    // Wrapping is asked for just when the area has more than one row.
    if (rows > 1)
        Put(" wrap=\"soft\"");
    Put(" ", 1);
    PutAttribute("style", WideStyle(style));
    if (!attributes.IsEmpty())
    {
        Put(" ", 1);
        Put(attributes);
    }
    // HTML drops one line break right after the opening tag. This one is meant for that, so a text
    // that itself begins with a line break keeps it.
    Put(">\r\n", 3);
    WriteRaw(EscapeHtmlText(text, false));
    WriteTag("/textarea", true);
}

void HTMLOutputStream::WriteLabel(const String& id, const String& label)
{
    Put("<label ");
    // The id must equal the id attribute of the input, or a click on the label does not reach it.
    PutAttribute("for", id);
    Put(">", 1);
    WriteText(label);
    WriteTag("/label", true);
}

// Writes a check box or radio button with its label. The id joins value and name, so value "3" of
// field "v2" gets "3-v2"; buttons that share a name stay distinct as long as their values differ.
// A label place other than the four tested below writes no label.
void HTMLOutputStream::WriteChoice(const char* type, const String& name, const String& value, const String& label,
                                   bool checked, int labelPlace, const String& onclick)
{
    String id;
    id.AppendString(value);
    id.AppendChar('-');
    id.AppendString(name);
    if (labelPlace == HtmlLabelBefore || labelPlace == HtmlLabelAboveBreak)
        WriteLabel(id, label);
    // The break stands between label and button: after the label when the label is above, and
    // before it when it is below.
    if (labelPlace == HtmlLabelAboveBreak)
        WriteTag("br/", true);
    // The type is one of the writers' own words: nothing to escape.
    Put("<input type=\"");
    Put(type);
    Put("\" ", 2);
    PutAttribute("name", name);
    Put(" ", 1);
    PutAttribute("value", value);
    Put(" ", 1);
    PutAttribute("id", id);
    if (checked)
        Put(" checked");
    if (!onclick.IsEmpty())
    {
        Put(" onClick=\"");
        Put(EscapeHtmlLink(onclick));
        Put("\"", 1);
    }
    Put("/>\r\n", 4);
    if (labelPlace == HtmlLabelBelowBreak)
        WriteTag("br/", true);
    if (labelPlace == HtmlLabelAfter || labelPlace == HtmlLabelBelowBreak)
        WriteLabel(id, label);
}

void HTMLOutputStream::WriteCheckbox(const String& name, const String& value, const String& label, bool checked,
                                     int labelPlace, const String& onclick)
{
    WriteChoice("checkbox", name, value, label, checked, labelPlace, onclick);
}

void HTMLOutputStream::WriteRadio(const String& name, const String& value, const String& label, bool checked,
                                  int labelPlace, const String& onclick)
{
    WriteChoice("radio", name, value, label, checked, labelPlace, onclick);
}

// Writes a select with one option for each text. An option is selected when its index equals
// selectedIndex or is in selectedSet; these are places in the list, not values, and -1 selects
// nothing.
void HTMLOutputStream::WriteSelect(const String& name, const Strings& values, const Strings& texts, int size,
                                   bool multiple, int selectedIndex, const std::vector<int>& selectedSet,
                                   const String& attributes)
{
    String out;
    if (!name.IsEmpty())
        out = HtmlAttribute("name", name);
    // A size of 0 or 1 gives a drop-down, and multiple then has no effect, as it is written just
    // along with a larger size.
    if (size > 1)
    {
        // The blank is needed only when a name came before.
        out += (out.IsEmpty() ? "" : " ") + HtmlAttribute("size", Number(size));
        if (multiple)
            out.AppendText(" multiple");
    }
    if (!attributes.IsEmpty())
        out += (out.IsEmpty() ? "" : " ") + attributes;
    WriteTagWithAttributes("select", out, true);
    for (int i = 0; i < texts.GetCount(); i++)
    {
        // The texts decide the number of options. Where values run short, the index serves as the
        // value: with 3 texts and 2 values the last option gets "2".
        String value = i < values.GetCount() ? values.GetAt(i) : Number(i);
        String option = HtmlAttribute("value", value);
        if (i == selectedIndex || std::find(selectedSet.begin(), selectedSet.end(), i) != selectedSet.end())
            option.AppendText(" selected");
        WriteTagWithAttributes("option", option, false);
        WriteText(texts.GetAt(i));
        WriteTag("/option", true);
    }
    WriteTag("/select", true);
}
