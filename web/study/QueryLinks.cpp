/*
 * Builds the links that lead back to study queries, and takes existing links apart to complete or
 * change them. A builder opens a QueryLink with StartQueryLink, appends its own parameters through
 * AddLinkParameter, and lets Finish join the plain and the encoded part. Functions that rework a
 * link first unpack its cc parameter with DecodeCCParameter, then add the parameters again so that
 * the current cryptList decides where each one goes. Session values come from settings.context,
 * which must point to a filled QueryContext before StartQueryLink runs.
 */
#include "web/study/QueryLinks.h"

#include "html/HTMLOutputStream.h"
#include "web/http/HTTPRequest.h"
#include "web/http/requests/RequestParser.h"
#include "html/UrlCoding.h"
#include "web/study/ParameterReaders.h"
#include "web/study/QueryContext.h"
#include "web/study/QueryTable.h"
#include "web/study/StudyText.h"

#include <cstdio>

namespace
{

// Only the value is URL-encoded. The name is appended as given, so it must not hold characters
// such as "&" or "=".
void AddPart(std::string& part, std::string_view name, std::string_view value)
{
    if (!part.empty())
        part += '&';
    part.append(name);
    part += '=';
    part += UrlEncode(value);
}

// Dropping an empty value loses nothing for the reader, because a missing parameter reads as empty
// text.
void AddIf(const LinkSettings& settings, std::string_view name, const std::string& value, QueryLink& link)
{
    if (!value.empty())
        AddLinkParameter(settings, name, value, link);
}

// Zero is left out because ParameterInteger returns 0 for a missing parameter. Negative numbers
// are written.
void AddNumberIf(const LinkSettings& settings, std::string_view name, int value, QueryLink& link)
{
    if (value != 0)
        AddLinkParameter(settings, name, std::to_string(value), link);
}

// Only the off state is written, since ReadConditions takes a missing parameter as true.
void AddConditions(const LinkSettings& settings, bool conditions, QueryLink& link)
{
    if (!conditions)
        AddLinkParameter(settings, "conditions", "no", link);
}

// An answer field of a posted form: "v" or "V" and an integer.
bool IsAnswerField(const std::string& name)
{
    // "v12" is an answer field; a bare "v", "v1a" and "view" are not.
    if (name.size() < 2 || (name[0] != 'v' && name[0] != 'V'))
        return false;
    for (std::size_t i = 1; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9')
            return false;
    return true;
}

// The last return serves every name not tested above, so callers pass only entries of
// SessionNames, and a name added there needs its own branch here. The reference points into the
// context and lasts no longer than it does.
const std::string& ContextValue(const QueryContext& context, std::string_view name)
{
    if (name == "login")
        return context.login;
    if (name == "key")
        return context.key;
    if (name == "keyid")
        return context.keyid;
    if (name == "keypwd")
        return context.keypwd;
    return context.aspxid;
}

constexpr std::string_view SessionNames[] = {"login", "key", "keyid", "keypwd", "aspxid"};

// The base of a link (up to and with its first "?") and its query: a link
// without "?" is all base when it begins with "http://" or holds no "=",
// else all query. One trailing "&" of the query goes.
void SplitLink(const std::string& link, std::string& base, std::string& query)
{
    // Both outputs must be empty on entry, because a link without "?" sets only one of them. For
    // example, "page?a=1&" gives the base "page?" and the query "a=1", while "a=1&b=2" is all
    // query.
    const std::size_t question = link.find('?');
    if (question != std::string::npos)
    {
        base = link.substr(0, question + 1);
        query = link.substr(question + 1);
    }
    else if (link.rfind("http://", 0) == 0 || link.find('=') == std::string::npos)
        base = link;
    else
        query = link;
    if (!query.empty() && query.back() == '&')
        query.pop_back();
}

// An address that names a scheme ("https:", "mailto:", "javascript:") or
// another host ("//host"): the session's parameters never go there.
bool LeavesTheSite(const std::string& link)
{
    // Browsers read a backslash as "/".
    const auto slash = [](char c) { return c == '/' || c == '\\'; };
    if (link.size() >= 2 && slash(link[0]) && slash(link[1]))
        return true;
    for (std::size_t i = 0; i < link.size(); ++i)
    {
        const char c = link[i];
        // A colon after at least one scheme character ends a scheme name; a colon in first place
        // names none.
        if (c == ':')
            return i > 0;
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool schemeChar = letter || (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
        if (!schemeChar)
            return false;
    }
    // Reached when the whole text could be a scheme name but has no colon, as in "page.htm", or
    // when it is empty.
    return false;
}

} // namespace

std::string QueryLink::Finish() const { return plain + EncodedLinkPart(encoded); }

bool ListHolds(const std::vector<std::string>& list, std::string_view name)
{
    for (const std::string& entry : list)
        if (EqualFolded(entry, name))
            return true;
    return false;
}

// The order of the parameters is kept within each part but not between the parts. With "key" in
// cryptList, adding key=5 and then lang=FR leaves lang=FR in the plain part and key=5 in the
// encoded one, so Finish puts the key last.
void AddLinkParameter(const LinkSettings& settings, std::string_view name, std::string_view value, QueryLink& link)
{
    AddPart(ListHolds(settings.cryptList, name) ? link.encoded : link.plain, name, value);
}

void StartQueryLink(const LinkSettings& settings, int query, int answerForm, int layout, bool frames,
                    QueryLink& link)
{
    const QueryContext& context = *settings.context;
    // The language is written in every link, because GetQueryLanguage falls back to "FR" and never
    // returns empty text.
    AddLinkParameter(settings, "lang", GetQueryLanguage(context.lang, settings.loadedLanguage), link);
    // Callers pass -1 when the query name is not theirs to write: PageLink relies on id and rid,
    // and AddConnectionParameters completes a link that has its own parameters.
    if (query != -1)
        AddLinkParameter(settings, "query", QueryName(query), link);
    AddIf(settings, "login", context.login, link);
    if (context.utf8)
        AddLinkParameter(settings, "utf8", "1", link);
    // Layout is written only for HTML, and only for none and full. LayoutImages and LayoutDefault
    // add nothing, so both come back as LayoutDefault when the link is read. Text, EMF, PNG and an
    // answer form of 0 add neither layout nor format.
    switch (answerForm)
    {
    case AnswerHtml:
        if (layout == LayoutNone)
            AddLinkParameter(settings, "layout", "no", link);
        else if (layout == LayoutFull)
            AddLinkParameter(settings, "layout", "yes", link);
        break;
    case AnswerJava: AddLinkParameter(settings, "format", "java", link); break;
    case AnswerXml: AddLinkParameter(settings, "format", "xml", link); break;
    case AnswerCsv: AddLinkParameter(settings, "format", "csv", link); break;
    case AnswerXls: AddLinkParameter(settings, "format", "xls", link); break;
    default: break;
    }
    // As with the signature below, only the off value is written, because the reader takes a
    // missing parameter as on.
    if (!frames)
        AddLinkParameter(settings, "frames", "0", link);
    AddNumberIf(settings, "style", context.style, link);
    AddIf(settings, "css", context.css, link);
    if (!context.signature)
        AddLinkParameter(settings, "signature", "0", link);
    AddIf(settings, "model", context.model, link);
    if (context.noref)
        AddLinkParameter(settings, "noref", "1", link);
}

std::string EncodedLinkPart(const std::string& encoded)
{
    // The conversion covers the whole part, with names and separators, so "key=5&login=x" travels
    // as one cc value.
    return encoded.empty() ? std::string() : "&cc=" + ToStdString(FromStdString(encoded).ToBase36Groups());
}

std::string DecodeEncodedPart(const std::string& groups) { return ToStdString(FromStdString(groups).FromBase36Groups()); }

void DecodeCCParameter(HTTPRequest& request)
{
    // The text is copied before the parameter is removed. An empty cc is removed too, but adds
    // nothing.
    const std::string cc = request.GetParameterText("cc");
    if (!request.HasParameter("cc"))
        return;
    (void)request.RemoveParameter("cc");
    if (!cc.empty())
        request.ParseParameters(DecodeEncodedPart(cc), true);
}

std::string CloseLink(const LinkSettings& settings)
{
    QueryLink link;
    // With the HTML form, LayoutImages writes no layout parameter, so this link holds only the
    // common parameters.
    StartQueryLink(settings, QueryClose, AnswerHtml, LayoutImages, true, link);
    return link.Finish();
}

std::string Exist2Link(const LinkSettings& settings)
{
    QueryLink link;
    StartQueryLink(settings, QueryExist2, AnswerHtml, LayoutImages, true, link);
    return link.Finish();
}

std::string HomeLink(const LinkSettings& settings)
{
    QueryLink link;
    StartQueryLink(settings, QueryHome, AnswerHtml, LayoutImages, true, link);
    AddLinkParameter(settings, "asp", "1", link);
    return link.Finish();
}

std::string ConsultLink(const LinkSettings& settings, int answerForm, const ConsultLinkFields& fields)
{
    QueryLink link;
    StartQueryLink(settings, QueryConsult, answerForm, LayoutDefault, true, link);
    AddIf(settings, "form", fields.form, link);
    AddIf(settings, "sample", fields.sample, link);
    // A sample name is written only along with a sample; on its own it is dropped.
    if (!fields.sample.empty())
        AddIf(settings, "samplename", fields.sampleName, link);
    if (fields.modify)
        AddLinkParameter(settings, "modify", "1", link);
    AddIf(settings, "options", fields.options, link);
    AddNumberIf(settings, "variable", fields.variable, link);
    AddIf(settings, "key", fields.key, link);
    if (fields.print)
        AddLinkParameter(settings, "print", "1", link);
    return link.Finish();
}

std::string ConsultKeyLink(const LinkSettings& settings, int answerForm, const std::string& form,
                           const std::string& key, bool print, bool anchor, const std::string& extraQuery)
{
    QueryLink link;
    StartQueryLink(settings, QueryConsultKey, answerForm, LayoutDefault, true, link);
    AddIf(settings, "form", form, link);
    AddIf(settings, "key", key, link);
    if (print)
        AddLinkParameter(settings, "print", "1", link);
    if (anchor)
        AddLinkParameter(settings, "anchor", "1", link);
    // The extra text goes into the plain part unchanged, whatever cryptList names. It must already
    // be URL-encoded and come without a leading "&".
    if (!extraQuery.empty())
        link.plain += "&" + extraQuery;
    return link.Finish();
}

std::string DownloadLink(const LinkSettings& settings, const std::string& user, const std::string& password,
                         const std::string& id)
{
    QueryLink link;
    StartQueryLink(settings, QueryDownload, AnswerText, LayoutImages, true, link);
    // User, password and id are written even when empty, unlike parameters added through AddIf.
    AddLinkParameter(settings, "usr", user, link);
    AddLinkParameter(settings, "pwd", password, link);
    AddLinkParameter(settings, "id", id, link);
    return link.Finish();
}

std::string PageLink(const LinkSettings& settings, int answerForm, int layout, const PageLinkFields& fields)
{
    const QueryContext& context = *settings.context;
    QueryLink link;
    StartQueryLink(settings, -1, answerForm, layout, true, link);
    AddIf(settings, "target", fields.target, link);
    AddLinkParameter(settings, "id", fields.id, link);
    AddLinkParameter(settings, "rid", fields.rid, link);
    // StartQueryLink has already written the login, so only the other four session values are
    // added here.
    AddIf(settings, "key", context.key, link);
    AddIf(settings, "keyid", context.keyid, link);
    AddIf(settings, "keypwd", context.keypwd, link);
    AddIf(settings, "aspxid", context.aspxid, link);
    AddIf(settings, "ref", fields.ref, link);
    AddIf(settings, "form", fields.form, link);
    AddConditions(settings, fields.conditions, link);
    AddNumberIf(settings, "auto", fields.autoValue, link);
    if (fields.startTime != 0)
    {
        char number[32];
        // Fifteen significant digits without trailing zeros: 45000.5 is written as "45000.5". The
        // longest result, with sign and exponent, fits the buffer.
        std::snprintf(number, sizeof number, "%.15g", fields.startTime);
        AddLinkParameter(settings, "starttime", number, link);
    }
    AddIf(settings, "options", fields.options, link);
    // This value comes from the caller's fields, not from the context's member of the same name.
    AddIf(settings, "linkafter", fields.linkafter, link);
    // The link type governs the three values after it: without a type, a linkurl in the context is
    // not passed on.
    if (!context.linktype.empty())
    {
        AddLinkParameter(settings, "linktype", context.linktype, link);
        AddNumberIf(settings, "linkparam", context.linkparam, link);
        AddIf(settings, "linkparam2", context.linkparam2, link);
        AddIf(settings, "linkurl", context.linkurl, link);
    }
    return link.Finish();
}

std::string InputLink(const LinkSettings& settings, int answerForm, const std::string& form, bool conditions,
                      const std::string& keyid)
{
    QueryLink link;
    StartQueryLink(settings, QueryInput, answerForm, LayoutDefault, true, link);
    AddIf(settings, "form", form, link);
    AddConditions(settings, conditions, link);
    AddIf(settings, "keyid", keyid, link);
    return link.Finish();
}

std::string ModifyLink(const LinkSettings& settings, int answerForm, const std::string& form, bool conditions,
                       const std::string& key, const std::string& extraQuery)
{
    QueryLink link;
    StartQueryLink(settings, QueryModify, answerForm, LayoutDefault, true, link);
    AddIf(settings, "form", form, link);
    AddConditions(settings, conditions, link);
    AddIf(settings, "key", key, link);
    // As in ConsultKeyLink, this text must be URL-encoded beforehand and bypasses cryptList.
    if (!extraQuery.empty())
        link.plain += "&" + extraQuery;
    return link.Finish();
}

std::string DeleteRecordLink(const LinkSettings& settings, int answerForm, int layout, const std::string& key,
                             const std::string& returnUrl)
{
    QueryLink link;
    StartQueryLink(settings, QueryDeleteRecord, answerForm, layout, true, link);
    AddIf(settings, "key", key, link);
    // The return address is a link inside a link. URL-encoding keeps its own "?" and "&" from
    // splitting the outer one, and ReadQueryContext reads the pair back into linktype and linkurl.
    if (!returnUrl.empty())
    {
        AddLinkParameter(settings, "linktype", "url", link);
        AddLinkParameter(settings, "linkurl", returnUrl, link);
    }
    return link.Finish();
}

std::string EditLegendLink(const LinkSettings& settings, const std::string& view, const std::string& id)
{
    QueryLink link;
    // An answer form of 0 matches no case in StartQueryLink, so neither format nor layout is
    // written.
    StartQueryLink(settings, QueryEditLegend, 0, LayoutImages, true, link);
    AddIf(settings, "view", view, link);
    AddLinkParameter(settings, "id", id, link);
    return link.Finish();
}

std::string PanelLink(const LinkSettings& settings, int answerForm, int layout, const std::string& form)
{
    QueryLink link;
    StartQueryLink(settings, QueryPanel, answerForm, layout, true, link);
    AddIf(settings, "form", form, link);
    return link.Finish();
}

std::string ResultsLink(const LinkSettings& settings, int answerForm, int layout, bool frames,
                        const ResultsLinkFields& fields)
{
    QueryLink link;
    StartQueryLink(settings, QueryResults, answerForm, layout, frames, link);
    if (fields.imageTables)
        AddLinkParameter(settings, "imgtables", "1", link);
    AddIf(settings, "view", fields.view, link);
    // Record and page are written only when positive, so a negative number is dropped here,
    // whereas AddNumberIf would write it.
    if (fields.record > 0)
        AddLinkParameter(settings, "record", std::to_string(fields.record), link);
    if (fields.page > 0)
        AddLinkParameter(settings, "page", std::to_string(fields.page), link);
    AddIf(settings, "sample", fields.sample, link);
    if (!fields.sample.empty())
        AddIf(settings, "samplename", fields.sampleName, link);
    return link.Finish();
}

std::string TableLink(const LinkSettings& settings, int answerForm, int layout, bool frames,
                      const TableLinkFields& fields)
{
    QueryLink link;
    StartQueryLink(settings, QueryTableQuery, answerForm, layout, frames, link);
    AddNumberIf(settings, "table", fields.table, link);
    AddIf(settings, "sample", fields.sample, link);
    AddIf(settings, "target", fields.target, link);
    AddNumberIf(settings, "variable", fields.variable, link);
    AddIf(settings, "variables", fields.variables, link);
    AddIf(settings, "sort", fields.sort, link);
    AddNumberIf(settings, "order", fields.order, link);
    AddIf(settings, "headers", fields.headers, link);
    return link.Finish();
}

std::string RecordLinkSuffix(int record, int change)
{
    // Index 0 becomes "&record=1". The result starts with "&" and is plain text that cryptList
    // does not touch, so it is made to follow existing query text.
    std::string suffix = "&record=" + std::to_string(record + 1);
    if (change != 0)
        suffix += "&change=" + std::to_string(change);
    return suffix;
}

std::string ReplaceLinkParameter(const LinkSettings& settings, const std::string& queryText, std::string_view name,
                                 const std::string& value)
{
    HTTPRequest parsed(queryText);
    // Unpacking comes first so that a parameter held in cc can be matched by name; otherwise its
    // old value would survive beside the new one.
    DecodeCCParameter(parsed);
    QueryLink link;
    const ParameterList& parameters = parsed.Parameters();
    for (std::size_t i = 0; i < parameters.Count(); ++i)
        if (!EqualFolded(parameters.NameAt(i), name))
            AddLinkParameter(settings, parameters.NameAt(i), parameters.ValueAt(i), link);
    // The new value goes last, not in the old place: setting a to 9 in "a=1&b=2" gives "b=2&a=9"
    // when neither name is in cryptList. An empty value is still written, as "a=".
    AddLinkParameter(settings, name, value, link);
    return link.Finish();
}

// The link works in one of two modes. Without keepAll, placeholders in the link are filled: with
// key 12 and language FR in the context, "page?key=&lang=#" becomes "page?key=12&lang=FR" when
// cryptList is empty, and no new names are added. With keepAll, the link's values stay as they are
// and the session values that are not empty are appended after them.
std::string PropagateSessionParameters(const LinkSettings& settings, const std::string& link, bool keepAll)
{
    std::string base;
    std::string query;
    SplitLink(link, base, query);
    HTTPRequest parsed(query);
    DecodeCCParameter(parsed);
    const QueryContext& context = *settings.context;
    QueryLink result;
    const ParameterList& parameters = parsed.Parameters();
    for (std::size_t i = 0; i < parameters.Count(); ++i)
    {
        const std::string& name = parameters.NameAt(i);
        std::string value = parameters.ValueAt(i);
        if (!keepAll && name == "lang" && value == "#")
            value = GetQueryLanguage(context.lang, settings.loadedLanguage);
        else if (!keepAll && value.empty())
            for (std::string_view session : SessionNames)
                if (name == session)
                    value = ContextValue(context, session);
        AddLinkParameter(settings, name, value, result);
    }
    if (keepAll)
        for (std::string_view session : SessionNames)
            AddIf(settings, session, ContextValue(context, session), result);
    return base + result.Finish();
}

std::string AddConnectionParameters(const LinkSettings& settings, const std::string& link, const ConnectionForm& form)
{
    // This test comes before any session value is put in. An empty link also stays empty instead
    // of turning into a bare query.
    if (link.empty() || LeavesTheSite(link))
        return link;
    std::string base;
    std::string query;
    SplitLink(link, base, query);
    // The link's own parameters first, a "#" language or an empty session
    // value filled in, as every link of the server's pages is.
    HTTPRequest own(PropagateSessionParameters(settings, query, false));
    // Names held in cc must be in the list before the HasParameter test below, or they would be
    // added a second time.
    DecodeCCParameter(own);
    // What the connection carries, all in the clear here: the real settings
    // choose the encoded part below.
    LinkSettings clear = settings;
    // Clearing the list on a copy keeps the encoded part of carried empty, so its plain part alone
    // can be parsed as the full set.
    clear.cryptList.clear();
    QueryLink carried;
    // The view form carries the common link parameters, login included, but not key, keyid, keypwd
    // or aspxid; the other form carries the language and all five session values.
    if (form.view)
        StartQueryLink(clear, -1, form.answerForm, form.layout, form.frames, carried);
    else
    {
        AddLinkParameter(clear, "lang", GetQueryLanguage(settings.context->lang, settings.loadedLanguage), carried);
        for (std::string_view session : SessionNames)
            AddIf(clear, session, ContextValue(*settings.context, session), carried);
    }
    QueryLink result;
    const ParameterList& ownParameters = own.Parameters();
    for (std::size_t i = 0; i < ownParameters.Count(); ++i)
        AddLinkParameter(settings, ownParameters.NameAt(i), ownParameters.ValueAt(i), result);
    const HTTPRequest connection(carried.plain);
    const ParameterList& connectionParameters = connection.Parameters();
    // The link's own value wins over the connection's: "lang=EN" stays EN when the query runs in
    // FR, and a missing login is added.
    for (std::size_t i = 0; i < connectionParameters.Count(); ++i)
        if (!own.HasParameter(connectionParameters.NameAt(i)))
            AddLinkParameter(settings, connectionParameters.NameAt(i), connectionParameters.ValueAt(i), result);
    const std::string parameters = result.Finish();
    if (parameters.empty())
        return link;
    // A base that is empty or already ends in "?" takes the parameters directly; one such as
    // "page.htm" needs the "?" first.
    if (base.empty() || base.back() == '?')
        return base + parameters;
    return base + "?" + parameters;
}

// The pairs are applied to the caller's request itself, so the changes remain after the call.
std::string WriteHiddenParameters(const LinkSettings& settings, HTTPRequest& request,
                                  const std::vector<HiddenPair>& pairs)
{
    for (const HiddenPair& pair : pairs)
    {
        // The loop removes every occurrence of the name, so a repeated parameter leaves no old
        // value behind.
        while (request.HasParameter(pair.first))
            (void)request.RemoveParameter(pair.first);
        // A null pointer only removes, while a pointer to empty text sets an empty value.
        // URL-encoding keeps an "&" in the value from starting another parameter when the text is
        // parsed.
        if (pair.second != nullptr)
            request.ParseParameters(pair.first + "=" + UrlEncode(*pair.second), false);
    }
    // The entry "vn" stands for the answer fields as a group, so v1 and V12 are encoded without
    // being listed one by one.
    const bool answerFieldsEncoded = ListHolds(settings.cryptList, "vn");
    std::string encoded;
    const ParameterList& parameters = request.Parameters();
    return WriteHtml([&](HTMLOutputStream& html) {
        for (std::size_t i = 0; i < parameters.Count(); ++i)
        {
            const std::string& name = parameters.NameAt(i);
            // The encoded part is query text and needs AddPart's URL-encoding; a separate input
            // receives the value as it is.
            if (ListHolds(settings.cryptList, name) || (answerFieldsEncoded && IsAnswerField(name)))
                AddPart(encoded, name, parameters.ValueAt(i));
            else
                html.WriteHiddenInput(FromStdString(name), FromStdString(parameters.ValueAt(i)));
        }
        // Written after the loop, once all encoded parameters are gathered. The input is itself
        // named cc, so the groups go in without the "&cc=" that EncodedLinkPart adds.
        if (!encoded.empty())
            html.WriteHiddenInput("cc", FromStdString(encoded).ToBase36Groups());
    });
}
