#include "dialogs/objects/ObjectPropertySheet.h"

#include "dialogs/objects/ExternObjectPage.h"
#include "dialogs/objects/ObjectPropertyPages.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "study/Study.h"
#include "ui/window/DialogBases.h"

#include <map>

namespace {

using Field = ObjectFieldsPage::Field;
using FieldType = ObjectFieldsPage::FieldType;

struct ObjectKindSheet
{
    unsigned kind;
    const char* title;
    std::vector<const char*> captions;
};

const std::vector<ObjectKindSheet>& ObjectKindSheets()
{
    static const std::vector<ObjectKindSheet> sheets = {
        {1, "Propriétés des formes", {"Affichage", "Fonctionnement"}},
        {2, "Propriétés des légendes", {"Contenu", "Fonctionnement", "Affichage"}},
        {4, "Propriétés des titres", {"Contenu", "Affichage"}},
        {8, "Propriétés des variables", {"Contenu", "Valeurs", "Calcul", "Tableau", "Graphique", "Affichage"}},
        {16, "Propriétés des noeuds", {"Contenu", "Calcul", "Affichage"}},
        {32, "Propriétés des groupes", {"Contenu", "Tests", "Calcul", "Tableau", "Graphique", "Affichage"}},
        {64, "Propriétés des tableaux composés", {"Contenu", "Valeurs", "Calcul", "Tableau", "Graphique", "Affichage"}},
        {128, "Propriétés des tableaux de caractéristiques", {"Contenu", "Calcul", "Tableau", "Graphique", "Affichage"}},
        {256, "Propriétés des relations", {"Contenu", "Calcul", "Affichage"}},
        {512, "Propriétés des questions", {"Définition", "Contrôle", "Présentation", "Affichage"}},
        {1024, "Propriétés des objets externes", {"Contenu", "Calcul", "Fonctionnement", "Affichage"}},
        {2048, "Propriétés des objets multimédia", {"Contenu", "Fonctionnement", "Affichage"}},
        {4096, "Propriétés des objets", {"Affichage"}},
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
bool IsTextObjectKind(unsigned kind) { return kind == 2 || kind == 4 || kind == 1024; }
// Result cards and nodes carry a profile (properties 14 to 17).
bool IsProfileObjectKind(unsigned kind) { return (kind & (8u | 16u | 32u | 64u | 128u)) != 0; }

bool SameObjectCaption(const char* caption, const char* name) { return String(Literal(caption)).Equals(String(name), true); }

std::unique_ptr<ObjectFieldsPage> MakeObjectPage(const char* caption, Sheet& sheet, unsigned kind, bool selectedOnly)
{
    const String title = Literal(caption);
    if (SameObjectCaption(caption, "Calcul") && kind == 1024)
        return std::make_unique<ExternObjectPage>(title, sheet, selectedOnly);
    const char* templateName = "IDD_OBJPAGE_LATER";
    std::vector<Field> fields;
    if (SameObjectCaption(caption, "Contenu") && IsTextObjectKind(kind))
    {
        templateName = "IDD_OBJPAGE_TEXT";
        fields = {{12, FieldType::Text}, {13, FieldType::Check}};
    }
    else if (SameObjectCaption(caption, "Contenu") && IsProfileObjectKind(kind))
    {
        templateName = "IDD_OBJPAGE_PROFILE";
        fields = {{14, FieldType::Check}, {15, FieldType::Text}, {16, FieldType::Text}, {17, FieldType::Choice}};
    }
    else if (SameObjectCaption(caption, "Fonctionnement"))
    {
        templateName = "IDD_OBJPAGE_RULES";
        fields = {{3, FieldType::Check}, {4, FieldType::Text}};
    }
    else if (SameObjectCaption(caption, "Affichage") && IsTextObjectKind(kind))
    {
        templateName = "IDD_OBJPAGE_TEXTFORMAT";
        fields = {{0, FieldType::Number}, {1, FieldType::Number}, {5, FieldType::Text}, {6, FieldType::Number}};
    }
    else if (SameObjectCaption(caption, "Affichage"))
    {
        templateName = "IDD_OBJPAGE_FORMAT";
        fields = {{0, FieldType::Number}, {1, FieldType::Number}};
    }
    return std::make_unique<ObjectFieldsPage>(templateName, title, sheet, kind, selectedOnly, std::move(fields));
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

int& ObjectPropertySheet::RememberedPage(unsigned kind)
{
    static std::map<unsigned, int> pages;
    return pages[kind];
}

ObjectPropertySheet::ObjectPropertySheet(Sheet& sheet, unsigned kind, const String& pageName)
    : sheet(sheet), kind(kind), selectedOnly(sheet.HasSelectedObjects(kind, false))
{
    const std::vector<const char*> captions = ObjectPageCaptions(kind);
    for (const char* caption : captions)
        pages.push_back(MakeObjectPage(caption, sheet, kind, selectedOnly));
    const int count = static_cast<int>(captions.size());
    startPage = count > 0 ? std::min(std::max(RememberedPage(kind), 0), count - 1) : 0;
    // The commands that ask for the values page of a card name the group card's "Tests" with it.
    for (const char* name : {pageName.GetText(), pageName.Equals(String("Valeurs"), true) ? "Tests" : ""})
        for (int i = 0; i < count && *name != '\0'; ++i)
            if (String(Literal(captions[static_cast<size_t>(i)])).Equals(String(name), true))
                startPage = i;
}

ObjectPropertySheet::~ObjectPropertySheet() = default;

int ObjectPropertySheet::RunSheet(PropSheet& propertySheet) { return static_cast<int>(propertySheet.DoModal(nullptr)); }

int ObjectPropertySheet::Run()
{
    if (pages.empty())
        return platform::IDCANCEL;
    const String title = ObjectSheetTitle(kind);
    PropSheet propertySheet(title.GetText(), startPage);
    for (const std::unique_ptr<ObjectFieldsPage>& page : pages)
        propertySheet.AddPage(page.get());
    const int result = RunSheet(propertySheet);
    if (propertySheet.GetActiveIndex() >= 0)
        RememberedPage(kind) = propertySheet.GetActiveIndex();
    bool changed = false;
    bool profileChanged = false;
    for (const std::unique_ptr<ObjectFieldsPage>& page : pages)
        if (page->HasChanged())
        {
            changed = true;
            profileChanged = profileChanged || page->EditsProfile();
        }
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

bool StudyObjectProperties::Open(Sheet& sheet, unsigned kind, const String& page)
{
    ObjectPropertySheet propertySheet(sheet, kind, page);
    (void)propertySheet.Run();
    // The single-page card dialogs are not offered, so the sheet never has to be shown again.
    return false;
}
