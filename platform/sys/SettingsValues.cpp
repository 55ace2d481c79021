/*
 * Converts setting values to and from a caret-escaped form that survives the ini reader, and
 * splits and joins lists written with semicolons. Escaping and unescaping are a pair, as are
 * splitting and joining, so a change to one side must be matched in the other.
 */
#include "platform/sys/SettingsValues.h"

#include "core/text/StdString.h"
#include "core/text/String.h"

namespace platform
{

namespace
{

bool EqualFolded(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldChar(static_cast<unsigned char>(a[i])) != FoldChar(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

std::string EscapeSettingValue(std::string_view value)
{
    // Carets of the value itself are escaped first; the ones added below must not be doubled.
    std::string escaped = ToStdString(FromStdString(value).EscapeCaret());
    // The ini reader drops blanks around a value and one pair of matching
    // quotes; UnescapeCaret turns either protection back.
    if (!escaped.empty() && IsWhiteSpace(escaped.back()))
        escaped = escaped.substr(0, escaped.size() - 1) + "^w";
    // A single quote character alone cannot form a pair, so it needs no caret.
    if (escaped.size() >= 2 && (escaped[0] == '"' || escaped[0] == '\''))
        escaped = "^" + escaped;
    return escaped;
}

std::string UnescapeSettingValue(std::string_view stored)
{
    if (stored.find('^') == std::string_view::npos)
        return std::string(stored);
    return ToStdString(FromStdString(stored).UnescapeCaret());
}

std::vector<std::string> SplitDistinctTokens(std::string_view text)
{
    std::vector<std::string> entries;
    std::size_t start = 0;
    // The bound includes text.size(), which gives a last empty entry after a closing semicolon; it
    // is dropped like other empty ones. "a; B ;A;" gives "a" and "B": the first spelling and the
    // order are kept.
    while (start <= text.size())
    {
        std::size_t end = text.find(';', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view entry = text.substr(start, end - start);
        while (!entry.empty() && IsWhiteSpace(entry.front()))
            entry.remove_prefix(1);
        while (!entry.empty() && IsWhiteSpace(entry.back()))
            entry.remove_suffix(1);
        bool seen = entry.empty();
        for (const std::string& earlier : entries)
            seen = seen || EqualFolded(earlier, entry);
        if (!seen)
            entries.emplace_back(entry);
        start = end + 1;
    }
    return entries;
}

std::string JoinStrings(const std::vector<std::string>& entries)
{
    std::string text;
    for (std::size_t i = 0; i < entries.size(); ++i)
        text += (i > 0 ? " ; " : "") + entries[i];
    return text;
}

} // namespace platform
