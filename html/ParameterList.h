#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Case- and accent-insensitive equality through the folding table.
bool EqualFolded(std::string_view a, std::string_view b);

// The parameters of a request, in order of arrival; a name given twice is
// listed twice and lookups find the first.
class ParameterList
{
public:
    // Adds the parameters of a query text; flag marks each of them.
    void Parse(std::string_view text, bool flag);
    void Add(std::string name, std::string value, bool flag);
    // Removes every parameter and the query text.
    void Clear();

    // The value of the first parameter of that name; null when absent.
    const std::string* Find(std::string_view name) const;
    // Removes the first parameter of that name and rebuilds the query text
    // from the rest; answers the query text (unchanged when absent).
    const std::string& Remove(std::string_view name);

    std::size_t Count() const { return names.size(); }
    const std::string& NameAt(std::size_t i) const { return names[i]; }
    const std::string& ValueAt(std::size_t i) const { return values[i]; }
    bool FlagAt(std::size_t i) const { return flags[i]; }
    // Every parameter text as received, each after "&".
    const std::string& Query() const { return query; }

private:
    std::vector<std::string> names;
    std::vector<std::string> values;
    std::vector<bool> flags;
    std::string query;
};
