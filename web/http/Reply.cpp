#include "web/http/Reply.h"

#include "html/ParameterList.h"

namespace
{

// The position of the CR LF that ends the last line of the head at the
// start of text (status line and fields, each ended by CR LF, then a blank
// line), npos when the head has no end yet; hasField tells whether a field
// of that name comes before the end. One walk over the lines does both.
std::size_t FindHeadEnd(std::string_view text, std::string_view name, bool& hasField)
{
    hasField = false;
    std::size_t at = text.find("\r\n");
    while (at != std::string_view::npos)
    {
        const std::size_t start = at + 2;
        const std::size_t next = text.find("\r\n", start);
        if (next == start)
            return at;
        if (next == std::string_view::npos)
            break;
        const std::string_view line = text.substr(start, next - start);
        if (!hasField && line.size() > name.size() && line[name.size()] == ':' &&
            EqualFolded(line.substr(0, name.size()), name))
            hasField = true;
        at = next;
    }
    return std::string_view::npos;
}

} // namespace

void Reply::Clear()
{
    text.clear();
    file.reset();
}

bool Reply::Flatten()
{
    if (file == nullptr)
        return true;
    const std::size_t start = text.size();
    text.resize(start + file->Size());
    std::size_t got = 0;
    while (got < file->Size())
    {
        const long n = file->ReadAt(got, text.data() + start + got, file->Size() - got);
        if (n <= 0)
        {
            // A file cut meanwhile must not pass for the whole one.
            text.resize(start);
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    file.reset();
    return true;
}

bool Reply::KeepConnection(std::string_view fields, bool headOnly)
{
    bool lengthGiven = false;
    const std::size_t end = FindHeadEnd(text, "Content-length", lengthGiven);
    if (end == std::string::npos)
        return false;
    const std::size_t bodyBytes = text.size() - (end + 4) + (file != nullptr ? file->Size() : 0);
    if (headOnly && (bodyBytes > 0 || !lengthGiven))
        return false;
    // These replies never have a body, whatever their head says.
    const bool bodiless = status == 204 || status == 304 || (status >= 100 && status < 200);
    if (lengthGiven || bodiless)
    {
        text.insert(end + 2, fields);
        return true;
    }
    std::string added(fields);
    added += "Content-length: " + std::to_string(bodyBytes) + "\r\n";
    text.insert(end + 2, added);
    return true;
}
