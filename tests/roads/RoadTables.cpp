/*
 * Turns a table's tab-separated text into label and count pairs, dropping lines that have no label
 * or no whole count.
 */
#include "tests/roads/RoadTables.h"

#include <sstream>

namespace roads
{

std::vector<std::pair<std::string, int>> CountedRows(const std::string& text)
{
    std::vector<std::pair<std::string, int>> rows;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t tab = line.find('\t');
        if (tab == 0 || tab == std::string::npos)
            continue;
        const std::string label = line.substr(0, tab);
        // Matched by prefix, so a category whose label starts this way is dropped too.
        if (label.rfind("TOTAL", 0) == 0 || label.rfind("Non r", 0) == 0)
            continue;
        // Without a second tab the length is huge, and substr stops at the line's end.
        std::string count = line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1);
        count.erase(0, count.find_first_not_of(' '));
        if (!count.empty() && count.find_first_not_of("0123456789") == std::string::npos)
            rows.emplace_back(label, std::stoi(count));
    }
    return rows;
}

} // namespace roads
