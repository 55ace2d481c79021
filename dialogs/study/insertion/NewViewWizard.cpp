/*
 * Builds the new-view wizard from the pages asked for and runs it as one modal property sheet. Run
 * writes the roles into a ViewWizardPlan in a fixed order, then makes and adds one page per role
 * in that same order, so a role's index in the plan is also its page index in the sheet. The kind
 * and mode pages steer by that index, so Next and Back can jump over the pages of the other kind
 * of view. The last kind and the construction mode are shared through two function statics.
 */
#include "dialogs/study/insertion/NewViewWizard.h"

#include "dialogs/study/insertion/BoardStylePage.h"
#include "dialogs/study/insertion/GraphPages.h"

#include "core/text/Variant.h"
#include "objects/Object.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "sheets/SheetList.h"
#include "study/Study.h"
#include "ui/window/DialogBases.h"

#include <memory>
#include <vector>

namespace {

enum class ViewPageRole
{
    Type,
    BoardMode,
    BoardStyle,
    GraphStyle,
    GraphTest
};

// The pages of one run, and the index of each role (-1 when absent).
struct ViewWizardPlan
{
    std::vector<ViewPageRole> roles;
    int IndexOf(ViewPageRole role) const
    {
        for (int i = 0; i < static_cast<int>(roles.size()); ++i)
            if (roles[static_cast<size_t>(i)] == role)
                return i;
        return -1;
    }
};

// Control ids count within one page template, so 3 and 4 name the two kinds on the Type page and
// the two construction modes on the BoardMode page.
constexpr int ViewTypeBoardId = 3;
constexpr int ViewTypeGraphId = 4;
constexpr int ViewTypeBoardTextId = 5;
constexpr int ViewTypeGraphTextId = 6;
constexpr int ViewModeAutomaticId = 3;
constexpr int ViewModeStepId = 4;

// Serves Type and BoardMode, and also GraphTest when the run has no GraphStyle page. It keeps a
// reference to Run's plan, which must outlive the page and hold all its roles before a page is
// shown.
class NewViewPage : public PropPage
{
public:
    NewViewPage(const char* templateName, ViewPageRole role, const ViewWizardPlan& plan, Study& study, Sheet& sheet)
        : PropPage(templateName), role(role), plan(plan), study(study), sheet(sheet)
    {
    }

protected:
    bool OnInitDialog() override
    {
        PropPage::OnInitDialog();
        if (role == ViewPageRole::Type)
            CheckRadio(ViewTypeBoardId, ViewTypeGraphId,
                       NewViewWizard::RememberedKind() == 2 ? ViewTypeGraphId : ViewTypeBoardId);
        if (role == ViewPageRole::BoardMode)
            CheckRadio(ViewModeAutomaticId, ViewModeStepId,
                       NewViewWizard::AutomaticConstruction() ? ViewModeAutomaticId : ViewModeStepId);
        return true;
    }

    bool OnSetActive() override
    {
        if (role == ViewPageRole::Type)
            ShowTypeDescription();
        const bool first = plan.IndexOf(role) == 0;
        platform::DWORD buttons = platform::PSWIZB_NEXT;
        // Run puts Type first, so it has nothing before it; another page gets Back unless it opens
        // the wizard.
        if (!first && role != ViewPageRole::Type)
            buttons |= platform::PSWIZB_BACK;
        GetSheet()->SetWizardButtons(buttons);
        return true;
    }

    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override
    {
        if (role == ViewPageRole::Type && control != nullptr && (id == ViewTypeBoardId || id == ViewTypeGraphId))
        {
            NewViewWizard::RememberedKind() = id == ViewTypeGraphId ? 2 : 1;
            ShowTypeDescription();
        }
        return PropPage::OnCommand(id, code, control);
    }

    int OnWizardNext() override
    {
        if (role == ViewPageRole::Type)
        {
            // The radio button is read again here and decides the kind; SetKind changes the sheet
            // now, not when the wizard finishes.
            const int kind = IsItemChecked(ViewTypeGraphId) ? 2 : 1;
            NewViewWizard::RememberedKind() = kind;
            if (study.sheets)
                study.sheets->SetKind(sheet, kind);
            // With all five pages the order is Type 0, GraphStyle 1, GraphTest 2, BoardMode 3,
            // BoardStyle 4: a graph answers 2, and a dashboard answers 4, which skips the graph
            // pages.
            return GoTo(kind == 2 ? ViewPageRole::GraphStyle : ViewPageRole::BoardMode);
        }
        if (role == ViewPageRole::BoardMode)
        {
            NewViewWizard::AutomaticConstruction() = IsItemChecked(ViewModeAutomaticId);
            return GoTo(ViewPageRole::BoardStyle);
        }
        return 0;
    }

