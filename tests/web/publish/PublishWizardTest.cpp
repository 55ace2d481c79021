/*
 * Opens the publishing wizard and its proxy and copy dialogs as real modal dialogs and drives them
 * from inside their own initialisation, since nobody is there to press a button. Each driven class
 * lets its base build the dialog, then runs a callback that sets controls, sends notifications and
 * checks which page is active. Once DoModal has returned, the tests look at what was left in the
 * publisher, the settings, the store or the study. Input has to be in place before the dialog
 * opens. Two table tests call the address and proxy parsing functions directly, with no window.
 */
#include "web/publish/wizard/PublishCopyDialog.h"
#include "web/publish/wizard/PublishCopyPages.h"
#include "web/publish/wizard/PublishLocalPage.h"
#include "web/publish/wizard/PublishProxyDialog.h"
#include "web/publish/wizard/PublishServerPage.h"
#include "web/publish/wizard/PublishWizard.h"

#include "core/io/FileSystem.h"
#include "core/text/StdString.h"
#include "platform/controls/StandardControls.h"
#include "platform/sys/RegistryKey.h"
#include "platform/win/Messages.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "shell/settings/Setup.h"
#include "study/Study.h"
#include "web/publish/wizard/PublishStylePage.h"
#include "tests/web/publish/PublishTestSupport.h"
#include "web/publish/Publisher.h"
#include "web/client/ClientSettings.h"
#include "web/publish/PublishingAccounts.h"
#include "SuiteResources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

namespace
{

using namespace platform;


// The wizard shown modally; the check drives it, then it is cancelled.
class DrivenWizard : public PublishWizard
{
public:
    using PublishWizard::PublishWizard;
    // Runs once, on the first page. A failed ASSERT in it returns from the callback only, so
    // OnInitDialog still goes on to the cancel and the modal loop still ends.
    std::function<void()> check;
    // With true, a test needs no closing step of its own. A test that expects Finish to close the
    // wizard sets it to false, so that DoModal returns the result of Finish and not IDCANCEL.
    bool cancelAfterCheck = true;

protected:
    bool OnInitDialog() override
    {
        // The base goes first because the callback needs the pages and their controls to exist.
        const bool result = PublishWizard::OnInitDialog();
        if (check)
            check();
        if (cancelAfterCheck)
            EndDialog(IDCANCEL);
        return result;
    }
};

// Sends the page the notification of a click without changing the box, so a test calls CheckItem
// first and Click second. SendMessage returns after the handler has run, which lets the next line
// check its effect.
void Click(Window& page, int id)
{
    (void)SendMessage(page.GetHandle(), WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(id), BN_CLICKED),
                      reinterpret_cast<LPARAM>(page.GetItem(id).GetHandle()));
}

void Choose(Window& page, int id, int index)
{
    // Selecting an entry from code raises no CBN_SELCHANGE, so it is sent by hand. The selection
    // is set first because the handler has to find the new entry in place.
    page.SetComboSelection(id, index);
    (void)SendMessage(page.GetHandle(), WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(id), CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(page.GetItem(id).GetHandle()));
}

// Shown by the window's own style: the sheet itself is not on screen while the check runs.
bool Visible(Window& page, int id) { return (GetWindowLong(page.GetItem(id).GetHandle(), GWL_STYLE) & WS_VISIBLE) != 0; }
bool Enabled(Window& page, int id) { return IsWindowEnabled(page.GetItem(id).GetHandle()); }

