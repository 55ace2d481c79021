#pragma once

#include "web/http/requests/RequestParser.h"

#include <string>

// One request as received: data only, produced by the request reader and read
// by the handlers through their HTTPRequest.
struct Request
{
    RequestHead head;
    ParameterList parameters;
    std::string headerText; // up to and including the CR LF of the last header line
    std::string body;       // the announced bytes after the blank line
};
