/*
 * Builds, runs and follows up the property sheets of all object kinds. Tables give each kind its
 * title and tab captions, and a second table maps caption and kind to the function that makes the
 * page. Each ObjectPropertySheet constructor picks a layout, makes its pages and hands them to an
 * ObjectProperties, which runs the window. Run then asks the pages what they wrote, marks the
 * sheet and study, and opens any dialog a page asked for. The Show functions wrap this per kind;
 * cards loop between their full sheet and simple dialog.
 */
#include "dialogs/objects/ObjectPropertySheet.h"

#include "dialogs/objects/ExternObjectPage.h"
#include "dialogs/objects/ObjectProfilePage.h"
#include "dialogs/objects/ObjectProperties.h"
#include "dialogs/objects/ObjectPropertyPages.h"
#include "dialogs/objects/ObjectRulesPage.h"
#include "dialogs/objects/content/DrawnContentPages.h"
#include "dialogs/objects/content/MediaContentPage.h"
#include "dialogs/objects/content/RelationRulesPage.h"
#include "dialogs/objects/format/ObjectFormatPages.h"
#include "dialogs/objects/input/InputContent2Page.h"
#include "dialogs/objects/input/InputContentPage.h"
#include "dialogs/objects/input/InputControlPage.h"
#include "dialogs/objects/input/InputDefinePage.h"
#include "dialogs/objects/input/InputFormatPage.h"
#include "dialogs/objects/input/InputInputPage.h"
#include "dialogs/objects/input/InputOptionsPage.h"
#include "dialogs/objects/ObjectVisibilityPage.h"
#include "dialogs/objects/results/CardGraphic1Page.h"
#include "dialogs/objects/results/CardGraphic2Page.h"
#include "dialogs/objects/results/CardGraphic3Page.h"
#include "objects/results/CardObject.h"
#include "dialogs/objects/results/CardResultsDialog.h"
#include "dialogs/objects/cards/CardQuestionsPage.h"
#include "dialogs/objects/cards/CardRulesPages.h"
#include "dialogs/objects/cards/CardValuesPages.h"
#include "dialogs/objects/cards/CompoundPages.h"
#include "dialogs/objects/cards/GroupDialog.h"
#include "dialogs/objects/cards/GroupTablePage.h"
#include "dialogs/objects/results/CharacteristicsGraphicPage.h"
#include "platform/win/Input.h"
#include "dialogs/objects/results/CompoundGraphicPage.h"
#include "dialogs/objects/results/GroupGraphicPage.h"
#include "dialogs/objects/results/ResultsGraphicPage.h"
#include "dialogs/objects/results/ResultsFormatPage.h"
#include "dialogs/objects/variable/VariableContentPage.h"
#include "dialogs/objects/variable/VariableDialog.h"
#include "dialogs/objects/variable/VariableGraphicPage.h"
#include "dialogs/objects/variable/VariableRulesPage.h"
#include "dialogs/objects/variable/VariableTablePage.h"
#include "dialogs/objects/variable/VariableValuesPage.h"
#include "core/Service.h"
#include "objects/Object.h"
#include "objects/drawn/TextBox.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "study/Study.h"

#include <algorithm>

