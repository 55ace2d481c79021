/*
 * Checks the two forms in which an upload carries its fields, and how the server's answer reaches
 * the user. The POST form is an escaped query text; the PUT form joins values with colons and
 * therefore has to refuse a colon inside one. The field tests call the text builders directly,
 * while UploadTest sends real files to a loopback server with postForm choosing the form. Stored
 * files, the account check counter and the message box log show what happened.
 */
#include "web/publish/Publisher.h"
#include "web/publish/UploadFields.h"

#include "core/io/FileSystem.h"
#include "core/text/StdString.h"
#include "platform/win/MessageBox.h"
#include "shell/settings/Setup.h"
#include "tests/web/publish/PublishTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace
{


// The password contains an ampersand, which only the POST form has to escape, and mail stays empty
// to show that an empty field keeps its place.
UploadFields ExampleFields()
{
    UploadFields fields;
    fields.user = "u";
    fields.password = "p&q";
    fields.where = "scripts";
    fields.ext = "que";
    fields.lang = "FR";
    fields.id = "ID1";
    fields.nq = 12;
    return fields;
}

TEST(UploadFields, PostFormEncodesEachValueInItsPlace)
{
    EXPECT_EQ(ToStdString(PostFieldText(ExampleFields())),
              "method=PUT&user=u&password=p%26q&where=scripts&ext=que&lang=FR&id=ID1&mail=&nq=12");
    UploadFields odd = ExampleFields();
    odd.password = "a=b c:d";
    // The first 39 characters end just after the password: the equals sign and colon become %3D
    // and %3A, and the space becomes a plus sign.
    EXPECT_EQ(ToStdString(PostFieldText(odd)).substr(0, 39), "method=PUT&user=u&password=a%3Db+c%3Ad&");
}

TEST(UploadFields, PutFormJoinsSevenValuesAndRefusesColons)
{
    UploadFields fields = ExampleFields();
    fields.password = "p";
    String text;
    ASSERT_TRUE(PutFieldText(fields, text));
    // Seven values in a fixed order, with ext left out. The two colons in a row hold the place of
    // the empty mail.
    EXPECT_EQ(ToStdString(text), "u:p:scripts:FR:ID1::12");
    struct Case
    {
        const char* field;
        String UploadFields::*member;
    } cases[] = {{"user", &UploadFields::user}, {"password", &UploadFields::password},
                 {"where", &UploadFields::where}, {"lang", &UploadFields::lang},
                 {"id", &UploadFields::id},     {"mail", &UploadFields::mail}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.field);
        UploadFields shifted = ExampleFields();
        // A colon would shift the later values: as a password, x:pages would put pages where the
        // server expects scripts.
        shifted.*c.member = "x:pages";
        EXPECT_FALSE(PutFieldText(shifted, text));
        // The text still holds the earlier successful result at the first refusal, so this shows
        // that a refusal clears it.
        EXPECT_TRUE(text.IsEmpty());
    }
}

// A publisher to the loopback server's own account "acc", study "s".
class UploadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_GT(server.ListeningPort(), 0);
        server.users = {"acc"};
        server.passwords = {"pw"};
        store.values["Serveur/H\xF4te"] = "127.0.0.1";
        store.values["Serveur/Port"] = std::to_string(server.ListeningPort());
        setup.SetSetting("Publication", "Destination", "1");
        setup.SetSetting("Publication", "Utilisateur", "acc");
        setup.SetSetting("Publication", "MotDePasse", "pw");
        publisher.studyName = "s";
        // Needs the settings and studyName from above. Setting baseURL directly spares these tests
        // the call to PrepareDestination.
        publisher.baseURL = publisher.GetStudyBaseURL();
        platform::ClearMessageBoxLog();
        platform::SetMessageBoxEcho(false);
    }
    void TearDown() override { platform::SetMessageBoxEcho(true); }

    File LocalFile(const std::string& name, const std::string& bytes)
    {
        // Only the local folder itself is created, so name must not contain a subfolder.
        const std::string path = server.site.Path("local/" + name);
        (void)File(FromStdString(server.site.Path("local"))).CreateDirectories();
        std::ofstream(path, std::ios::binary) << bytes;
        return File(FromStdString(path));
    }
    std::vector<std::string> Messages()
    {
        std::vector<std::string> texts;
        for (const platform::MessageBoxRecord& record : platform::GetMessageBoxLog())
            texts.push_back(record.text);
        return texts;
    }

    PublishTestServer server;
    MemorySettingsStore store;
    ::Setup setup;
    Publisher publisher{false, true, setup, store};
};

TEST_F(UploadTest, BaseAddressIsServerAccountAndStudy)
{
    EXPECT_EQ(ToStdString(publisher.baseURL), server.Base() + "/acc/s");
    EXPECT_EQ(ToStdString(publisher.GetStudyURL(true)), server.Base() + "/acc/s/s.qvnx?");
    EXPECT_EQ(ToStdString(publisher.GetDestinationTitle()), "Serveur d'enqu\xEAtes \"" + server.Base() + "\"");
}

