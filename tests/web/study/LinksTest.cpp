/*
 * Pins the exact text of the links the server writes and the values it reads back from requests.
 * Builders take a LinkSettings, which holds the query context by pointer, the list of parameters
 * to encode and a language; a context changed after the settings were made therefore shows in the
 * next link. Listed parameters are gathered into one encoded cc part, and the others stay in plain
 * in a fixed order. Because whole strings are compared, a change in order, escaping or defaults
 * shows up here. The last test covers query names and the access level each query needs.
 */
#include "web/study/QueryLinks.h"

#include "web/http/HTTPRequest.h"
#include "survey/QuestionTypes.h"
#include "tests/support/SurveyAnswers.h"
#include "web/study/ParameterReaders.h"
#include "web/study/QueryContext.h"
#include "web/study/QueryTable.h"

#include <gtest/gtest.h>

namespace
{

TEST(QueryLinks, EncodedPartIsBase36Groups)
{
    // The text fits "abc" read as a little-endian number, 0x636261 = 6513249, written in base 36
    // with the lowest digit first: 21, 23, 21, 31, 3 give L, N, L, V, 3.
    EXPECT_EQ(EncodedLinkPart("abc"), "&cc=LNLV3");
    EXPECT_EQ(DecodeEncodedPart("LNLV3"), "abc");
    // An empty text gives no part at all, not even "&cc=".
    EXPECT_EQ(EncodedLinkPart(""), "");
    // Two groups: four bytes, then the rest.
    const std::string text = "key=42&login=x";
    EXPECT_EQ(DecodeEncodedPart(EncodedLinkPart(text).substr(4)), text);
}

TEST(QueryLinks, CryptListChoosesThePart)
{
    QueryContext context;
    context.lang = "FR";
    LinkSettings settings{&context, {}, ""};
    ConsultLinkFields fields;
    fields.key = "42";
    // With an empty list everything stays in plain.
    EXPECT_EQ(ConsultLink(settings, AnswerHtml, fields), "lang=FR&query=consult&key=42");

    // List entries match whatever their case: KEY takes in the parameter key.
    settings.cryptList = {"KEY", "login"};
    // Set after settings was built, yet it reaches the link, since settings only points to the
    // context.
    context.login = "abc";
    const std::string link = ConsultLink(settings, AnswerHtml, fields);
    const std::string plain = "lang=FR&query=consult";
    ASSERT_EQ(link.substr(0, plain.size() + 4), plain + "&cc=");
    // Encoded parameters leave their place and keep their order among themselves, the session's
    // login before the link's key.
    EXPECT_EQ(DecodeEncodedPart(link.substr(plain.size() + 4)), "login=abc&key=42");
}

TEST(QueryLinks, StartQueryLinkCarriesTheSharedParameters)
{
    QueryContext context;
    context.utf8 = true;
    context.style = 3;
    context.css = "a b.css";
    context.signature = false;
    context.model = "m.htm";
    context.noref = true;
    // The context has no language, so the one in the settings is used; a language in the context
    // would come first.
    LinkSettings settings{&context, {}, "EN"};
    QueryLink link;
    StartQueryLink(settings, QueryResults, AnswerXml, LayoutDefault, false, link);
    // Values are escaped for a query, dots included: "a b.css" becomes a+b%2Ecss.
    EXPECT_EQ(link.Finish(),
              "lang=EN&query=results&utf8=1&format=xml&frames=0&style=3&css=a+b%2Ecss&signature=0&model=m%2Ehtm&noref=1");
    // Only the first 19 characters, the length of "lang=EN&query=close", are compared, because the
    // shared parameters set above may follow.
    EXPECT_EQ(CloseLink(settings).substr(0, 19), "lang=EN&query=close");
    // Records count from 0 in the code and from 1 in links, so 4 is written as 5; a change of 0 is
    // left out.
    EXPECT_EQ(RecordLinkSuffix(4, -1), "&record=5&change=-1");
    EXPECT_EQ(RecordLinkSuffix(0, 0), "&record=1");
}

TEST(QueryLinks, BuildersAddTheirParametersInOrder)
{
    QueryContext context;
    context.lang = "FR";
    context.key = "K1";
    context.aspxid = "S";
    context.linktype = "url";
    context.linkurl = "http://x/";
    // Only pwd is listed, so the download link alone gets an encoded part.
    LinkSettings settings{&context, {"pwd"}, ""};
    PageLinkFields page;
    page.id = "ID";
    page.form = "F";
    page.conditions = false;
    page.autoValue = 2;
    page.startTime = 12.5;
    struct Case
    {
        const char* name;
        std::string link;
        std::string expected;
    };
    // The page link takes its key and session from the context, while the other builders write the
    // key passed to them. deleterecord likewise writes the address it is given, r.htm, in place of
    // the context's linkurl.
    const Case cases[] = {
        {"page", PageLink(settings, AnswerHtml, LayoutNone, page),
         "lang=FR&layout=no&id=ID&rid=&key=K1&aspxid=S&form=F&conditions=no&auto=2&starttime=12%2E5"
         "&linktype=url&linkurl=http%3A%2F%2Fx%2F"},
        {"consultkey", ConsultKeyLink(settings, AnswerHtml, "F", "K2", true, true, "x=1"),
         "lang=FR&query=consultkey&form=F&key=K2&print=1&anchor=1&x=1"},
        {"download: the password encoded", DownloadLink(settings, "u", "p", ""),
         "lang=FR&query=download&usr=u&id=" + EncodedLinkPart("pwd=p")},
        {"home", HomeLink(settings), "lang=FR&query=home&asp=1"},
        {"input", InputLink(settings, AnswerJava, "", true, "k"), "lang=FR&query=input&format=java&keyid=k"},
        {"deleterecord", DeleteRecordLink(settings, AnswerHtml, LayoutFull, "K3", "r.htm"),
         "lang=FR&query=deleterecord&layout=yes&key=K3&linktype=url&linkurl=r%2Ehtm"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.link, c.expected);
    }
}

TEST(QueryLinks, TheOtherBuildersFollowTheirRows)
{
    QueryContext context;
    context.lang = "FR";
    // Set to show that it stays out: none of the links below carries K1, only a key passed in by
    // the caller.
    context.key = "K1";
    LinkSettings settings{&context, {}, ""};
    ConsultLinkFields consult;
    consult.form = "F";
    consult.sample = "S";
    consult.sampleName = "N";
    consult.options = "O";
    consult.key = "K";
    consult.modify = true;
    consult.print = true;
    consult.variable = 3;
    ConsultLinkFields nameWithoutSample;
    nameWithoutSample.sampleName = "N";
    ResultsLinkFields results;
    results.imageTables = true;
    results.view = "V";
    results.record = 2;
    results.sample = "S";
    results.sampleName = "N";
    TableLinkFields table;
    table.table = 2;
    table.order = 1;
    table.target = "T";
    table.variables = "a b";
    table.sort = "s";
    table.headers = "h";
    struct Case
    {
        const char* name;
        std::string link;
        std::string expected;
    };
    // The order comes from the builder, not from the order in which the fields were set: order=1
    // follows sort=s although it was assigned first.
    const Case cases[] = {
        {"close", CloseLink(settings), "lang=FR&query=close"},
        {"exist2", Exist2Link(settings), "lang=FR&query=exist2"},
        {"consult", ConsultLink(settings, AnswerHtml, consult),
         "lang=FR&query=consult&form=F&sample=S&samplename=N&modify=1&options=O&variable=3&key=K&print=1"},
        {"consult: a sample name needs a sample", ConsultLink(settings, AnswerHtml, nameWithoutSample),
         "lang=FR&query=consult"},
        {"editlegend", EditLegendLink(settings, "V", "7"), "lang=FR&query=editlegend&view=V&id=7"},
        {"modify", ModifyLink(settings, AnswerJava, "F", false, "K", "x=1"),
         "lang=FR&query=modify&format=java&form=F&conditions=no&key=K&x=1"},
        {"panel", PanelLink(settings, AnswerHtml, LayoutFull, "F"), "lang=FR&query=panel&layout=yes&form=F"},
        {"results", ResultsLink(settings, AnswerXml, LayoutDefault, false, results),
         "lang=FR&query=results&format=xml&frames=0&imgtables=1&view=V&record=2&sample=S&samplename=N"},
        {"table", TableLink(settings, AnswerCsv, LayoutDefault, true, table),
         "lang=FR&query=table&format=csv&table=2&target=T&variables=a+b&sort=s&order=1&headers=h"},
        {"record suffix", RecordLinkSuffix(0, 0), "&record=1"},
        {"record suffix with a change", RecordLinkSuffix(4, -1), "&record=5&change=-1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.link, c.expected);
    }
}

TEST(QueryLinks, ReadersGiveTheProtocolsValues)
{
    struct Case
    {
        const char* query;
        int format;
        int layout;
        bool frames;
    };
    // Formats go by name in any case or by number, and an unknown one falls back to HTML. A layout
    // given by name wins over images=1, while an unknown layout gives LayoutImages. Frames are on
    // when the parameter is absent; both 0 and x turn them off.
    const Case cases[] = {
        {"format=2", AnswerXml, LayoutDefault, true},
        {"format=XML", AnswerXml, LayoutDefault, true},
        {"format=pdf", AnswerHtml, LayoutDefault, true},
        {"format=1", AnswerJava, LayoutDefault, true},
        {"java=1", AnswerJava, LayoutDefault, true},
        {"format=Txt&images=1", AnswerText, LayoutImages, true},
        {"layout=no&images=1", AnswerHtml, LayoutNone, true},
        {"layout=YES", AnswerHtml, LayoutFull, true},
        {"layout=other&frames=0", AnswerHtml, LayoutImages, false},
        {"frames=x", AnswerHtml, LayoutDefault, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.query);
        HTTPRequest request(c.query);
        EXPECT_EQ(ReadAnswerFormat(request), c.format);
        EXPECT_EQ(ReadLayout(request), c.layout);
        EXPECT_EQ(ReadFrames(request), c.frames);
    }
    HTTPRequest other("auto=yes&conditions=NO&item=value&transactions=");
    EXPECT_EQ(ReadAuto(other), 1);
    EXPECT_FALSE(ReadConditions(other));
    EXPECT_EQ(ReadItemMode(other), 2);
    // An empty value counts as not given, so the default passed in is returned.
    EXPECT_TRUE(ReadTransactions(other, true));
    // The query decides which parameter names the sheet: form for consult, view for results, none
    // for home.
    EXPECT_EQ(GetSheetParameter(HTTPRequest("form=F1&view=V"), QueryConsult), "F1");
    EXPECT_EQ(GetSheetParameter(HTTPRequest("form=F1&view=V"), QueryResults), "V");
    EXPECT_EQ(GetSheetParameter(HTTPRequest("form=F1"), QueryHome), "");
}

TEST(QueryLinks, QuestionIndexIsAPlaceOrAName)
{
    Survey survey;
    studytest::AddQuestion(survey, TypeNumeric, "Age");
    studytest::AddQuestion(survey, TypeNumeric, "Q2");
    struct Case
    {
        const char* query;
        int index;
    };
    // Places count from 1, and 0 means no such question. Names match in any case (age finds Age),
    // and 2x is neither a number nor a name here, so it gives 0 instead of being read as 2.
    const Case cases[] = {
        {"q=1", 1}, {"q=2", 2}, {"q=Q2", 2}, {"q=age", 1}, {"q=3", 0}, {"q=0", 0},
        {"q=", 0},  {"q=x", 0}, {"q=2x", 0}, {"other=1", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(ReadQuestionIndex(HTTPRequest(c.query), "q", survey), c.index);
    }
    // Past the count, a number is a name like any other.
    studytest::AddQuestion(survey, TypeNumeric, "7");
    // There are three questions, so 7 is no place and finds the third by its name.
    EXPECT_EQ(ReadQuestionIndex(HTTPRequest("q=7"), "q", survey), 3);
}

TEST(QueryLinks, LanguageIsLettersOrStar)
{
    // Two or three letters pass, or a single star. Anything else gives an empty text and is not
    // trimmed: the value with a line break is dropped whole, so no part of it can reach a header
    // or a link.
    const std::pair<const char*, const char*> cases[] = {
        {"EN", "EN"}, {"fra", "fra"}, {"*", "*"}, {"E", ""}, {"ENGL", ""}, {"E1", ""}, {"EN\r\nX: y", ""}, {"", ""}};
    for (const auto& [value, expected] : cases)
    {
        SCOPED_TRACE(value);
        EXPECT_EQ(SafeLanguage(value), expected);
    }
}

TEST(QueryLinks, PropagateSessionParameters)
{
    QueryContext context;
    context.lang = "EN";
    context.key = "7";
    LinkSettings settings{&context, {}, ""};
    // A # stands for the session's language, and an empty key is filled with the session's.
    EXPECT_EQ(PropagateSessionParameters(settings, "etude.hyp?lang=#&key=", false), "etude.hyp?lang=EN&key=7");
    // The key goes where CryptListe puts it; a trailing "&" goes.
    settings.cryptList = {"key"};
    EXPECT_EQ(PropagateSessionParameters(settings, "lang=#&key=&", false), "lang=EN" + EncodedLinkPart("key=7"));
    // Keep-all: unchanged, then the session values that are set.
    settings.cryptList.clear();
    context.login = "c1";
    // In this mode the # is not replaced but kept as text, which is why it comes out escaped as
    // %23.
    EXPECT_EQ(PropagateSessionParameters(settings, "x.hyp?lang=#", true), "x.hyp?lang=%23&login=c1&key=7");
    // No placeholder and no empty parameter, so nothing is filled in or added.
    EXPECT_EQ(PropagateSessionParameters(settings, "http://h/p", false), "http://h/p");
}

// The links an object writes on a generated page carry the connection: the
// language and the session's login and keys it lacks (a view link also the
// page form every view link carries); another site's address gets nothing.
TEST(QueryLinks, ConnectionParametersCompleteTheObjectsLinks)
{
    QueryContext context;
    context.lang = "EN";
    context.login = "c1";
    context.key = "7";
    context.style = 2;
    // The context's EN wins over the FR given here.
    LinkSettings settings{&context, {}, "FR"};
    ConnectionForm query;
    // The two forms differ in what they add: a view link gets frames and style but no key, a query
    // link gets the key but no style.
    ConnectionForm view;
    view.view = true;
    view.frames = false;
    struct Case
    {
        const char* link;
        const ConnectionForm* form;
        const char* completed;
    };
    // A parameter the link already has is kept, even as LANG in capitals, and an empty login is
    // filled in. Addresses with a scheme stay untouched, and so do those starting with two slashes
    // or with a slash and a backslash, which browsers take for another host.
    const Case cases[] = {
        {"query=table", &query, "query=table&lang=EN&login=c1&key=7"},
        {"etude.hyp?q=1&record=3&change=1", &query, "etude.hyp?q=1&record=3&change=1&lang=EN&login=c1&key=7"},
        {"query=table&LANG=DE&login=", &query, "query=table&LANG=DE&login=c1&key=7"},
        {"query=table&lang=#&", &query, "query=table&lang=EN&login=c1&key=7"},
        {"autre.htm", &query, "autre.htm?lang=EN&login=c1&key=7"},
        {"query=results&view=2", &view, "query=results&view=2&lang=EN&login=c1&frames=0&style=2"},
        {"", &query, ""},
        {"http://ailleurs.example/p?x=1", &query, "http://ailleurs.example/p?x=1"},
        {"https://ailleurs.example/p", &query, "https://ailleurs.example/p"},
        {"//ailleurs.example/p?x=1", &query, "//ailleurs.example/p?x=1"},
        {"/\\ailleurs.example/p?x=1", &query, "/\\ailleurs.example/p?x=1"},
        {"mailto:a@b.example", &query, "mailto:a@b.example"},
        {"javascript:history.back()", &query, "javascript:history.back()"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(AddConnectionParameters(settings, c.link, *c.form), c.completed);
    }
    // The login goes where CryptListe puts it.
    settings.cryptList = {"login", "key"};
    EXPECT_EQ(AddConnectionParameters(settings, "query=table", query),
              "query=table&lang=EN" + EncodedLinkPart("login=c1&key=7"));
}

TEST(QueryLinks, ReplaceLinkParameterKeepsTheOthersInOrder)
{
    QueryContext context;
    LinkSettings settings{&context, {}, ""};
    // LANG is removed whatever its case, and the new value goes to the end. x holds an escaped
    // ampersand that must be escaped again; otherwise b would turn into a parameter of its own.
    EXPECT_EQ(ReplaceLinkParameter(settings, "query=home&LANG=FR&x=a%26b", "lang", "EN"),
              "query=home&x=a%26b&lang=EN");
    // cc is opened first: its parameters are kept too.
    EXPECT_EQ(ReplaceLinkParameter(settings, "lang=FR&cc=" + EncodedLinkPart("key=5").substr(4), "lang", "DE"),
              "key=5&lang=DE");
}

TEST(QueryLinks, HiddenParametersEncodeTheListedOnes)
{
    QueryContext context;
    // The entry vn covers the answers named v and a number: v12 is encoded with the key.
    LinkSettings settings{&context, {"key", "vn"}, ""};
    HTTPRequest request("query=page&key=9&v12=oui&login=abc&note=<b>");
    const std::string login = "xyz";
    // The last argument overrides the request: login takes the new value, and a null pointer
    // leaves note out altogether.
    const std::string hidden = WriteHiddenParameters(settings, request, {{"login", &login}, {"note", nullptr}});
    // Plain inputs come first in the request's order, then a single cc input holding the listed
    // ones.
    EXPECT_EQ(hidden, "<input type=\"hidden\" name=\"query\" value=\"page\"/>\r\n"
                      "<input type=\"hidden\" name=\"login\" value=\"xyz\"/>\r\n"
                      "<input type=\"hidden\" name=\"cc\" value=\"" + EncodedLinkPart("key=9&v12=oui").substr(4)
                          + "\"/>\r\n");
}

TEST(QueryTable, NamesAndLevels)
{
    EXPECT_EQ(FindQueryName("consult"), 5);
    // Names are matched by exact case; -1 means unknown.
    EXPECT_EQ(FindQueryName("Consult"), -1);
    EXPECT_EQ(FindQueryName("table"), 38);
    EXPECT_EQ(QueryName(36), "createshortcut");
    EXPECT_EQ(GetQueryIndex(HTTPRequest("query=report")), 28);
    struct Case
    {
        int query;
        const char* mode;
        int level;
        bool code;
        bool login;
    };
    // Level -1 means that no access level applies; debug then asks for a login, while home asks
    // for nothing. For QueryOffice the mode decides: consult needs level 1, csv level 2.
    const Case cases[] = {{QueryConsult, "", 1, false, false},   {QueryDeleteRecords, "", 1, true, false},
                          {QueryTableQuery, "", 3, false, false}, {QueryDebug, "", -1, false, true},
                          {QueryOffice, "consult", 1, false, false}, {QueryOffice, "csv", 2, false, false},
                          {QueryEditLegend, "", 2, false, false}, {QueryClone, "", 1, false, false},
                          {QuerySetTranslations, "", 1, false, false}, {QueryHome, "", -1, false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.query);
        const QueryLevel level = GetQueryLevel(c.query, c.mode);
        EXPECT_EQ(level.level, c.level);
        EXPECT_EQ(level.codeRequired, c.code);
        EXPECT_EQ(level.loginRequired, c.login);
    }
}

} // namespace
