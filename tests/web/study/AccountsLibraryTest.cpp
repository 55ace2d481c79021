/*
 * Runs account checks, link encoding, hosted information and session callbacks through an accounts
 * library loaded at run time. Library doubles are copied into the Modules folder of a temporary
 * site, and what they echo shows which entry point was called and with which arguments. The
 * program folder is shared by the whole process, so the fixture sets it before naming the library
 * and puts it back at the end.
 */
#include "tests/web/study/StudyServerFixture.h"

#include "platform/sys/KnownFolders.h"
#include "web/study/AccountsLibrary.h"
#include "web/study/QueryTable.h"

#include <cstdlib>
#include <filesystem>

namespace
{

// The server's program folder is the site tree, whose Modules folder gets
// the library double under the name the settings give.
class Accounts : public StudyServerTest
{
protected:
    // The old folder is read in the initializer, before the body replaces it.
    Accounts() : previousProgramFolder(platform::GetProgramFolder())
    {
        platform::SetProgramFolder(site.root);
        Install(ACCOUNTS_FULL_LIBRARY, "Comptes.so");
        // The setting says .dll while the installed file ends in .so: the same base name must lead
        // to it.
        server.accounts.SetName("Comptes.dll");
    }
    ~Accounts() override { platform::SetProgramFolder(previousProgramFolder); }

    void Install(const char* built, const char* name)
    {
        std::filesystem::copy_file(built, site.Path(std::string("Modules/") + name),
                                   std::filesystem::copy_options::overwrite_existing);
    }

    std::string previousProgramFolder;
};

TEST_F(Accounts, DroitsEx2IsPreferredWithTheEightArguments)
{
    std::string message;
    EXPECT_TRUE(server.CheckAccount("/u/s/f.hyp", "u", "bon", "FR", "ID7", "m@x", 4, message));
    // The double joins the arguments it got with bars, so a swapped or lost one shows in the text.
    EXPECT_EQ(message, "ex2:/u/s/f.hyp|u|bon|FR|ID7|m@x|4");
    EXPECT_FALSE(server.CheckAccount("/u/s/f.hyp", "u", "mauvais", "FR", "", "", 0, message));
}

TEST_F(Accounts, DroitsExAloneGetsFiveArguments)
{
    Install(ACCOUNTS_DROITSEX_LIBRARY, "Seul.so");
    AccountsLibrary library("Seul.dll");
    std::string message;
    EXPECT_TRUE(library.CheckAccount("/p", "u", "bon", "EN", "id", "mail", 3, message));
    // Only path, user, password and language arrive; the id, the mail and the number are dropped.
    EXPECT_EQ(message, "ex:/p|u|bon|EN");
    // No Encrypt there: links get no encoded part.
    EXPECT_EQ(library.Encrypt("login=a"), "login=a");
}

TEST_F(Accounts, EncodedQueryAndHostedInformation)
{
    EXPECT_EQ(server.EncryptQuery("login=a&survey=s"), "&c=[login=a&survey=s]");
    // The double turns K1 into key=K1, so the c=K5 sent below must reach the command as the key
    // K5.
    EXPECT_EQ(server.DecryptQuery("K1"), "key=K1");
    server.SetCommand(QueryConsult, [](Server& s) { return "key " + s.context.key; });
    EXPECT_EQ(Body(Get("query=consult&c=K5")), "key K5");
    // The account is the name of the folder that holds Etudes, here the last part of the site's
    // root.
    const std::string account = site.root.substr(site.root.find_last_of('/') + 1);
    EXPECT_EQ(Opened().hostedInfo, "<root account=\"" + account + "\">" + site.Path("Etudes/etude.hyp") + "</root>");
    // The accounts site gets the encoded query.
    server.accountsURL = "https://comptes/x?";
    EXPECT_EQ(Location(Get("query=home&asp=1")), "https://comptes/x?&c=[login=" + account + "&survey=Etudes]");
}

TEST_F(Accounts, LoginGoesToTheLibrary)
{
    server.SetCommand(QueryDebug, [](Server&) { return std::string("debug"); });
    EXPECT_EQ(Body(Get("query=debug&usr=u&pwd=bon")), "debug");
    EXPECT_EQ(RedirectStatus(Get("query=debug&usr=u&pwd=non")), 453);
}

TEST_F(Accounts, SessionsReachCallbackAspx)
{
    const std::string log = site.Path("aspx.log");
    // The double writes its calls to the file this variable names, so it must be set before the
    // passes and removed after them.
    setenv("ACCOUNTS_DOUBLE_LOG", log.c_str(), 1);
    server.Queues().QueueAspx({"acc", "s1", "", true});
    server.Queues().QueueAspx({"acc", "s2", "sess", false});
    // A pass takes one queued item, hence two passes for two sessions.
    server.Housekeeping();
    server.Housekeeping();
    unsetenv("ACCOUNTS_DOUBLE_LOG");
    // An empty session text reaches the library as a null pointer, logged as (null).
    EXPECT_EQ(site.Read("aspx.log"), "acc|s1|(null)|1\nacc|s2|sess|0\n");
}

TEST_F(Accounts, MissingLibraryHasNoEntryPoint)
{
    AccountsLibrary library("Absente.dll");
    // Binding a named library that is not there still succeeds; only one without a name fails, as
    // the last check shows. Missing entry points then refuse accounts and return texts unchanged.
    EXPECT_TRUE(library.Bind());
    std::string message = "x";
    EXPECT_FALSE(library.CheckAccount("/p", "u", "bon", "FR", "", "", 0, message));
    EXPECT_EQ(library.Decrypt("abc"), "abc");
    EXPECT_EQ(library.Encrypt("abc"), "abc");
    std::string xml;
    EXPECT_FALSE(library.GetInfos("a", "/p", xml));
    EXPECT_FALSE(library.HasCallbackAspx());
    EXPECT_FALSE(AccountsLibrary().Bind());
}

} // namespace
