#pragma once

#include "tests/web/client/TestPeers.h"
#include "core/io/File.h"
#include "web/client/ClientSettings.h"

#include <string>

// Short time limits and no proxy for the client tests; restored afterwards.
class ClientSettingsScope
{
public:
    explicit ClientSettingsScope(const ProxySettings& proxy = ProxySettings());
    ~ClientSettingsScope();

private:
    ClientSettings saved;
};

// A temporary file holding the bytes; deleted by the destructor.
class TempFile
{
public:
    explicit TempFile(const std::string& bytes);
    ~TempFile();
    const File& GetPath() const { return path; }

private:
    File path;
};

std::string Std(const String& text);
std::string PortText(int port);
