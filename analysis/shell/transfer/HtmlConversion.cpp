/*
 * Converts tab-separated text to HTML by cutting it into runs of lines with and without a tab.
 * TextToHtml gathers each run and hands it to the table or paragraph function, which escapes the
 * run before adding its own tags, since tags added earlier would be escaped too. Markers made of
 * characters that escaping leaves alone stand in for markup until that step is over.
 */
#include "analysis/shell/transfer/HtmlConversion.h"

#include <cstdio>
#include <vector>

namespace quorin
{

namespace
{

// The search resumes after each match, so inserted text is never searched again and by may contain
// find. An empty find would never advance, so it must not be passed.
void ReplaceAll(std::string& text, const std::string& find, const std::string& by)
{
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = text.find(find); at != std::string::npos; at = text.find(find, from))
    {
        out.append(text, from, at - from);
        out.append(by);
        from = at + find.size();
    }
    out.append(text, from, std::string::npos);
    text.swap(out);
}

// Three digits with leading zeros: 233 gives ^w1^w233; and 38 gives ^w1^w038;.
std::string Placeholder(unsigned c)
{
    char text[16];
    std::snprintf(text, sizeof text, "^w1^w%03u;", c);
    return text;
}

// The lines of the text, each with its line break (the last one may have none).
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < text.size())
    {
        const std::size_t lf = text.find('\n', from);
        const std::size_t end = lf == std::string::npos ? text.size() : lf + 1;
        lines.push_back(text.substr(from, end - from));
        from = end;
    }
    return lines;
}

// Drops a single closing CR LF, which would otherwise add an empty last row or a trailing line
// break.
std::string WithoutFinalBreak(std::string block)
{
    if (block.size() >= 2 && block.compare(block.size() - 2, 2, "\r\n") == 0)
        block.resize(block.size() - 2);
    return block;
}

} // namespace

void EscapeHtmlText(std::string& text)
{
    for (unsigned c = 128; c <= 255; c++)
        if (text.find(static_cast<char>(c)) != std::string::npos)
            ReplaceAll(text, std::string(1, static_cast<char>(c)), Placeholder(c));
    // The ampersand is replaced in this pass, so references already written with a real one would
    // be damaged; the marker keeps them intact until the last step.
    for (unsigned c : {38u, 60u, 62u, 34u})
        ReplaceAll(text, std::string(1, static_cast<char>(c)), Placeholder(c));
    ReplaceAll(text, "^w1^w", "&#");
}

void AppendHtmlTable(const std::string& block, std::string& html)
{
    // Leading line breaks are skipped, as each would otherwise start the table with an empty row.
    const std::size_t start = block.find_first_not_of("\r\n");
    std::string work = "^w2^w" + (start == std::string::npos ? std::string() : block.substr(start));
    EscapeHtmlText(work);
    ReplaceAll(work, "^w2^w", "<tr><td>");
    ReplaceAll(work, "\t", "</td><td>");
    // Each CR LF closes a row and opens the next, and the line below closes the last one: two
    // lines of two fields give two rows of two cells.
    ReplaceAll(work, "\r\n", "</td></tr><tr><td>");
    work += "</td></tr>";
    html += "<table border=\"1\" cellpadding=\"2\" cellspacing=\"0\">" + work + "</table>";
}

void AppendHtmlParagraph(const std::string& block, std::string& html)
{
    std::string work = block;
    EscapeHtmlText(work);
    ReplaceAll(work, "\r\n", "<br>");
    html += "<p>" + work + "</p>";
}

std::optional<std::string> TextToHtml(const std::string& text)
{
    if (text.find('\t') == std::string::npos)
        return std::nullopt;
    std::string html;
    std::string block;
    bool tableBlock = false;
    auto flush = [&] {
        if (block.empty())
            return;
        if (tableBlock)
            AppendHtmlTable(WithoutFinalBreak(block), html);
        else
            AppendHtmlParagraph(WithoutFinalBreak(block), html);
        block.clear();
    };
    for (const std::string& line : Lines(text))
    {
        const bool table = line.find('\t') != std::string::npos;
        // A change of kind ends the run, so a line without a tab between two tabbed ones gives a
        // table, a paragraph and a second table.
        if (!block.empty() && table != tableBlock)
            flush();
        tableBlock = table;
        block += line;
    }
    // The last run has no change of kind after it to send it out.
    flush();
    return html;
}

} // namespace quorin
