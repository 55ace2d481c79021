#pragma once

#include <string>

class HTTPRequest;

// The parameters that every page of one query shares. Replaced at the start
// of each generated page and read by the page and link builders; it belongs
// to the worker of generated pages, which answers one query at a time.
struct QueryContext
{
    std::string lang;  // "FR" when empty after reading; "*" asks for the language page
    std::string login; // the access code typed in the code form
    bool utf8 = false;
    std::string key;   // trimmed
    std::string keyid; // trimmed
    std::string keypwd;
    std::string aspxid;
    std::string linkafter;
    std::string linktype;
    int linkparam = 0;
    std::string linkparam2;
    std::string linkurl;
    int style = 0;
    std::string css;
    bool signature = true; // false only for "0"
    std::string model;
    bool noref = false;
    // The model template of the current page.
    std::string pageTemplate;
};

// Reads the fields from the request's parameters in the protocol's order; the
// language comes through SafeLanguage. pageTemplate is emptied.
void ReadQueryContext(const HTTPRequest& request, QueryContext& context);

// The value as a language code: two or three ASCII letters or "*", else empty.
// The code goes into file names and reply headers.
std::string SafeLanguage(const std::string& value);
