#pragma once

#include <memory>

class Server;

// Installs, for the lifetime of the object, the study server's page services
// for the sheets' page writers: picture files go to the served study's pages
// folder, links to the study's address, and the carried fields through the
// server's compaction of answer fields; and for the objects on the pages the
// server's links with the connection's parameters (PageServer) and the call
// of their external scripts (ExternalScripts). The server's start-up holds one
// while it serves.
class ScopedSheetPageServices
{
public:
    explicit ScopedSheetPageServices(Server& server);
    ~ScopedSheetPageServices();
    ScopedSheetPageServices(const ScopedSheetPageServices&) = delete;
    ScopedSheetPageServices& operator=(const ScopedSheetPageServices&) = delete;

private:
    struct Installed;
    std::unique_ptr<Installed> installed;
};
