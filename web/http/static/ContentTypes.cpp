/*
 * Maps a file extension to the media type for its reply by scanning a constant table; no state
 * changes between calls, so several threads can ask at once without a lock.
 */
#include "web/http/static/ContentTypes.h"

namespace
{

struct TypeEntry
{
    std::string_view extension;
    std::string_view type;
};

// The four types every server gives, then the common types of site files
// (the stand-in for the system's table of extensions).
const TypeEntry Types[] = {
    {"csv", "application/csv"},
    {"txt", "text/plain"},
    {"doc", "application/msword"},
    {"xls", "application/vnd.ms-excel"},
    {"htm", "text/html"},
    {"html", "text/html"},
    {"css", "text/css"},
    {"js", "application/javascript"},
    {"json", "application/json"},
    {"xml", "text/xml"},
    {"png", "image/png"},
    {"gif", "image/gif"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"bmp", "image/bmp"},
    {"ico", "image/x-icon"},
    {"svg", "image/svg+xml"},
    {"pdf", "application/pdf"},
    {"zip", "application/zip"},
    {"swf", "application/x-shockwave-flash"},
    {"jar", "application/java-archive"},
    {"rtf", "application/rtf"},
    {"mp3", "audio/mpeg"},
    {"wav", "audio/wav"},
    {"mp4", "video/mp4"},
    {"woff", "font/woff"},
    {"woff2", "font/woff2"},
};

} // namespace

std::string_view ContentTypeOf(std::string_view extension)
{
    // The comparison is exact and the entries hold no dot: "html" gives "text/html", while "HTML",
    // ".html" or an empty extension matches no entry and reaches the empty result.
    for (const TypeEntry& entry : Types)
        if (extension == entry.extension)
            return entry.type;
    return {};
}
