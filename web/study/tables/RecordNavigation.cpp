/*
 * Builds the navigation bar as one row of cells: two buttons back, an input with the record's
 * number, a button with the total, and two buttons forward. WriteRecordNavigationHtml asks the
 * bar's find callback whether an accepted record exists on each side and enables the buttons
 * accordingly. NavigationClick composes the script of the four arrow buttons from a start record
 * and a direction.
 */
#include "web/study/tables/RecordNavigation.h"

#include "core/text/StdString.h"
#include "html/HTMLOutputStream.h"
#include "web/study/QueryLinks.h"
#include "web/study/StudyText.h"

namespace
{

// One cell per button; a disabled button has no click handler.
void WriteNavigationButton(HTMLOutputStream& html, const char* text, bool enabled, const std::string& click)
{
    html.WriteTag("td", false);
    html.WriteButton(String(), text, enabled ? FromStdString(click) : String(), "class=\"button_navigation\"");
    html.WriteTag("/td", true);
}

// The prefix opens a quoted address, as in "location='", and the final quote here closes it, so a
// prefix without the opening quote would give a broken script.
std::string NavigationClick(const RecordNavigation& bar, int record, int change)
{
    const std::string query = bar.query + RecordLinkSuffix(record, change);
    return bar.prefix + (bar.complete ? bar.complete(query) : query) + "'";
}

} // namespace

std::string SelectedCountText(int selectedCount)
{
    // One gives "1 observation", two gives "2 observations"; zero and negative counts share the
    // fixed text.
    if (selectedCount <= 0)
        return "Aucune observation";
    return std::to_string(selectedCount) + (selectedCount == 1 ? " observation" : " observations");
}

std::string WriteRecordNavigationHtml(const RecordNavigation& bar, int record, bool page)
{
    if (record < 0 || record >= bar.recordCount)
        return {};
    // At the ends find is called with -1 or with recordCount, so it must accept a start outside
    // the survey. Without a find callback both sides count as empty and the arrows are disabled.
    const bool before = bar.find && bar.find(record - 1, -1) >= 0;
    const bool after = bar.find && bar.find(record + 1, 1) >= 0;
    return WriteHtml([&](HTMLOutputStream& html) {
        html.WriteTag("form", true);
        html.WriteTag("table", true);
        html.WriteTag("tr", true);
        // The outer buttons start from an end of the survey and search inwards: record 0 forwards,
        // the last record backwards.
        WriteNavigationButton(html, "<<", before, NavigationClick(bar, 0, 1));
        WriteNavigationButton(html, " < ", before, NavigationClick(bar, record - 1, -1));
        html.WriteTag("td", false);
        html.WriteTextInput("record", FromStdString(std::to_string(record + 1)), 0, 0, false,
                            "class=\"edit_navigation\"");
        html.WriteTag("/td", true);
        html.WriteTag("td", false);
        // The number is read from the input when the button is clicked, so the quote is closed
        // before the form's value is appended.
        html.WriteButton(String(), FromStdString("/" + std::to_string(bar.recordCount)),
                         FromStdString(bar.prefix + bar.query + "&record=' + form.record.value"),
                         "class=\"button_navigation\"");
        html.WriteTag("/td", true);
        WriteNavigationButton(html, " > ", after, NavigationClick(bar, record + 1, 1));
        WriteNavigationButton(html, ">>", after, NavigationClick(bar, bar.recordCount - 1, -1));
        // The count is left out when the samples accept every record. The colspan of 6 matches the
        // six cells of the row above.
        if (bar.selectedCount != bar.recordCount || bar.recordCount == 0)
        {
            if (page)
                html.WriteRaw("</tr>\r\n<tr>\r\n");
            html.WriteTagWithAttributes("td", page ? "colspan=\"6\"" : "", false);
            html.WriteFormattedText(FromStdString(SelectedCountText(bar.selectedCount)), HtmlCenter);
            html.WriteTag("/td", true);
        }
        html.WriteTag("/tr", true);
        html.WriteTag("/table", true);
        html.WriteTag("/form", true);
    });
}
