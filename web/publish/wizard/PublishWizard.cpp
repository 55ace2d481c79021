/*
 * Assembles the publication wizard from the pages that suit the job and gives those pages their
 * means of navigation. The constructor adds pages according to two publisher flags, local and
 * forms, and the order of the calls is the order the user sees. Pages ask PageCode for the value
 * that makes the wizard jump, and it depends on that same order. Settings are reached through the
 * publisher in the context, which the caller must keep alive as long as the wizard.
 */
#include "web/publish/wizard/PublishWizard.h"

#include "core/text/String.h"
#include "shell/settings/Setup.h"
#include "web/publish/Publisher.h"
#include "web/publish/wizard/PublishCopyPages.h"
#include "web/publish/wizard/PublishIntroPages.h"
#include "web/publish/wizard/PublishLinkPages.h"
#include "web/publish/wizard/PublishLocalPage.h"
#include "web/publish/wizard/PublishSecurityPage.h"
#include "web/publish/wizard/PublishServerPage.h"
#include "web/publish/wizard/PublishStylePage.h"

// A web publication without forms gets Help, Style, Security, Pages, Server, Conditions and Copy;
// a local copy with forms gets Style, Variables, Link, Local and Copy. Both flags are read once,
// here, so changing them later does not alter the set of pages.
PublishWizard::PublishWizard(PublishWizardContext& context)
    : PropSheet(Literal("Publier l'enquête sur Internet").GetText(), 0), context(context)
{
    SetWizardMode(true);
    const bool local = context.publisher.local;
    const bool forms = context.publisher.forms;
    if (!local)
        AddPublishPage(PublishPageId::Help, std::make_unique<PublishHelpPage>(*this));
    AddPublishPage(PublishPageId::Style, std::make_unique<PublishStylePage>(*this));
    if (forms)
        AddPublishPage(PublishPageId::Variables, std::make_unique<PublishVariablesPage>(*this));
    if (!local)
        AddPublishPage(PublishPageId::Security, std::make_unique<PublishSecurityPage>(*this));
    if (forms)
        AddPublishPage(PublishPageId::Link, std::make_unique<PublishLinkPage>(*this));
    if (!local)
        AddPublishPage(PublishPageId::Pages, std::make_unique<PublishPagesPage>(*this));
    if (local)
        AddPublishPage(PublishPageId::Local, std::make_unique<PublishLocalPage>(*this));
    else
    {
        AddPublishPage(PublishPageId::Server, std::make_unique<PublishServerPage>(*this));
        AddPublishPage(PublishPageId::Conditions, std::make_unique<PublishConditionsPage>(*this));
    }
    AddPublishPage(PublishPageId::Copy, std::make_unique<PublishCopyPage>(*this));
}

PublishWizard::~PublishWizard() = default;

// The sheet gets a plain pointer while pages owns the object. The pointer must be handed over
// first, as page is empty after the move. Adding to both in one place keeps their positions equal,
// on which PageCode depends.
void PublishWizard::AddPublishPage(PublishPageId id, std::unique_ptr<PropPage> page)
{
    AddPage(page.get());
    pages.emplace_back(id, std::move(page));
}

// Counts from 1: in the web wizard without forms the server page is at index 4 and gives 5. A page
// that was not added gives 0, the value handlers return for no jump, so asking for it leads to the
// ordinary next or previous page.
int PublishWizard::PageCode(PublishPageId id) const
{
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (pages[i].first == id)
            return static_cast<int>(i) + 1;
    return 0;
}

// Null when this kind of publication has no such page, so callers must test the result.
PropPage* PublishWizard::GetPublishPage(PublishPageId id) const
{
    for (const auto& entry : pages)
        if (entry.first == id)
            return entry.second.get();
    return nullptr;
}

bool PublishWizard::IsSimplified() const { return context.publisher.GetSetup().GetFlagSetting("Publication", "Simplifiée"); }

Setup& PublishWizard::GetSetup() { return context.publisher.GetSetup(); }

// Finish takes the place of Next when both are asked for, and with neither just Back can remain.
// Does nothing while the page has no sheet.
void PublishPage::SetButtons(bool back, bool next, bool finish)
{
    if (platform::PropertySheetBase* sheet = GetSheet())
        sheet->SetWizardButtons((back ? platform::PSWIZB_BACK : 0) |
                                (finish ? platform::PSWIZB_FINISH : next ? platform::PSWIZB_NEXT : 0));
}
