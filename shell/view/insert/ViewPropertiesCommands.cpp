// The property commands: the selection's sheet on a named page, the
// context object's sheet on the page of the part clicked, and "Tests".
#include "shell/view/insert/ViewInsertCommands.h"

#include "core/Service.h"
#include "objects/Object.h"
#include "sheets/Sheet.h"
#include "shell/view/View.h"
#include "shell/view/ViewObjectProperties.h"
#include "shell/view/insert/ViewInsertState.h"
#include "shell/view/insert/ViewPropertyChoice.h"

namespace
{

// One row of the page table: the two page names that SelectionProperties hands on together, empty
// where a row gives none.
struct PropertiesPageNames
{
    const char* page;
    const char* second;
};

// By the argument of the page commands.
constexpr PropertiesPageNames PropertiesPages[] = {
    {"", ""},        {"Contenu", ""},  {"Zones", ""},     {"Calcul", ""},    {"Valeurs", "Tests"},
    {"Fonctionnement", ""}, {"Tableau", ""}, {"Graphique", ""}, {"Affichage", ""},
};

// Index of the "Tableau" row in PropertiesPages; it must follow that row if the table is
// reordered.
constexpr int PropertiesTablePage = 6;

// Runs the launcher, again while a variable or group card's asks for it.
void PropertiesLaunch(Sheet& sheet, unsigned kind, const String& page, const String& second)
{
    ViewObjectProperties& sheets = Service<ViewObjectProperties>::Get();
    // The sheet opens before the kind is tested, so every kind gets at least one run. Variable and
    // group cards repeat until the launcher answers false; other kinds stop after the first.
    while (sheets.OpenWithSecond(sheet, kind, page, second) && PropertiesRunAgain(kind))
    {
    }
}

} // namespace

void View::ShowSelectionProperties(const String& page, const String& second)
{
    // Editing ends before the kind is chosen, so the choice reads the objects as they stand
    // afterwards.
    EndEdit(true);
    if (const unsigned kind = ChooseSelectionPropertiesKind(*sheet))
        PropertiesLaunch(*sheet, kind, page, second);
    Invalidate(nullptr);
}

void View::ShowContextProperties()
{
    EndEdit(true);
    Object* object = GetContextObject();
    String page;
    // With no context object, or a kind that has no property sheet, this leaves without a repaint,
    // though editing has already ended.
    if (!object || !ChooseContextPropertiesPage(*object, contextPart, page))
        return;
    PropertiesLaunch(*sheet, object->GetKind(), page, String());
    Invalidate(nullptr);
}

namespace viewcmd
{

void SelectionProperties(View& view, int page)
{
    // An index outside 0 to 8 falls back to row 0, whose names are empty; index 4 gives "Valeurs"
    // and "Tests". The bound 9 is the table's row count and must change with it.
    const PropertiesPageNames& names = PropertiesPages[page >= 0 && page < 9 ? page : 0];
    view.ShowSelectionProperties(Literal(names.page), Literal(names.second));
}

void ContextProperties(View& view, int) { view.ShowContextProperties(); }

void PictureProperties(View& view, int)
{
    (void)Service<ViewObjectProperties>::Get().Open(*view.GetSheet(), KindMedia, Literal("Contenu"));
    view.Redraw();
}

void Tests(View& view, int)
{
    Sheet& sheet = *view.GetSheet();
    // Variable cards come first: if both kinds are selected, the group cards are not processed
    // here.
    if (sheet.HasSelectedObjects(KindVariableCard, false))
    {
        // Set before the call below, because the property sheet opens inside it.
        GetViewInsertState().showTests = true;
        SelectionProperties(view, PropertiesTablePage);
        return;
    }
    if (!sheet.HasSelectedObjects(KindGroupCard, false))
        return;
    view.EndEdit(true);
    ObjectList groups;
    sheet.CollectObjects(KindGroupCard, true, false, groups);
    // Each selected group is recomputed before its tests are shown and the whole sheet is
    // recalculated.
    for (Object* group : groups)
        group->Recompute();
    sheet.ShowGroupTests();
    (void)sheet.Recalculate(true);
    view.Redraw();
}

} // namespace viewcmd
