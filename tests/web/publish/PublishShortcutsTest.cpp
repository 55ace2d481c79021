// Publishing a study with a screen form end to end: the publish command adds
// the form's input page before the wizard shows, the host receives its page
// and the summary beside the study links to it.
#include "web/publish/WebPublishing.h"

#include "core/Service.h"
#include "core/io/FileSystem.h"
#include "core/text/StdString.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/framework/WindowBase.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "sheets/Sheet.h"
#include "sheets/SheetList.h"
#include "shell/settings/Setup.h"
#include "study/LanguageTexts.h"
#include "study/StudySettings.h"
#include "study/StudyShellValues.h"
#include "study/document/Document.h"
#include "survey/files/DBase.h"
#include "tests/support/PlainStudySettings.h"
#include "tests/support/SurveyAnswers.h"
#include "tests/support/TestOutput.h"
#include "tests/web/publish/PublishTestSupport.h"
#include "ui/sys/SettingsFiles.h"
#include "ui/sys/ShellServices.h"
#include "web/ServerSettings.h"
#include "web/publish/PublishingAccounts.h"
#include "web/publish/wizard/PublishCopyDialog.h"
#include "web/publish/wizard/PublishLinkPages.h"
#include "web/publish/wizard/PublishWizard.h"
#include "SuiteResources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

namespace
{

using namespace platform;

// Gives an empty string when the file cannot be opened, so a summary that was not written fails
// the searches made in it.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// No desktop: no lock, no office copy, nothing shown.
class QuietShell : public StudyShellValues
{
public:
    int GetSurveyOpenMode() const override { return 0; }
    bool IsRecomputeAsked() const override { return false; }
    void ClearRecomputeAsked() override {}
    String GetOfficeSetting() const override { return String(); }
    void EnableEditing() override {}
    XMLAttributes GetLanguageAttributes(const String&) const override { return XMLAttributes(); }
    void ShowSheet(Study&, Sheet&) override {}
};

// Null when the active window is of another class. The confirmCopy step counts on this to tell
// that the copy dialog is not up yet.
template <class T> T* Active() { return dynamic_cast<T*>(WindowBase::FromHandle(GetActiveWindow())); }

// Runs the real publish command against a server on this machine, with a headless display in place
// of a desktop. Steps queued on the display play the user while Publish is inside its modal
// dialogs.
class PublishShortcutsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RegisterStandardControls());
        resources::RegisterSuiteResources();
        SetDisplay(std::make_unique<HeadlessDisplay>());
        Display().SetStallLimit(30000);
        ClearMessageBoxLog();
        SetMessageBoxEcho(false);
        InstallSheetPartsFactory();
        // The server has been listening since the fixture was constructed, on a port the system
        // picked. The accounts are filled in here, before a test publishes anything, and match the
        // user and password put in the settings below.
        ASSERT_GT(server.ListeningPort(), 0);
        server.users = {"acc"};
        server.passwords = {"pw"};
        // Its own: the other test of this fixture may run at once in another part.
        folder = testsupport::PerTestOutput("publish-shortcuts").string();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // The host of the own server, in the program's settings file.
        PushSettingsFile(FromStdString(folder + "/Talvek.ini"));
        // The key is given in Latin-1 bytes, where F4 is the letter ô. The port has to be read
        // from the server, since it differs from run to run.
        IniSettingsStore hostStore(folder + "/Talvek.ini");
        ASSERT_TRUE(hostStore.Write("Serveur", "H\xF4te", "127.0.0.1"));
        ASSERT_TRUE(hostStore.Write("Serveur", "Port", std::to_string(server.ListeningPort())));
        setup.SetSetting("Publication", "Simplifiée", "0");
        setup.SetSetting("Publication", "Destination", "1");
        setup.SetSetting("Publication", "Utilisateur", "acc");
        setup.SetSetting("Publication", "MotDePasse", "pw");
        // The RecentServers object is a temporary: it works on the list inside setup, so the entry
        // stays there after the object is gone.
        RecentServers(setup.publishingServers).Add(FromStdString(server.Base()), false, "acc", "pw");
        // The command /bin/true does nothing and reports success, so opening the published page
        // starts no browser.
        SetShellOpener("/bin/true");
    }
    void TearDown() override
    {
        SetShellOpener("");
        SetMessageBoxEcho(true);
        // GoogleTest runs TearDown even when SetUp stopped at a failed assertion. Counting the
        // files instead of popping once copes with a settings file that was not pushed yet.
        while (GetSettingsFileCount() > 0)
            PopSettingsFile();
    }
    // The cast holds only after SetUp has installed its HeadlessDisplay, so this must not be
    // called before SetDisplay.
    HeadlessDisplay& Display() { return static_cast<HeadlessDisplay&>(GetDisplay()); }

    // A study "etude" of one question with a screen form "Enquête".
    void MakeStudy(Document& document)
    {
        const File questionnaire(FromStdString(folder + "/etude.que"));
        auto database = std::make_unique<DBase>(questionnaire, "etude");
        database->SetDatabaseFile(questionnaire);
        studytest::AddQuestion(*database, TypeClosed, "Q1", "a;b");
        ASSERT_TRUE(database->WriteQuestionnaireFile(questionnaire, true));
        document.SetDatabase(std::move(database));
        document.path = File(FromStdString(folder + "/etude.hyp"));
        ASSERT_NE(document.sheets, nullptr);
        // The pointer is borrowed from the document's sheet list and is of use only while that
        // document lives.
        form = document.sheets->AppendSheet(5);
        ASSERT_NE(form, nullptr);
        SetLanguageText(form->names, Literal("Enquête"));
        // The two lists go together by index: page "gestion" opens with "query=home". An entry
        // added to one needs its partner in the other.
        document.pages.AddString("gestion");
        document.requests.AddString("query=home");
    }

    PlainStudySettings settings;
    ScopedService<StudySettings> settingsSlot{&settings};
    QuietShell shell;
    ScopedService<StudyShellValues> shellSlot{&shell};
    PublishTestServer server;
    ::Setup setup;
    std::string folder;
    Sheet* form = nullptr;
};

