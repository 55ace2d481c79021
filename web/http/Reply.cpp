#include "web/http/Reply.h"

#include "html/ParameterList.h"

namespace
{

// Whether a head (status line and fields, each ended by CR LF) has the field.
bool HeadHasField(std::string_view head, std::string_view name)
{
    std::size_t at = head.find("\r\n");
    while (at != std::string_view::npos && at + 2 < head.size())
    {
        at += 2;
        const std::size_t end = head.find("\r\n", at);
        const std::string_view line = head.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        if (line.size() > name.size() && line[name.size()] == ':' && EqualFolded(line.substr(0, name.size()), name))
            return true;
        at = end;
    }
    return false;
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
    const std::size_t end = text.find("\r\n\r\n");
    if (end == std::string::npos)
        return false;
    const std::size_t bodyBytes = text.size() - (end + 4) + (file != nullptr ? file->Size() : 0);
    const bool lengthGiven = HeadHasField(std::string_view(text).substr(0, end + 2), "Content-length");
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
