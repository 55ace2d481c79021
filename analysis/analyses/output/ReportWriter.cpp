/*
 * Builds a report document in memory and saves it as RTF or OpenDocument text. Pasted text gathers
 * in a pending paragraph, which reaches the document at a line break, before a picture, HTML or a
 * page break, or when the whole document is asked for. A document has to be created before
 * anything is pasted, and it needs a name from a first save before it can be saved again under
 * that name.
 */
#include "analysis/analyses/output/ReportWriter.h"

#include "analysis/shell/transfer/WordProcessorLink.h"

namespace quorin
{

namespace
{

RtfStyle StyleOf(int typography)
{
    switch (typography)
    {
    case TypoEmphasised: return RtfStyle::Bold;
    case TypoHeading: return RtfStyle::Heading2;
    default: return RtfStyle::Normal;
    }
}

bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

std::string Trimmed(const std::string& text)
{
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos)
        return {};
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

} // namespace

void ReportWriter::Prepare(int chosen) { format = chosen == ReportFormatOdt ? ReportFormatOdt : ReportFormatRtf; }

int ReportWriter::DocumentOpen(const std::string&)
{
    typography = TypoNormal;
    return open ? 0 : 1;
}

int ReportWriter::DocumentCreate()
{
    document.Clear();
    pending.clear();
    path.clear();
    typography = TypoNormal;
    open = true;
    return 0;
}

void ReportWriter::EndParagraph()
{
    const std::string text = Trimmed(pending);
    pending.clear();
    // An empty paragraph is added as Normal, so a blank line pasted under a heading typography
    // does not become an empty heading.
    document.AddParagraph(text, text.empty() ? RtfStyle::Normal : pendingStyle);
}

void ReportWriter::PasteText(const std::string& text)
{
    std::size_t start = 0;
    while (start <= text.size())
    {
        const std::size_t end = text.find_first_of("\r\n", start);
        const std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // The style is fixed when the first non-blank text arrives; a typography changed later
        // applies from the next paragraph.
        if (IsBlank(pending) && !IsBlank(part))
            pendingStyle = StyleOf(typography);
        pending += part;
        if (end == std::string::npos)
            return;
        EndParagraph();
        // CR LF counts as one break, a lone CR or LF as one each. Pasting "a\r\nb" ends the
        // paragraph "a" and leaves "b" pending, so the next paste continues it.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
}

void ReportWriter::Coller()
{
    if (!open)
        return;
    const ClipboardElement& element = LastClipboardElement();
    if (!element.png.empty() || !element.html.empty())
    {
        if (!IsBlank(pending))
            EndParagraph();
        // Leftover blanks are dropped here, or they would lead the text pasted after the picture
        // or table.
        pending.clear();
        if (!element.png.empty())
            document.AddPicture(element.png, element.width, element.height);
        else
            AppendHtmlFragment(document, element.html, StyleOf(typography));
        return;
    }
    PasteText(element.text);
}

int ReportWriter::Typo(int chosen)
{
    const int before = typography;
    typography = chosen;
    return before;
}

const RtfDocument& ReportWriter::Document()
{
    if (!IsBlank(pending))
        EndParagraph();
    return document;
}

int ReportWriter::Creer(int chosen, const std::string& file)
{
    if (!open || file.empty())
        return 1;
    Prepare(chosen);
    path = file;
    return Enregistrer();
}

int ReportWriter::Enregistrer()
{
    if (!open || path.empty())
        return 1;
    // Document() ends the pending paragraph first, so the file holds the last text pasted; text
    // pasted after a save starts a new paragraph.
    const RtfDocument& whole = Document();
    const bool saved = format == ReportFormatOdt ? SaveOdtDocument(whole, path) : whole.Save(path);
    return saved ? 0 : 1;
}

void ReportWriter::Activer()
{
    if (!path.empty())
        (void)ShowWrittenDocument(path);
}

void ReportWriter::Page(const std::string&, int)
{
    if (!open)
        return;
    if (!IsBlank(pending))
        EndParagraph();
    document.AddPageBreak();
}

} // namespace quorin