namespace {

using Field = ObjectFieldsPage::Field;

constexpr const char* LaterTemplate = "IDD_OBJPAGE_LATER";

// One sheet layout. The captions are in tab order and serve as keys too: FindOwnPage looks the
// page up by this text, so a caption changed here must change in OwnPages as well.
struct ObjectKindSheet
{
    unsigned kind;
    const char* title;
    std::vector<const char*> captions;
};

// Built on the first call and never changed after, so the pointers FindObjectKindSheet returns
// into it stay valid for the rest of the run.
const std::vector<ObjectKindSheet>& ObjectKindSheets()
{
    static const std::vector<ObjectKindSheet> sheets = {
        {KindShape, "Propriétés des formes", {"Affichage", "Fonctionnement"}},
        {KindTextBox, "Propriétés des légendes", {"Contenu", "Fonctionnement", "Affichage"}},
        {KindTitle, "Propriétés des titres", {"Contenu", "Affichage"}},
        {KindVariableCard, "Propriétés des variables", {"Contenu", "Valeurs", "Calcul", "Tableau", "Graphique", "Affichage"}},
        {KindTreeNode, "Propriétés des noeuds", {"Contenu", "Calcul", "Affichage"}},
        {KindGroupCard, "Propriétés des groupes", {"Contenu", "Tests", "Calcul", "Tableau", "Graphique", "Affichage"}},
        {KindCompoundTable, "Propriétés des tableaux composés", {"Contenu", "Valeurs", "Calcul", "Tableau", "Graphique", "Affichage"}},
        {KindCharacteristics, "Propriétés des tableaux de caractéristiques", {"Contenu", "Calcul", "Tableau", "Graphique", "Affichage"}},
        {KindRelation, "Propriétés des relations", {"Contenu", "Calcul", "Affichage"}},
        {KindEntry, "Propriétés des questions", {"Définition", "Contrôle", "Présentation", "Affichage"}},
        {KindExternal, "Propriétés des objets externes", {"Contenu", "Calcul", "Fonctionnement", "Affichage"}},
        {KindMedia, "Propriétés des objets multimédia", {"Contenu", "Fonctionnement", "Affichage"}},
        {KindOLE, "Propriétés des objets", {"Affichage"}},
    };
    return sheets;
}

// The card options of a factorial map ("Carte..." of the chart pages).
const ObjectKindSheet CardOptionsSheet = {0, "Options des cartes", {"Représentation", "Axes", "Analyse"}};

// The pages of the questions' default style, opened from the form's style.
const ObjectKindSheet QuestionStyleSheet = {KindEntry, "Propriétés des questions", {"Contenu", "Zones", "Fonctionnement", "Affichage"}};
// The pages of the variable cards' default style, opened from a new view's style.
const ObjectKindSheet VariableStyleSheet = {KindVariableCard, "Propriétés des variables", {"Valeurs", "Calcul", "Tableau", "Graphique", "Affichage"}};

// Any kind other than variable cards gets the question layout, so a style sheet for a further kind
// needs a case here.
const ObjectKindSheet& StyleSheetOf(unsigned kind) { return kind == KindVariableCard ? VariableStyleSheet : QuestionStyleSheet; }

// Compares for equality, not by mask: a combination of kinds finds nothing and gives null, which
// the callers turn into an empty title or no pages.
const ObjectKindSheet* FindObjectKindSheet(unsigned kind)
{
    for (const ObjectKindSheet& entry : ObjectKindSheets())
        if (entry.kind == kind)
            return &entry;
    return nullptr;
}

// Compares the text, since equal literals need not share one address.
bool SameCaption(const char* caption, const char* name) { return String(Literal(caption)) == String(Literal(name)); }

using PageMaker = std::unique_ptr<ObjectPage> (*)(ObjectProperties& owner);

// Gives every page class that is built from the owner alone the one signature the table can hold.
// Classes that need more arguments have a maker of their own below.
template <class Page> std::unique_ptr<ObjectPage> MakePage(ObjectProperties& owner)
{
    return std::make_unique<Page>(owner);
}

std::unique_ptr<ObjectPage> MakeExternContent(ObjectProperties& owner)
{
    return std::make_unique<ExternObjectPage>(owner, Literal("Contenu"));
}

std::unique_ptr<ObjectPage> MakeBorderFormat(ObjectProperties& owner)
{
    return std::make_unique<ObjectFormatPage>(owner, "IDD_OBJPAGE_BORDERFORMAT");
}

std::unique_ptr<ObjectPage> MakeCardProfile(ObjectProperties& owner)
{
    auto page = std::make_unique<ObjectProfilePage>(owner, "IDD_OBJPAGE_PROFILE");
    // The title is set here because this constructor takes no caption, and SetStartPage finds a
    // named tab by its title.
    page->SetTitle(Literal("Calcul").GetText());
    return page;
}

// The tabs served by their own page, by caption and kinds.
struct OwnPage
{
    const char* caption;
    // A mask of kinds, so that one row can serve several.
    unsigned kinds;
    PageMaker make;
};

constexpr unsigned CardPageKinds = KindVariableCard | KindGroupCard | KindCompoundTable | KindCharacteristics;

// Searched from the top, and the first row that fits wins, so a row for one kind must stand above
// a shared one. "Calcul" shows it: variable, group and characteristics cards meet their own rows
// first, and of the four card kinds only compound tables get as far as MakeCardProfile.
const OwnPage OwnPages[] = {
    {"Contenu", KindExternal, MakeExternContent},
    {"Contenu", KindTextBox, MakePage<LegendContentPage>},
    {"Contenu", KindTitle, MakePage<TitleContentPage>},
    {"Contenu", KindRelation, MakePage<RelationContentPage>},
    {"Contenu", KindTreeNode, MakePage<NodeContentPage>},
    {"Contenu", KindMedia, MakePage<MediaContentPage>},
    {"Calcul", KindExternal, MakePage<ExternRulesPage>},
    {"Calcul", KindTreeNode, MakePage<NodeRulesPage>},
    {"Calcul", KindRelation, MakePage<RelationRulesPage>},
    {"Contenu", KindVariableCard, MakePage<VariableContentPage>},
    {"Valeurs", KindVariableCard, MakePage<VariableValuesPage>},
    {"Calcul", KindVariableCard, MakePage<VariableRulesPage>},
    {"Tableau", KindVariableCard, MakePage<VariableTablePage>},
    {"Graphique", KindVariableCard, MakePage<VariableGraphicPage>},
    {"Contenu", KindGroupCard, MakePage<GroupContentPage>},
    {"Contenu", KindCharacteristics, MakePage<CharacteristicsContentPage>},
    {"Calcul", KindGroupCard, MakePage<GroupRulesPage>},
    {"Calcul", KindCharacteristics, MakePage<CharacteristicsRulesPage>},
    {"Tableau", KindGroupCard, MakePage<GroupTablePage>},
    {"Tests", KindGroupCard, MakePage<GroupValuesPage>},
    {"Tableau", KindCharacteristics, MakePage<CharacteristicsTablePage>},
    {"Contenu", KindCompoundTable, MakePage<CompoundContentPage>},
    {"Valeurs", KindCompoundTable, MakePage<CompoundValuesPage>},
    {"Tableau", KindCompoundTable, MakePage<CompoundTablePage>},
    {"Graphique", KindGroupCard, MakePage<GroupGraphicPage>},
    {"Graphique", KindCompoundTable, MakePage<CompoundGraphicPage>},
    {"Graphique", KindCharacteristics, MakePage<CharacteristicsGraphicPage>},
    {"Représentation", CardPageKinds, MakePage<CardGraphic1Page>},
    {"Axes", CardPageKinds, MakePage<CardGraphic2Page>},
    {"Analyse", CardPageKinds, MakePage<CardGraphic3Page>},
    {"Calcul", CardPageKinds, MakeCardProfile},
    {"Affichage", CardPageKinds | KindTreeNode, MakePage<ResultsFormatPage>},
    {"Affichage", KindShape, MakePage<ShapeFormatPage>},
    {"Affichage", KindTextBox | KindExternal, MakePage<LegendFormatPage>},
    {"Affichage", KindTitle, MakePage<TitleFormatPage>},
    {"Affichage", KindRelation, MakePage<RelationFormatPage>},
    {"Affichage", KindMedia | KindOLE, MakeBorderFormat},
    {"Affichage", KindEntry, MakePage<InputFormatPage>},
    {"Fonctionnement", KindShape | KindTextBox | KindExternal | KindMedia, MakePage<ObjectRulesPage>},
    {"Définition", KindEntry, MakePage<InputDefinePage>},
    {"Contrôle", KindEntry, MakePage<InputControlPage>},
    {"Présentation", KindEntry, MakePage<InputContent2Page>},
    {"Contenu", KindEntry, MakePage<InputContentPage>},
    {"Zones", KindEntry, MakePage<InputInputPage>},
    {"Fonctionnement", KindEntry, MakePage<InputOptionsPage>},
};

// Needs both a shared bit in the mask and the same caption; null tells the caller that no row
// fits.
const OwnPage* FindOwnPage(const char* caption, unsigned kind)
{
    for (const OwnPage& page : OwnPages)
        if ((page.kinds & kind) != 0 && SameCaption(caption, page.caption))
            return &page;
    return nullptr;
}

// The kind given here chooses the page class only. It can differ from the owner's kind, as when
// tree nodes are shown with the pages of variable cards.
std::unique_ptr<ObjectPage> MakeObjectPage(const char* caption, ObjectProperties& owner, unsigned kind)
{
    if (const OwnPage* own = FindOwnPage(caption, kind))
        return own->make(owner);
    // A tab whose page is still to come.
    return std::make_unique<ObjectFieldsPage>(owner, LaterTemplate, Literal(caption), std::vector<Field>());
}

bool IsLaterPage(const char* caption, unsigned kind)
{
    return FindOwnPage(caption, kind) == nullptr;
}

// The kinds that have a simple one-page dialog besides their sheet.
bool HasSimpleDialog(unsigned kind) { return kind == KindVariableCard || kind == KindGroupCard; }

// Asks the settings anew at each call and keeps nothing, which lets ShowCardProperties notice a
// switch made while a dialog was open. Without installed settings the full sheets are used.
bool UsesSimpleDialogs()
{
    const ObjectSheetSettings* settings = Service<ObjectSheetSettings>::Find();
    return settings != nullptr && settings->UsesSimpleCardDialogs();
}

// One text that is not empty is enough to keep the box; a box with no texts at all counts as
// empty.
bool HasNoText(const LegendObject& box)
{
    for (int i = 0; i < box.texts.GetCount(); ++i)
        if (!box.texts.GetAt(i).IsEmpty())
            return false;
    return true;
}

bool LacksContent(const Object& object)
{
    // The kind is tested besides the class, so an object of this class but of another kind is not
    // judged by its texts.
    if (const auto* box = dynamic_cast<const LegendObject*>(&object); box != nullptr && object.GetKind() == KindTextBox)
        return HasNoText(*box);
    return (object.GetKind() & (KindShape | KindRelation)) != 0 && object.IsEmpty();
}

// Text boxes without text in any language, and shapes and relations without
// content, have nothing to show: they go (with the relations attached to
// them, so the list is read again after each removal).
void RemoveEmptyTextBoxes(Sheet& sheet)
{
    // Each pass removes one object or ends the loop. With two empty boxes and nothing else the
    // list is read three times: two passes remove a box and the third finds none. Going on with
    // the old list could reach objects that left with the one removed.
    for (;;)
    {
        ObjectList objects;
        sheet.CollectObjects(KindTextBox | KindShape | KindRelation, false, true, objects);
        const auto doomed = std::find_if(objects.begin(), objects.end(), [](Object* o) { return LacksContent(*o); });
        if (doomed == objects.end())
            return;
        sheet.RemoveObject(*doomed);
    }
}

} // namespace