// Googletest builds a new fixture for each test, so settings, store and publisher start fresh. The
// message box log, its echo and the client settings outlive a test, which is why SetUp and
// TearDown clear, save or restore them.
class WizardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The control classes have to be registered before a dialog that uses them is created. The
        // ASSERT ends the test here if that fails.
        ASSERT_TRUE(RegisterStandardControls());
        resources::RegisterSuiteResources();
        ClearMessageBoxLog();
        SetMessageBoxEcho(false);
        publisher.studyName = "etude";
        // On the variables page 2 shows as checked and locked, 1 as checked but free. Index i
        // belongs to control 3 + i, so these two entries are controls 3 and 4.
        publisher.controlVariables[0] = 2;
        publisher.controlVariables[1] = 1;
        savedClients = GetClientSettings();
    }
    // The proxy dialog hands its proxy to the clients of the whole run.
    void TearDown() override
    {
        SetClientSettings(savedClients);
        SetMessageBoxEcho(true);
    }

    // Runs the wizard of the publisher with the check on its first page.
    void Drive(std::function<void(DrivenWizard&)> check)
    {
        // The study is null and the publication callback is empty, so this helper suits tests that
        // stop before Finish. Those that need either one build their own context.
        PublishWizardContext context{publisher, nullptr, {}};
        DrivenWizard wizard(context);
        // Without this flag, a wizard that failed to open would skip every check and the test
        // would still pass.
        bool ran = false;
        wizard.check = [&] {
            ran = true;
            check(wizard);
        };
        (void)wizard.DoModal(nullptr);
        EXPECT_TRUE(ran);
    }
    // Dereferences the pointer directly, so the id must be that of a page this wizard has.
    Window& Page(DrivenWizard& wizard, PublishPageId id) { return *wizard.GetPublishPage(id); }
    bool IsActive(DrivenWizard& wizard, PublishPageId id)
    {
        // GetActiveIndex counts from 0 and PageCode from 1: the first page has index 0 and code 1.
        return wizard.GetActiveIndex() + 1 == wizard.PageCode(id);
    }

    MemorySettingsStore store;
    ::Setup setup;
    // Built from setup and store, so it must stay declared after them: members are initialised in
    // the order of declaration.
    Publisher publisher{false, true, setup, store};
    ClientSettings savedClients;
};

TEST_F(WizardTest, SkippingAdvancedOptionsGoesStraightToTheDestinationAndBack)
{
    // Stored before the wizard opens, because box 13 of the help page takes its first state from
    // it.
    setup.SetSetting("Publication", "Simplifiée", "1");
    Drive([&](DrivenWizard& wizard) {
        ASSERT_TRUE(IsActive(wizard, PublishPageId::Help));
        EXPECT_TRUE(Page(wizard, PublishPageId::Help).IsItemChecked(13));
        wizard.PressButton(ID_WIZNEXT);
        EXPECT_TRUE(IsActive(wizard, PublishPageId::Server));
        wizard.PressButton(ID_WIZBACK);
        EXPECT_TRUE(IsActive(wizard, PublishPageId::Help));
        // Unchecked (stored at once), next goes through the variables.
        Page(wizard, PublishPageId::Help).CheckItem(13, false);
        Click(Page(wizard, PublishPageId::Help), 13);
        EXPECT_FALSE(setup.GetFlagSetting("Publication", "Simplifiée"));
        wizard.PressButton(ID_WIZNEXT);
        EXPECT_TRUE(IsActive(wizard, PublishPageId::Style));
        wizard.PressButton(ID_WIZNEXT);
        EXPECT_TRUE(IsActive(wizard, PublishPageId::Variables));
    });
}

TEST_F(WizardTest, VariablesTheSurveyHasAreCheckedAndLocked)
{
    setup.SetSetting("Publication", "Simplifiée", "0");
    Drive([&](DrivenWizard& wizard) {
        wizard.PressButton(ID_WIZNEXT);
        EXPECT_TRUE(IsActive(wizard, PublishPageId::Style)) << wizard.GetActiveIndex();
        wizard.PressButton(ID_WIZNEXT);
        ASSERT_TRUE(IsActive(wizard, PublishPageId::Variables)) << wizard.GetActiveIndex();
        Window& page = Page(wizard, PublishPageId::Variables);
        EXPECT_TRUE(page.IsItemChecked(3));
        EXPECT_FALSE(Enabled(page, 3));
        EXPECT_TRUE(page.IsItemChecked(4));
        EXPECT_TRUE(Enabled(page, 4));
        EXPECT_FALSE(page.IsItemChecked(5));
        page.CheckItem(4, false);
        page.CheckItem(8, true);
        // Next is what carries the boxes into the publisher. The wizard is cancelled right
        // afterwards and the values still hold, so they do not wait for Finish.
        wizard.PressButton(ID_WIZNEXT);
    });
    // From {2, 1, 0, 0, 0, 0}: control 3 is locked and keeps its 2, unchecking control 4 turns
    // index 1 into 0, and checking control 8 turns index 5 into 1.
    const int expected[6] = {2, 0, 0, 0, 0, 1};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(publisher.controlVariables[i], expected[i]) << i;
}

