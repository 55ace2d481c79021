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
#include "html/UrlText.h"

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

// The base, else the base followed by 1, 2 ... : the first that none of the
// first count names holds (case and accents ignored).
String UniqueAmong(const Strings& names, int count, const String& base)
{
    auto used = [&](const String& name) {
        const String folded = name.ToLowerNoAccents();
        for (int n = 0; n < count; n++)
            if (names.GetAt(n).ToLowerNoAccents() == folded)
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

// Every name in its URL form, numbered when an earlier page has it already:
// two pages never write the same file. True when a name changed.
bool MakeUrlPageNames(Strings& names)
{
    bool changed = false;
    for (int n = 0; n < names.GetCount(); n++)
    {
        String url = MakeUrlName(names.GetAt(n));
        // A name of no letter or digit would make a file ".htm".
        if (url.IsEmpty())
            url = "page";
        url = UniqueAmong(names, n, url);
        if (url != names.GetAt(n))
        {
            *names[n] = url;
            changed = true;
        }
    }
    return changed;
}

int CountScreenForms(const Study& study)
{
    const StudySheets* sheets = study.sheets.get();
    int count = 0;
    for (int i = 0; sheets && i < sheets->GetCount(); i++)
        if (sheets->GetKind(sheets->GetAt(i)) == 5)
            count++;
    return count;
}

// The screen form an automatic input page serves: its rank among the screen
// forms and its name; rank 0 and no name when none.
struct PublishedForm
{
    int index = 0;
    String name;
};

bool FindScreenForm(const Study& study, const Sheet* sheet, PublishedForm& form)
{
    const StudySheets* sheets = study.sheets.get();
    if (!sheets || !sheet || sheets->GetKind(sheet) != 5)
        return false;
    int rank = 0;
    for (int i = 0; i < sheets->GetCount(); i++)
    {
        const Sheet* other = sheets->GetAt(i);
        if (other == sheet)
        {
            form.index = rank;
            form.name = sheets->GetName(sheet);
            return true;
        }
        if (sheets->GetKind(other) == 5)
            rank++;
    }
    return false;
}

// The sheet published when it is a screen form, else the current form.
PublishedForm FindPublishedForm(const Study& study, const Sheet* sheet)
{
    PublishedForm form;
    if (!FindScreenForm(study, sheet, form) && study.sheets)
        (void)FindScreenForm(study, study.sheets->GetCurrentFormSheet(), form);
    return form;
}

// Whether an input page exists for the form, by its rank or its name; for no
// form, one naming form 0 or none.
bool ServesForm(const Study& study, const PublishedForm& form)
{
    for (const String* stored : study.requests)
    {
        const PublishedQuery query = ReadPublishedQuery(*stored);
        if (query.command != StudyQueryInput)
            continue;
        if (form.name.IsEmpty() && !query.hasValue)
            return true;
        if (query.hasValue && (PublishedValuesEqual(query.value, Variant(form.index)) ||
                               (!form.name.IsEmpty() && PublishedValuesEqual(query.value, Variant(form.name)))))
            return true;
    }
    return false;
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

String Study::MakeUniquePageName(const String& base) const { return UniqueAmong(pages, pages.GetCount(), base); }

bool Study::UpdateShortcuts(const Sheet* sheet, const std::function<String(const String& formName)>& inputLink)
{
    bool changed = false;
    if (autoShortcuts != 0 && CountScreenForms(*this) > 0)
    {
        const PublishedForm form = FindPublishedForm(*this, sheet);
        if (!ServesForm(*this, form))
        {
            pages.AddString(MakeUniquePageName("questionnaire"));
            requests.AddString(inputLink(form.name));
            changed = true;
        }
    }
    if (MakeUrlPageNames(pages))
        changed = true;
    if (changed)
        SetModified(true, nullptr);
    return changed;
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
