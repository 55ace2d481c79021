#pragma once

#include <string>
#include <string_view>
#include <vector>

struct StudySheet;

// The parts of a wrapped page of the study server.

// The meta lines every wrapped page starts its head with (character set,
// no caching, no indexing, viewport), each ended by CR LF.
std::string FixedHeadLines();
// "/talvek.css", then the sheet's skin style sheet, then css (the request's
// extra style sheet, written only when it holds URL characters alone).
std::string StyleSheetLinks(const StudySheet* sheet, const std::string& css);
// One script line per name of the setting JS.
std::string ScriptLinks(const std::vector<std::string>& names);
// The host setting with "http://" put in front when it has no scheme, and
// the port unless it is the scheme's own.
std::string GetServerURL(const std::string& host, int port);
// A copy of the text in the page's character set (UTF-8 when that is on).
std::string ToPageCharset(const std::string& text);
// True when every byte may stand in a URL written into an attribute.
bool HoldsUrlCharactersOnly(const std::string& text);

// The body and the template are not owned: they stay the caller's, unchanged
// and alive, for the call of WrapPage.
struct WrapParts
{
    std::string_view body;
    int answerForm = 1;
    std::string headText;
    std::string styleLinks;
    std::string scriptLinks;
    std::string_view pageTemplate;
    std::string title;      // the study's title
    std::string signature;  // already in the page's character set
    std::string direction;  // the html tag's direction attributes
    // Without template: the body attributes' inputs.
    const StudySheet* sheet = nullptr;
    std::string backgroundName; // the copied picture's address; empty when none
};

// The whole page: the body unchanged for xml, csv, text and xls; merged into
// the template at its placeholders when there is one; else a page of its own.
std::string WrapPage(const WrapParts& parts);
