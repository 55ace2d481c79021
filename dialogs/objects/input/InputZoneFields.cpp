/*
 * Moves zone settings between the controls of a page and the properties of the objects in scope. A
 * table of fields drives both directions: LoadZoneFields reads each property into its control and
 * ApplyZoneFields reads the control back into the same property, so the two switches have to stay
 * mirror images. The code format pair is handled apart, because its two boxes depend on each
 * other. The texts of the lists and the kind each page remembers live in function statics and last
 * for the whole run.
 */
#include "dialogs/objects/input/InputZoneFields.h"

#include "dialogs/objects/ObjectPage.h"
#include "ui/window/ControlFunctions.h"

#include <map>
#include <string>

namespace {

// Serves both as a list entry and as the text that ReadAutoText compares with, so list and reading
// must share this one constant.
constexpr const char* AutoText = "(auto)";
constexpr int CodeCharactersProperty = 76;
constexpr int CodeFormatProperty = 77;

const std::map<ZoneList, std::vector<const char*>>& ListTexts()
{
    // Built on the first call and kept. For combos applied by index the position of a text is the
    // value written, so inserting or reordering entries changes what a number means: in
    // Orientations, 0 is "Horizontale" and 1 is "Verticale".
    static const std::map<ZoneList, std::vector<const char*>> texts = {
        {ZoneList::Kinds,
         {"Questions fermées", "Questions fermées ordonnées", "Questions numériques", "Questions textes",
          "Questions codes", "Questions dates", "Groupe de questions fermées"}},
        {ZoneList::Presentations,
         {"Cases à cocher", "Modalités encadrées", "Pictogrammes", "Menu déroulant", "Liste", "Echelle graduée",
          "Curseur animé"}},
        {ZoneList::Columns, {AutoText, "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
        {ZoneList::Layouts, {"En ligne", "En colonne", "Aléatoirement"}},
        {ZoneList::Shapes, {"(aucune)", "Selon le type", "Carrées", "Rondes"}},
        {ZoneList::TextPositions, {"(aucun)", "A gauche", "A droite", "Au-dessus", "Au-dessous"}},
        {ZoneList::Sizes, {AutoText, "8", "9", "10", "12", "14", "18", "24", "36", "48", "72"}},
        {ZoneList::TextPresentations,
         {"Zone vierge", "Lignes", "Cadre délimitant la zone", "Cases pour les caractères", "Hirondelles"}},
        {ZoneList::ColumnTitles, {"Modalités", "Modalités verticales", "Numéros des modalités", "Pictogrammes"}},
        {ZoneList::Orientations, {"Horizontale", "Verticale"}},
        {ZoneList::PictogramKinds, {"Prédéfini", "Personnalisé"}},
    };
    return texts;
}

// The empty text is tested as well as the number, so a value without text also counts as
// automatic.
bool ReadsAsZero(const Variant& value) { return value.ToString().IsEmpty() || value.ToInt() == 0; }

// An empty value stands for objects that disagree and is tested before the zero case, since its
// text would otherwise count as "(auto)". With a value present, 0 shows "(auto)" and 12 shows
// "12".
void LoadAutoText(const ObjectPage& page, int id, const Variant& value, bool autoWhenIndeterminate)
{
    if (value.IsEmpty())
        page.SetItemText(id, Literal(autoWhenIndeterminate ? AutoText : ObjectPage::IndeterminateText));
    else
        page.SetItemText(id, ReadsAsZero(value) ? Literal(AutoText) : value.ToString());
}

// The reverse of LoadAutoText: "(auto)" or a cleared edit gives 0, and "14" gives the number 14.
Variant ReadAutoText(const ObjectPage& page, int id)
{
    const String text = page.GetItemText(id);
    // This test has to come before the conversion to a number, so that the marker for disagreeing
    // objects yields an empty value instead of a count or size.
    if (text == String(ObjectPage::IndeterminateText))
        return Variant();
    if (text == Literal(AutoText) || text.IsEmpty())
        return Variant(0);
    return Variant(Variant(text).ToInt());
}

} // namespace

void LoadZoneFields(const ObjectPage& page, std::span<const ZoneField> fields, unsigned kind, bool defaultStyle,
                    bool selectionOnly)
{
    for (const ZoneField& field : fields)
    {
        const Variant value = page.ReadProperty(kind, field.property, defaultStyle, selectionOnly);
        switch (field.control)
        {
        case ZoneControl::Check: page.SetCheck(field.id, value); break;
        case ZoneControl::Combo: page.SetComboIndex(field.id, value); break;
        case ZoneControl::Text: page.SetText(field.id, value); break;
        case ZoneControl::Columns: LoadAutoText(page, field.id, value, false); break;
        case ZoneControl::Size: LoadAutoText(page, field.id, value, true); break;
        // The second button is addressed as id + 1, so both buttons of a pair need consecutive
        // ids, the table naming the first.
        case ZoneControl::Radio: page.SetRadioIndex(field.id, field.id + 1, value); break;
        }
    }
}

void ApplyZoneFields(const ObjectPage& page, std::span<const ZoneField> fields, unsigned kind, bool defaultStyle,
                     bool selectionOnly)
{
    for (const ZoneField& field : fields)
    {
        Variant value;
        switch (field.control)
        {
        case ZoneControl::Check: value = page.GetCheck(field.id); break;
        case ZoneControl::Combo: value = page.GetComboIndex(field.id); break;
        case ZoneControl::Text: value = page.GetText(field.id); break;
        // Both kinds differ only in how they load an empty value, so they are read back by the
        // same function.
        case ZoneControl::Columns:
        case ZoneControl::Size: value = ReadAutoText(page, field.id); break;
        case ZoneControl::Radio: value = page.GetRadioIndex(field.id, field.id + 1); break;
        }
        page.WriteProperty(kind, field.property, value, defaultStyle, selectionOnly);
    }
}

void LoadCodeFormat(const ObjectPage& page, const CodeFormatControls& controls, unsigned kind, bool defaultStyle,
                    bool selectionOnly)
{
    const Variant characters = page.ReadProperty(kind, CodeCharactersProperty, defaultStyle, selectionOnly);
    const Variant format = page.ReadProperty(kind, CodeFormatProperty, defaultStyle, selectionOnly);
    // A number of characters of 0 counts as none, so the box stays unticked although the edit
    // below still receives the text.
    page.CheckItem(controls.charactersCheck, !characters.ToString().IsEmpty() && characters.ToInt() != 0);
    page.SetItemText(controls.charactersEdit, characters.ToString());
    // The two exclude each other: a format shows only without a number of characters.
    page.CheckItem(controls.formatCheck,
                   !page.IsItemChecked(controls.charactersCheck) && !format.ToString().IsEmpty());
    // The edit gets its text even when its box stays unticked. With 5 characters and a format both
    // stored, only the characters box is ticked and the format is visible but disabled.
    page.SetItemText(controls.formatEdit, format.ToString());
    // The edits follow the boxes as they now stand, so these two calls must come after both ticks
    // are set.
    page.EnableItem(controls.charactersEdit, page.IsItemChecked(controls.charactersCheck));
    page.EnableItem(controls.formatEdit, page.IsItemChecked(controls.formatCheck));
}

// Exactly one property is written per call. The characters box is tested first, which matches
// LoadCodeFormat, where a number of characters wins over a format.
void ApplyCodeFormat(const ObjectPage& page, const CodeFormatControls& controls, unsigned kind, bool defaultStyle,
                     bool selectionOnly)
{
    if (page.IsItemChecked(controls.charactersCheck))
        page.WriteProperty(kind, CodeCharactersProperty, page.GetText(controls.charactersEdit), defaultStyle,
                           selectionOnly);
    else if (page.IsItemChecked(controls.formatCheck))
        page.WriteProperty(kind, CodeFormatProperty, page.GetText(controls.formatEdit), defaultStyle, selectionOnly);
    else
        page.WriteProperty(kind, CodeFormatProperty, Variant(String()), defaultStyle, selectionOnly);
}

// Only ticking a box clears the other one. Unticking leaves the other alone, so both can end up
// unticked, and then both edits are disabled.
void ExcludeCodeFormat(const ObjectPage& page, const CodeFormatControls& controls, int clicked)
{
    if (clicked == controls.charactersCheck && page.IsItemChecked(clicked))
        page.CheckItem(controls.formatCheck, false);
    if (clicked == controls.formatCheck && page.IsItemChecked(clicked))
        page.CheckItem(controls.charactersCheck, false);
    page.EnableItem(controls.charactersEdit, page.IsItemChecked(controls.charactersCheck));
    page.EnableItem(controls.formatEdit, page.IsItemChecked(controls.formatCheck));
}

Strings ZoneListTexts(ZoneList list)
{
    Strings texts;
    // The lookup throws std::out_of_range for a list without texts, so a new ZoneList value needs
    // its entry in ListTexts.
    for (const char* text : ListTexts().at(list))
        texts.AddString(Literal(text));
    return texts;
}

void FillZoneList(const ObjectPage& page, int id, ZoneList list)
{
    FillComboBox(page.GetItem(id).GetHandle(), ZoneListTexts(list));
}

int& RememberedZoneKind(const char* page)
{
    // The key is a std::string, so pages are told apart by the text of the name and not by its
    // address. A name seen for the first time starts at 0, the first kind, and the returned
    // reference stays valid when other pages add their entries.
    static std::map<std::string, int> kinds;
    return kinds[page];
}

// The flag is passed on to each control, so a false value hides them.
void ShowItems(const ObjectPage& page, std::initializer_list<int> ids, bool show)
{
    for (int id : ids)
        page.ShowItem(id, show);
}

void ShowItemRange(const ObjectPage& page, int first, int last, bool show)
{
    // Both ends are included: 10 to 12 covers three controls, and a first id above the last covers
    // none.
    for (int id = first; id <= last; ++id)
        page.ShowItem(id, show);
}
