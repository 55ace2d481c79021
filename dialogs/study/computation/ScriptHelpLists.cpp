/*
 * Fills three linked list boxes that help write a script and puts the chosen entry into an edit
 * control. Updates run one way: Fill selects the first category and calls OnCategory, which
 * rebuilds the items and calls OnItem, which fills or hides the third list. The rows of the items
 * list and the items vector share their indexes, and both insertion handlers end in Insert.
 */
#include "dialogs/study/computation/ScriptHelpLists.h"

#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "survey/Question.h"
#include "ui/window/ControlFunctions.h"
#include "ui/window/DialogBases.h"

#include <algorithm>

ScriptHelpLists::ScriptHelpLists(Dialog& dialog, const Controls& controls, const Survey*& survey)
    : dialog(dialog), controls(controls), survey(survey)
{
}

void ScriptHelpLists::InsertItem()
{
    if (const ScriptCatalogueItem* item = ChosenItem())
        Insert(item->insertion);
}

void ScriptHelpLists::InsertItemCategory()
{
    const int label = dialog.GetListSelection(controls.itemCategories);
    if (label >= 0)
        Insert("\"" + GetListBoxText(dialog.GetItem(controls.itemCategories).GetHandle(), label) + "\"");
}

void ScriptHelpLists::Fill()
{
    // OnCategory is called directly because a list box sends no selection notice for a row chosen
    // by code.
    FillListBox(dialog.GetItem(controls.categories).GetHandle(), ScriptCatalogueCategories(false));
    dialog.SetListSelection(controls.categories, 0);
    OnCategory();
}

void ScriptHelpLists::OnCategory()
{
    // With no row selected the index is negative, and the clamp falls back to category 0.
    category = std::max(0, dialog.GetListSelection(controls.categories));
    items = ScriptCatalogueItems(category, survey);
    Strings texts;
    for (const ScriptCatalogueItem& item : items)
        texts.AddString(item.text);
    FillListBox(dialog.GetItem(controls.items).GetHandle(), texts);
    OnItem();
}

const ScriptCatalogueItem* ScriptHelpLists::ChosenItem() const
{
    const int chosen = dialog.GetListSelection(controls.items);
    // The pointer goes into items, so it holds only until OnCategory replaces that vector.
    return chosen >= 0 && chosen < static_cast<int>(items.size()) ? &items[static_cast<size_t>(chosen)] : nullptr;
}

void ScriptHelpLists::OnItem()
{
    const ScriptCatalogueItem* item = ChosenItem();
    const bool closed = category == ScriptCatalogueVariables && item && item->question && item->question->IsClosed();
    FillListBox(dialog.GetItem(controls.itemCategories).GetHandle(), closed ? item->question->GetModalities() : Strings());
    dialog.ShowItem(controls.itemCategories, closed);
}

void ScriptHelpLists::Insert(const String& inserted)
{
    if (inserted.IsEmpty())
        return;
    const platform::HWND edit = dialog.GetItem(controls.edit).GetHandle();
    (void)platform::SendMessage(edit, platform::EM_REPLACESEL, 1, reinterpret_cast<platform::LPARAM>(inserted.GetText()));
    dialog.FocusItem(controls.edit);
}