// An unknown kind gives no captions, hence a sheet without pages, which Run answers with a cancel.
std::vector<const char*> ObjectPageCaptions(unsigned kind)
{
    const ObjectKindSheet* entry = FindObjectKindSheet(kind);
    return entry ? entry->captions : std::vector<const char*>();
}

String ObjectSheetTitle(unsigned kind)
{
    const ObjectKindSheet* entry = FindObjectKindSheet(kind);
    return entry ? Literal(entry->title) : String();
}

// Gives one "kind:caption" text, the kind as a decimal number, for each tab of the kinds' own
// sheets that has no row in OwnPages. The style and card option layouts are not looked at. With
// the present tables each caption finds its row, so the list is empty.
std::vector<String> ObjectPagesStillToCome()
{
    std::vector<String> later;
    for (const ObjectKindSheet& entry : ObjectKindSheets())
        for (const char* caption : entry.captions)
            if (IsLaterPage(caption, entry.kind))
                later.push_back(Variant(static_cast<int>(entry.kind)).ToString() + String(":") + Literal(caption));
    return later;
}

// The same store as that of ObjectProperties, so a value set through either is seen by both.
int& ObjectPropertySheet::RememberedPage(unsigned kind) { return ObjectProperties::RememberedPage(kind); }

// The full sheet of a kind. It starts on the selection if there is one, and has the mode button
// just for the kinds with a simple dialog. The ObjectProperties is made before the pages, as each
// of them is built with a reference to it.
ObjectPropertySheet::ObjectPropertySheet(Sheet& sheet, unsigned kind, const String& pageName,
                                         const String& secondName)
    : sheet(sheet), kind(kind),
      properties(std::make_unique<ObjectProperties>(sheet, kind, false, true, HasSimpleDialog(kind), ObjectSheetTitle(kind)))
{
    for (const char* caption : ObjectPageCaptions(kind))
    {
        pages.push_back(MakeObjectPage(caption, *properties, kind));
        // The sheet gets a plain pointer while the pages list keeps ownership, so a page must not
        // leave that list as long as the sheet may use it.
        properties->AddPage(pages.back().get());
    }
    // A remembered page beyond the last (another layout of the kind) opens the last one.
    const int last = std::max(GetPageCount() - 1, 0);
    // With three tabs, last is 2 and a remembered 5 opens tab 2. The floor of 0 on last matters
    // when there are no pages: clamp must not get an upper bound of -1 below its lower bound. A
    // matching name still wins over this index.
    properties->SetStartPage(pageName, secondName, std::clamp(RememberedPage(kind), 0, last));
    // Of the constructors here only this one turns the memory on; the other layouts have their own
    // tabs, and their indexes would point to the wrong page later.
    properties->SetRemembersPage(true);
}

