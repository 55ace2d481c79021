/*
 * Converts between the semicolon-separated texts of the option fields and the lists or flags they
 * stand for. Each parser is paired with a formatter that writes the same syntax, and nothing is
 * kept between calls. The exclusion side keeps order and inner gaps, while the code side reduces
 * the text to a set of flags, so order and repeats vanish there.
 */
#include "analysis/tabulation/generalised/OptionTexts.h"

#include "analysis/shell/util/TextEditing.h"

#include <cstdlib>

namespace quorin
{

std::vector<std::string> ParseExclusionEntries(const std::string& text)
{
    const std::string typed = text.substr(0, 255);
    std::vector<std::string> entries;
    std::size_t start = 0;
    // The <= gives a text ending in ';' one last round with an empty entry, which is dropped:
    // "a;;b;" gives "a", "" and "b".
    while (start <= typed.size() && static_cast<int>(entries.size()) < MaxExclusionEntries)
    {
        std::size_t end = typed.find(';', start);
        std::string entry = typed.substr(start, end == std::string::npos ? std::string::npos : end - start);
        CollapseWhitespace(entry, true);
        if (end == std::string::npos)
        {
            if (!entry.empty())
                entries.push_back(entry);
            break;
        }
        entries.push_back(entry);
        start = end + 1;
    }
    return entries;
}

std::string JoinExclusionEntries(const std::vector<std::string>& entries)
{
    std::string text;
    for (const std::string& entry : entries)
        text += entry + ";";
    return text;
}

bool ParseCodePositions(const std::string& text, std::vector<bool>& positions)
{
    positions.assign(256, false);
    bool any = false;
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t end = text.find(';', start);
        const std::string field = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // strtol stops at the first character that is not part of the number and leaves after at
        // the start when it read none: "3;300;x;7a" ticks 3 and 7.
        char* after = nullptr;
        const long n = std::strtol(field.c_str(), &after, 10);
        if (after != field.c_str() && n >= 1 && n <= 255)
        {
            positions[static_cast<std::size_t>(n)] = true;
            any = true;
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return any;
}

std::string FormatCodePositions(const std::vector<bool>& positions)
{
    std::string text;
    for (std::size_t n = 1; n < positions.size() && n <= 255; n++)
        if (positions[n])
            text += std::to_string(n) + ";";
    return text;
}

} // namespace quorin
