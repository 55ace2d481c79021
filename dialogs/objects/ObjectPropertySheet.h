#pragma once

#include "core/text/String.h"
#include "shell/view/ViewObjectProperties.h"

#include <memory>
#include <vector>

class ObjectPage;
class ObjectProperties;
class PropSheet;
class Sheet;

// The tab captions of the property sheet of an object kind, in page order
// (empty for a kind that has none).
std::vector<const char*> ObjectPageCaptions(unsigned kind);
// The caption of the sheet of that kind ("Propriétés des légendes" ...).
String ObjectSheetTitle(unsigned kind);
// The captions of the kinds' tabs still shown by the "later" page, as
// "<kind>:<caption>"; each page that lands takes its tab off this list.
std::vector<String> ObjectPagesStillToCome();

// One kind's sheet over the sheet's objects, with that kind's pages, opened
// on the named tab (either name), else on the kind's remembered page.
class ObjectPropertySheet
{
public:
    ObjectPropertySheet(Sheet& sheet, unsigned kind, const String& pageName, const String& secondName = String());
    // The pages of another kind's layout over the objects of kind, under that
    // layout's title, opened on its first page.
    ObjectPropertySheet(Sheet& sheet, unsigned kind, unsigned layoutKind, bool selectionOnly);
    // The sheet of the kind's default style (the questions' "Contenu",
    // "Zones", "Fonctionnement" and "Affichage"; the variable cards'
    // "Valeurs", "Calcul", "Tableau", "Graphique" and "Affichage"), opened on
    // the named page, else on its first one.
    struct StyleMode
    {
    };
    ObjectPropertySheet(Sheet& sheet, unsigned kind, StyleMode, const String& pageName = String());
    // The simple one-page dialog of variable cards ("Variable").
    struct SimpleForm
    {
    };
    ObjectPropertySheet(Sheet& sheet, unsigned kind, SimpleForm);
    // The card options of a factorial map ("Représentation", "Axes", "Analyse").
    struct CardOptionsForm
    {
    };
    ObjectPropertySheet(Sheet& sheet, unsigned kind, CardOptionsForm);
    virtual ~ObjectPropertySheet();

    // The modal run; OK applies every page shown to the objects concerned
    // and marks the study modified when one changed. After a text-box sheet
    // the empty text boxes go, whatever the result.
    int Run();

    int GetStartPage() const;
    int GetPageCount() const { return static_cast<int>(pages.size()); }
    ObjectPage& GetPage(int index) const { return *pages[static_cast<size_t>(index)]; }
    bool IsSelectionOnly() const;
    ObjectProperties& GetProperties() const { return *properties; }

    // The page each kind was closed on last (kept for the run).
    static int& RememberedPage(unsigned kind);

protected:
    // The modal run of the assembled sheet (tests drive it).
    virtual int RunSheet(PropSheet& propertySheet);
    // The dialogs a page asked for by closing the sheet with OK (tests drive them).
    virtual int RunCardOptions(ObjectPropertySheet&& options);
    virtual void ShowCardResults(class CardResultsDialog&& dialog);

private:
    void RunFollowingDialogs();

    Sheet& sheet;
    unsigned kind;
    std::unique_ptr<ObjectProperties> properties;
    std::vector<std::unique_ptr<ObjectPage>> pages;
};

// The builders of the view's property commands, one per kind.
// Variable cards: their sheet, or their simple dialog when the settings ask
// for it; the switch of either opens the other.
int ShowVariableProperties(Sheet& sheet, const String& name1, const String& name2);
// The group card's sheet, or its one-page dialog "Groupe" when the settings ask for the simple dialogs.
int ShowGroupProperties(Sheet& sheet, const String& name1, const String& name2);
int ShowCompoundProperties(Sheet& sheet, const String& name1, const String& name2);
int ShowCharacteristicsProperties(Sheet& sheet, const String& name1, const String& name2);
int ShowShapeProperties(Sheet& sheet, const String& name1, const String& name2);
int ShowLegendProperties(Sheet& sheet, const String& name1, const String& name2);
int ShowTitleSheet(Sheet& sheet, const String& name1, const String& name2);
int ShowObjectFormatSheet(Sheet& sheet, const String& name1, const String& name2);
int ShowNodeProperties(Sheet& sheet, const String& name1, const String& name2);
int ShowExternProperties(Sheet& sheet, const String& name1, const String& name2);
int ShowMediaProperties(Sheet& sheet, const String& name1, const String& name2);
int ShowRelationProperties(Sheet& sheet, const String& name1, const String& name2);
// The variable card pages over the sheet's tree nodes ("Format..." of the
// node page); the node sheet's remembered page is kept.
int ShowNodeVariableSheet(Sheet& sheet, bool selectionOnly);
// The question sheet; newQuestion marks a question just made by the view,
// which takes it away again when the result is Cancel.
int ShowInputProperties(Sheet& sheet, const String& name1, const String& name2, bool newQuestion);
// The sheet of the questions' default style of the form.
int ShowInputStyleProperties(Sheet& sheet);
// The sheet of the variable cards' default style ("Propriétés des variables").
int ShowVariableStyleProperties(Sheet& sheet);
int ShowObjectKindProperties(Sheet& sheet, unsigned kind, const String& name1, const String& name2);

// The launchers of the view's property commands.
class StudyObjectProperties : public ViewObjectProperties
{
public:
    bool Open(Sheet& sheet, unsigned kind, const String& page) override;
    bool OpenWithSecond(Sheet& sheet, unsigned kind, const String& page, const String& second) override;
};