TEST_F(PublishShortcutsTest, TheFormsInputPageIsPublishedAndListedInTheSummary)
{
    Document document;
    MakeStudy(document);
    // A failed ASSERT inside MakeStudy returns from that helper only, so the test has to check for
    // itself that the form was made.
    ASSERT_NE(form, nullptr);
    bool listed = false;
    bool copied = false;
    // A named std::function, because the step queues itself again until the copy dialog is the
    // active window. It is captured by reference, so it must outlive the Publish call that runs
    // it.
    std::function<void()> confirmCopy = [&] {
        if (auto* dialog = Active<PublishCopyDialog>())
        {
            copied = true;
            // The answer has to be waiting before OK is sent: SendMessage returns only when the
            // dialog has handled the click, and the message box opens during that time.
            QueueMessageBoxAnswer(IDOK);
            (void)SendMessage(dialog->Window::GetHandle(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return;
        }
        Display().QueueStep(confirmCopy);
    };
    // Queued before Publish is called, since that call does not return until the wizard and the
    // copy dialog have closed.
    Display().QueueStep([&] {
        auto* wizard = Active<PublishWizard>();
        ASSERT_NE(wizard, nullptr);
        // The active index counts from 0 and page codes from 1: the first page has index 0 and
        // code 1.
        auto at = [&](PublishPageId id) { return wizard->GetActiveIndex() + 1 == wizard->PageCode(id); };
        // At most ten presses, so a page that refuses to be left fails the assertion below instead
        // of looping without end.
        for (int i = 0; i < 10 && !at(PublishPageId::Pages); ++i)
            wizard->PressButton(ID_WIZNEXT);
        ASSERT_TRUE(at(PublishPageId::Pages));
        auto* pages = dynamic_cast<PublishPagesPage*>(wizard->GetPublishPage(PublishPageId::Pages));
        ASSERT_NE(pages, nullptr);
        // Noted here because the page object does not outlast the wizard, while the check is made
        // after Publish.
        listed = pages->GetNames().IndexOf("questionnaire", true) >= 0;
        for (int i = 0; i < 10 && !at(PublishPageId::Copy); ++i)
            wizard->PressButton(ID_WIZNEXT);
        ASSERT_TRUE(at(PublishPageId::Copy));
        Display().QueueStep(confirmCopy);
        wizard->PressButton(ID_WIZFINISH);
    });
    WebPublishing publishing(setup);
    EXPECT_TRUE(publishing.Publish(document, form, nullptr, false));
    EXPECT_TRUE(listed) << "the wizard's pages list shows the new page";
    EXPECT_TRUE(copied);
    ASSERT_EQ(document.pages.GetCount(), 2);
    EXPECT_EQ(ToStdString(document.pages.GetAt(1)), "questionnaire");
    EXPECT_NE(document.FindRequest(19, Variant(Literal("Enquête"))), nullptr);
    // The name under which the study is online is part of both places: for a name N the page is
    // stored as Pages/acc/N/questionnaire.htm and linked as /acc/N/questionnaire.htm below the
    // server's base address.
    const std::string name = ToStdString(document.onlineName);
    ASSERT_FALSE(name.empty());
    EXPECT_FALSE(server.site.Read("Pages/acc/" + name + "/questionnaire.htm").empty());
    const std::string summary = ReadText(folder + "/publication.htm");
    const std::string url = server.Base() + "/acc/" + name + "/questionnaire.htm";
    EXPECT_NE(summary.find("<a href=\"" + url + "\" target=\"_blank\">" + url + "</a>"), std::string::npos) << summary;
    EXPECT_NE(summary.find(ToStdString(Literal("Accéder à l'environnement de gestion"))), std::string::npos);
    // The copy dialog's confirmation of its answers mode is the only message.
    ASSERT_EQ(GetMessageBoxLog().size(), 1u);
    EXPECT_EQ(GetMessageBoxLog()[0].text, ToStdString(Literal("(Ré)Initialiser les fichiers sur le serveur.")));
}

TEST_F(PublishShortcutsTest, ALocalCopyLeavesThePagesAsTheyAre)
{
    Document document;
    MakeStudy(document);
    document.pages.AddString("Mon Page");
    document.requests.AddString("query=results");
    // The cancel is posted, not sent, so this step ends before the wizard starts to close.
    Display().QueueStep([&] { (void)PostMessage(GetActiveWindow(), WM_COMMAND, IDCANCEL, 0); });
    WebPublishing publishing(setup);
    EXPECT_FALSE(publishing.Publish(document, form, nullptr, true));
    // Still "gestion" and "Mon Page": with the last argument of Publish true, no "questionnaire"
    // entry is added, and the name with its space and capitals is left alone.
    ASSERT_EQ(document.pages.GetCount(), 2);
    EXPECT_EQ(ToStdString(document.pages.GetAt(1)), "Mon Page");
}

} // namespace