TEST_F(WizardTest, StudyNameWithADotIsRefusedAndThePageStays)
{
    setup.SetSetting("Publication", "Simplifiée", "1");
    setup.SetSetting("Publication", "Destination", "1");
    Drive([&](DrivenWizard& wizard) {
        wizard.PressButton(ID_WIZNEXT);
        Window& page = Page(wizard, PublishPageId::Server);
        Choose(page, PublishServerPage::DestinationCombo, 1);
        page.SetItemText(PublishServerPage::ServerNameEdit, "serveur.example");
        page.SetItemText(PublishServerPage::StudyNameEdit, "a.b");
        // Emptied just before Next, so that the count of one below belongs to this refusal alone.
        ClearMessageBoxLog();
        wizard.PressButton(ID_WIZNEXT);
        EXPECT_TRUE(IsActive(wizard, PublishPageId::Server));
        ASSERT_EQ(GetMessageBoxLog().size(), 1u);
        // The expected text is spelled in single-byte characters, with \xE8 for the accented
        // letter.
        EXPECT_EQ(GetMessageBoxLog()[0].text, "Les caract\xE8res '.' et '&' sont ill\xE9gals.");
        page.SetItemText(PublishServerPage::StudyNameEdit, "Mon Etude");
        wizard.PressButton(ID_WIZNEXT);
        EXPECT_TRUE(IsActive(wizard, PublishPageId::Copy));
    });
    // The accepted name is stored in lower case and without its space: "Mon Etude" becomes
    // "monetude".
    EXPECT_EQ(ToStdString(publisher.studyName), "monetude");
    std::string host;
    ASSERT_TRUE(store.Read("Serveur", "H\xF4te", host));
    EXPECT_EQ(host, "serveur.example");
    RecentServers recent(setup.publishingServers);
    ASSERT_EQ(recent.GetCount(), 1);
    EXPECT_EQ(ToStdString(recent.GetAddress(0)), "http://serveur.example");
}

TEST_F(WizardTest, RecentServerFillsItsFieldsAndPlainHttpIsWarned)
{
    setup.SetSetting("Publication", "Simplifiée", "1");
    setup.SetSetting("Publication", "Destination", "1");
    RecentServers recent(setup.publishingServers);
    recent.Add("http://plain:8080", false, "u2", "p2");
    recent.Add("https://host", true, "u1", "p1");
    Drive([&](DrivenWizard& wizard) {
        wizard.PressButton(ID_WIZNEXT);
        Window& page = Page(wizard, PublishPageId::Server);
        ASSERT_EQ(page.GetComboSelection(PublishServerPage::DestinationCombo), 2);
        EXPECT_EQ(ToStdString(page.GetItemText(PublishServerPage::ServerNameEdit)), "https://host");
        // The address names no port, so 443 follows from https. The other server gives 8080
        // because its address says so.
        EXPECT_EQ(ToStdString(page.GetItemText(PublishServerPage::PortEdit)), "443");
        EXPECT_EQ(ToStdString(page.GetItemText(PublishServerPage::AccountEdit)), "u1");
        // The box carries the stored flag even while it is hidden, so its state and its visibility
        // are checked separately.
        EXPECT_TRUE(page.IsItemChecked(PublishServerPage::IsapiCheck));
        EXPECT_FALSE(Visible(page, PublishServerPage::IsapiCheck));
        EXPECT_FALSE(Enabled(page, PublishServerPage::ServerNameEdit));
        EXPECT_FALSE(Visible(page, PublishServerPage::PlainHttpWarning));
        Choose(page, PublishServerPage::DestinationCombo, 3);
        EXPECT_EQ(ToStdString(page.GetItemText(PublishServerPage::ServerNameEdit)), "plain");
        EXPECT_EQ(ToStdString(page.GetItemText(PublishServerPage::PortEdit)), "8080");
        EXPECT_TRUE(Visible(page, PublishServerPage::PlainHttpWarning));
        // Entry 0 clears the Destination flag at once and hides the server fields, along with the
        // warning that the http server had brought up.
        Choose(page, PublishServerPage::DestinationCombo, 0);
        EXPECT_FALSE(setup.GetFlagSetting("Publication", "Destination"));
        EXPECT_FALSE(Visible(page, PublishServerPage::ServerNameEdit));
        EXPECT_FALSE(Visible(page, PublishServerPage::PlainHttpWarning));
        // No test account in the settings: only the own account can be used.
        EXPECT_FALSE(Enabled(page, PublishServerPage::TestAccountRadio));
    });
}

