/*
 * Lets the user edit the outbound clients' proxy, in a dialog that starts from the stored
 * settings. When no host is stored, it falls back on the Windows proxy value of the current user,
 * cut up by ParseProxyServer. OK writes the fields back to the settings and also into the running
 * client settings.
 */
#include "web/publish/wizard/PublishProxyDialog.h"

#include "core/text/NumberText.h"
#include "core/text/StdString.h"
#include "core/text/Variant.h"
#include "platform/sys/RegistryKey.h"
#include "shell/settings/Setup.h"
#include "web/client/ClientSettings.h"

bool ParseProxyServer(const String& value, String& host, int& port)
{
    // Works on a copy. For example "http=a:80;ftp=b:21;x=c" is cut to "b:21", giving host "b" and
    // port 21.
    String text = value;
    const int ftp = text.FindText("ftp=");
    if (ftp >= 0)
    {
        text = text.MidToEnd(ftp + 4);
        const int end = text.FindChar(';');
        if (end >= 0)
            text = text.Left(end);
    }
    const int colon = text.FindChar(':');
    host = colon >= 0 ? text.Left(colon) : text;
    // Without a colon the port is 0, which the caller can't tell from a written 0.
    port = colon >= 0 ? Variant(text.MidToEnd(colon + 1)).ToInt() : 0;
    host.Trim();
    return !host.IsEmpty();
}

PublishProxyDialog::PublishProxyDialog(Setup& setup) : Dialog("IDD_PUBLISH_PROXY"), setup(setup)
{
    MapCommand(ProxyCheck, [this] { EnableFields(); });
}

bool PublishProxyDialog::OnInitDialog()
{
    const bool result = Dialog::OnInitDialog();
    CheckItem(ProxyCheck, setup.GetFlagSetting("Proxy", "Proxy"));
    String host = setup.GetSetting("Proxy", "Hôte");
    String port = setup.GetSetting("Proxy", "Port");
    // The Windows value is consulted just when no host is stored. If it names one, its port
    // replaces the stored port too, so that host and port come from the same source.
    if (host.IsEmpty())
    {
        platform::RegistryKey key;
        int number = 0;
        if (key.Open(platform::RegistryRoot::CurrentUser, "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings") &&
            ParseProxyServer(FromStdString(key.ReadString("ProxyServer")), host, number))
            port = IntegerText(number);
    }
    SetItemText(HostEdit, host);
    SetItemText(PortEdit, port);
    SetItemText(UserEdit, setup.GetSetting("Proxy", "Utilisateur"));
    SetItemText(PasswordEdit, setup.GetSetting("Proxy", "MotDePasse"));
    EnableFields();
    return result;
}

void PublishProxyDialog::EnableFields()
{
    const bool on = IsItemChecked(ProxyCheck);
    // The range 4 to 11 takes in the four edits and the ids between them that the enum leaves
    // unnamed. A control added to the dialog with an id in that range is switched along with them.
    for (int id = 4; id <= PasswordEdit; ++id)
        EnableItem(id, on);
}

void PublishProxyDialog::OnOK()
{
    const bool on = IsItemChecked(ProxyCheck);
    // The fields are stored even when the box is unchecked, so a proxy that is turned off keeps
    // its details for the next opening.
    setup.SetSetting("Proxy", "Proxy", on ? "1" : "0");
    setup.SetSetting("Proxy", "Hôte", GetItemText(HostEdit));
    setup.SetSetting("Proxy", "Port", GetItemText(PortEdit));
    setup.SetSetting("Proxy", "Utilisateur", GetItemText(UserEdit));
    setup.SetSetting("Proxy", "MotDePasse", GetItemText(PasswordEdit));
    // The clients take the proxy at once, not only at the next start.
    ClientSettings client = GetClientSettings();
    client.proxy.on = on;
    client.proxy.host = GetItemText(HostEdit);
    client.proxy.port = Variant(GetItemText(PortEdit)).ToInt();
    client.proxy.user = GetItemText(UserEdit);
    client.proxy.password = GetItemText(PasswordEdit);
    SetClientSettings(client);
    Dialog::OnOK();
}
