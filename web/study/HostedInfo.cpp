/*
 * Turns the survey host's XML reply into a HostedInfo and picks the signature for a language.
 * ReadHostedInfo walks the children of "root" and passes each known one to its helper. Signatures
 * are stored as code plus text in one string, and FindSignature depends on that layout: it
 * compares the first two characters and cuts them off.
 */
#include "web/study/HostedInfo.h"

#include "core/io/InputStream.h"
#include "core/text/StdString.h"
#include "core/time/DateTime.h"
#include "core/xml/XMLReader.h"
#include "study/StudySettings.h"

#include <cmath>

namespace
{

// Compares the first length characters of text with code, which must be exactly that long,
// ignoring the case of ASCII letters only. With length 2, "ENHello" matches "en".
bool HostedCodeEquals(const std::string& text, std::size_t length, const std::string& code)
{
    if (text.size() < length || code.size() != length)
        return false;
    for (std::size_t i = 0; i < length; ++i)
    {
        const char a = text[i] >= 'a' && text[i] <= 'z' ? static_cast<char>(text[i] - 32) : text[i];
        const char b = code[i] >= 'a' && code[i] <= 'z' ? static_cast<char>(code[i] - 32) : code[i];
        if (a != b)
            return false;
    }
    return true;
}

void ReadHostedValues(const XMLReader& reader, HostedInfo& info)
{
    reader.GetAttributeInt("maxrep", info.maxReplies);
    String expire;
    reader.GetAttributeString("expire", expire);
    DateTime date;
    if (!expire.IsEmpty() && date.Parse(expire.GetText()))
    {
        // A whole day count such as 45000 becomes 45001, the midnight that ends the day; 45000.5
        // carries a time and is kept.
        info.expiry = date.ToDays();
        // A date without a time lasts to the end of its day.
        if (info.expiry == std::floor(info.expiry))
            info.expiry += 1;
    }
}

void ReadHostedSignatures(XMLReader& reader, const std::vector<std::string>& languages, HostedInfo& info)
{
    // The closing test stands on both sides of ReadNode, so the loop ends whether the element was
    // already closed or its end has just been read.
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        const std::string name = ToStdString(reader.GetStartName());
        for (const std::string& code : languages)
        {
            String text;
            // Passing the name's own size demands a full match: an element "E" does not match the
            // code "EN".
            if (!name.empty() && HostedCodeEquals(name, name.size(), code)
                && reader.ReadElementCData(reader.GetStartName(), text))
            {
                // The code is stored as spelled in languages, not as in the element's name.
                info.signatures.push_back(code + ToStdString(text));
                break;
            }
        }
        reader.SkipElement();
    }
}

} // namespace

HostedInfo ReadHostedInfo(const std::string& xml, const std::vector<std::string>& languages)
{
    HostedInfo info;
    const String bytes = FromStdString(xml);
    BufferInputStream input(bytes);
    XMLReader reader(input);
    if (reader.ReadDeclaration() == 0)
        return info;
    while (reader.ReadNode() && reader.GetStartName().IsEmpty())
        if (!reader.GetEndName().IsEmpty())
            return info;
    if (!reader.EnterElement("root"))
        return info;
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        if (reader.GetStartName().Equals("values", false))
            ReadHostedValues(reader, info);
        else if (reader.EnterElement("signature"))
        {
            ReadHostedSignatures(reader, languages, info);
            // The helper has already read to the end of "signature"; skipping here as well would
            // lose the next element.
            continue;
        }
        reader.SkipElement();
    }
    return info;
}

std::string FindSignature(const std::vector<std::string>& signatures, const std::string& language)
{
    for (const std::string& signature : signatures)
        if (language.size() == 2 && HostedCodeEquals(signature, 2, language))
            return signature.substr(2);
    // The second pass is left out only when the language was exactly "EN", which the first pass
    // has already searched.
    if (!HostedCodeEquals(language, 2, "EN") || language.size() != 2)
        for (const std::string& signature : signatures)
            if (HostedCodeEquals(signature, 2, "EN"))
                return signature.substr(2);
    return {};
}

std::vector<std::string> StudyLanguageCodes()
{
    std::vector<std::string> codes;
    const StudySettings& settings = GetStudySettings();
    for (int i = 0; i < settings.GetLanguageCount(); ++i)
        codes.push_back(ToStdString(settings.GetLanguageCode(i)));
    return codes;
}