TEST_F(WizardTest, TestAccountGoesThroughTheConditions)
{
    setup.SetSetting("Publication", "Simplifiée", "1");
    // Without this setting the test account radio is disabled, as the previous test checks. With
    // it and the account flag both set, the page opens with the radio checked.
    setup.SetSetting("Fichiers", "CompteTest", "essai");
    setup.onlineAccount.flag = true;
    Drive([&](DrivenWizard& wizard) {
        wizard.PressButton(ID_WIZNEXT);
        Window& server = Page(wizard, PublishPageId::Server);
        EXPECT_TRUE(server.IsItemChecked(PublishServerPage::TestAccountRadio));
        wizard.PressButton(ID_WIZNEXT);
        ASSERT_TRUE(IsActive(wizard, PublishPageId::Conditions));
        Window& conditions = Page(wizard, PublishPageId::Conditions);
        EXPECT_FALSE(conditions.IsItemChecked(PublishConditionsPage::AcceptCheck));
        // Next belongs to the wizard and not to the page, so it is looked up there. It stays
        // disabled until the page is told that the conditions were accepted.
        EXPECT_FALSE(IsWindowEnabled(wizard.GetItem(ID_WIZNEXT).GetHandle()));
        conditions.CheckItem(PublishConditionsPage::AcceptCheck, true);
        Click(conditions, PublishConditionsPage::AcceptCheck);
        EXPECT_TRUE(IsWindowEnabled(wizard.GetItem(ID_WIZNEXT).GetHandle()));
        wizard.PressButton(ID_WIZNEXT);
        ASSERT_TRUE(IsActive(wizard, PublishPageId::Copy));
        const std::string summary = ToStdString(Page(wizard, PublishPageId::Copy).GetItemText(PublishCopyPage::SummaryText));
        EXPECT_NE(summary.find("QuorinOnline"), std::string::npos);
        EXPECT_NE(summary.find("Compte : Compte de test"), std::string::npos);
        // Back has to return to the conditions, not jump to the server page, because the test
        // account is still chosen.
        wizard.PressButton(ID_WIZBACK);
        EXPECT_TRUE(IsActive(wizard, PublishPageId::Conditions));
    });
}

TEST_F(WizardTest, FinishRunsThePublicationAndClosesOnlyOnSuccess)
{
    setup.SetSetting("Publication", "Simplifiée", "1");
    setup.SetSetting("Publication", "Destination", "1");
    RecentServers(setup.publishingServers).Add("http://h", false, "u", "secret-pw");
    int runs = 0;
    bool openAsked = false;
    // Stands in for the publication: the first call returns false (1 > 1) and the second true (2 >
    // 1). It also keeps the flag it was given, to compare with the box on the copy page.
    PublishWizardContext context{publisher, nullptr, [&](bool open) {
                                     ++runs;
                                     openAsked = open;
                                     return runs > 1;
                                 }};
    DrivenWizard wizard(context);
    wizard.cancelAfterCheck = false;
    wizard.check = [&] {
        wizard.PressButton(ID_WIZNEXT);
        wizard.PressButton(ID_WIZNEXT);
        ASSERT_TRUE(IsActive(wizard, PublishPageId::Copy));
        Window& copy = Page(wizard, PublishPageId::Copy);
        // The summary is on screen, so the stored password must not appear in it.
        EXPECT_EQ(ToStdString(copy.GetItemText(PublishCopyPage::SummaryText)).find("secret-pw"), std::string::npos);
        copy.CheckItem(PublishCopyPage::OpenAccountCheck, true);
        wizard.PressButton(ID_WIZFINISH);
        EXPECT_TRUE(IsActive(wizard, PublishPageId::Copy)); // the first run failed: the wizard stays
        wizard.PressButton(ID_WIZFINISH);
        // If Finish did not reach the callback twice, nothing else would end the modal loop.
        // Cancelling turns a hang into a failed comparison of the DoModal result.
        if (runs < 2)
            wizard.PressButton(IDCANCEL);
    };
    EXPECT_EQ(wizard.DoModal(nullptr), ID_WIZFINISH);
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(openAsked);
    EXPECT_TRUE(setup.GetFlagSetting("Publication", "AccèsCompte"));
}

