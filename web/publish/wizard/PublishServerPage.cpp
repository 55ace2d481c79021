/*
 * Chooses where a study is published: the online service with a test or own account, or a server
 * of the user's own. Activating the page rebuilds the destination list and calls OnDestination,
 * which fills the server fields; ShowDestinationControls then shows the group that applies and
 * UpdateButtons decides whether Next is allowed. The filling flag, shared by these steps, keeps
 * the edits' change notices from refreshing a half-filled page. Next records the choice in the
 * publisher, the settings and the study, and picks the following page.
 */
#include "web/publish/wizard/PublishServerPage.h"

#include "core/text/NumberText.h"
#include "core/text/StdString.h"
#include "core/text/Variant.h"
#include "shell/settings/Setup.h"
#include "study/Study.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/sys/ShellServices.h"
#include "ui/window/ControlFunctions.h"
#include "web/ServerSettings.h"
#include "web/client/URL.h"
#include "html/UrlText.h"
#include "web/publish/Publisher.h"
#include "web/publish/PublishingAccounts.h"
#include "web/publish/wizard/PublishProxyDialog.h"
#include "web/study/PageWrapper.h"

namespace
{

// Entries 0 and 1 of the combo are the online service and "another server", so recent server i
// stands at index 2 + i.
constexpr int ServerPageFirstRecent = 2;

} // namespace

void RecentServerFields(const String& address, String& name, int& port)
{
    const URL url(address);
    const bool https = url.GetScheme().Equals("https", false);
    String path = url.GetPath();
    name = (https ? "https://" : "") + url.GetHost() + (path.IsEmpty() ? String() : "/" + path);
    // Port 0 stands for an address that names none, and the scheme's usual port is taken.
    port = url.GetPort() != 0 ? url.GetPort() : https ? 443 : 80;
}

PublishServerPage::PublishServerPage(PublishWizard& wizard) : PublishPage("IDD_PUBLISH_SERVER", wizard)
{
    MapControl(DestinationCombo, platform::CBN_SELCHANGE, [this] { OnDestination(); });
    MapCommand(TestAccountRadio, [this] { ShowDestinationControls(); });
    MapCommand(OwnAccountRadio, [this] { ShowDestinationControls(); });
    // Setting an edit's text from code raises EN_CHANGE just as typing does, hence the test of the
    // filling flag.
    for (int edit : {int(StudyNameEdit), int(OnlineLoginEdit), int(ServerNameEdit)})
        MapControl(edit, platform::EN_CHANGE, [this] {
            if (!filling)
                ShowDestinationControls();
        });
    MapCommand(SubscribeButton, [this] {
        const String page = GetSetup().GetSetting("Fichiers", "Abonnement");
        if (!page.IsEmpty())
            (void)ShellOpen(page);
    });
    MapCommand(ProxyButton, [this] {
        PublishProxyDialog dialog(GetSetup());
        (void)dialog.DoModal(Window::GetHandle());
    });
}

bool PublishServerPage::OnInitDialog()
{
    const bool result = PublishPage::OnInitDialog();
    filling = true;
    SetItemText(StudyNameEdit, GetPublisher().studyName);
    const OnlineAccount& account = GetSetup().onlineAccount;
    // The stored flag alone is not enough: without a test account in the settings the own account
    // is selected, and the test radio is disabled below.
    const bool test = account.flag && HasOnlineTestAccount(GetSetup());
    CheckRadio(TestAccountRadio, OwnAccountRadio, test ? TestAccountRadio : OwnAccountRadio);
    EnableItem(TestAccountRadio, HasOnlineTestAccount(GetSetup()));
    SetItemText(OnlineLoginEdit, account.login);
    SetItemText(OnlinePasswordEdit, account.password);
    // Hidden but still in use: OnDestination sets this box from the chosen recent server, and
    // OnWizardNext reads it for postForm. Its id, 23, lies outside the ranges that
    // ShowDestinationControls shows, so it stays hidden.
    ShowItem(IsapiCheck, false);
    filling = false;
    return result;
}

