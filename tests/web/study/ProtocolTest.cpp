/*
 * Sends whole requests to the study server and checks the replies: redirects to the message page,
 * the language choice, request parameters, page models, and the opening and closing of studies.
 * Get asks for a study file by its query, Serve takes a raw request, and Body, Location and
 * RedirectStatus take the reply apart. Site files, command handlers, limits and installed services
 * are shared state that a request reads while it is served, so a test puts them in place before
 * the request that depends on them. The opener records what was opened, which shows whether a
 * request reached a study or reused one.
 */
#include "tests/web/study/StudyServerFixture.h"

#include "core/Service.h"
#include "html/HtmlCharset.h"
#include "web/http/HTTPRequest.h"
#include "web/study/QueryLinks.h"
#include "web/study/QueryTable.h"
#include "web/study/ServedStudy.h"

#include <filesystem>

namespace
{

using Protocol = StudyServerTest;

// Query names are matched with their case: "consult" is a known query elsewhere in these tests,
// "Consult" is not. The browser sees a 302; the 450 travels as a parameter of the message page's
// address.
TEST_F(Protocol, UnknownQueryIsRedirectedWithStatus450)
{
    const std::string reply = Get("query=Consult");
    EXPECT_EQ(reply.substr(0, 26), "HTTP/1.0 302 Redirection\r\n");
    // The url parameter is percent-encoded down to its dots: decoded it reads
    // "/etude.hyp?&query=Consult", with an "&" before the first parameter too.
    EXPECT_EQ(Location(reply), "/_messages/index.htm?lang=FR&status=450&url=%2Fetude%2Ehyp%3F%26query%3DConsult");
    EXPECT_EQ(RedirectStatus(Get("query=report")), 450);
    // Get leaves the status of its latest request here, so this is the 450 of "query=report",
    // although the reply's own status line says 302.
    EXPECT_EQ(lastStatus, 450);
}

TEST_F(Protocol, LanguageStarShowsTheChoiceAndRunsNothing)
{
    bool ran = false;
    // The command is there only to prove that it is not reached: a run would set the flag and
    // answer "consulted".
    server.SetCommand(QueryConsult, [&ran](Server&) {
        ran = true;
        return std::string("consulted");
    });
    // lang comes first in this request but last in the links below: the page takes "lang=*" out,
    // keeps the other parameters in order and appends the chosen language.
    const std::string reply = Get("lang=*&query=consult&title=Choisir");
    EXPECT_EQ(reply.substr(0, 17), "HTTP/1.0 200 OK\r\n");
    EXPECT_FALSE(ran);
    const std::string body = Body(reply);
    EXPECT_NE(body.find("Choisir"), std::string::npos);
    EXPECT_NE(body.find("<td class=\"culture\">"), std::string::npos);
    // Each "&" of the link's address is written "&amp;".
    EXPECT_NE(body.find("<a href=\"etude.hyp?query=consult&amp;title=Choisir&amp;lang=EN\">"), std::string::npos)
        << body;
    // The title is written escaped.
    EXPECT_EQ(Body(Get("lang=*&query=home&title=%3Cscript%3E")).find("<script>"), std::string::npos);
}

// The language page shows the flags the site's pictures hold, and asks for
// none that is not there.
TEST_F(Protocol, TheLanguagePageAsksOnlyForTheFlagsTheSiteHolds)
{
    // Files under the site's Pages folder are addressed from "/", so this one is asked for as
    // "/images/EN.gif".
    site.Write("Pages/images/EN.gif", "GIF89a");
    const std::string body = Body(Get("lang=*&query=home"));
    EXPECT_NE(body.find("<img src=\"/images/EN.gif\" alt=\"EN\"/>"), std::string::npos) << body;
    EXPECT_EQ(body.find("FR.gif"), std::string::npos) << body;
    // The first and the last "<img" are the same one, so the page holds a single picture. The
    // check on EN.gif above rules out that both searches found nothing.
    EXPECT_EQ(body.find("<img"), body.rfind("<img")) << body;
    // EN.gif is still on the site here, so it is the flags parameter alone that removes the
    // picture.
    EXPECT_EQ(Body(Get("lang=*&query=home&flags=no")).find("<img"), std::string::npos);
}

// The settings' display text of each language: its code, " - " and its name.
class NamedLanguages : public QueryTranslations
{
public:
    std::string GetLanguageCode() const override { return "FR"; }
    // Loading does nothing, so the current language stays "FR" whatever a request's lang says.
    void LoadTranslations(const std::string&) override {}
    std::string GetLanguageName(const std::string& code) const override
    {
        // A code other than EN and FR has no display text and gives an empty string.
        return code == "EN" ? "EN - English" : code == "FR" ? "FR - Francais" : std::string();
    }
    std::string GetPageDirection() const override { return {}; }
};

// Beside its flag a language link shows the name alone; without flags the
// whole display text.
TEST_F(Protocol, TheLanguageLinksShowTheNameAfterTheFlagOnly)
{
    // Declared before the scoped service that points to it, so that it is destroyed after the
    // service has been withdrawn.
    NamedLanguages names;
    ScopedService<QueryTranslations> installedNames(&names);
    site.Write("Pages/images/EN.gif", "GIF89a");
    struct Case
    {
        const char* query;
        const char* english;
        const char* french;
    };
    // With flags, "EN - English" is cut to "English". French is cut to "Francais" as well,
    // although this test writes no FR.gif: the short form follows from the page showing flags, not
    // from each language having one. With flags=no the full text stays, and the parameter is
    // carried on into the links.
    const Case cases[] = {
        {"lang=*&query=home", "<img src=\"/images/EN.gif\" alt=\"EN\"/> <a href=\"etude.hyp?query=home&amp;lang=EN\">English</a>",
         ">Francais</a>"},
        {"lang=*&query=home&flags=no", "<a href=\"etude.hyp?query=home&amp;flags=no&amp;lang=EN\">EN - English</a>",
         ">FR - Francais</a>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.query);
        const std::string body = Body(Get(c.query));
        EXPECT_NE(body.find(c.english), std::string::npos) << body;
        EXPECT_NE(body.find(c.french), std::string::npos) << body;
    }
}

TEST_F(Protocol, AnswersWithoutStudy)
{
    site.Write("Etudes/texte.hyp", "hello");
    struct Case
    {
        const char* query;
        const char* file;
        int status; // -1: a 200 answer
    };
    // The same missing file gives 404 to home but 500 to download. texte.hyp exists without being
    // a study, which gives 501 to home. The two exist queries are no errors in either situation:
    // they answer 200 with an empty plain text.
    const Case cases[] = {
        {"query=home", "absente.hyp", 404},   {"query=download", "absente.hyp", 500},
        {"query=home", "texte.hyp", 501},     {"query=exist", "texte.hyp", -1},
        {"query=exist2", "absente.hyp", -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.file) + "?" + c.query);
        const std::string reply = Get(c.query, c.file);
        EXPECT_EQ(RedirectStatus(reply), c.status);
        if (c.status == -1)
        {
            EXPECT_NE(reply.find("Content-type: text/plain\r\n"), std::string::npos);
            EXPECT_EQ(Body(reply), "");
        }
    }
}

TEST_F(Protocol, WithoutOpenerNoFileIsAStudy)
{
    // Hides the fixture's opener until the end of the test. The study file itself is still there,
    // so the 501 comes from having nothing to open it with, the same status as for a file that is
    // no study.
    ScopedService<StudyOpener> none(nullptr);
    EXPECT_EQ(RedirectStatus(Get("query=home")), 501);
}

TEST_F(Protocol, EncodedParametersActAsPlainOnes)
{
    // Echoes what reached the query's context, so the two requests are compared by their effect
    // and not by their text.
    server.SetCommand(QueryConsult, [](Server& s) { return "key=" + s.context.key + " style=" + std::to_string(s.context.style); });
    const std::string plain = Body(Get("query=consult&key=K9&style=2"));
    EXPECT_EQ(plain, "key=K9 style=2");
    // The first four characters of the encoded part are cut off because the request writes its own
    // "cc=" in front.
    EXPECT_EQ(Body(Get("cc=" + EncodedLinkPart("query=consult&key=K9&style=2").substr(4))), plain);
}

TEST_F(Protocol, Utf8ChangesTheCharsetForOneAnswerOnly)
{
    // Sets the charset that must come back. The order of the two requests matters: only a plain
    // one served after the utf8 one can show that the change did not last.
    SetHtmlCharset("windows-1252");
    EXPECT_NE(Get("query=home&utf8=1").find("charset=UTF-8"), std::string::npos);
    const std::string after = Get("query=home");
    EXPECT_EQ(after.find("charset=UTF-8"), std::string::npos);
    EXPECT_NE(after.find("charset=windows-1252"), std::string::npos);
}

// The failed address is the path, "?" and the raw query as the server keeps
// it, each parameter text behind its "&", on every road to the message page:
// a failed query, a refused post, a missing study, a missing file, a form too
// big to read. Empty parts and the order stay; secret values and a posted
// form's fields do not.
TEST_F(Protocol, TheFailedAddressKeepsTheRawQuery)
{
    // The big form is 14 + 100 = 114 bytes and passes the limit; the two 23-byte forms below stay
    // under it and fail for their unknown query instead.
    server.limits.maxFormBytes = 64;
    const std::string bigForm = "query=save&v1=" + std::string(100, 'x');
    struct Case
    {
        std::string request;
        const char* url;
    };
    // Each part gets one "&", empty parts included: "?&lang=EN" becomes "?&&lang=EN", and a lone
    // "?&" counts as two empty parts and becomes "?&&". The "?" is written even when there is no
    // query. "pwd=secret" keeps its name and loses its value. Of a post, only the query in the
    // address is repeated.
    const Case cases[] = {
        {"GET /etude.hyp?query=Consult HTTP/1.0\r\n\r\n", "%2Fetude%2Ehyp%3F%26query%3DConsult"},
        {"GET /etude.hyp?id=7&x=1&query=Consult HTTP/1.0\r\n\r\n",
         "%2Fetude%2Ehyp%3F%26id%3D7%26x%3D1%26query%3DConsult"},
        {"GET /etude.hyp?&lang=EN&query=Consult HTTP/1.0\r\n\r\n",
         "%2Fetude%2Ehyp%3F%26%26lang%3DEN%26query%3DConsult"},
        {"GET /etude.hyp?query=Consult&&x=1 HTTP/1.0\r\n\r\n", "%2Fetude%2Ehyp%3F%26query%3DConsult%26%26x%3D1"},
        {"GET /etude.hyp?query=Consult&pwd=secret&usr=a HTTP/1.0\r\n\r\n",
         "%2Fetude%2Ehyp%3F%26query%3DConsult%26pwd%3D%26usr%3Da"},
        {"POST /etude.hyp?lang=EN HTTP/1.0\r\nContent-Length: 23\r\n\r\nquery=Consult&v1=answer",
         "%2Fetude%2Ehyp%3F%26lang%3DEN"},
        {"POST /etude.hyp HTTP/1.0\r\nContent-Length: 23\r\n\r\nquery=Consult&v1=answer", "%2Fetude%2Ehyp%3F"},
        {"GET /absente.hyp?query=home HTTP/1.0\r\n\r\n", "%2Fabsente%2Ehyp%3F%26query%3Dhome"},
        {"GET /absente.hyp?&&query=home&pwd=p HTTP/1.0\r\n\r\n",
         "%2Fabsente%2Ehyp%3F%26%26%26query%3Dhome%26pwd%3D"},
        {"GET /manque.htm?a=1&b=2 HTTP/1.0\r\n\r\n", "%2Fmanque%2Ehtm%3F%26a%3D1%26b%3D2"},
        {"GET /manque.htm?& HTTP/1.0\r\n\r\n", "%2Fmanque%2Ehtm%3F%26%26"},
        {"GET /manque.htm HTTP/1.0\r\n\r\n", "%2Fmanque%2Ehtm%3F"},
        {"POST /etude.hyp?form=Q HTTP/1.0\r\nContent-Length: " + std::to_string(bigForm.size()) + "\r\n\r\n" +
             bigForm,
         "%2Fetude%2Ehyp%3F%26form%3DQ"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.request.substr(0, 60));
        const std::string location = Location(Serve(c.request));
        // url is the last parameter, so everything after these five characters is the encoded
        // address.
        const std::size_t at = location.find("&url=");
        ASSERT_NE(at, std::string::npos) << location;
        EXPECT_EQ(location.substr(at + 5), c.url);
    }
}

// A posted form over the server's form limit reaches the browser as the
// message page with status 413; the study is not even opened for it.
TEST_F(Protocol, AnOversizedFormPostIsAnsweredWithTheMessagePage)
{
    server.limits.maxFormBytes = 64;
    const std::string body = "query=save&v1=" + std::string(100, 'x');
    const std::string reply = Serve("POST /etude.hyp HTTP/1.0\r\nContent-Length: " + std::to_string(body.size()) +
                                    "\r\n\r\n" + body);
    EXPECT_EQ(RedirectStatus(reply), 413) << reply;
    // rfind with position 0 matches only at the start of the text, so this checks a prefix and
    // leaves the url's value open.
    EXPECT_EQ(Location(reply).rfind("/_messages/index.htm?lang=FR&status=413&url=", 0), 0u) << reply;
    // The form is refused by its length before its fields count, so no study is opened for its
    // "query=save".
    EXPECT_TRUE(opener.opened.empty());
}

TEST_F(Protocol, StaticErrorsRedirectToTheMessagePage)
{
    EXPECT_EQ(Location(Serve("GET /x.htm HTTP/1.0\r\n\r\n")),
              "/_messages/index.htm?lang=FR&status=404&url=%2Fx%2Ehtm%3F");
    // A line break in lang never reaches the head.
    const std::string reply = Get("query=Consult&lang=EN%0D%0ASet-Cookie:+x%3D1");
    // Decoded, the lang value holds a carriage return, a line feed and "Set-Cookie: x=1". Written
    // raw into the Location line, it would start a header of its own.
    EXPECT_EQ(reply.find("\r\nSet-Cookie"), std::string::npos) << reply;
    // The malformed language is replaced by FR as a whole, not trimmed to its leading "EN"; the
    // next check shows that a plain EN is kept.
    EXPECT_EQ(Location(reply).substr(0, 29), "/_messages/index.htm?lang=FR&");
    EXPECT_EQ(Location(Get("query=Consult&lang=EN")).substr(0, 29), "/_messages/index.htm?lang=EN&");
}

// The message page cannot be sent to itself: missing or refused, it answers
// its status with a plain page, and every other error goes there once. Shown
// for a missing file, it answers 404 with its own text.
TEST_F(Protocol, MessagePageNeverRedirectsToItself)
{
    // Only status=404 changes the page's own status line; status=450 leaves it at 200. The
    // If-Modified-Since date lies far ahead, yet the page is still sent in full with 404 rather
    // than as unchanged. A missing file inside the folder gets a plain 404, while "/_messages"
    // without its slash counts as an ordinary missing address and is redirected.
    const struct
    {
        const char* request;
        bool messagePageShipped;
        int status; // of the reply's status line
        bool redirected;
        const char* body; // found in the reply's body
    } cases[] = {
        {"GET /_messages/index.htm?lang=FR&status=404&url=%2Fx HTTP/1.0\r\n\r\n", false, 404, false, "404"},
        {"GET /_messages/index.htm?lang=FR&status=404&url=%2Fx HTTP/1.0\r\n\r\n", true, 404, false, "<p>message</p>"},
        {"GET /_messages/index.htm?lang=FR&status=404&url=%2Fx HTTP/1.0\r\nIf-Modified-Since: Fri, 01 Jan 2100 "
         "00:00:00 GMT\r\n\r\n",
         true, 404, false, "<p>message</p>"},
        {"GET /_messages/index.htm?lang=FR&status=450&url=%2Fx HTTP/1.0\r\n\r\n", true, 200, false, "<p>message</p>"},
        {"GET /_messages/?status=404 HTTP/1.0\r\n\r\n", true, 404, false, "<p>message</p>"},
        {"GET /_messages/other.htm HTTP/1.0\r\n\r\n", true, 404, false, "404"},
        {"GET /_messages HTTP/1.0\r\n\r\n", false, 302, true, ""},
        {"GET /missing.htm HTTP/1.0\r\n\r\n", false, 302, true, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.request);
        // The site is shared by the cases, so each one puts the folder into the state it needs; a
        // page written for one case would otherwise still be there for a later one that expects
        // none.
        if (c.messagePageShipped)
            site.Write("Pages/_messages/index.htm", "<p>message</p>");
        else
            std::filesystem::remove_all(site.Path("Pages/_messages"));
        const std::string reply = Serve(c.request);
        // Guards the substr below: the three digits of the status follow the nine characters of
        // "HTTP/1.0 ".
        ASSERT_GT(reply.size(), 12u);
        EXPECT_EQ(reply.substr(9, 3), std::to_string(c.status)) << reply;
        EXPECT_EQ(!Location(reply).empty(), c.redirected) << reply;
        EXPECT_NE(Body(reply).find(c.body), std::string::npos) << reply;
        if (c.status == 404)
        {
            EXPECT_EQ(reply.rfind("HTTP/1.0 404 Not found\r\n", 0), 0u) << reply;
        }
    }
}

TEST_F(Protocol, ErrorAddressRepeatsNoSecret)
{
    // usr keeps its value, while pwd, keypwd, login and cryptonly keep only their names. The loop
    // then looks for the values anywhere in the address, not just behind their own parameters.
    const std::string location = Location(Get("query=nope&usr=bob&pwd=secret&keypwd=k2&login=c3&cryptonly=c4"));
    EXPECT_NE(location.find("usr%3Dbob%26pwd%3D%26keypwd%3D%26login%3D%26cryptonly%3D"), std::string::npos)
        << location;
    for (const char* secret : {"secret", "k2", "c3", "c4"})
        EXPECT_EQ(location.find(secret), std::string::npos) << secret;
}

TEST_F(Protocol, SameStudyInAnotherCaseAndByItsAnswersFile)
{
    // Applied to the study double as it is opened, so it must be set before the first request. It
    // ties etude.rep to this study, which lets the server recognise the open study by its answers
    // file.
    configure = [this](StudyDouble& study) { study.answersFile = site.Path("Etudes/etude.rep"); };
    server.SetCommand(QueryConsult, [](Server& s) { return s.study->GetName(); });
    EXPECT_EQ(Body(Get("query=consult")), "etude");
    // The transport routes only ".hyp" in lower case to the server: ask it directly.
    for (const char* file : {"Etudes/ETUDE.HYP", "Etudes/etude.rep"})
    {
        // HandleQuery takes the file's full path beside a request made from the query alone, so
        // the address is not routed first.
        HTTPRequest direct("query=consult");
        EXPECT_TRUE(server.HandleQuery(direct, site.Path(file)));
        EXPECT_EQ(Body(direct.reply), "etude") << file;
    }
    // Three requests under three file names share a single opening.
    EXPECT_EQ(opener.opened.size(), 1u);
}

TEST_F(Protocol, HomePageAndAccountsSite)
{
    const std::string home = Body(Get("query=home"));
    EXPECT_NE(home.find("<h2>Etude &quot;etude&quot;</h2>"), std::string::npos) << home;
    EXPECT_NE(home.find("12 variables"), std::string::npos);
    EXPECT_NE(home.find("3 observations"), std::string::npos);
    // With this address set, a home query carrying asp=1 is redirected there instead of showing
    // the home page.
    server.accountsURL = "https://comptes.example/entree";
    // Without the library the query goes unchanged; no pwd part when it is empty.
    const std::string account = site.root.substr(site.root.find_last_of('/') + 1);
    EXPECT_EQ(Location(Get("query=home&asp=1")), "https://comptes.example/entree?login=" + account + "&survey=Etudes");
    EXPECT_EQ(Location(Get("query=home&asp=1&pwd=p1")),
              "https://comptes.example/entree?login=" + account + "&survey=Etudes&pwd=p1");
}

TEST_F(Protocol, RequestModelIsAPlainFileOfTheStudyFolders)
{
    site.Write("Etudes/ok.htm", "<h1>MODELE</h1>PageQuorin");
    // Placed one level above the study's folder and really present, so that the "..%2F" request is
    // not turned down merely for want of a file.
    site.Write("x.htm", "SECRET PageQuorin");
    EXPECT_NE(Get("lang=*&model=ok.htm").find("<h1>MODELE</h1>"), std::string::npos);
    const std::string escaped = Get("lang=*&model=..%2Fx.htm");
    EXPECT_EQ(escaped.find("SECRET"), std::string::npos);
    // A refused model does not fail the request: the built-in language page, recognised by its
    // table, is shown instead.
    EXPECT_NE(escaped.find("<table>"), std::string::npos);
}

TEST_F(Protocol, PagesOfAListAreWrappedOneByOne)
{
    site.Write("Etudes/m.htm", "<title>TitreQuorin</title>PageQuorin");
    configure = [](StudyDouble& study) { study.title = "A & B"; };
    // WrapPages rewrites the list in place. Each page goes where the model says PageQuorin, with a
    // script line before it, and the study's title replaces TitreQuorin in escaped form, so "A &
    // B" is written "A &amp; B".
    server.SetCommand(QueryConsult, [](Server& s) {
        std::vector<std::string> pages = {"un", "deux"};
        s.WrapPages(nullptr, pages, s.answerForm, "", "");
        return pages[0] + "|" + pages[1];
    });
    const std::string body = Body(Get("query=consult&model=m.htm"));
    EXPECT_EQ(body, "<title>A &amp; B</title><script type=\"text/javascript\" src=\"/talvek.js\"></script>\r\nun\r\n|"
                    "<title>A &amp; B</title><script type=\"text/javascript\" src=\"/talvek.js\"></script>\r\ndeux\r\n");
}

TEST_F(Protocol, CloseQueryThenPassClosesAndReopens)
{
    // This file carries the study's name behind an underscore and goes when the study closes;
    // garde.htm beside it must survive.
    site.Write("Pages/_etude1.csv", "x");
    site.Write("Pages/garde.htm", "y");
    // Not open yet: a close opens nothing.
    EXPECT_EQ(RedirectStatus(Get("query=close")), 501);
    (void)Get("query=home");
    EXPECT_EQ(Body(Get("query=close")).find("<h2>ok</h2>") != std::string::npos, true);
    // The close query only has to answer "ok"; the study's end and the removal of its file are
    // checked after this pass, which must therefore run before them.
    server.Housekeeping();
    // The flag belongs to the first study opened and is held by the opener, so it can still be
    // read once that study is gone.
    EXPECT_TRUE(*opener.destroyedFlags.at(0));
    EXPECT_FALSE(site.Exists("Pages/_etude1.csv"));
    EXPECT_TRUE(site.Exists("Pages/garde.htm"));
    (void)Get("query=home");
    // The second home query found no open study and opened the file again, which makes two
    // openings in all.
    EXPECT_EQ(opener.opened.size(), 2u);
}

} // namespace