// Shows the objects of one kind with the title and tabs of another: the properties object is given
// kind, the captions and page classes come from layoutKind. It opens on the first tab.
ObjectPropertySheet::ObjectPropertySheet(Sheet& sheet, unsigned kind, unsigned layoutKind, bool selectionOnly)
    : sheet(sheet), kind(kind),
      properties(std::make_unique<ObjectProperties>(sheet, kind, false, selectionOnly, false, ObjectSheetTitle(layoutKind)))
{
    for (const char* caption : ObjectPageCaptions(layoutKind))
    {
        pages.push_back(MakeObjectPage(caption, *properties, layoutKind));
        properties->AddPage(pages.back().get());
    }
    properties->SetStartPage(String(), String(), 0);
}

// Edits the default-style object of the kind: the scope box is hidden and the selection is not
// considered. The tabs come from the style layouts, which differ from those of the kind's usual
// sheet.
ObjectPropertySheet::ObjectPropertySheet(Sheet& sheet, unsigned kind, StyleMode, const String& pageName)
    : sheet(sheet), kind(kind),
      properties(std::make_unique<ObjectProperties>(sheet, kind, true, false, false, Literal(StyleSheetOf(kind).title)))
{
    for (const char* caption : StyleSheetOf(kind).captions)
    {
        pages.push_back(MakeObjectPage(caption, *properties, kind));
        properties->AddPage(pages.back().get());
    }
    properties->SetStartPage(pageName, String(), 0);
}

