/*
 * Installs the page writer's settings service over a Setup and asks it for the separator, the
 * applet archive and form skins. The answers have to follow the Setup as it stands at the moment
 * of the call, and a skin may come from the catalogue or from its own inline markup.
 */
#include "shell/settings/PageWriterSettingsSetup.h"

#include "core/Service.h"
#include "core/text/StdString.h"
#include "sheets/writers/WebFormRequest.h"
#include "shell/datafiles/ContentsCatalogue.h"
#include "shell/settings/Setup.h"
#include "tests/shell/ShellTestSupport.h"
#include "ui/sys/SettingsFiles.h"

#include <gtest/gtest.h>

namespace
{
class PageWriterSettingsSetupTest : public ::testing::Test
{
protected:
    PageWriterSettingsSetupTest() { PushSettingsFile(folder.CorePath("Talvek.ini")); }
    ~PageWriterSettingsSetupTest() override
    {
        // The service stays installed after the test's local Setup has gone, so it is removed
        // before another test can ask it.
        Service<PageWriterSettings>::Install(nullptr);
        while (GetSettingsFileCount() > 0)
            PopSettingsFile();
    }

    ScratchFolder folder;
};
} // namespace

TEST_F(PageWriterSettingsSetupTest, TheSeparatorAndTheArchiveComeFromTheSettings)
{
    ::Setup setup;
    InstallPageWriterSettings(setup);
    const PageWriterSettings& settings = Service<PageWriterSettings>::Get();
    EXPECT_EQ(ToStdString(settings.GetHttpSeparator()), ToStdString(DefaultHttpSeparator()));
    EXPECT_EQ(ToStdString(settings.GetAppletArchive()), "TalvekApplet.jar");
    // Changed after the installation and after a first reading: the same service object must
    // return the new values, so nothing may be cached.
    setup.SetSetting("MiseAuPoint", "SéparateurHTTP", "<hr/>");
    setup.SetSetting("Fichiers", "Applet", "Autre.jar");
    EXPECT_EQ(ToStdString(settings.GetHttpSeparator()), "<hr/>");
    EXPECT_EQ(ToStdString(settings.GetAppletArchive()), "Autre.jar");
}

TEST_F(PageWriterSettingsSetupTest, SkinsOfTheCatalogueAndInlineOnes)
{
    ::Setup setup;
    FormSkin blue;
    blue.name = "Bleu";
    blue.commandBar = "prev;next";
    blue.html = "<meta name=\"x\"/>";
    setup.catalogue.skins.push_back(blue);
    InstallPageWriterSettings(setup);
    const PageWriterSettings& settings = Service<PageWriterSettings>::Get();
    FormSkinTexts skin;
    // Names match whatever their case: "bleu" finds "Bleu".
    ASSERT_TRUE(settings.FindFormSkin("bleu", skin));
    EXPECT_EQ(ToStdString(skin.commandBar), "prev;next");
    EXPECT_EQ(ToStdString(skin.htmlCode), "<meta name=\"x\"/>");
    FormSkinTexts none;
    EXPECT_FALSE(settings.FindFormSkin("Ailleurs", none));
    // An empty name finds no skin, even with one in the catalogue.
    EXPECT_FALSE(settings.FindFormSkin("", none));
    FormSkinTexts inlineSkin;
    // A name that is itself a skin element is read in place, without a catalogue entry.
    ASSERT_TRUE(settings.FindFormSkin("<skin commandbar=\"a;b\"/>", inlineSkin));
    EXPECT_EQ(ToStdString(inlineSkin.commandBar), "a;b");
}
