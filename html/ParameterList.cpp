/*
 * Keeps request parameters in parallel name, value and flag lists, next to a query text. Parse
 * fills the lists and appends its raw text to the query, Add touches the lists alone, and Remove
 * writes the query anew from whatever the lists then hold, added parameters included.
 */
#include "html/ParameterList.h"

#include "core/text/String.h"
#include "html/UrlCoding.h"

bool EqualFolded(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldChar(static_cast<unsigned char>(a[i])) != FoldChar(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

void ParameterList::Add(std::string name, std::string value, bool flag)
{
    names.push_back(std::move(name));
    values.push_back(std::move(value));
    flags.push_back(flag);
}

void ParameterList::Clear()
{
    names.clear();
    values.clear();
    flags.clear();
    query.clear();
}

void ParameterList::Parse(std::string_view text, bool flag)
{
    // A text without "=" may be coded as a whole: "a%3D1%26b%3D2" is decoded once to "a=1&b=2" and
    // then split. With a "=" present the splitting comes first, so that a coded "&" or "=" stays
    // inside its name or value.
    const bool wholeDecoded = text.find('=') == std::string_view::npos;
    std::string decodedWhole;
    std::string_view source = text;
    if (wholeDecoded)
    {
        decodedWhole = UrlDecode(text);
        source = decodedWhole;
    }
    std::size_t start = 0;
    while (start <= source.size())
    {
        std::size_t end = source.find('&', start);
        if (end == std::string_view::npos)
            end = source.size();
        const std::string_view part = source.substr(start, end - start);
        const std::size_t equal = part.find('=');
        // A part without "=" adds no parameter, though the query text still keeps it.
        if (equal != std::string_view::npos)
        {
            if (wholeDecoded)
                Add(std::string(part.substr(0, equal)), std::string(part.substr(equal + 1)), flag);
            else
                Add(UrlDecode(part.substr(0, equal)), UrlDecode(part.substr(equal + 1)), flag);
        }
        start = end + 1;
    }
    query += '&';
    query.append(text);
}

const std::string* ParameterList::Find(std::string_view name) const
{
    for (std::size_t i = 0; i < names.size(); ++i)
        if (EqualFolded(names[i], name))
            return &values[i];
    return nullptr;
}

const std::string& ParameterList::Remove(std::string_view name)
{
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        if (!EqualFolded(names[i], name))
            continue;
        names.erase(names.begin() + static_cast<std::ptrdiff_t>(i));
        values.erase(values.begin() + static_cast<std::ptrdiff_t>(i));
        flags.erase(flags.begin() + static_cast<std::ptrdiff_t>(i));
        // After a removal the query starts without "&", unlike after Parse, and its names and
        // values are coded again.
        query.clear();
        for (std::size_t k = 0; k < names.size(); ++k)
        {
            if (k > 0)
                query += '&';
            query += UrlEncode(names[k]) + "=" + UrlEncode(values[k]);
        }
        break;
    }
    return query;
}