TEST_F(WizardTest, LocalCopyScriptHostRewritesTheScriptAddress)
{
    // With true as its first argument the wizard opens on the style page and ends its path with
    // the local page, where the fixture's publisher starts on the help page and goes to a server.
    Publisher copy(true, true, setup, store);
    copy.copyTo = "/tmp/copie";
    copy.pageName = "index";
    publisher.local = true;
    setup.SetSetting("Publication", "Omvex", "http://h/x/Omvex.exe");
    PublishWizardContext context{copy, nullptr, {}};
    DrivenWizard wizard(context);
    wizard.check = [&] {
        ASSERT_TRUE(IsActive(wizard, PublishPageId::Style));
        wizard.PressButton(ID_WIZNEXT);
        EXPECT_TRUE(IsActive(wizard, PublishPageId::Variables));
        wizard.PressButton(ID_WIZNEXT);
        EXPECT_TRUE(IsActive(wizard, PublishPageId::Link)); // a local copy has no security or shortcuts
        wizard.PressButton(ID_WIZNEXT);
        ASSERT_TRUE(IsActive(wizard, PublishPageId::Local));
        Window& page = Page(wizard, PublishPageId::Local);
        Choose(page, PublishLocalPage::ScriptHostCombo, 1);
        EXPECT_EQ(ToStdString(page.GetItemText(PublishLocalPage::ScriptUrlEdit)), "http://h/x/omvex");
        page.SetItemText(PublishLocalPage::PageNameEdit, "accueil");
        wizard.PressButton(ID_WIZNEXT);
        EXPECT_TRUE(IsActive(wizard, PublishPageId::Copy));
        wizard.PressButton(ID_WIZBACK);
        EXPECT_TRUE(IsActive(wizard, PublishPageId::Local));
    };
    (void)wizard.DoModal(nullptr);
    EXPECT_EQ(ToStdString(copy.pageName), "accueil");
    EXPECT_EQ(ToStdString(setup.GetSetting("Publication", "Omvex")), "http://h/x/omvex");
    EXPECT_EQ(setup.GetIntSetting("Publication", "CibleScript"), 1);
}

