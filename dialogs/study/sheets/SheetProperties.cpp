/*
 * Assembles the property pages that fit a sheet's kind and runs them as one modal window. Run
 * builds the pages, hands the window to the virtual RunSheet, which a derived class can replace,
 * and then records which page was active. Only an IDOK result marks the sheet's objects for layout
 * and the study as modified.
 */
#include "dialogs/study/sheets/SheetProperties.h"

#include "dialogs/study/sheets/SheetPropertyPages.h"
#include "forms/pages/FormConstraintsPage.h"
#include "forms/pages/FormInternetPage.h"
#include "forms/pages/FormOptionsPage.h"
#include "forms/pages/FormSetupPage.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "study/Study.h"
#include "ui/texts/Translation.h"
#include "ui/window/DialogBases.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

bool IsFormSheetKind(int kind) { return kind == 4 || kind == 5; }

// The property sheet base without the Apply button: each page applies on OK.
class SheetPropertySheet : public PropSheet
{
public:
    using PropSheet::PropSheet;

protected:
    bool OnInitDialog() override
    {
        const bool result = PropSheet::OnInitDialog();
        ShowItem(static_cast<int>(platform::ID_APPLY_NOW), false);
        return result;
    }
};

} // namespace

SheetProperties::SheetProperties(SheetList* list, Sheet& sheet, int page) : list(list), sheet(sheet), activePage(page) {}

// These counts must match the pages that Run adds for each kind.
int SheetProperties::PageCount(const Sheet& sheet) { return IsFormSheetKind(sheet.kind) ? 5 : 3; }

int SheetProperties::RunSheet(PropSheet& propertySheet) { return static_cast<int>(propertySheet.DoModal(nullptr)); }

int SheetProperties::Run()
{
    const bool form = IsFormSheetKind(sheet.kind);
    // This vector owns the pages, while the property sheet receives bare pointers. It is declared
    // first and so outlives the property sheet.
    std::vector<std::unique_ptr<PropPage>> pages;
    if (form)
    {
        pages.push_back(std::make_unique<FormSetupPage>(sheet));
        pages.push_back(std::make_unique<SheetSizePage>(sheet));
        pages.push_back(std::make_unique<FormOptionsPage>(sheet));
        pages.push_back(std::make_unique<FormConstraintsPage>(sheet));
        pages.push_back(std::make_unique<FormInternetPage>(sheet));
    }
    else
    {
        pages.push_back(std::make_unique<SheetSetupPage>(list, sheet));
        pages.push_back(std::make_unique<SheetSizePage>(sheet));
        pages.push_back(std::make_unique<SheetRulesPage>(sheet));
    }
    const int count = static_cast<int>(pages.size());
    // An index kept from a form may not exist for a view: 4 becomes 2 when there are three pages,
    // and a negative index becomes 0.
    const int start = std::clamp(activePage, 0, count - 1);
    String title = Literal(form ? "Propriétés du formulaire" : "Propriétés de la vue");
    TranslateText(title);
    SheetPropertySheet propertySheet(title.GetText(), start);
    for (const std::unique_ptr<PropPage>& page : pages)
        propertySheet.AddPage(page.get());
    const int result = RunSheet(propertySheet);
    // A negative active index is not kept; the starting page stands in for it.
    activePage = propertySheet.GetActiveIndex() >= 0 ? propertySheet.GetActiveIndex() : start;
    if (result == platform::IDOK)
    {
        sheet.MarkObjectsForLayout();
        if (Study* study = sheet.GetStudy())
            study->SetModified(true, &sheet);
    }
    return result;
}