// The list is rebuilt at each activation and not once at opening, since OnWizardNext may have
// added a server to the recent ones.
bool PublishServerPage::OnSetActive()
{
    filling = true;
    Strings entries;
    entries.Add("QuorinOnline");
    entries.Add(Literal("Autre serveur d'enquêtes").GetText());
    RecentServers recent(GetSetup().publishingServers);
    for (int i = 0; i < recent.GetCount(); ++i)
        entries.Add(recent.GetAddress(i).GetText());
    FillComboBox(GetItem(DestinationCombo).GetHandle(), entries);
    // The study's last server; the most recent one when the study names none
    // of the list.
    int chosen = 0;
    if (GetPublisher().IsOwnServer())
    {
        // With recent servers the first of them is the default, else "another server". A study
        // last published to recent entry 3 moves the selection to index 5.
        chosen = recent.GetCount() > 0 ? ServerPageFirstRecent : 1;
        const Study* study = wizard.GetContext().study;
        for (int i = 0; study && i < recent.GetCount(); ++i)
            if (!study->publishUrl.IsEmpty() && recent.GetAddress(i).Equals(study->publishUrl, false))
                chosen = ServerPageFirstRecent + i;
    }
    SetComboSelection(DestinationCombo, chosen);
    filling = false;
    // Selecting a combo entry from code sends no CBN_SELCHANGE, so the fields are filled by a
    // direct call. It comes after filling is cleared, as OnDestination sets and clears the flag
    // itself.
    OnDestination();
    return true;
}

// No selection, a negative index, counts as the online service.
bool PublishServerPage::IsOwnServerChosen() const { return GetComboSelection(DestinationCombo) > 0; }

// Stores the kind of destination at once, before Next is pressed. The online service, index 0,
// leaves the server fields as they were; ShowDestinationControls hides them.
void PublishServerPage::OnDestination()
{
    const int index = GetComboSelection(DestinationCombo);
    GetSetup().SetSetting("Publication", "Destination", index > 0 ? "1" : "0");
    filling = true;
    // A new server starts with an empty name, which keeps Next disabled until one is typed, and
    // with the account last used for an own server.
    if (index == 1)
    {
        SetItemText(ServerNameEdit, String());
        SetItemText(PortEdit, "80");
        SetItemText(AccountEdit, GetSetup().GetSetting("Publication", "Utilisateur"));
        SetItemText(PasswordEdit, GetSetup().GetSetting("Publication", "MotDePasse"));
        CheckItem(IsapiCheck, false);
    }
    else if (index >= ServerPageFirstRecent)
    {
        RecentServers recent(GetSetup().publishingServers);
        const int entry = index - ServerPageFirstRecent;
        String name;
        int port = 80;
        RecentServerFields(recent.GetAddress(entry), name, port);
        SetItemText(ServerNameEdit, name);
        SetItemText(PortEdit, IntegerText(port));
        SetItemText(AccountEdit, recent.GetUser(entry));
        SetItemText(PasswordEdit, recent.GetPassword(entry));
        CheckItem(IsapiCheck, recent.IsISAPI(entry));
    }
    // The fields of a recent server are shown for information and can't be edited; to change one,
    // the user picks "another server" and types it.
    EnableItem(ServerNameEdit, index == 1);
    EnableItem(PortEdit, index == 1);
    EnableItem(IsapiCheck, index == 1);
    filling = false;
    ShowDestinationControls();
}