TEST_F(UploadTest, PostFormStoresTheStudyFileUnderTheScriptsFolder)
{
    publisher.postForm = true;
    ASSERT_TRUE(publisher.UploadStudyFile(LocalFile("x.que", "questions"), "study.que", nullptr, "FR", "ID1",
                                          String(), 12));
    EXPECT_EQ(server.site.Read("Etudes/acc/s/study.que"), "questions");
    EXPECT_EQ(server.lastLang, "FR");
    EXPECT_EQ(server.lastId, "ID1");
    EXPECT_EQ(server.lastNq, 12);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(UploadTest, StoredBytesLoseOnlyAFinalCrLf)
{
    struct Case
    {
        bool post;
        std::string bytes;
        // One final CR LF is removed, but inner line ends, a lone LF and trailing spaces stay: a,
        // CR LF, b, CR LF is stored as a, CR LF, b.
        std::string stored;
    } cases[] = {{false, "a\r\nb\r\n", "a\r\nb"}, {false, "a\n", "a\n"}, {false, "", ""},
                 {true, "a b \r\n", "a b "},       {true, "", ""}};
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(n);
        publisher.postForm = c.post;
        // Each case gets its own name, so the existence check below cannot be met by a file from
        // an earlier round. It also proves that an empty file is stored and not skipped.
        const std::string name = "f" + std::to_string(n++) + ".txt";
        ASSERT_TRUE(publisher.UploadPage(LocalFile(name, c.bytes), nullptr));
        ASSERT_TRUE(server.site.Exists("Pages/acc/s/" + name));
        EXPECT_EQ(server.site.Read("Pages/acc/s/" + name), c.stored);
    }
}

TEST_F(UploadTest, PathLeavingTheFolderIsRefusedAndOtherAreasAreOrdinaryRequests)
{
    const File file = LocalFile("evil.txt", "x");
    int status = 0;
    String answer;
    // %2E%2E is an escaped "..", so the path must be judged after decoding. It climbs two levels
    // from acc, hence the checks in both the site root and Pages.
    EXPECT_FALSE(Publisher::SendFile(file, URL(FromStdString(server.Base() + "/acc/%2E%2E/%2E%2E/evil.txt")),
                                     "acc:pw:pages:::0", false, false, status, answer));
    EXPECT_EQ(status, 400);
    EXPECT_FALSE(server.site.Exists("evil.txt"));
    EXPECT_FALSE(server.site.Exists("Pages/evil.txt"));

    server.site.Write("Pages/acc/s/kept.txt", "before");
    // Reset so that the 400 of the first request cannot satisfy the check on the second.
    status = 0;
    (void)Publisher::SendFile(file, URL(FromStdString(server.Base() + "/acc/s/kept.txt")), "acc:pw:other:::0", false,
                              false, status, answer);
    EXPECT_NE(status, 401);
    EXPECT_EQ(server.site.Read("Pages/acc/s/kept.txt"), "before");
    EXPECT_EQ(server.Checks(), 0); // no account was asked: not an upload
}

TEST_F(UploadTest, RefusedAccountShowsTheCopyErrorWithTheReason)
{
    server.users.clear();
    server.passwords.clear();
    for (bool post : {false, true})
    {
        SCOPED_TRACE(post);
        // Cleared in each round, so the count of one below belongs to this form alone.
        platform::ClearMessageBoxLog();
        publisher.postForm = post;
        EXPECT_FALSE(publisher.UploadStudyFile(LocalFile("x.que", "q"), "study.que", nullptr, "FR", "", String(), 1));
        EXPECT_FALSE(server.site.Exists("Etudes/acc/s/study.que"));
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_EQ(Messages()[0], "Copie de \"study.que\" impossible.\n\nNom et/ou mot de passe incorrects !");
    }
    // The reason arrives as UTF-8 and is shown in the single-byte character set, C3 A9 becoming
    // E9. postForm is still true from the last round, so this refusal answers a POST.
    server.refusalText = "Compte expir\xC3\xA9";
    platform::ClearMessageBoxLog();
    EXPECT_FALSE(publisher.UploadStudyFile(LocalFile("x.que", "q"), "study.que", nullptr, "FR", "", String(), 1));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "Copie de \"study.que\" impossible.\nCompte expir\xE9");
}

TEST_F(UploadTest, MissingFileWarnsAndThePublicationGoesOn)
{
    const String missing = FromStdString(server.site.Path("local/absent.gif"));
    // A missing source counts as success, so the caller goes on with the other files; the user
    // gets a warning and the server is not asked for an account check.
    EXPECT_TRUE(publisher.UploadPage(File(missing), nullptr));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "Fichier \"" + ToStdString(missing) + "\" introuvable.");
    EXPECT_EQ(server.Checks(), 0);
}

TEST_F(UploadTest, ColonInAPutFieldSendsNothing)
{
    // The password is read from the settings at upload time, so a change made after SetUp takes
    // effect.
    setup.SetSetting("Publication", "MotDePasse", "p:scripts");
    EXPECT_FALSE(publisher.UploadPage(LocalFile("a.htm", "<p>"), nullptr));
    EXPECT_EQ(server.Checks(), 0);
    ASSERT_EQ(Messages().size(), 1u);
    // Only the first 26 characters are compared, which leaves the reason that follows free to
    // change.
    EXPECT_EQ(Messages()[0].substr(0, 26), "Copie de \"a.htm\" impossibl");
    // The POST form carries the same password intact.
    server.passwords = {"p:scripts"};
    publisher.postForm = true;
    EXPECT_TRUE(publisher.UploadPage(LocalFile("a.htm", "<p>"), nullptr));
    EXPECT_EQ(server.site.Read("Pages/acc/s/a.htm"), "<p>");
}

} // namespace
