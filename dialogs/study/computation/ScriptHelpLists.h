#pragma once

#include "dialogs/study/computation/ScriptSyntaxCatalogue.h"

#include <vector>

class Dialog;
class Survey;

// The syntax help's three lists beside a script edit: the categories, the
// items of the chosen one and, for a closed question, its categories. A
// double click inserts the item (or the category's label, quoted) at the
// edit's caret. The dialog maps its lists' notifications to the handlers.
class ScriptHelpLists
{
public:
    struct Controls
    {
        int edit;
        int categories;
        int items;
        int itemCategories;
    };
    ScriptHelpLists(Dialog& dialog, const Controls& controls, const Survey*& survey);

    // The categories listed, the first chosen (from the dialog's OnInitDialog).
    void Fill();
    const ScriptCatalogueItem* ChosenItem() const;

    // The list's selection changed (categories, items); a double click on an
    // item or on a category of its question.
    void OnCategory();
    void OnItem();
    void InsertItem();
    void InsertItemCategory();

private:
    void Insert(const String& inserted);

    Dialog& dialog;
    Controls controls;
    const Survey*& survey;
    int category = 0;
    std::vector<ScriptCatalogueItem> items;
};
