#pragma once

#include "core/io/OutputStream.h"
#include "core/text/Strings.h"

#include <optional>
#include <vector>

// Flags of WriteFormattedText and WriteHeading.
enum HtmlTextFlags : int
{
    HtmlBold = 1,
    HtmlItalic = 2,
    HtmlUnderline = 4,
    HtmlCenter = 0x100,
};

// Where a check box or radio button puts its label.
enum HtmlLabelPlace : int
{
    HtmlLabelNone = 0,
    HtmlLabelBefore = 1,
    HtmlLabelAfter = 2,
    HtmlLabelAboveBreak = 3, // the label and a line break before the control
    HtmlLabelBelowBreak = 4, // a line break and the label after the control
};

// One attribute for an attribute text: name="value", the value escaped.
String HtmlAttribute(const char* name, const String& value);

// A text output stream with writers for HTML. Bytes go to the wrapped stream
// unchanged except where a text is escaped (contents and attribute values).
// Attribute texts given by the caller ("attributes") are written as they stand.
class HTMLOutputStream : public TextOutputStream
{
public:
    explicit HTMLOutputStream(OutputStream& stream);

    int Write(const void* bytes, int n) override;

    void WriteRaw(const String& bytes);

    void WriteTag(const String& name, bool newline);
    void WriteTag(const char* name, bool newline);
    void WriteTagWithAttributes(const String& name, const String& attributes, bool newline);
    void WriteTagWithAttributes(const char* name, const String& attributes, bool newline);
    void WriteTagWithAttributes(const char* name, const char* attributes, bool newline);
    void WriteText(const String& text);
    void WriteFormattedText(const String& text, int flags);
    void WriteHeading(int level, const String& text, int flags);

    // bodyAttributes absent: no body tag; present (even empty): a body tag.
    void BeginPage(const String& title, const String& headText, const std::optional<String>& bodyAttributes,
                   const String& htmlAttributes);
    void EndPage(bool body);
    void WriteRefreshPage(const String& url, const String& title, const String& headText, const String& bodyText);

    void WriteImage(const String& src, const String& alt, const String& attributes);
    void WriteRule(const String& attributes);
    void WriteScriptLink(const String& src);
    void WriteParam(const String& name, const String& value);

    void WriteHiddenInput(const String& name, const String& value);
    void WriteButton(const String& name, const String& value, const String& onclick, const String& attributes);
    void WriteSubmit(const String& name, const String& value, const String& onclick, const String& attributes);
    void WriteImageButton(const String& name, const String& value, const String& src, int width, int height,
                          const String& onclick);
    void WriteTextInput(const String& name, const String& value, int size, int maxlength, bool readOnly,
                        const String& attributes);
    void WriteWideTextInput(const String& name, const String& value, int size, int maxlength, bool readOnly,
                            const String& style, const String& attributes);
    void WritePasswordInput(const String& name, const String& value, int size, int maxlength,
                            const String& attributes);
    void WriteTextArea(const String& name, const String& text, int rows, int cols, const String& style,
                       const String& attributes);
    void WriteCheckbox(const String& name, const String& value, const String& label, bool checked,
                       int labelPlace, const String& onclick);
    void WriteRadio(const String& name, const String& value, const String& label, bool checked, int labelPlace,
                    const String& onclick);
    // Option i carries values[i] when the list has that entry, else i.
    void WriteSelect(const String& name, const Strings& values, const Strings& texts, int size, bool multiple,
                     int selectedIndex, const std::vector<int>& selectedSet, const String& attributes);

private:
    void WriteInput(const String& attributes);
    // The pieces of a tag, written as they come: a page is thousands of tags.
    void Put(const char* bytes, int n)
    {
        if (n <= 0)
            return;
        if (direct)
            direct->AppendBytes(bytes, n);
        else
            FilterOutputStream::Write(bytes, n);
    }
    void Put(const char* text);
    void Put(const String& text) { Put(text.GetText(), text.GetLength()); }
    // name="value", the value escaped.
    void PutAttribute(const char* name, const String& value);
    void PutTag(const char* name, int length, const char* attributes, int attributesLength, bool newline);
    // True when the bytes lie in the direct string's buffer, which a growth moves.
    bool IsInsideDirect(const char* bytes) const;

    // The string of a wrapped string stream, appended to without the stream's
    // calls (the same bytes in the same order); null over other streams.
    String* direct;
    void WriteChoice(const char* type, const String& name, const String& value, const String& label,
                     bool checked, int labelPlace, const String& onclick);
    void WriteLabel(const String& id, const String& label);
    void WriteTextField(const char* type, const String& name, const String& value, int size, int maxlength,
                        bool readOnly, const String* style, const String& attributes);
};
