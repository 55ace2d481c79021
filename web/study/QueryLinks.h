#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class HTTPRequest;
struct QueryContext;

// Links back to study queries. A link is a plain part and an encoded part;
// the parameters that the setting CryptListe names go into the encoded part,
// which travels as "&cc=" and the base-36 groups of its bytes.

// What every link builder reads: the current query and the server's settings.
struct LinkSettings
{
    const QueryContext* context = nullptr;
    std::vector<std::string> cryptList;
    // The language of the loaded translations (the query language's fallback).
    std::string loadedLanguage;
};

struct QueryLink
{
    std::string plain;
    std::string encoded;

    // The plain part followed by EncodedLinkPart of the encoded part.
    std::string Finish() const;
};

// True when the list holds the name (without regard to case or accents).
bool ListHolds(const std::vector<std::string>& list, std::string_view name);

// Appends name=UrlEncode(value) to the part CryptListe chooses, after "&" when
// that part is not empty.
void AddLinkParameter(const LinkSettings& settings, std::string_view name, std::string_view value, QueryLink& link);
// The parameters every link carries: lang, query (unless -1), login, utf8,
// the answer form's parameter, frames, style, css, signature, model, noref.
void StartQueryLink(const LinkSettings& settings, int query, int answerForm, int layout, bool frames,
                    QueryLink& link);
// "&cc=" and the base-36 groups of the encoded part; empty for an empty part.
std::string EncodedLinkPart(const std::string& encoded);
// The encoded part from its base-36 groups.
std::string DecodeEncodedPart(const std::string& groups);
// Takes cc off the request and adds the parameters it holds, marked encoded.
void DecodeCCParameter(HTTPRequest& request);

// Link builders of the study's commands.
std::string CloseLink(const LinkSettings& settings);
std::string Exist2Link(const LinkSettings& settings);
std::string HomeLink(const LinkSettings& settings);
struct ConsultLinkFields
{
    std::string form, sample, sampleName, options, key;
    bool modify = false, print = false;
    int variable = 0;
};
std::string ConsultLink(const LinkSettings& settings, int answerForm, const ConsultLinkFields& fields);
std::string ConsultKeyLink(const LinkSettings& settings, int answerForm, const std::string& form,
                           const std::string& key, bool print, bool anchor, const std::string& extraQuery);
// The parameters of a download: meant for the body of a POST to the study's
// address, never for an address a browser, proxy or log would keep.
std::string DownloadLink(const LinkSettings& settings, const std::string& user, const std::string& password,
                         const std::string& id);
struct PageLinkFields
{
    std::string target, id, rid, ref, form, options, linkafter;
    bool conditions = true;
    int autoValue = 0;
    double startTime = 0;
};
std::string PageLink(const LinkSettings& settings, int answerForm, int layout, const PageLinkFields& fields);
std::string InputLink(const LinkSettings& settings, int answerForm, const std::string& form, bool conditions,
                      const std::string& keyid);
std::string ModifyLink(const LinkSettings& settings, int answerForm, const std::string& form, bool conditions,
                       const std::string& key, const std::string& extraQuery);
std::string DeleteRecordLink(const LinkSettings& settings, int answerForm, int layout, const std::string& key,
                             const std::string& returnUrl);
std::string EditLegendLink(const LinkSettings& settings, const std::string& view, const std::string& id);
std::string PanelLink(const LinkSettings& settings, int answerForm, int layout, const std::string& form);
struct ResultsLinkFields
{
    bool imageTables = false;
    std::string view, sample, sampleName;
    int record = 0, page = 0;
};
std::string ResultsLink(const LinkSettings& settings, int answerForm, int layout, bool frames,
                        const ResultsLinkFields& fields);
struct TableLinkFields
{
    int table = 0, variable = 0, order = 0;
    std::string sample, target, variables, sort, headers;
};
std::string TableLink(const LinkSettings& settings, int answerForm, int layout, bool frames,
                      const TableLinkFields& fields);
// "&record=" and index + 1, then "&change=" and change when it is not 0.
std::string RecordLinkSuffix(int record, int change);

// The query text with name set to value: the other parameters kept in order.
std::string ReplaceLinkParameter(const LinkSettings& settings, const std::string& queryText, std::string_view name,
                                 const std::string& value);
// The link carrying the session parameters of the current query.
std::string PropagateSessionParameters(const LinkSettings& settings, const std::string& link, bool keepAll);
// A link that an object of a generated page writes (a query, a page address),
// completed with the connection of the current query: the parameters it
// lacks among the language and the session's (login, key, keyid, keypwd,
// aspxid), or, in the view form, among those every link of a view carries
// (StartQueryLink). An address of another site or scheme is left as it is:
// no session goes out with it.
struct ConnectionForm
{
    bool view = false;
    int answerForm = 1;
    int layout = 0;
    bool frames = true;
};
std::string AddConnectionParameters(const LinkSettings& settings, const std::string& link, const ConnectionForm& form);
// The request's parameters as hidden inputs of a form (the encoded ones in
// one input "cc"), after the pairs were set or removed on the request: a pair
// without value removes the parameter.
using HiddenPair = std::pair<std::string, const std::string*>;
std::string WriteHiddenParameters(const LinkSettings& settings, HTTPRequest& request,
                                  const std::vector<HiddenPair>& pairs = {});
