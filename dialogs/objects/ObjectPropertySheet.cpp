#include "dialogs/objects/ObjectPropertySheet.h"

#include "dialogs/objects/ExternObjectPage.h"
#include "dialogs/objects/ObjectProfilePage.h"
#include "dialogs/objects/ObjectProperties.h"
#include "dialogs/objects/ObjectPropertyPages.h"
#include "dialogs/objects/ObjectVisibilityPage.h"
#include "objects/Object.h"
#include "objects/drawn/TextBox.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "study/Study.h"

#include <algorithm>

namespace {

using Field = ObjectFieldsPage::Field;
using FieldType = ObjectFieldsPage::FieldType;

constexpr const char* LaterTemplate = "IDD_OBJPAGE_LATER";

struct ObjectKindSheet
{
    unsigned kind;
    const char* title;
    std::vector<const char*> captions;
};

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

const ObjectKindSheet* FindObjectKindSheet(unsigned kind)
{
    for (const ObjectKindSheet& entry : ObjectKindSheets())
        if (entry.kind == kind)
            return &entry;
    return nullptr;
}

// Kinds whose objects are text boxes (their text and font are properties 5 to 13).
bool IsTextObjectKind(unsigned kind) { return kind == KindTextBox || kind == KindTitle || kind == KindExternal; }
// The result cards, whose computation page carries their profile until their own page lands.
bool IsCardKind(unsigned kind)
{
    return (kind & (KindVariableCard | KindGroupCard | KindCompoundTable | KindCharacteristics)) != 0;
}
// The objects that carry a click action and a visibility on "Fonctionnement".
bool HasVisibilityPage(unsigned kind) { return (kind & (KindShape | KindTextBox | KindExternal | KindMedia)) != 0; }

bool SameCaption(const char* caption, const char* name) { return String(Literal(caption)) == String(Literal(name)); }

// The template of the page of that tab, with the fields it binds; the
// "later" template for a tab whose page is still to come.
const char* FieldsPageTemplate(const char* caption, unsigned kind, std::vector<Field>& fields)
{
    if (SameCaption(caption, "Contenu") && IsTextObjectKind(kind) && kind != KindExternal)
    {
        fields = {{12, FieldType::Text}, {13, FieldType::Check}};
        return "IDD_OBJPAGE_TEXT";
    }
    if (SameCaption(caption, "Affichage") && IsTextObjectKind(kind))
    {
        fields = {{0, FieldType::Number}, {1, FieldType::Number}, {5, FieldType::Text}, {6, FieldType::Number}};
        return "IDD_OBJPAGE_TEXTFORMAT";
    }
    if (SameCaption(caption, "Affichage"))
    {
        fields = {{0, FieldType::Number}, {1, FieldType::Number}};
        return "IDD_OBJPAGE_FORMAT";
    }
    return LaterTemplate;
}

std::unique_ptr<ObjectPage> MakeObjectPage(const char* caption, ObjectProperties& owner, unsigned kind)
{
    const String title = Literal(caption);
    std::unique_ptr<ObjectPage> page;
    if (SameCaption(caption, "Contenu") && kind == KindExternal)
        return std::make_unique<ExternObjectPage>(owner, title);
    if (SameCaption(caption, "Calcul") && kind == KindExternal)
        page = std::make_unique<ExternRulesPage>(owner);
    else if (SameCaption(caption, "Calcul") && kind == KindTreeNode)
        page = std::make_unique<NodeRulesPage>(owner);
    else if (SameCaption(caption, "Calcul") && IsCardKind(kind))
        page = std::make_unique<ObjectProfilePage>(owner, "IDD_OBJPAGE_PROFILE");
    else if (SameCaption(caption, "Fonctionnement") && HasVisibilityPage(kind))
        page = std::make_unique<ObjectVisibilityPage>(owner, "IDD_OBJPAGE_RULES");
    if (page)
    {
        page->SetTitle(title.GetText());
        return page;
    }
    std::vector<Field> fields;
    const char* templateName = FieldsPageTemplate(caption, kind, fields);
    return std::make_unique<ObjectFieldsPage>(owner, templateName, title, std::move(fields));
}

bool IsLaterPage(const char* caption, unsigned kind)
{
    const bool ownPage = (SameCaption(caption, "Contenu") && kind == KindExternal) ||
                         (SameCaption(caption, "Calcul") &&
                          (kind == KindExternal || kind == KindTreeNode || IsCardKind(kind))) ||
                         (SameCaption(caption, "Fonctionnement") && HasVisibilityPage(kind));
    std::vector<Field> fields;
    return !ownPage && FieldsPageTemplate(caption, kind, fields) == LaterTemplate;
}

bool HasNoText(const LegendObject& box)
{
    for (int i = 0; i < box.texts.GetCount(); ++i)
        if (!box.texts.GetAt(i).IsEmpty())
            return false;
    return true;
}

bool LacksContent(const Object& object)
{
    if (const auto* box = dynamic_cast<const LegendObject*>(&object); box != nullptr && object.GetKind() == KindTextBox)
        return HasNoText(*box);
    return (object.GetKind() & (KindShape | KindRelation)) != 0 && object.IsEmpty();
}

// Text boxes without text in any language, and shapes and relations without
// content, have nothing to show: they go (with the relations attached to
// them, so the list is read again after each removal).
void RemoveEmptyTextBoxes(Sheet& sheet)
{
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

std::vector<String> ObjectPagesStillToCome()
{
    std::vector<String> later;
    for (const ObjectKindSheet& entry : ObjectKindSheets())
        for (const char* caption : entry.captions)
            if (IsLaterPage(caption, entry.kind))
                later.push_back(Variant(static_cast<int>(entry.kind)).ToString() + String(":") + Literal(caption));
    return later;
}

int& ObjectPropertySheet::RememberedPage(unsigned kind) { return ObjectProperties::RememberedPage(kind); }

ObjectPropertySheet::ObjectPropertySheet(Sheet& sheet, unsigned kind, const String& pageName,
                                         const String& secondName)
    : sheet(sheet), kind(kind),
      // The mode button waits for the single-page card dialogs it switches to.
      properties(std::make_unique<ObjectProperties>(sheet, kind, false, true, false, ObjectSheetTitle(kind)))
{
    for (const char* caption : ObjectPageCaptions(kind))
    {
        pages.push_back(MakeObjectPage(caption, *properties, kind));
        properties->AddPage(pages.back().get());
    }
    // A remembered page beyond the last (another layout of the kind) opens the last one.
    const int last = std::max(GetPageCount() - 1, 0);
    properties->SetStartPage(pageName, secondName, std::clamp(RememberedPage(kind), 0, last));
}

ObjectPropertySheet::~ObjectPropertySheet() = default;

int ObjectPropertySheet::GetStartPage() const { return properties->GetStartIndex(); }

bool ObjectPropertySheet::IsSelectionOnly() const { return properties->IsSelectionOnly(); }

int ObjectPropertySheet::RunSheet(PropSheet& propertySheet)
{
    return static_cast<int>(propertySheet.DoModal(nullptr));
}

int ObjectPropertySheet::Run()
{
    if (pages.empty())
        return platform::IDCANCEL;
    const int result = RunSheet(*properties);
    bool changed = false;
    bool profileChanged = false;
    for (const std::unique_ptr<ObjectPage>& page : pages)
    {
        changed = changed || page->HasWritten();
        profileChanged = profileChanged || page->HasWrittenProfile();
    }
    if (kind == KindTextBox)
        RemoveEmptyTextBoxes(sheet);
    if (result == platform::IDOK && changed)
    {
        // A new profile changes what the cards compute; other properties their layout.
        if (profileChanged)
            sheet.MarkObjectsModified();
        sheet.MarkObjectsForLayout();
        if (Study* study = sheet.GetStudy())
            study->SetModified(true, &sheet);
    }
    return result;
}

int ShowObjectKindProperties(Sheet& sheet, unsigned kind, const String& name1, const String& name2)
{
    ObjectPropertySheet propertySheet(sheet, kind, name1, name2);
    return propertySheet.Run();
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

int ShowRelationProperties(Sheet& sheet, const String& name1, const String& name2)
{
    return ShowObjectKindProperties(sheet, KindRelation, name1, name2);
}

bool StudyObjectProperties::Open(Sheet& sheet, unsigned kind, const String& page)
{
    return OpenWithSecond(sheet, kind, page, String());
}

bool StudyObjectProperties::OpenWithSecond(Sheet& sheet, unsigned kind, const String& page, const String& second)
{
    (void)ShowObjectKindProperties(sheet, kind, page, second);
    // The single-page card dialogs are not offered, so the sheet never has to be shown again.
    return false;
}
