#pragma once

#include <string>
#include <vector>

// A choice panel of a framed page: a heading and a table of entries, each a
// link that reloads the whole frameset, the current one marked "ButtonOn".
struct ChoicePanelEntry
{
    std::string text;
    std::string href; // empty: the entry has no link
};

struct ChoicePanel
{
    std::string heading;
    std::string headText; // the head's meta tag and style sheet links
    std::vector<ChoicePanelEntry> entries;
    int current = -1;
    // Written, unescaped, inside the table after the entries (a form of rows).
    std::string tableTail;
    // Written after the table.
    std::string afterTable;
};

std::string WriteChoicePanelHtml(const ChoicePanel& panel);

// The rows of a typed choice: a text area of that name holding the text, and
// an "OK" button that reloads the frameset with the query and the area's value.
std::string TypedChoiceRows(const std::string& name, const std::string& text, const std::string& locationStart);

// The current entry of the views panel: the view whose name equals the
// request's value (without regard to case), else the one at the position
// the value reads as; -1 when none.
int CurrentViewEntry(const std::vector<std::string>& names, const std::string& current);