// The simple form is a sheet with a single page. Any kind but the group card gets the variable
// dialog, so callers should pass one of the two kinds HasSimpleDialog names.
ObjectPropertySheet::ObjectPropertySheet(Sheet& sheet, unsigned kind, SimpleForm)
    : sheet(sheet), kind(kind),
      properties(std::make_unique<ObjectProperties>(sheet, kind, false, true, false,
                                                    Literal(kind == KindGroupCard ? "Groupe" : "Variable")))
{
    if (kind == KindGroupCard)
        pages.push_back(std::make_unique<GroupDialog>(*properties));
    else
        pages.push_back(std::make_unique<VariableDialog>(*properties));
    properties->AddPage(pages.back().get());
    properties->SetStartPage(String(), String(), 0);
}

// The options form keeps the card's own kind, so its pages work on the same objects as the sheet
// it follows. Its three captions have rows for the four card kinds only.
ObjectPropertySheet::ObjectPropertySheet(Sheet& sheet, unsigned kind, CardOptionsForm)
    : sheet(sheet), kind(kind),
      properties(std::make_unique<ObjectProperties>(sheet, kind, false, true, false, Literal(CardOptionsSheet.title)))
{
    for (const char* caption : CardOptionsSheet.captions)
    {
        pages.push_back(MakeObjectPage(caption, *properties, kind));
        properties->AddPage(pages.back().get());
    }
    properties->SetStartPage(String(), String(), 0);
}

// Defined here because deleting the pages and the sheet through unique_ptr needs their complete
// types.
ObjectPropertySheet::~ObjectPropertySheet() = default;

// The tab chosen for opening, not the one the user has gone to since.
int ObjectPropertySheet::GetStartPage() const { return properties->GetStartIndex(); }

// Follows the scope box, so after a run it tells the scope the user left.
bool ObjectPropertySheet::IsSelectionOnly() const { return properties->IsSelectionOnly(); }

int ObjectPropertySheet::RunSheet(PropSheet& propertySheet)
{
    // Owned by the window the user works in, so that it opens centred on it.
    return static_cast<int>(propertySheet.DoModal(platform::GetActiveWindow()));
}

