#pragma once

#include "core/text/String.h"

class SettingsStore;

// The settings of the outbound clients, shared by the whole process: the proxy
// of section "Proxy" and the time limits of section "MiseAuPoint". They are
// kept under one lock (clientSettingsLock in ClientSettings.cpp) and read as
// copies, since uploads, the study server and the shell may call at once.
struct ProxySettings
{
    bool on = false;
    String host;
    int port = 0;
    String user;
    String password; // clear in memory only; the settings file keeps it packed
};

struct ClientSettings
{
    ProxySettings proxy;
    // Number of 1 ms waits allowed in each wait loop of the TLS client.
    int timeOutHTTPS = 60000;
    // Send and receive time limit of the HTTP and FTP client, in seconds.
    int timeOutPublication = 600;
    // Time limit of one mail dialogue, in seconds.
    int timeOutSMTP = 120;
};

ClientSettings GetClientSettings();
void SetClientSettings(const ClientSettings& settings);
// Reads the keys present in the store; the values already set are the defaults.
void LoadClientSettings(SettingsStore& store);

// A failed connection through the proxy that worked directly switches the
// proxy off for the rest of the run (HTTP client only).
bool IsProxyDisabledForRun();
void SetProxyDisabledForRun(bool disabled);
