#pragma once

#include <string>
#include <vector>

// What the survey host tells of a hosted study (the accounts library's XML
// reply): its answers limit, its expiry day and one signature per language.
struct HostedInfo
{
    int maxReplies = 0;
    double expiry = 0; // a day count; 0 none
    // Each entry a language code followed by the signature text.
    std::vector<std::string> signatures;
};

// Reads the reply: an XML declaration, then "root" with "values" (attributes
// maxrep and expire) and "signature" (one child per language code of
// languages, its content the text). A reply that is not such XML gives no
// limits and no signatures.
HostedInfo ReadHostedInfo(const std::string& xml, const std::vector<std::string>& languages);

// The signature of the entry whose first two characters are the language
// (without regard to case), without them; else that of "EN" for another
// language; else empty.
std::string FindSignature(const std::vector<std::string>& signatures, const std::string& language);

// The program's language codes, in order.
std::vector<std::string> StudyLanguageCodes();