// Shows the sheet, then acts on what the pages report. The page objects live on after their
// windows are gone, which is why they can still be asked here and in RunFollowingDialogs.
int ObjectPropertySheet::Run()
{
    // Without pages there is nothing to show; the caller sees a cancel and no window opens.
    if (pages.empty())
        return platform::IDCANCEL;
    const int result = RunSheet(*properties);
    bool changed = false;
    bool profileChanged = false;
    for (const std::unique_ptr<ObjectPage>& page : pages)
    {
        // One page that wrote something is enough for the whole sheet, whichever tab it was.
        changed = changed || page->HasWritten();
        profileChanged = profileChanged || page->HasWrittenProfile();
    }
    // Done whatever the result, so a text box left without text goes after Cancel too.
    if (kind == KindTextBox)
        RemoveEmptyTextBoxes(sheet);
    if (result == platform::IDOK && changed)
    {
        // A new profile changes what the cards compute; other properties their layout.
        if (profileChanged)
            sheet.MarkObjectsModified();
        sheet.MarkObjectsForLayout();
        // A sheet may belong to no study; its objects are still marked, but there is nothing to
        // flag as modified.
        if (Study* study = sheet.GetStudy())
            study->SetModified(true, &sheet);
    }
    // Comes after the marking, so the next dialog opens on a sheet already told of the changes.
    if (result == platform::IDOK)
        RunFollowingDialogs();
    return result;
}

// What a page asked for by closing the sheet: the card options after
// "Carte...", a card's numerical results after "Résultats numériques...".
void ObjectPropertySheet::RunFollowingDialogs()
{
    // The first request found is served and ends the search, so at most one dialog follows a run.
    for (const std::unique_ptr<ObjectPage>& page : pages)
    {
        if (const auto* chart = dynamic_cast<const ResultsGraphicPage*>(page.get()); chart && chart->WantsCardOptions())
        {
            (void)RunCardOptions(ObjectPropertySheet(sheet, kind, CardOptionsForm()));
            return;
        }
        // The "Analyse" page belongs to the card options, not to a kind's usual sheet. The request
        // is therefore met in the nested run: the chart page opens the options, and their own Run
        // comes back here and shows the results.
        const auto* analysis = dynamic_cast<const CardGraphic3Page*>(page.get());
        if (analysis && analysis->GetResultsCard() && sheet.GetStudy())
        {
            ShowCardResults(CardResultsDialog(analysis->GetResultsCard()->analysis, *sheet.GetStudy()));
            return;
        }
    }
}

// Taking an rvalue lets the caller pass a temporary, which lives until the modal run has returned.
int ObjectPropertySheet::RunCardOptions(ObjectPropertySheet&& options) { return options.Run(); }

void ObjectPropertySheet::ShowCardResults(CardResultsDialog&& dialog) { (void)dialog.DoModal(nullptr); }

// Opens the full sheet even for cards, whatever the simple dialog setting says; ShowCardProperties
// is what heeds it.
int ShowObjectKindProperties(Sheet& sheet, unsigned kind, const String& name1, const String& name2)
{
    ObjectPropertySheet propertySheet(sheet, kind, name1, name2);
    return propertySheet.Run();
}

namespace {

// The switch of either form closes it and opens the other.
int ShowCardProperties(Sheet& sheet, unsigned kind, const String& name1, const String& name2)
{
    // The setting is noted before the run and compared after it. Say the full sheet is open, so
    // simple is false: its mode button sets the setting to true and presses OK, the values differ,
    // and the next pass opens the simple dialog. Closed without a switch, that one leaves true on
    // both sides and its result is returned. The names reach the full sheet only.
    for (;;)
    {
        const bool simple = UsesSimpleDialogs();
        const int result = simple ? ObjectPropertySheet(sheet, kind, ObjectPropertySheet::SimpleForm{}).Run()
                                  : ShowObjectKindProperties(sheet, kind, name1, name2);
        if (UsesSimpleDialogs() == simple)
            return result;
    }
}

} // namespace

int ShowVariableProperties(Sheet& sheet, const String& name1, const String& name2)
{
    return ShowCardProperties(sheet, KindVariableCard, name1, name2);
}

int ShowGroupProperties(Sheet& sheet, const String& name1, const String& name2)
{
    return ShowCardProperties(sheet, KindGroupCard, name1, name2);
}

// Compound tables have no simple dialog, so neither they nor the kinds below go through the
// switching loop.
int ShowCompoundProperties(Sheet& sheet, const String& name1, const String& name2)
{
    return ShowObjectKindProperties(sheet, KindCompoundTable, name1, name2);
}

