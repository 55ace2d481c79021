// The respondent road's settings: read, applied to the study server, kept by a save.
#include "platform/sys/IniFile.h"
#include "tests/web/ServerTestSupport.h"
#include "web/ServerSettings.h"
#include "web/study/Server.h"

#include <gtest/gtest.h>

namespace
{

// Takes ini text through LoadServerSettings into a ServerSettings, then through
// ApplyStudyServerSettings onto a Server, whose fields the tests compare. Saving goes the other
// way, checked by loading into a second object. GoogleTest builds a new fixture for each test, so
// no settings pass between them.
class RoadSettingsTest : public ::testing::Test
{
protected:
    SiteTree site;
    // Members are built in declaration order, so site must stay above store, which takes its path.
    IniSettingsStore store{site.Path("Talvek.ini")};
    ServerSettings settings;
    Server server;
};

} // namespace

TEST_F(RoadSettingsTest, OffWithoutAFile)
{
    LoadServerSettings(store, site.root, settings);
    ApplyStudyServerSettings(settings, server);
    EXPECT_FALSE(server.ignoreReferences);
    EXPECT_FALSE(server.acceptNoRef);
    EXPECT_FALSE(server.requestLinks);
    EXPECT_TRUE(server.usageReportAddress.empty());
    EXPECT_EQ(server.outsideLinkSeconds, 10);
}

TEST_F(RoadSettingsTest, ReadAppliedAndKeptBySaving)
{
    // The literal is split after \xE9 because a hex escape takes in every hex digit that follows,
    // and the next letter is an f.
    site.Write("Talvek.ini", "[Serveur]\r\nLiensRequ\xEAte=1\r\nD\xE9laiLiens=4\r\n[MiseAuPoint]\r\nAccepterNoRef=1\r\n"
                             "IgnorerR\xE9" "f\xE9rences=1\r\n[Fichiers]\r\nComptes=http://acc/u\r\n");
    LoadServerSettings(store, site.root, settings);
    ApplyStudyServerSettings(settings, server);
    EXPECT_TRUE(server.ignoreReferences);
    EXPECT_TRUE(server.acceptNoRef);
    EXPECT_TRUE(server.requestLinks);
    EXPECT_EQ(server.usageReportAddress, "http://acc/u");
    EXPECT_EQ(server.outsideLinkSeconds, 4);

    settings.requestLinks = false;
    settings.outsideLinkSeconds = 7;
    ASSERT_TRUE(SaveServerSettings(store, site.root, settings));
    // A fresh object shows what the store holds: 7 must come from the saved file, not from the
    // settings changed above.
    ServerSettings again;
    LoadServerSettings(store, site.root, again);
    EXPECT_FALSE(again.requestLinks);
    EXPECT_EQ(again.outsideLinkSeconds, 7);
    // The sections the server only reads are left as they were.
    EXPECT_TRUE(again.acceptNoRef);
    EXPECT_EQ(again.usageReportAddress, "http://acc/u");
}

TEST_F(RoadSettingsTest, OutsideLinkLimitBelowOneKeepsTheDefault)
{
    for (const char* value : {"0", "-3", "x"})
    {
        SCOPED_TRACE(value);
        site.Write("Talvek.ini", std::string("[Serveur]\r\nD\xE9laiLiens=") + value + "\r\n");
        // Declared inside the loop so that no value carries over to the next.
        ServerSettings read;
        LoadServerSettings(store, site.root, read);
        EXPECT_EQ(read.outsideLinkSeconds, 10);
    }
}
