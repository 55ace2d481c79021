/*
 * Writes a page holding a table of choices, one row per entry with the current one marked, and
 * supplies two helpers for it. TypedChoiceRows builds table rows with a text area and an OK
 * button, in a form that fits the panel's tableTail. CurrentViewEntry turns a name or a number
 * into a row index of the kind the panel's current field takes.
 */
#include "web/study/tables/ChoicePanel.h"

#include "core/text/StdString.h"
#include "html/HTMLOutputStream.h"
#include "web/study/StudyText.h"

#include <cstdlib>

std::string WriteChoicePanelHtml(const ChoicePanel& panel)
{
    return WriteHtml([&](HTMLOutputStream& html) {
        html.BeginPage(FromStdString(panel.heading),
                       FromStdString(panel.headText + "<script language=\"javaScript\" src=\"/button.js\"></script>\r\n"),
                       String(), String());
        html.WriteHeading(2, FromStdString(panel.heading), HtmlCenter);
        html.WriteTag("p", true);
        html.WriteTagWithAttributes("table", "width=\"100%\" cellspacing=\"0\"", true);
        // A current of -1, as CurrentViewEntry gives for no match, equals no index, so every row
        // is then written as off.
        for (std::size_t i = 0; i < panel.entries.size(); ++i)
        {
            const ChoicePanelEntry& entry = panel.entries[i];
            html.WriteTag("tr", false);
            html.WriteTagWithAttributes("td",
                                        static_cast<int>(i) == panel.current
                                            ? "class=\"ButtonOn\" state=\"On\" nowrap=\"nowrap\""
                                            : "class=\"ButtonOff\" nowrap=\"nowrap\"",
                                        false);
            // An entry without an address is written as plain text. The same test guards the
            // closing tag below, and the two must stay in step.
            if (!entry.href.empty())
                html.WriteTagWithAttributes("a",
                                            FromStdString("href=\"" + EscapeLink(entry.href) + "\" target=\"_parent\""),
                                            false);
            html.WriteText(FromStdString(entry.text));
            if (!entry.href.empty())
                html.WriteTag("/a", false);
            html.WriteTag("/td", false);
            html.WriteTag("/tr", true);
        }
        // Goes in before the table is closed, so it has to consist of whole rows; afterTable
        // follows the closing tag.
        html.WriteRaw(FromStdString(panel.tableTail));
        html.WriteTag("/table", true);
        html.WriteRaw(FromStdString(panel.afterTable));
        html.EndPage(true);
    });
}

std::string TypedChoiceRows(const std::string& name, const std::string& text, const std::string& locationStart)
{
    return WriteHtml([&](HTMLOutputStream& html) {
        html.WriteTag("form", true);
        html.WriteTag("tr", false);
        html.WriteTag("td", false);
        html.WriteTag("center", false);
        html.WriteTextArea(FromStdString(name), FromStdString(text), 3, 15, String(), String());
        html.WriteTag("/center", false);
        html.WriteTag("/td", false);
        html.WriteTag("/tr", true);
        html.WriteTag("tr", false);
        html.WriteTag("td", false);
        html.WriteTag("center", false);
        // locationStart must leave a single-quoted script string open, which this closes:
        // "location='x?v=" with the name "v" gives "location='x?v=' + form.v.value". The name also
        // becomes a script property, so it must be a valid identifier.
        html.WriteButton(String(), "OK", FromStdString(locationStart + "' + form." + name + ".value"),
                         "class=\"button_action\"");
        html.WriteTag("/center", false);
        html.WriteTag("/td", false);
        html.WriteTag("/tr", true);
        html.WriteTag("/form", true);
    });
}

// Names are tried before numbers: with the names "2", "a" and "b", a current of "2" gives 0, not
// 2. A number is a 0-based index into the names.
int CurrentViewEntry(const std::vector<std::string>& names, const std::string& current)
{
    for (std::size_t i = 0; i < names.size(); ++i)
        if (FromStdString(names[i]).Equals(FromStdString(current), false))
            return static_cast<int>(i);
    char* end = nullptr;
    const long number = std::strtol(current.c_str(), &end, 10);
    // strtol reads an empty text as 0 with nothing left over, so without the first test it would
    // select the first entry. "1x" fails because characters remain, and an overflowing number is
    // clamped by strtol and falls outside the range.
    if (current.empty() || end == nullptr || *end != 0 || number < 0 || number >= static_cast<long>(names.size()))
        return -1;
    return static_cast<int>(number);
}
