#pragma once

#include "ui/window/DialogBases.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class Publisher;
class Setup;
class Study;
class PublishWizard;

// What the pages of the publishing wizard share: the publication they fill,
// the study published, and the publish operation the last page starts.
struct PublishWizardContext
{
    Publisher& publisher;
    Study* study = nullptr;
    // Runs the publication (the copy page's Finish); open: show the published
    // study's page at the end. True when the study was published.
    std::function<bool(bool open)> runPublication;
};

enum class PublishPageId
{
    Help,
    Style,
    Variables,
    Security,
    Link,
    Pages,
    Local,
    Server,
    Conditions,
    Copy,
};

// The wizard's sheet with the pages of a web publication or of a local copy.
class PublishWizard : public PropSheet
{
public:
    explicit PublishWizard(PublishWizardContext& context);
    ~PublishWizard() override;

    // The code a page's next or back gives to go to that page (0 when the
    // wizard does not hold it).
    int PageCode(PublishPageId id) const;
    PropPage* GetPublishPage(PublishPageId id) const;
    // [Publication] Simplifiée: the advanced options are skipped.
    bool IsSimplified() const;
    PublishWizardContext& GetContext() { return context; }
    Publisher& GetPublisher() { return context.publisher; }
    Setup& GetSetup();

private:
    void AddPublishPage(PublishPageId id, std::unique_ptr<PropPage> page);

    PublishWizardContext& context;
    std::vector<std::pair<PublishPageId, std::unique_ptr<PropPage>>> pages;
};

// A page of the wizard: its template and the wizard it belongs to.
class PublishPage : public PropPage
{
public:
    PublishPage(const char* templateName, PublishWizard& wizard) : PropPage(templateName), wizard(wizard) {}

protected:
    Publisher& GetPublisher() { return wizard.GetPublisher(); }
    Setup& GetSetup() { return wizard.GetSetup(); }
    void SetButtons(bool back, bool next, bool finish);

    PublishWizard& wizard;
};