int ShowCharacteristicsProperties(Sheet& sheet, const String& name1, const String& name2)
{
    return ShowObjectKindProperties(sheet, KindCharacteristics, name1, name2);
}

int ShowShapeProperties(Sheet& sheet, const String& name1, const String& name2)
{
    return ShowObjectKindProperties(sheet, KindShape, name1, name2);
}

int ShowLegendProperties(Sheet& sheet, const String& name1, const String& name2)
{
    return ShowObjectKindProperties(sheet, KindTextBox, name1, name2);
}

int ShowTitleSheet(Sheet& sheet, const String& name1, const String& name2)
{
    // The title sheet opens on its remembered page, whatever the names.
    (void)name1;
    (void)name2;
    return ShowObjectKindProperties(sheet, KindTitle, String(), String());
}

int ShowObjectFormatSheet(Sheet& sheet, const String& name1, const String& name2)
{
    return ShowObjectKindProperties(sheet, KindOLE, name1, name2);
}

int ShowNodeProperties(Sheet& sheet, const String& name1, const String& name2)
{
    return ShowObjectKindProperties(sheet, KindTreeNode, name1, name2);
}

int ShowExternProperties(Sheet& sheet, const String& name1, const String& name2)
{
    return ShowObjectKindProperties(sheet, KindExternal, name1, name2);
}

int ShowMediaProperties(Sheet& sheet, const String& name1, const String& name2)
{
    return ShowObjectKindProperties(sheet, KindMedia, name1, name2);
}

int ShowNodeVariableSheet(Sheet& sheet, bool selectionOnly)
{
    // Copied as a number, since RememberedPage returns a reference into the store. Putting it back
    // keeps the nodes' own three-tab sheet opening where it was left, whatever happens on the six
    // tabs of the variable layout.
    const int remembered = ObjectProperties::RememberedPage(KindTreeNode);
    ObjectPropertySheet propertySheet(sheet, KindTreeNode, KindVariableCard, selectionOnly);
    const int result = propertySheet.Run();
    ObjectProperties::RememberedPage(KindTreeNode) = remembered;
    return result;
}

int ShowInputProperties(Sheet& sheet, const String& name1, const String& name2, bool newQuestion)
{
    // A new question is defined first.
    ObjectPropertySheet propertySheet(sheet, KindEntry, newQuestion ? Literal("Définition") : name1,
                                      newQuestion ? String() : name2);
    // Must be set before Run: the pages are made while the sheet runs and look at it to enable
    // what only a new question may change.
    propertySheet.GetProperties().SetMadeNew(newQuestion);
    return propertySheet.Run();
}

// Opens the tabs of the question style on the default-style object. As no page name is given, it
// starts on the first tab, and the tab remembered for ordinary questions is left alone.
int ShowInputStyleProperties(Sheet& sheet)
{
    ObjectPropertySheet propertySheet(sheet, KindEntry, ObjectPropertySheet::StyleMode{});
    return propertySheet.Run();
}

// The same for variable cards, whose style layout has no "Contenu" tab.
int ShowVariableStyleProperties(Sheet& sheet)
{
    ObjectPropertySheet propertySheet(sheet, KindVariableCard, ObjectPropertySheet::StyleMode{});
    return propertySheet.Run();
}

int ShowRelationProperties(Sheet& sheet, const String& name1, const String& name2)
{
    return ShowObjectKindProperties(sheet, KindRelation, name1, name2);
}

bool StudyObjectProperties::Open(Sheet& sheet, unsigned kind, const String& page)
{
    return OpenWithSecond(sheet, kind, page, String());
}

// Only the two card kinds go through the loop that can change form; the rest open their sheet
// directly. The dialog results are dropped, as Run has already marked what changed.
bool StudyObjectProperties::OpenWithSecond(Sheet& sheet, unsigned kind, const String& page, const String& second)
{
    if (kind == KindVariableCard)
        (void)ShowVariableProperties(sheet, page, second);
    else if (kind == KindGroupCard)
        (void)ShowGroupProperties(sheet, page, second);
    else
        (void)ShowObjectKindProperties(sheet, kind, page, second);
    // A switch between a card's sheet and its simple dialog is made here, so the view never shows it again.
    return false;
}
