/*
 * Checks which pass phrase and certificate ApplyTlsSettings leaves on a server. Each case fills
 * the settings store, the settings and a new server, applies them and compares the two fields.
 */
#include "web/server/TlsSettings.h"

#include "tests/web/ServerTestSupport.h"
#include "web/ServerSettings.h"
#include "web/server/HTTPSServer.h"

#include <gtest/gtest.h>

namespace
{

TEST(TlsSettingsTest, PassPhraseFromSettingOrFile)
{
    SiteTree site;
    site.Write("phrase.txt", "du fichier\r\nsecond line\r\n");
    site.Write("empty.txt", "");
    struct Case
    {
        const char* name;
        bool secure;
        std::string fileKey; // value of FichierMotDePasse, empty = no key
        std::string certificate;
        std::string expectedPhrase;
        std::string expectedCertificate;
    };
    const std::string pem = site.Path("server.pem");
    // A named file replaces the setting even when it is empty or cannot be read: the phrase is
    // then empty, not the setting's. Of a file with several lines only the first counts, without
    // its CR LF.
    const Case cases[] = {
        {"decoded setting", true, "", pem, "du r\xE9glage", pem},
        {"relative file name", true, "phrase.txt", pem, "du fichier", pem},
        {"absolute file name", true, site.Path("phrase.txt"), pem, "du fichier", pem},
        {"empty file", true, "empty.txt", pem, "", pem},
        {"unreadable file", true, "absent.txt", pem, "", pem},
        {"not secure", false, "phrase.txt", pem, "", ""},
        {"no certificate", true, "", "", "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        IniSettingsStore store(site.Path("Talvek.ini"));
        // All cases share one file, so a FichierMotDePasse left by the case before has to go.
        ASSERT_TRUE(store.DeleteSection("Serveur"));
        if (!c.fileKey.empty())
        {
            ASSERT_TRUE(store.Write("Serveur", "FichierMotDePasse", c.fileKey));
        }
        ServerSettings settings;
        settings.secure = c.secure;
        settings.certificate = c.certificate;
        settings.keyPassPhrase = "du r\xE9glage";
        HTTPSServer server;
        // A stale value, so that the cases expecting an empty phrase prove it was cleared.
        server.keyPassPhrase = "left over";
        ApplyTlsSettings(store, site.root, settings, server);
        EXPECT_EQ(server.keyPassPhrase, c.expectedPhrase);
        EXPECT_EQ(server.certificateFile, c.expectedCertificate);
    }
}

} // namespace
