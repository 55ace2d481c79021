#pragma once

#include "core/text/String.h"

#include <vector>

class Setup;
struct PublishingServer;

// The recent own servers of the section "Fichiers", most recent first, over
// the list the settings hold. An address of a server marked ISAPI carries the
// suffix " (ISAPI)".
class RecentServers
{
public:
    explicit RecentServers(std::vector<PublishingServer>& servers) : servers(servers) {}

    // Moves or puts the server first; the ninth entry goes.
    void Add(const String& address, bool isapi, const String& user, const String& password);
    int GetCount() const { return static_cast<int>(servers.size()); }
    bool IsISAPI(int index) const;
    // The address without its ISAPI mark.
    String GetAddress(int index) const;
    String GetUser(int index) const;
    String GetPassword(int index) const;

    static constexpr int MaxEntries = 8;
    static constexpr const char* IsapiMark = " (ISAPI)";

private:
    std::vector<PublishingServer>& servers;
};

// The online service's account that uploads use: the test account of the
// settings ([Fichiers] CompteTest, MotDePasseTest) while the flag is set, else
// the user's own.
String GetOnlineLogin(const Setup& setup);
String GetOnlinePassword(const Setup& setup);
// A test account is set (without one the test radio is disabled).
bool HasOnlineTestAccount(const Setup& setup);
