/*
 * Keeps the list of recently used own servers and picks the account for uploads to the online
 * service. RecentServers edits the settings' vector in place, so its changes are seen by the
 * list's owner at once. Its getters return empty strings or false for an index out of range.
 */
#include "web/publish/PublishingAccounts.h"

#include "shell/settings/Setup.h"

#include <cstring>

void RecentServers::Add(const String& address, bool isapi, const String& user, const String& password)
{
    const String marked = isapi ? address + IsapiMark : address;
    // The ISAPI mark is part of the compared text, so the same address with and without it makes
    // two entries. Removing matches first keeps a server that is added again from being listed
    // twice.
    for (auto it = servers.begin(); it != servers.end();)
        it = it->address.Equals(marked, true) ? servers.erase(it) : it + 1;
    PublishingServer entry;
    entry.address = marked;
    entry.user = user;
    entry.password = password;
    servers.insert(servers.begin(), entry);
    if (servers.size() > static_cast<std::size_t>(MaxEntries))
        servers.resize(MaxEntries);
}

bool RecentServers::IsISAPI(int index) const
{
    return index >= 0 && index < GetCount() && servers[static_cast<std::size_t>(index)].address.FindText(IsapiMark) >= 0;
}

String RecentServers::GetAddress(int index) const
{
    if (index < 0 || index >= GetCount())
        return String();
    const String& address = servers[static_cast<std::size_t>(index)].address;
    const int mark = static_cast<int>(std::strlen(IsapiMark));
    // The mark has 8 characters: "host (ISAPI)" is 12 long and gives back the 4 of "host".
    return IsISAPI(index) ? address.Left(address.GetLength() - mark) : address;
}

String RecentServers::GetUser(int index) const
{
    return index >= 0 && index < GetCount() ? servers[static_cast<std::size_t>(index)].user : String();
}

String RecentServers::GetPassword(int index) const
{
    return index >= 0 && index < GetCount() ? servers[static_cast<std::size_t>(index)].password : String();
}

String GetOnlineLogin(const Setup& setup)
{
    return setup.onlineAccount.flag ? setup.GetSetting("Fichiers", "CompteTest") : setup.onlineAccount.login;
}

String GetOnlinePassword(const Setup& setup)
{
    return setup.onlineAccount.flag ? setup.GetSetting("Fichiers", "MotDePasseTest") : setup.onlineAccount.password;
}

bool HasOnlineTestAccount(const Setup& setup) { return !setup.GetSetting("Fichiers", "CompteTest").IsEmpty(); }
