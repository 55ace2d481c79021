#pragma once

#include "core/text/String.h"
#include "html/ParameterList.h"

#include <cstdint>
#include <string>
#include <string_view>

// A web request as the study's on-line services read it: its own text, its
// fields (query string and form body), when it arrived and who sent it. The
// study server builds one from each of its requests; the answer import builds
// one from each line of an answers file.
struct StudyRequest
{
    // The request's text as received (the request line and its fields).
    std::string text;
    ParameterList parameters;
    // Seconds since 1 January 1970.
    std::int64_t arrival = 0;
    // The sender's address, the value of the identity variable.
    String address;

    // A line of an answers file: a request line ("GET /x?a=1 HTTP/1.0"), or
    // the fields alone ("a=1&b=2").
    static StudyRequest FromText(std::string_view line);
    // The value of the first field of that name; null when absent.
    const std::string* Find(std::string_view name) const { return parameters.Find(name); }
};
