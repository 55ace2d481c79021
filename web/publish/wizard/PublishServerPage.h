#pragma once

#include "web/publish/wizard/PublishWizard.h"

// "Serveur de destination": the study's name on the server, and the online
// service with its test or own account, or an own server (a recent one or
// another) with its account.
class PublishServerPage : public PublishPage
{
public:
    explicit PublishServerPage(PublishWizard& wizard);

    enum Control
    {
        DestinationCombo = 3,
        StudyNameEdit = 5,
        TestAccountRadio = 6,
        OwnAccountRadio = 7,
        TestAccountNote = 8,
        OnlineLoginEdit = 10,
        OnlinePasswordEdit = 12,
        SubscribeButton = 13,
        ProxyButton = 14,
        ServerNameEdit = 16,
        PortEdit = 18,
        AccountEdit = 20,
        PasswordEdit = 22,
        IsapiCheck = 23,
        PlainHttpWarning = 24,
    };

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardBack() override;
    int OnWizardNext() override;

private:
    void OnDestination();
    void ShowDestinationControls();
    void UpdateButtons();
    bool IsOwnServerChosen() const;

    bool filling = false;
};

// The name and port a recent server's address fills in: host and path, with
// "https://" in front for https; the address's port, else the scheme's.
void RecentServerFields(const String& address, String& name, int& port);
