/*
 * Translates between the numbers the program holds and the words the study files use, in both
 * directions, through constant tables. Sheet kinds and page actions are array positions, so the
 * order of those arrays decides what a stored word means; object kinds are single bits found by a
 * linear search. A number outside its table gives an empty String, while an unmatched word gives
 * -1, 0 or, for page actions, 1.
 */
#include "sheets/files/SheetFileNames.h"

#include "sheets/Sheet.h"

namespace
{

// The position is the sheet kind and must stay in step with SheetFileSectionNames: kind 4 is
// "printedform" here and "FormulairePapier" there.
const char* const SheetFileTypeNames[6] = {"page", "tables", "graph", "tree", "printedform", "screenform"};
const char* const SheetFileSectionNames[6] = {"Feuille",          "Tableaux",         "Graphe",
                                              "Arbre",            "FormulairePapier", "FormulaireEcran"};
const char* const SheetFileActionNames[7] = {"confirm", "message", "file", "url", "form", "script", "scriptpost"};

struct SheetFileObjectName
{
    unsigned kind;
    const char* section;
    const char* styleSection;
};

// Each row ties one bit to its two section names; a combination such as 0x3 matches no row and
// gets an empty name.
const SheetFileObjectName SheetFileObjectNames[13] = {
    {0x1, "Forme", "StyleFormes"},
    {0x2, "Légende", "StyleLégendes"},
    {0x4, "Titre", "StyleTitres"},
    {0x8, "Variable", "StyleVariables"},
    {0x10, "Noeud", "StyleNoeuds"},
    {0x20, "Groupe", "StyleGroupes"},
    {0x40, "Composé", "StyleComposés"},
    {0x80, "TableauCaractéristiques", "StyleTableauCaractéristiques"},
    {0x100, "Relation", "StyleRelations"},
    {0x200, "Saisie", "StyleSaisies"},
    {0x400, "Externe", "StyleExternes"},
    {0x800, "Multimédia", "StyleMultimédias"},
    {0x1000, "OLE", "StyleOLEs"},
};

const SheetFileObjectName* FindSheetFileObjectName(unsigned kind)
{
    for (const SheetFileObjectName& entry : SheetFileObjectNames)
        if (entry.kind == kind)
            return &entry;
    return nullptr;
}

} // namespace

String SheetTypeName(int kind)
{
    return kind >= 0 && kind < 6 ? String(SheetFileTypeNames[kind]) : String();
}

int SheetTypeKind(const String& type)
{
    for (int kind = 0; kind < 6; ++kind)
        if (type.Compare(SheetFileTypeNames[kind], true) == 0)
            return kind;
    return -1;
}

String SheetSectionName(int kind)
{
    return kind >= 0 && kind < 6 ? String(SheetFileSectionNames[kind]) : String();
}

String ObjectSectionName(unsigned kind)
{
    const SheetFileObjectName* entry = FindSheetFileObjectName(kind);
    return entry ? Literal(entry->section) : String();
}

String ObjectStyleSectionName(unsigned kind)
{
    const SheetFileObjectName* entry = FindSheetFileObjectName(kind);
    return entry ? Literal(entry->styleSection) : String();
}

unsigned ObjectSectionKind(const String& section)
{
    for (const SheetFileObjectName& entry : SheetFileObjectNames)
        if (section.Compare(Literal(entry.section), false) == 0)
            return entry.kind;
    return 0;
}

unsigned ObjectStyleSectionKind(const String& section)
{
    for (const SheetFileObjectName& entry : SheetFileObjectNames)
        if (section.Compare(Literal(entry.styleSection), false) == 0)
            return entry.kind;
    return 0;
}

String PageActionName(int index)
{
    return index >= 0 && index < 7 ? String(SheetFileActionNames[index]) : String();
}

int PageActionIndex(const String& name)
{
    for (int index = 0; index < 7; ++index)
        if (name.Compare(SheetFileActionNames[index], false) == 0)
            return index;
    // An unknown or empty action reads as 1, "message", so reading a type never yields -1, the
    // value the writers take for no link.
    return 1;
}
