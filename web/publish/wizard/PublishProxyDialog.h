#pragma once

#include "ui/window/DialogBases.h"

class Setup;

// "Accès Internet": the proxy of the outbound clients ([Proxy]).
class PublishProxyDialog : public Dialog
{
public:
    explicit PublishProxyDialog(Setup& setup);

    enum Control
    {
        ProxyCheck = 3,
        HostEdit = 5,
        PortEdit = 7,
        UserEdit = 9,
        PasswordEdit = 11,
    };

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void EnableFields();

    Setup& setup;
};

// The proxy named by a "ProxyServer" value: the part after "ftp=" up to the
// next ';' when there is one, then the host before the first ':' and the
// number after it. False when no host is named.
bool ParseProxyServer(const String& value, String& host, int& port);
