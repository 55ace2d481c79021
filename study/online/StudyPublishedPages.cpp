// The published pages of a study, their stored queries and shortcut pages.
#include "study/Study.h"

#include "core/io/InputStream.h"
#include "core/io/OutputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/text/Variant.h"
#include "study/online/StudyQueryCommands.h"
#include "study/online/StudyRequest.h"
#include "study/StudySettings.h"
#include "survey/files/DBase.h"
#include "html/HTMLOutputStream.h"

#include <cstdlib>
#include <string>

namespace
{

// A stored query's command and, when it has one, its object value.
struct PublishedQuery
{
    int command = -1;
    bool hasValue = false;
    std::string value;
};

PublishedQuery ReadPublishedQuery(const String& stored)
{
    PublishedQuery query;
    const StudyRequest request = StudyRequest::FromText(stored.GetText());
    const std::string* name = request.Find("query");
    query.command = name ? FindStudyQueryCommand(*name) : -1;
    const std::string_view parameter = GetStudyQueryObjectParameter(query.command);
    const std::string* value = parameter.empty() ? nullptr : request.Find(parameter);
    if (value && !value->empty())
    {
        query.hasValue = true;
        query.value = *value;
    }
    return query;
}

// An integer text without sign or with a leading '-'.
bool ReadPageInteger(const std::string& text, long& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    out = std::strtol(text.c_str(), &end, 10);
    return end && *end == 0;
}

bool PublishedValuesEqual(const std::string& stored, const Variant& value)
{
    long a = 0;
    if (value.IsInteger() && ReadPageInteger(stored, a))
        return a == std::atol(value.ToString().GetText());
    return String(stored.c_str()).ToLowerNoAccents() == value.ToString().ToLowerNoAccents();
}

bool IsViewKind(int kind) { return kind >= 0 && kind <= 3; }

// Whether the sheet that a page's value names still exists among the sheets
// of the kinds asked (screen forms, or views).
bool PublishedSheetExists(const Study& study, const std::string& value, bool forms)
{
    const StudySheets* sheets = study.sheets.get();
    if (!sheets)
        return false;
    int count = 0;
    for (int i = 0; i < sheets->GetCount(); i++)
    {
        const Sheet* sheet = sheets->GetAt(i);
        const int kind = sheets->GetKind(sheet);
        if (forms ? kind != 5 : !IsViewKind(kind))
            continue;
        if (sheets->GetName(sheet) == String(value.c_str()))
            return true;
        count++;
    }
    long number = 0;
    return ReadPageInteger(value, number) && number >= 0 && number < count;
}

bool KeepsPublishedPage(const Study& study, const PublishedQuery& query)
{
    const Survey* survey = study.GetSurvey();
    const bool hasKey = survey && survey->FindQuestionBySystemKind(2);
    switch (query.command)
    {
    case -1:
    case StudyQueryHome:
    case StudyQueryReport: return false;
    case StudyQueryModify:
        if (!hasKey)
            return false;
        [[fallthrough]];
    case StudyQueryConsult:
    case StudyQueryInput:
    case StudyQueryPanel: return !query.hasValue || PublishedSheetExists(study, query.value, true);
    case StudyQueryResults: return !query.hasValue || PublishedSheetExists(study, query.value, false);
    default: return true;
    }
}

// A quote would end the address inside the refresh instruction.
String QuoteFreeAddress(const String& address)
{
    String out = address;
    out.Replace("'", "%27", true);
    return out;
}

} // namespace

const String* Study::FindRequest(int command, const Variant& value) const
{
    for (int n = 0; n < requests.GetCount(); n++)
    {
        const PublishedQuery query = ReadPublishedQuery(*requests[n]);
        if (query.command != command)
            continue;
        if (value.IsEmpty() || (query.hasValue && PublishedValuesEqual(query.value, value)))
            return requests[n];
    }
    return nullptr;
}

void Study::PrunePublishedPages()
{
    for (int n = 0; n < requests.GetCount();)
    {
        if (KeepsPublishedPage(*this, ReadPublishedQuery(*requests[n])))
        {
            n++;
            continue;
        }
        requests.RemoveAndDelete(n);
        pages.RemoveAndDelete(n);
    }
}

String Study::MakeUniquePageName(const String& base) const
{
    auto used = [this](const String& name) {
        const String folded = name.ToLowerNoAccents();
        for (const String* page : pages)
            if (page->ToLowerNoAccents() == folded)
                return true;
        return false;
    };
    if (!used(base))
        return base;
    for (int number = 1;; number++)
    {
        const String name = base + String(std::to_string(number).c_str());
        if (!used(name))
            return name;
    }
}

void Study::BuildShortcutPage(String& html, const String& title, const String& address, const String& query) const
{
    html.Clear();
    const StudySettings& settings = GetStudySettings();
    const String templateFile = settings.FindLanguageFile("Raccourci.htm");
    FileInputStream file;
    if (!templateFile.IsEmpty() && file.Open(templateFile))
    {
        const String target = address.IsEmpty() ? String() : address.Left(address.GetLength() - 1);
        TextInputStream lines(file);
        String line;
        while (lines.ReadLine(line))
        {
            const int at = line.FindText("EnqueteQuorin");
            if (at >= 0)
                line = line.Left(at) + target + line.MidToEnd(at + 13);
            const int queryAt = line.FindText("RequeteQuorin");
            if (queryAt >= 0)
                line = line.Left(queryAt) + query + line.MidToEnd(queryAt + 13);
            html += line;
            html += "\r\n";
        }
        file.Close();
        return;
    }
    const String url = QuoteFreeAddress(address + query);
    BufferOutputStream buffer(html);
    HTMLOutputStream out(buffer);
    const String body = Literal("Préparation en cours...") + "<br/>\r\n<a " + HtmlAttribute("href", url) + ">" +
                        "Cliquez ici si la page ne s'affiche pas</a>\r\n";
    out.WriteRefreshPage(url, title, settings.GetCommonHeadText(), body);
}

bool Study::ReloadPublishSettings()
{
    const String companion = path.GetPathWithoutExtension() + ".xml";
    String bytes;
    if (path.IsEmpty() || !ReadFileBytes(companion, bytes))
        return false;
    BufferInputStream input(bytes);
    XMLPropertyReader reader(input);
    if (reader.ReadDeclaration() == 0)
        return false;
    BufferInputStream again(bytes);
    XMLPropertyReader whole(again);
    // The reader protects a clear password of the companion file at once.
    return ReadPublishXML(whole, true);
}
