/*
 * Fills a QueryContext from the parameters of a request and filters the language code on the way.
 * Every field is assigned, so nothing of the previous query stays in a reused context.
 */
#include "web/study/QueryContext.h"

#include "web/http/HTTPRequest.h"
#include "web/study/ParameterReaders.h"

namespace
{

std::string Trimmed(const std::string& text)
{
    const char* blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    // Text made only of blanks must stop here, since substr throws when it starts at npos.
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

} // namespace

std::string SafeLanguage(const std::string& value)
{
    if (value == "*")
        return value;
    // "fr" and "FRA" pass with their case kept; "fr-CA" and "e1" give empty text.
    if (value.size() < 2 || value.size() > 3)
        return {};
    for (char c : value)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return {};
    return value;
}

void ReadQueryContext(const HTTPRequest& request, QueryContext& context)
{
    auto text = [&request](const char* name) { return request.GetParameterText(name); };
    context.lang = SafeLanguage(text("lang"));
    context.login = text("login");
    context.utf8 = ParameterInteger(request, "utf8") != 0;
    context.key = Trimmed(text("key"));
    context.keyid = Trimmed(text("keyid"));
    // Unlike key and keyid, the password keeps its leading and trailing blanks.
    context.keypwd = text("keypwd");
    context.aspxid = text("aspxid");
    context.linkafter = text("linkafter");
    context.linktype = text("linktype");
    context.linkparam = ParameterInteger(request, "linkparam");
    context.linkparam2 = text("linkparam2");
    context.linkurl = text("linkurl");
    context.style = ParameterInteger(request, "style");
    context.css = text("css");
    // A missing signature reads as empty text, which differs from "0" and so leaves it on.
    context.signature = text("signature") != "0";
    context.model = text("model");
    context.noref = ParameterInteger(request, "noref") != 0;
    context.pageTemplate.clear();
}
