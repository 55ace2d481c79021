/*
 * Checks which requests may run a query: the level mask and its codes, forbidden query names,
 * parameters demanded in encoded form, and logins of the administrator or an account. Tests put
 * study settings in the configure hook or server settings on the server, send requests through Get
 * or Serve, then read the body, the redirect status or the opened study double. The fixture
 * replaces four commands by stubs that answer "ran" and the query's name, so that body proves the
 * request got past the checks. Study settings must be in place before the request that first opens
 * the study.
 */
#include "tests/web/study/StudyServerFixture.h"

#include "platform/sys/PasswordHash.h"
#include "web/study/QueryLinks.h"
#include "web/study/QueryTable.h"

#include <filesystem>

namespace
{

class Access : public StudyServerTest
{
protected:
    // The stub captures query by value because it runs long after the loop variable is gone.
    Access()
    {
        for (int query : {QueryConsult, QueryDeleteRecords, QueryTableQuery, QueryDebug})
            server.SetCommand(query, [query](Server&) { return "ran " + std::string(QueryName(query)); });
    }
    // States 1 and 2 give the same mask, so what guards a level is the code passed, not the state;
    // only state 0 closes it.
    void Level1(int state, const std::string& code = {}, const std::string& link = {})
    {
        // Captured by copy: the strings may be temporaries of the caller, and the hook runs later,
        // when a study is opened.
        configure = [=](StudyDouble& study) {
            // 0xD is 1101 in binary, so only the bit of value 2 is cleared and the other three
            // levels stay open; 0xF leaves all four set.
            study.access.mask = state == 0 ? 0xD : 0xF;
            study.access.codes[1] = code;
            study.access.refusalLinks[1] = link;
        };
    }
};

TEST_F(Access, OpenLevelAndCodeRequiredCommands)
{
    Level1(1);
    EXPECT_EQ(Body(Get("query=consult")), "ran consult");
    // deleterecords demands a code even on an open level, so the answer is the code form and not
    // the stub's text.
    const std::string form = Body(Get("query=deleterecords&sample=1"));
    EXPECT_NE(form.find("<form method=\"post\" name=\"quorin\" action=\"etude.hyp?\">"), std::string::npos) << form;
    EXPECT_NE(form.find("<input type=\"text\" name=\"login\"/>"), std::string::npos) << form;
    EXPECT_NE(form.find("<input type=\"submit\" name=\"\" value=\"Valider\" class=\"button_navigation\"/>"),
              std::string::npos)
        << form;
    // The request's own parameters travel as hidden inputs, so that sending the form repeats the
    // same query with the code added.
    EXPECT_NE(form.find("<input type=\"hidden\" name=\"sample\" value=\"1\"/>"), std::string::npos);
    // No login was sent, so nothing has been refused yet and the message must stay away.
    EXPECT_EQ(form.find("Code incorrect !"), std::string::npos);
}

TEST_F(Access, GuardedLevel)
{
    Level1(2, "abc");
    EXPECT_EQ(Body(Get("query=consult&login=abc")), "ran consult");
    const std::string wrong = Body(Get("query=consult&login=x"));
    const std::size_t message = wrong.find("Code incorrect !");
    ASSERT_NE(message, std::string::npos);
    EXPECT_LT(message, wrong.find("<form"));
    // The typed code is not carried on as a hidden input.
    EXPECT_EQ(wrong.find("name=\"login\" value=\"x\""), std::string::npos);
    // A request without a login is no failed attempt: it gets the form without the message.
    EXPECT_EQ(Body(Get("query=consult")).find("Code incorrect !"), std::string::npos);
    // With a code set on the level, the same code also opens the command that demands one.
    EXPECT_EQ(Body(Get("query=deleterecords&login=abc")), "ran deleterecords");
}

TEST_F(Access, ClosedLevel)
{
    Level1(0);
    // Without a refusal link, a closed level answers with status 4512.
    EXPECT_EQ(RedirectStatus(Get("query=consult")), 4512);
    Level1(0, "", "http://ailleurs/refus?k=[key]");
    // A second study file is needed: the first is already open with the earlier settings, and the
    // new hook must meet a fresh one.
    site.Write("Etudes/autre.hyp", "STUDY");
    // [key] in the refusal link takes the request's key. %0D%0A decodes to a line break, which is
    // dropped (K, CR, LF, 1 becomes K1); left in, it would split the Location header.
    EXPECT_EQ(Location(Get("query=consult&key=K%0D%0A1", "autre.hyp")), "http://ailleurs/refus?k=K1");
}

TEST_F(Access, KeyOfARecordSkipsTheConsultLevel)
{
    // Level 1 is closed here, yet R1 passes because the study knows that key; R2 is unknown and
    // meets the closed level.
    configure = [](StudyDouble& study) {
        study.access.mask = 0xD;
        study.keys["R1"] = 0;
    };
    EXPECT_EQ(Body(Get("query=consult&key=R1")), "ran consult");
    EXPECT_EQ(RedirectStatus(Get("query=consult&key=R2")), 4512);
}

TEST_F(Access, ForbiddenQueries)
{
    configure = [](StudyDouble& study) { study.access.forbidden = "table;reports"; };
    EXPECT_EQ(RedirectStatus(Get("query=table")), 451);
    // Query names are matched by exact case, so Table is no known query and gets 450, not the 451
    // of a forbidden one.
    EXPECT_EQ(RedirectStatus(Get("query=Table")), 450);
    EXPECT_EQ(Body(Get("query=consult")), "ran consult");
}

TEST_F(Access, EncodedParametersDemanded)
{
    configure = [](StudyDouble& study) { study.access.cryptOnly = true; };
    server.cryptList = {"key", "query"};
    server.cryptPass = "laisser";
    // Both parameters are on the list and arrive in plain, hence the refusal.
    EXPECT_EQ(RedirectStatus(Get("query=consult&key=5")), 462);
    // EncodedLinkPart starts its result with "&cc=", four characters; substr(4) drops them so that
    // the value can follow "cc=" as the first parameter.
    EXPECT_EQ(Body(Get("cc=" + EncodedLinkPart("query=consult&key=5").substr(4))), "ran consult");
    // home is allowed in plain; the pass value lifts the demand.
    EXPECT_NE(Body(Get("query=home")).find("<h2>"), std::string::npos);
    EXPECT_EQ(Body(Get("query=consult&key=5&cryptonly=laisser")), "ran consult");
    // A cryptonly value other than cryptPass leaves the demand in force.
    EXPECT_EQ(RedirectStatus(Get("query=consult&key=5&cryptonly=autre")), 462);
}

TEST_F(Access, AccessCommand)
{
    // The server holds the hash while requests carry the clear password.
    server.adminPassword = platform::HashPassword("secret", 1000);
    const std::string admin = "usr=admin&pwd=secret&query=access";
    // The login parameter decides what access=2 does: present but empty it opens the level without
    // a code, absent it closes the level, and with a value it sets that value as the code.
    const std::string body = Body(Get(admin + "&access=2&login="));
    // The escapes are Latin-1 bytes (E9 is an e with an acute accent), so the page is compared in
    // that encoding, not in UTF-8.
    EXPECT_NE(body.find("<h2>L'acc\xE8s \xE0 l'enqu\xEAte &quot;etude&quot; a \xE9t\xE9 modifi\xE9</h2>"), std::string::npos)
        << body;
    EXPECT_EQ(Opened().access.mask & 2, 2);
    // The change is written to the study at once, by a single save.
    EXPECT_EQ(Opened().saves, 1);
    (void)Get(admin + "&access=2");
    EXPECT_EQ(Opened().access.mask & 2, 0);
    (void)Get(admin + "&access=2&login=c0de");
    // access=2 is the mask bit of value 2, whose code is kept at index 1.
    EXPECT_EQ(Opened().access.codes[1], "c0de");
    EXPECT_EQ(RedirectStatus(Get(admin + "&access=5")), 450);
    // No library, no account: only the administrator.
    EXPECT_EQ(RedirectStatus(Get("usr=bob&pwd=x&query=access&access=2&login=")), 453);
    EXPECT_EQ(RedirectStatus(Get("usr=admin&pwd=wrong&query=access&access=2&login=")), 453);
    server.adminPassword.clear();
    // An administrator password that is not set must not be matched by an empty pwd.
    EXPECT_EQ(RedirectStatus(Get("usr=admin&pwd=&query=access&access=2&login=")), 453);
}

TEST_F(Access, DebugNeedsALogin)
{
    server.adminPassword = platform::HashPassword("secret", 1000);
    EXPECT_EQ(RedirectStatus(Get("query=debug")), 453);
    EXPECT_EQ(Body(Get("query=debug&usr=admin&pwd=secret")), "ran debug");
}

TEST_F(Access, ServerAccountsOnlyForTheirOwnFolder)
{
    // The two lists run in parallel: the hash at an index belongs to the user at the same index.
    server.users = {"alice"};
    server.passwords = {platform::HashPassword("pw", 1000)};
    site.Write("Etudes/alice/s1/etude.hyp", "STUDY");
    site.Write("Etudes/bob/s1/etude.hyp", "STUDY");
    const std::string access = "query=access&usr=alice&pwd=pw&access=1&login=";
    // The login is right in both requests; only the folder differs, and the one named for another
    // account is refused.
    EXPECT_EQ(RedirectStatus(Serve("GET /bob/s1/etude.hyp?" + access + " HTTP/1.0\r\n\r\n")), 453);
    // -1 means the answer is no redirect, so the status is checked separately to be sure that the
    // request succeeded.
    EXPECT_EQ(RedirectStatus(Serve("GET /alice/s1/etude.hyp?" + access + " HTTP/1.0\r\n\r\n")), -1);
    EXPECT_EQ(lastStatus, 200);
}

// The lockout of upload passwords is the query protocol's: wrong logins of an
// account from many addresses slow that account, in queries and uploads, but
// never keep out the right password from an address that has not failed
// (the administrator's account alike).
TEST_F(Access, WrongLoginsFromManyAddressesNeverKeepTheOwnerOut)
{
    server.users = {"alice", "bob"};
    server.passwords = {platform::HashPassword("pw", 1000), platform::HashPassword("pb", 1000)};
    site.Write("Etudes/alice/s1/etude.hyp", "STUDY");
    // Gives 453 for a refused login and -1 for an accepted one; client is the address the request
    // seems to come from.
    const auto login = [this](const std::string& password, const std::string& client) {
        return RedirectStatus(Serve("GET /alice/s1/etude.hyp?query=access&usr=alice&pwd=" + password +
                                        "&access=1&login= HTTP/1.0\r\n\r\n",
                                    client));
    };
    // Each failure comes from a different address, so the limit is reached for the account and not
    // for one address.
    for (int i = 0; i < LoginThrottle::MaxFailures; ++i)
        EXPECT_EQ(login("wrong", "10.1.0." + std::to_string(i)), 453);
    EXPECT_EQ(login("pw", "10.1.0.99"), -1) << "the owner from an address that never failed";
    const auto upload = [this](const std::string& fields, const std::string& target, const std::string& client) {
        // A NUL byte parts the login fields from the file's content. It is added as a char because
        // a string literal would end at it; Content-Length counts it, so "alice:pw:pages" with
        // "data" makes 14 + 1 + 4 = 19 bytes.
        const std::string body = fields + '\0' + "data";
        Serve("PUT " + target + " HTTP/1.0\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body,
              client);
        return lastStatus;
    };
    EXPECT_EQ(upload("alice:pw:pages", "/alice/a.htm", "10.1.0.98"), 200);
    EXPECT_EQ(site.Read("Pages/alice/a.htm"), "data");
    // From an address that failed, the slowed account is checked once a turn.
    EXPECT_EQ(login("pw", "10.1.0.1"), -1);
    EXPECT_EQ(login("pw", "10.1.0.2"), 453) << "checked too soon after the last";
    // Time moves only on the test clock; one spacing later the next check is due, and the same
    // address and password pass.
    clock.milliseconds += LoginThrottle::SpacingMs;
    EXPECT_EQ(login("pw", "10.1.0.2"), -1);
    // The failures on alice's account do not slow bob's, even from an address used against hers.
    EXPECT_EQ(upload("bob:pb:pages", "/bob/b.htm", "10.1.0.3"), 200);
    // The administrator: wrong passwords from everywhere do not lock it either.
    server.adminPassword = platform::HashPassword("secret", 1000);
    const auto debug = [this](const std::string& password, const std::string& client) {
        return Serve("GET /etude.hyp?query=debug&usr=admin&pwd=" + password + " HTTP/1.0\r\n\r\n", client);
    };
    for (int i = 0; i < LoginThrottle::MaxFailures; ++i)
        EXPECT_EQ(RedirectStatus(debug("wrong", "10.2.0." + std::to_string(i))), 453);
    EXPECT_EQ(Body(debug("secret", "10.2.0.99")), "ran debug");
}

TEST_F(Access, RepeatedWrongCodesAreRefusedUnchecked)
{
    Level1(2, "abc");
    // Five wrong codes are still checked and answered normally; they use up what one address may
    // try.
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(Body(Get("query=consult&login=x")).find("Code incorrect !"), std::string::npos);
    // The sixth attempt within the minute: refused even with the right code.
    EXPECT_NE(Body(Get("query=consult&login=abc")).find("Code incorrect !"), std::string::npos);
    // Another address is not concerned.
    EXPECT_EQ(Body(Serve("GET /etude.hyp?query=consult&login=abc HTTP/1.0\r\n\r\n", "10.0.0.2")), "ran consult");
    // 61 seconds, just past the minute during which the address is refused.
    clock.milliseconds += 61000;
    EXPECT_EQ(Body(Get("query=consult&login=abc")), "ran consult");
}

TEST_F(Access, BackgroundPictureOnlyFromAllowedFolders)
{
    // This picture lies beside the Etudes folder, not in it; the other one lies below the study's
    // own folder.
    site.Write("dehors.gif", "GIF");
    site.Write("Etudes/multimedia/fond.gif", "GIF");
    configure = [this](StudyDouble& study) {
        // The code is what makes the body tag appear: without a login the answer is the code form,
        // which takes its background from the sheet named by form. An accepted request would give
        // only the stub's text.
        study.access.codes[1] = "abc";
        StudySheet outside;
        outside.name = "F1";
        outside.kind = 5;
        outside.backgroundPicture = site.Path("dehors.gif");
        StudySheet inside = outside;
        inside.name = "F2";
        inside.backgroundPicture = "multimedia/fond.gif";
        study.sheets = {outside, inside};
    };
    // The page gets just the file name and not the server's path, and the file itself is not
    // copied to Pages.
    EXPECT_NE(Body(Get("query=consult&form=F1")).find("<body background=\"dehors.gif\">"), std::string::npos);
    EXPECT_FALSE(site.Exists("Pages/dehors.gif"));
    // A relative picture is found from the study's folder, copied into Pages and linked by its
    // bare name.
    EXPECT_NE(Body(Get("query=consult&form=F2")).find("<body background=\"fond.gif\">"), std::string::npos);
    EXPECT_EQ(site.Read("Pages/fond.gif"), "GIF");
    // A picture changed in the study's folder replaces its copy; nothing is left beside it.
    site.Write("Etudes/multimedia/fond.gif", "GIF89a");
    EXPECT_NE(Body(Get("query=consult&form=F2")).find("<body background=\"fond.gif\">"), std::string::npos);
    EXPECT_EQ(site.Read("Pages/fond.gif"), "GIF89a");
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(site.Path("Pages")))
        ++files;
    // The one entry is fond.gif, so the count also shows that dehors.gif never came in.
    EXPECT_EQ(files, 1u);
}

} // namespace
