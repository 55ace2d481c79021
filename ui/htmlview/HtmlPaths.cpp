/*
 * Turns the addresses written in a page into absolute local paths and tells remote addresses
 * apart. An address is first sorted by its scheme, then loses its query and fragment, is
 * percent-decoded, joined to the folder when relative, and folded. An empty result means that
 * there is no local file to read. The functions work on text alone and never look at the disk.
 */
#include "ui/htmlview/HtmlPaths.h"

#include "core/text/HexDigits.h"

#include <cctype>
#include <vector>

namespace
{

std::string HtmlScheme(const std::string& address)
{
    std::size_t i = 0;
    while (i < address.size() && (std::isalnum(static_cast<unsigned char>(address[i])) || address[i] == '+' ||
                                  address[i] == '-' || address[i] == '.'))
        ++i;
    // A single letter before ':' is a drive, not a scheme.
    if (i < 2 || i >= address.size() || address[i] != ':' || !std::isalpha(static_cast<unsigned char>(address[0])))
        return std::string();
    std::string scheme = address.substr(0, i);
    for (char& c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

std::string PercentDecoded(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // Both digits must lie inside the text. A "%" without two hex digits after it is kept as
        // written, so "50%" stays "50%".
        if (text[i] == '%' && i + 2 < text.size())
        {
            const int high = HexDigitValue(text[i + 1]);
            const int low = HexDigitValue(text[i + 2]);
            if (high >= 0 && low >= 0)
            {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// "/a/./b/../c" to "/a/c"; a ".." above the root stays at the root.
std::string FoldedPath(const std::string& path)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The end position itself is allowed, so a path ending in "/" gives one last empty part, which
    // is dropped: "/a/b/" becomes "/a/b".
    while (start <= path.size())
    {
        const std::size_t end = path.find('/', start);
        const std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..")
        {
            if (!parts.empty())
                parts.pop_back();
        }
        else if (!part.empty() && part != ".")
            parts.push_back(part);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    std::string folded;
    for (const std::string& part : parts)
        folded += "/" + part;
    return folded.empty() ? std::string("/") : folded;
}

} // namespace

bool IsRemoteHtmlAddress(const std::string& address)
{
    const std::string scheme = HtmlScheme(address);
    return !scheme.empty() && scheme != "file";
}

std::string ResolveHtmlLocalPath(const std::string& folder, const std::string& address)
{
    if (address.empty() || IsRemoteHtmlAddress(address))
        return std::string();
    // Cut before decoding, so that an encoded "%23" can still stand for a "#" in a file name.
    std::string path = address.substr(0, address.find_first_of("?#"));
    if (path.empty())
        return std::string();
    // Remote schemes were refused above, so the scheme here can only be "file", and "file:" is the
    // five characters removed.
    if (!HtmlScheme(path).empty())
    {
        // file:///path or file:/path; a host other than localhost is not ours.
        path = path.substr(5);
        if (path.rfind("//", 0) == 0)
        {
            // For "//localhost/a" the slash is found at 11, the host is the nine characters from
            // 2, and "/a" remains. "///a" has an empty host.
            const std::size_t slash = path.find('/', 2);
            const std::string host = path.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
            if (!host.empty() && host != "localhost")
                return std::string();
            path = slash == std::string::npos ? std::string("/") : path.substr(slash);
        }
    }
    // Decoding comes before the slashes are unified and the path folded, so encoded backslashes
    // and dots are treated like plain ones.
    path = PercentDecoded(path);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    if (path[0] != '/')
    {
        std::string base = folder.empty() ? std::string("/") : folder;
        if (base.back() != '/')
            base += '/';
        path = base + path;
    }
    return FoldedPath(path);
}

std::string HtmlFolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string("/") : path.substr(0, slash + 1);
}

std::string ResolveHtmlFolder(const std::string& folder, const std::string& address)
{
    const std::string path = ResolveHtmlLocalPath(folder, address);
    if (path.empty())
        return folder;
    // The address is tested for the final "/", because folding removed it from the path. From
    // "/a/", both "css/" and "css/x.css" give "/a/css/".
    return address.back() == '/' ? path + (path.back() == '/' ? "" : "/") : HtmlFolderOf(path);
}