// Relies on the numbering of the controls: 9 to 12 are the online login and password with the ids
// between them, 15 to 22 the own server's fields. A new control numbered inside a range follows
// that group.
void PublishServerPage::ShowDestinationControls()
{
    const bool own = IsOwnServerChosen();
    const bool test = IsItemChecked(TestAccountRadio);
    for (int id : {int(TestAccountRadio), int(OwnAccountRadio), int(SubscribeButton), int(ProxyButton)})
        ShowItem(id, !own);
    ShowItem(TestAccountNote, !own && test);
    for (int id = 9; id <= OnlinePasswordEdit; ++id)
        ShowItem(id, !own && !test);
    for (int id = 15; id <= PasswordEdit; ++id)
        ShowItem(id, own);
    // The upload carries the password as typed: say so when nothing protects it.
    const String name = GetItemText(ServerNameEdit);
    ShowItem(PlainHttpWarning, own && !name.IsEmpty() && !name.Left(8).Equals("https://", false));
    UpdateButtons();
}

void PublishServerPage::UpdateButtons()
{
    const bool own = IsOwnServerChosen();
    // A study name is needed in every case. Beyond it, the own online account needs a login and an
    // own server a name, while the test account needs nothing more; passwords and the port are not
    // checked.
    bool ready = !GetItemText(StudyNameEdit).IsEmpty();
    if (!own && !IsItemChecked(TestAccountRadio))
        ready = ready && !GetItemText(OnlineLoginEdit).IsEmpty();
    if (own)
        ready = ready && !GetItemText(ServerNameEdit).IsEmpty();
    SetButtons(true, ready, false);
}

// The simplified wizard returns straight to the help page, over all the pages between; otherwise 0
// gives the ordinary step back.
int PublishServerPage::OnWizardBack() { return wizard.IsSimplified() ? wizard.PageCode(PublishPageId::Help) : 0; }

int PublishServerPage::OnWizardNext()
{
    const String name = GetItemText(StudyNameEdit);
    // The check is made on the name as typed, before MakeUrlName rewrites it. Returning -1 keeps
    // the wizard on this page, and nothing has been stored at that point.
    if (name.FindChar('.') >= 0 || name.FindChar('&') >= 0)
    {
        (void)ShowWarning(Literal("Les caractères '.' et '&' sont illégals."));
        return -1;
    }
    Publisher& publisher = GetPublisher();
    Setup& setup = GetSetup();
    publisher.studyName = MakeUrlName(name);
    const bool own = IsOwnServerChosen();
    // Put back to false for the online service, so that a box left checked by an earlier choice of
    // server has no effect.
    publisher.postForm = own && IsItemChecked(IsapiCheck);
    if (own)
    {
        const String host = GetItemText(ServerNameEdit);
        const int port = Variant(GetItemText(PortEdit)).ToInt();
        setup.SetSetting("Publication", "Utilisateur", GetItemText(AccountEdit));
        setup.SetSetting("Publication", "MotDePasse", GetItemText(PasswordEdit));
        SettingsStore& store = publisher.GetServerStore();
        (void)store.Write("Serveur", "H\xF4te", ToStdString(host));
        (void)store.Write("Serveur", "Port", std::to_string(port));
        // The same address goes into the recent list and the study. OnSetActive compares the two
        // to select this server again when the page is next shown.
        const String address = FromStdString(GetServerURL(ToStdString(host), port));
        RecentServers(setup.publishingServers)
            .Add(address, publisher.postForm, GetItemText(AccountEdit), GetItemText(PasswordEdit));
        if (Study* study = wizard.GetContext().study)
            study->publishUrl = address;
        return wizard.PageCode(PublishPageId::Copy);
    }
    setup.onlineAccount.flag = IsItemChecked(TestAccountRadio);
    // With the test account the login and password edits are hidden, and the stored own account is
    // left untouched.
    if (!setup.onlineAccount.flag)
    {
        setup.onlineAccount.login = GetItemText(OnlineLoginEdit);
        setup.onlineAccount.password = GetItemText(OnlinePasswordEdit);
    }
    // The test account passes through the conditions page first; the own account jumps over it to
    // the copy, as an own server does above.
    return wizard.PageCode(setup.onlineAccount.flag ? PublishPageId::Conditions : PublishPageId::Copy);
}
