#pragma once

#include "html/ParameterList.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Reading of one HTTP/1.0 request as pure functions over bytes: the head
// (request line and header fields), the body of Content-Length bytes and the
// parameters of the query string and of a posted form.

// Bounds on what one connection may make the server hold.
struct RequestLimits
{
    std::size_t maxHeadBytes = 64 * 1024;
    std::int64_t maxContentLength = 256LL * 1024 * 1024;
    // A posted form (a POST that is no upload) is read whole and parsed
    // before anything else of its connection's worker can run: its body and
    // its field count have bounds of their own, far below an upload's.
    std::int64_t maxFormBytes = 1024 * 1024;
    std::size_t maxFormFields = 10000;
};

struct RequestHead
{
    std::string method;
    std::string path;    // decoded, with a leading "/" and no "//"
    std::string version; // empty when the request line has none
    std::string queryString; // text after the first "?" of the target, as received
    std::vector<std::string> headers; // name at even index, value at the next
    bool hasRequestLine = false;

    // The value of the first field of that name (case- and accent-insensitive).
    const std::string* FindHeader(std::string_view name) const;
};

// Reads the request line and header fields of a head text; the query string
// goes to parameters.
void ParseHead(std::string_view headText, RequestHead& head, ParameterList& parameters);

// A decimal integer as the settings and headers give it: leading blanks, an
// optional sign; a text that is not a number gives 0. Saturates far outside.
std::int64_t ParseDecimal(std::string_view text);

// True when the request line is "METHOD target HTTP/1.x" with a method the
// server serves (GET, HEAD, POST, PUT) and a target that is a path or an
// absolute "http://" address.
bool IsWellFormedRequestLine(std::string_view line);

// The Content-Length of a head: false when a value is not a plain decimal or
// two fields disagree. length is 0 when the field is absent.
[[nodiscard]] bool ReadContentLength(const RequestHead& head, std::int64_t& length);
