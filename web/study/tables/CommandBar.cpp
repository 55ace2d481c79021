/*
 * Writes the navigation bar of a record page as one HTML form holding a single table row.
 * WriteCommandBarHtml decides whether there is a bar at all, then lets WriteStrataCells and
 * WriteRecordCells append their cells to the same output stream. Each control works by setting the
 * browser's location or opening a window, with an address made of bar.address, one of the bar's
 * queries and a suffix. The form itself is never submitted; it gives the click scripts a way to
 * read the text fields.
 */
#include "web/study/tables/CommandBar.h"

#include "core/text/StdString.h"
#include "html/HTMLOutputStream.h"
#include "web/study/QueryLinks.h"
#include "web/study/StudyText.h"
#include "web/study/tables/RecordNavigation.h"

#include <algorithm>

namespace
{

// Shared by both lists: each option's value is a complete address, so picking an entry loads it
// directly.
const char* const CommandBarListChange =
    "onChange=\"if (this.selectedIndex != -1) location=this.options[this.selectedIndex].value\" "
    "class=\"button_navigation\"";

// A button that is not enabled is still written, but with an empty click text, so the bar keeps
// its layout.
void WriteCommandButton(HTMLOutputStream& html, const char* text, bool enabled, const std::string& click,
                        const char* buttonClass)
{
    html.WriteButton(String(), text, enabled ? FromStdString(click) : String(),
                     FromStdString(std::string("class=\"") + buttonClass + "\""));
}

// The record is where the search starts and the change is its direction. For record 7 of 20 the
// four buttons pass (0, 1), (6, -1), (8, 1) and (19, -1).
std::string CommandMoveClick(const CommandBar& bar, int record, int change)
{
    return "location='" + bar.address + bar.moveQuery + RecordLinkSuffix(record, change) + "'";
}

void WriteStrataCells(HTMLOutputStream& html, const CommandBar& bar)
{
    Strings values, texts;
    for (std::size_t i = 0; i < bar.strata.size(); ++i)
    {
        values.AddString(FromStdString(bar.address + bar.strataQuery + "&sample=" + std::to_string(i)));
        texts.AddString(FromStdString(bar.strata[i]));
    }
    // The typed stratum is sample -1 in the address but the last entry in the list, so the index
    // is converted below in both directions.
    values.AddString(FromStdString(bar.address + bar.strataQuery + "&sample=-1"));
    texts.Add("Autre strate...");
    const int selected = bar.currentStratum < 0 || bar.currentStratum >= static_cast<int>(bar.strata.size())
                             ? texts.GetCount() - 1
                             : bar.currentStratum;
    html.WriteTag("td", false);
    html.WriteSelect(String(), values, texts, 1, false, selected, {}, CommandBarListChange);
    html.WriteTag("/td", true);
    // A listed stratum needs no condition; only a negative index goes on to the text field.
    if (bar.currentStratum >= 0)
        return;
    html.WriteTag("td", false);
    html.WriteTextInput("sample", FromStdString(bar.typedCondition), 0, 0, false, String());
    // The quoted address ends before form.sample.value, so the browser reads the field at the
    // moment of the click.
    WriteCommandButton(html, "OK", true,
                       "location='" + bar.address + bar.strataQuery + "&sample=' + form.sample.value",
                       "button_action");
    html.WriteTag("/td", true);
}

void WriteRecordChoiceCell(HTMLOutputStream& html, const CommandBar& bar, int record)
{
    // With the default limit, 256 selected records still give a list and 257 give a text field,
    // which keeps the page from carrying one full address per record.
    const int limit = bar.listLimit > 0 ? bar.listLimit : 256;
    html.WriteTag("td", false);
    if (static_cast<int>(bar.selected.size()) > limit)
    {
        // The user sees and types 1-based numbers, while record is 0-based here.
        html.WriteTextInput("record", FromStdString(std::to_string(record + 1)), 0, 0, false,
                            "class=\"edit_navigation\"");
        WriteCommandButton(html, "OK", true,
                           "location='" + bar.address + bar.recordQuery + "&record=' + form.record.value",
                           "button_navigation");
    }
    else
    {
        Strings values, texts;
        // Stays -1 when the shown record is not among the selected ones, so no entry is marked as
        // current.
        int current = -1;
        for (std::size_t i = 0; i < bar.selected.size(); ++i)
        {
            const int entry = bar.selected[i];
            values.AddString(FromStdString(bar.address + bar.recordQuery + RecordLinkSuffix(entry, 0)));
            texts.AddString(FromStdString(bar.label ? bar.label(entry) : std::to_string(entry + 1)));
            if (entry == record)
                current = static_cast<int>(i);
        }
        html.WriteSelect(String(), values, texts, 1, false, current, {}, CommandBarListChange);
    }
    html.WriteTag("/td", true);
}

void WriteRecordCells(HTMLOutputStream& html, const CommandBar& bar, int record)
{
    // The search includes its starting record, so it begins one step away from the shown one.
    // Without a find function both flags are false and all four move buttons lose their click.
    const bool before = bar.find && bar.find(record - 1, -1) >= 0;
    const bool after = bar.find && bar.find(record + 1, 1) >= 0;
    if (!bar.moveQuery.empty())
    {
        html.WriteTag("td", false);
        WriteCommandButton(html, "<<", before, CommandMoveClick(bar, 0, 1), "button_navigation");
        WriteCommandButton(html, " < ", before, CommandMoveClick(bar, record - 1, -1), "button_navigation");
        html.WriteTag("/td", true);
    }
    if (!bar.recordQuery.empty())
        WriteRecordChoiceCell(html, bar, record);
    if (!bar.moveQuery.empty())
    {
        html.WriteTag("td", false);
        WriteCommandButton(html, " > ", after, CommandMoveClick(bar, record + 1, 1), "button_navigation");
        WriteCommandButton(html, ">>", after, CommandMoveClick(bar, bar.recordCount - 1, -1), "button_navigation");
        html.WriteTag("/td", true);
    }
    if (!bar.printQuery.empty())
    {
        html.WriteTag("td", false);
        WriteCommandButton(html, "Imprimer", true,
                           "window.open('" + bar.address + bar.printQuery + RecordLinkSuffix(record, 0) + "')",
                           "button_action");
        html.WriteTag("/td", true);
    }
    if (!bar.deleteQuery.empty())
    {
        html.WriteTag("td", false);
        // The delete query gets no record suffix, unlike print, so it must already name the
        // record.
        WriteCommandButton(html, "Supprimer", true,
                           "if (confirm('Supprimer cette observation ?')) location='" + bar.address + bar.deleteQuery
                               + "'",
                           "button_action");
        html.WriteTag("/td", true);
    }
    const int count = static_cast<int>(bar.selected.size());
    // The count appears only when it tells something: 20 selected of 20 writes nothing, 12 of 20
    // or an empty selection does.
    if (count != bar.recordCount || count == 0)
    {
        html.WriteTag("td", false);
        html.WriteFormattedText(FromStdString(SelectedCountText(count)), HtmlCenter);
        html.WriteTag("/td", true);
    }
}

} // namespace

std::string WriteCommandBarHtml(const CommandBar& bar, int record)
{
    if (bar.strataQuery.empty() && bar.recordQuery.empty() && bar.moveQuery.empty() && bar.printQuery.empty()
        && bar.deleteQuery.empty())
        return {};
    return WriteHtml([&](HTMLOutputStream& html) {
        html.WriteTag("form", true);
        html.WriteTagWithAttributes("div", "class=\"divcommandbar_c\"", true);
        html.WriteTagWithAttributes("table", "class=\"tablecommandbar_c\"", true);
        html.WriteTag("tr", true);
        if (!bar.strataQuery.empty())
            WriteStrataCells(html, bar);
        // This check protects the record cells, which use the record in searches and addresses
        // without testing it again.
        if (record >= 0 && record < bar.recordCount)
            WriteRecordCells(html, bar, record);
        html.WriteTag("/tr", true);
        html.WriteTag("/table", true);
        html.WriteTag("/div", true);
        html.WriteTag("/form", true);
    });
}
