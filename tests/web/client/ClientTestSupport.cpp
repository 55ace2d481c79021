/*
 * Gives the client tests known global settings and puts the old ones back, and holds their small
 * helpers for files and text.
 */
#include "tests/web/client/ClientTestSupport.h"

#include "core/io/OutputStream.h"
#include "web/client/InternetClient.h"

#include <cstdlib>

ClientSettingsScope::ClientSettingsScope(const ProxySettings& proxy) : saved(GetClientSettings())
{
    ClientSettings settings;
    settings.proxy = proxy;
    settings.timeOutHTTPS = 3000;
    settings.timeOutPublication = 5;
    settings.timeOutSMTP = 5;
    SetClientSettings(settings);
    // This switch is global too: a test that met a dead proxy leaves it set, so it is cleared on
    // entry and on exit.
    SetProxyDisabledForRun(false);
    // Proxies of the environment must not take the local test exchanges.
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    setenv("NO_PROXY", "127.0.0.1,localhost", 1);
}

ClientSettingsScope::~ClientSettingsScope()
{
    SetClientSettings(saved);
    SetProxyDisabledForRun(false);
}

TempFile::TempFile(const std::string& bytes) : path(File::MakeTempFile())
{
    FileOutputStream out;
    if (out.Create(path))
        (void)out.Write(bytes.data(), static_cast<int>(bytes.size()));
}

TempFile::~TempFile()
{
    (void)path.Delete();
}

std::string Std(const String& text)
{
    // The length is passed along so that a NUL inside the text does not cut it.
    return std::string(text.GetText(), static_cast<size_t>(text.GetLength()));
}

std::string PortText(int port)
{
    return std::to_string(port);
}