TEST_F(WizardTest, PresentationStoresTheHostPageAndOnlyAnExistingCustomTheme)
{
    setup.SetSetting("Publication", "Simplifiée", "0");
    Study study;
    study.skin = "Bleu";
    const std::string theme = std::string(GetRunTempFolder().GetText()) + "/theme.css";
    // The file has to exist on disk for the first case. The temporary stream closes at the end of
    // this statement, so the content is written before the wizard opens.
    std::ofstream(theme) << "p{}";
    struct Case
    {
        std::string custom;
        std::string stored;
    } cases[] = {{theme, theme}, {theme + ".absent", ""}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.custom);
        // Both passes share one study, and the first leaves "modele.htm" in it. Cleared, the
        // second pass again starts with no host page path and can find Next disabled.
        study.model.Clear();
        PublishWizardContext context{publisher, &study, {}};
        DrivenWizard wizard(context);
        wizard.check = [&] {
            wizard.PressButton(ID_WIZNEXT);
            ASSERT_TRUE(IsActive(wizard, PublishPageId::Style));
            Window& page = Page(wizard, PublishPageId::Style);
            page.CheckItem(PublishStylePage::HostPageCheck, true);
            Click(page, PublishStylePage::HostPageCheck);
            EXPECT_FALSE(IsWindowEnabled(wizard.GetItem(ID_WIZNEXT).GetHandle())); // a host page without a path
            page.SetItemText(PublishStylePage::HostPageEdit, "modele.htm");
            // The box is already checked. The notification is sent again so that the page looks at
            // the new path and enables Next.
            Click(page, PublishStylePage::HostPageCheck);
            EXPECT_TRUE(IsWindowEnabled(wizard.GetItem(ID_WIZNEXT).GetHandle()));
            page.CheckItem(PublishStylePage::ThemeCheck, true);
            Choose(page, PublishStylePage::ThemeCombo, 1);
            page.SetItemText(PublishStylePage::CustomThemeEdit, FromStdString(c.custom));
            wizard.PressButton(ID_WIZNEXT);
            EXPECT_TRUE(IsActive(wizard, PublishPageId::Variables));
        };
        (void)wizard.DoModal(nullptr);
        EXPECT_EQ(ToStdString(study.model), "modele.htm");
        // The path of the absent file is dropped and the skin becomes empty. It keeps neither
        // "Bleu" nor the theme stored by the first pass.
        EXPECT_EQ(ToStdString(study.skin), c.stored);
    }
}