    int OnWizardBack() override
    {
        // The page just before BoardMode may be GraphTest, so an ordinary step back would land in
        // the graph pages.
        if (role == ViewPageRole::BoardMode)
            return GoTo(ViewPageRole::Type);
        return 0;
    }

private:
    // The wizard's answer for that page: its index plus 1, or staying put when it is absent.
    int GoTo(ViewPageRole target) const
    {
        const int index = plan.IndexOf(target);
        return index >= 0 ? index + 1 : -1;
    }

    void ShowTypeDescription()
    {
        const bool graph = IsItemChecked(ViewTypeGraphId);
        ShowItem(ViewTypeBoardTextId, !graph);
        ShowItem(ViewTypeGraphTextId, graph);
    }

    ViewPageRole role;
    const ViewWizardPlan& plan;
    Study& study;
    Sheet& sheet;
};

const char* ViewPageTemplate(ViewPageRole role)
{
    switch (role)
    {
    case ViewPageRole::Type: return "IDD_STUDY_VIEWTYPE";
    case ViewPageRole::BoardMode: return "IDD_STUDY_VIEWMODE";
    case ViewPageRole::BoardStyle: return "IDD_STUDY_VIEWBOARD";
    case ViewPageRole::GraphStyle: return "IDD_STUDY_VIEWGRAPH";
    case ViewPageRole::GraphTest: return "IDD_STUDY_VIEWTEST";
    }
    return "IDD_STUDY_VIEWTYPE";
}

} // namespace

int& NewViewWizard::RememberedKind()
{
    static int kind = 1;
    return kind;
}

// Unlike the kind, this does not carry over from one wizard to the next: Run sets it again from
// onlySheet once it has a page to show.
bool& NewViewWizard::AutomaticConstruction()
{
    static bool automatic = true;
    return automatic;
}

NewViewWizard::NewViewWizard(Study& study, Sheet& sheet, const NewViewWizardPages& pages, Setup& setup)
    : study(study), sheet(sheet), pages(pages), setup(setup)
{
}

int NewViewWizard::RunWizard(PropSheet& wizard) { return static_cast<int>(wizard.DoModal(nullptr)); }

bool NewViewWizard::Run()
{
    ViewWizardPlan plan;
    // The order matters: GraphStyle must come before GraphTest, whose page takes a reference to
    // it, and Type must come first because it shows no Back button.
    const std::pair<bool, ViewPageRole> wanted[] = {{pages.sheetType, ViewPageRole::Type},
                                                    {pages.graphStyle, ViewPageRole::GraphStyle},
                                                    {pages.sheetTest, ViewPageRole::GraphTest},
                                                    {pages.boardMode, ViewPageRole::BoardMode},
                                                    {pages.boardStyle, ViewPageRole::BoardStyle}};
    for (const auto& [present, role] : wanted)
        if (present)
            plan.roles.push_back(role);
    if (plan.roles.empty())
        return false;
    // The automatic construction is offered first for the study's only sheet.
    AutomaticConstruction() = pages.onlySheet;
    // Declared before the wizard, so the pages are destroyed after the sheet, which is given bare
    // pointers to them.
    std::vector<std::unique_ptr<PropPage>> made;
    PropSheet wizard(Literal("Nouvelle vue").GetText(), 0);
    wizard.SetWizardMode();
    // Points to a page owned by made; moving the unique_ptr leaves the page at the same address.
    GraphStylePage* graphStyle = nullptr;
    for (ViewPageRole role : plan.roles)
    {
        if (role == ViewPageRole::GraphStyle)
        {
            auto page = std::make_unique<GraphStylePage>(sheet, setup, !pages.fromViewCommand, plan.IndexOf(role) == 0);
            graphStyle = page.get();
            made.push_back(std::move(page));
        }
        else if (role == ViewPageRole::GraphTest && graphStyle)
            made.push_back(std::make_unique<SheetTestPage>(sheet, *graphStyle, &setup));
        else if (role == ViewPageRole::BoardStyle)
            made.push_back(std::make_unique<BoardStylePage>(sheet, setup, AutomaticConstruction(), plan.IndexOf(role) == 0));
        else
            made.push_back(std::make_unique<NewViewPage>(ViewPageTemplate(role), role, plan, study, sheet));
        wizard.AddPage(made.back().get());
    }
    return RunWizard(wizard) == static_cast<int>(platform::ID_WIZFINISH);
}