TEST(RewriteScriptURL, SwapsTheScriptNameOfTheHost)
{
    struct Case
    {
        const char* url;
        int host;
        const char* expected;
    } cases[] = {
        {"http://h/x/Omvex.exe", 1, "http://h/x/omvex"},
        {"http://h/x/omvex", 0, "http://h/x/Omvex.exe"},
        {"http://h/x", 2, "http://h/x/omvex"},
        {"http://h/x\\", 0, "http://h/x\\Omvex.exe"},
        {"", 1, "omvex"},
        {"Omvex.exe", 1, "omvex"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(ToStdString(RewriteScriptURL(c.url, c.host)), c.expected);
    }
}

// An "ftp=" entry wins wherever it stands in the list: "a:80;ftp=b:21" gives b and 21. Without one
// the plain entry is used, and a host with no port gives port 0. An empty value is refused.
TEST(ParseProxyServer, TakesTheFtpProxyWhenOneIsNamed)
{
    struct Case
    {
        const char* value;
        const char* host;
        int port;
    } cases[] = {{"a:80;ftp=b:21", "b", 21}, {"a:80", "a", 80}, {"ftp=c:2121;http=a:80", "c", 2121}, {"p", "p", 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        String host;
        // No case expects -1, so the "p" case proves that the parser writes the 0 itself.
        int port = -1;
        EXPECT_TRUE(ParseProxyServer(c.value, host, port));
        EXPECT_EQ(ToStdString(host), c.host);
        EXPECT_EQ(port, c.port);
    }
    String host;
    int port = 0;
    EXPECT_FALSE(ParseProxyServer("", host, port));
}

class CheckedProxyDialog : public PublishProxyDialog
{
public:
    using PublishProxyDialog::PublishProxyDialog;
    // Called without a test for empty, so it must be set before DoModal. It also has to end the
    // dialog, as this class has no cancel of its own.
    std::function<void(CheckedProxyDialog&)> check;

protected:
    bool OnInitDialog() override
    {
        const bool result = PublishProxyDialog::OnInitDialog();
        check(*this);
        return result;
    }
};

TEST_F(WizardTest, ProxyDialogTakesTheRegistryProxyWhenNoneIsSet)
{
    const std::string registry = std::string(GetRunTempFolder().GetText()) + "/publish-registry.ini";
    // Set before the key is created, so that the proxy value written below goes to a file in the
    // run's temporary folder.
    RegistryKey::SetStoreFile(registry);
    RegistryKey key;
    ASSERT_TRUE(key.Create(RegistryRoot::CurrentUser, "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings"));
    ASSERT_TRUE(key.WriteString("ProxyServer", "a:80;ftp=b:21"));
    CheckedProxyDialog dialog(setup);
    dialog.check = [](CheckedProxyDialog& d) {
        EXPECT_EQ(ToStdString(d.GetItemText(PublishProxyDialog::HostEdit)), "b");
        EXPECT_EQ(ToStdString(d.GetItemText(PublishProxyDialog::PortEdit)), "21");
        // The registry only filled in the fields. Checking the box and sending OK is what copies
        // host, port and password into the settings.
        d.CheckItem(PublishProxyDialog::ProxyCheck, true);
        d.SetItemText(PublishProxyDialog::PasswordEdit, "pp");
        (void)SendMessage(d.Window::GetHandle(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
    EXPECT_EQ(dialog.DoModal(nullptr), IDOK);
    EXPECT_EQ(ToStdString(setup.GetSetting("Proxy", "Hôte")), "b");
    EXPECT_EQ(setup.GetIntSetting("Proxy", "Port"), 21);
    EXPECT_TRUE(setup.GetFlagSetting("Proxy", "Proxy"));
    EXPECT_EQ(ToStdString(setup.GetSetting("Proxy", "MotDePasse")), "pp");
    RegistryKey::SetStoreFile(std::string());
}

class CheckedCopyDialog : public PublishCopyDialog
{
public:
    using PublishCopyDialog::PublishCopyDialog;
    // As in the proxy dialog, this must be set before DoModal and must close the dialog itself.
    std::function<void(CheckedCopyDialog&)> check;

protected:
    bool OnInitDialog() override
    {
        const bool result = PublishCopyDialog::OnInitDialog();
        check(*this);
        return result;
    }
};

// "=" allows keeping the answers and gives mode 1. The other texts rule that out and give mode 0,
// and the last one also shows the incompatibility label. Local answers depend on the flag passed
// to the dialog.
TEST_F(WizardTest, CopyDialogOffersWhatTheServerAllows)
{
    struct Case
    {
        const char* comparison;
        bool localAnswers;
        long long bytes;
        bool keepEnabled, localEnabled, incompatible, sizeShown;
        int mode;
    } cases[] = {
        {"=", false, 20000, true, false, false, false, 1},
        {"", true, 40960, false, true, false, true, 0},
        {"Le nombre de questions est diff\xE9rent.\n", false, 0, false, false, true, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.comparison);
        publisher.comparison = c.comparison;
        // Set again on each pass, because the pass that shows the box leaves it false.
        publisher.sendDictionaries = true;
        CheckedCopyDialog dialog(publisher, c.localAnswers, c.bytes);
        dialog.check = [&](CheckedCopyDialog& d) {
            EXPECT_EQ(Enabled(d, PublishCopyDialog::KeepRadio), c.keepEnabled);
            EXPECT_EQ(Enabled(d, PublishCopyDialog::LocalAnswersRadio), c.localEnabled);
            EXPECT_EQ(Visible(d, PublishCopyDialog::IncompatibleLabel), c.incompatible);
            EXPECT_EQ(Visible(d, PublishCopyDialog::DictionariesCheck), c.sizeShown);
            if (c.sizeShown)
            {
                // 40960 / 1024 gives the 40 in the label. The literal is split after \xE9 because
                // the "e" that follows is a hex digit and would be read as part of the escape.
                EXPECT_EQ(ToStdString(d.GetItemText(PublishCopyDialog::DictionariesCheck)),
                          "Publier les dictionnaires et images utilis\xE9" "es par l'\xE9tude (40 Ko)");
                d.CheckItem(PublishCopyDialog::DictionariesCheck, false);
            }
            // Queued before OK is sent: SendMessage does not return until the handler is done, so
            // a message box raised there needs its answer ready.
            QueueMessageBoxAnswer(IDOK);
            (void)SendMessage(d.Window::GetHandle(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        };
        EXPECT_EQ(dialog.DoModal(nullptr), IDOK);
        EXPECT_EQ(publisher.answersMode, c.mode);
        // Where the box was shown it was unchecked, which gives false. Where it stayed hidden, the
        // true set before the dialog must survive OK.
        EXPECT_EQ(publisher.sendDictionaries, !c.sizeShown);
    }
}

} // namespace
