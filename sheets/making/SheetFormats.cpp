// Presentation settings applied kind by kind through the numbered properties:
// style copies between sheets and default-style objects, the format copy and
// paste commands, and one text attribute set on or read from the selection.
#include "sheets/Sheet.h"

#include "objects/Object.h"

#include <utility>
#include <vector>

namespace
{

using SheetFormatRanges = std::vector<std::pair<int, int>>;

// The properties that travel together as a kind's style, in copying order.
const SheetFormatRanges& SheetFormatStyleRanges(unsigned kind)
{
    // Both ends of a pair are included, so {0, 2} means 0, 1 and 2. Numbers outside the pairs do
    // not travel with the style: 3 and 4 are left out for every kind.
    static const SheetFormatRanges shape = {{0, 2}, {5, 8}};
    static const SheetFormatRanges textBox = {{0, 2}, {5, 11}};
    static const SheetFormatRanges title = {{0, 2}, {5, 18}};
    // The pairs are applied as listed, not in numeric order: for a variable card 147 to 178 are
    // written last, after 179 to 249.
    static const SheetFormatRanges variable = {{0, 2}, {5, 11}, {14, 17}, {18, 146}, {179, 249}, {147, 178}};
    static const SheetFormatRanges node = {{0, 2}, {5, 11}, {14, 17}, {18, 146}, {179, 249}, {252, 259}};
    static const SheetFormatRanges group = {{0, 2}, {5, 11}, {14, 17}, {18, 146}, {147, 178}, {179, 225}};
    static const SheetFormatRanges compound = {{0, 2}, {5, 11}, {14, 17}, {18, 146}, {147, 178}, {179, 235}};
    // As listed: "142-189" copies 142 to 178 once more, which changes nothing.
    static const SheetFormatRanges characteristics = {{0, 2},    {5, 11},    {14, 17},
                                                      {18, 146}, {147, 178}, {142, 189}};
    static const SheetFormatRanges relation = {{0, 2}, {5, 19}};
    static const SheetFormatRanges input = {{0, 2}, {5, 11}, {14, 71}};
    static const SheetFormatRanges external = {{0, 2}, {5, 11}, {14, 17}, {18, 18}};
    static const SheetFormatRanges identity = {{0, 2}};
    static const SheetFormatRanges none;
    // Expects one single kind. A combination of kinds matches no case and gets the empty list, so
    // CopyObjectStyles has to split masks before calling down here.
    switch (kind)
    {
    case KindShape: return shape;
    case KindTextBox: return textBox;
    case KindTitle: return title;
    case KindVariableCard: return variable;
    case KindTreeNode: return node;
    case KindGroupCard: return group;
    case KindCompoundTable: return compound;
    case KindCharacteristics: return characteristics;
    case KindRelation: return relation;
    case KindEntry: return input;
    case KindExternal: return external;
    case KindMedia:
    case KindOLE: return identity;
    default: return none;
    }
}

// The text attributes: 0 font name, 1 size, 2 style, 3 text colour.
const unsigned SheetFormatCardKinds[5] = {KindVariableCard, KindTreeNode, KindGroupCard, KindCompoundTable,
                                          KindCharacteristics};

// Returns the property numbers that hold one text attribute for a kind. There can be several: the
// size of a title is in 6 and 12, that of a card in six properties. The attribute indexes the rows
// directly, so it must lie between 0 and 3. Kinds without text give an empty list, and loops over
// it do nothing.
const std::vector<int>& SheetFormatTextNumbers(unsigned kind, int attribute)
{
    using Rows = std::vector<int>[4];
    static const Rows textBox = {{5}, {6}, {7}, {9}};
    static const Rows title = {{5, 11}, {6, 12}, {7, 13}, {9, 15}};
    static const Rows card = {{5, 18, 24, 30, 36, 42}, {6, 19, 25, 31, 37, 43}, {7, 20, 26, 32, 38, 44},
                              {9, 22, 28, 34, 40, 46}};
    static const Rows relation = {{9}, {10}, {11}, {13}};
    static const Rows input = {{5, 14, 20, 27}, {6, 15, 21, 28}, {7, 16, 22, 29}, {9, 18, 24, 31}};
    static const std::vector<int> none;
    switch (kind)
    {
    case KindTextBox: return textBox[attribute];
    case KindTitle: return title[attribute];
    case KindRelation: return relation[attribute];
    case KindEntry: return input[attribute];
    default:
        // The five card kinds share the same rows.
        for (unsigned cardKind : SheetFormatCardKinds)
            if (cardKind == kind)
                return card[attribute];
        return none;
    }
}

// The kinds with text attributes, in the order the selection is read.
const unsigned SheetFormatTextKinds[9] = {KindTextBox,         KindTitle,         KindVariableCard,
                                          KindTreeNode,        KindGroupCard,     KindCompoundTable,
                                          KindCharacteristics, KindRelation,      KindEntry};

struct SheetFormatProperty
{
    unsigned kind;
    int number;
};

// The same setting has a different number in each kind, for example 5 for a shape and 10 for a
// text box, so a number is only meaningful together with its kind.
const SheetFormatProperty SheetFormatBackgrounds[10] = {
    {KindShape, 5},           {KindTextBox, 10},    {KindTitle, 19},         {KindVariableCard, 251},
    {KindTreeNode, 23},       {KindGroupCard, 228}, {KindCompoundTable, 240}, {KindCharacteristics, 191},
    {KindRelation, 7},        {KindEntry, 82}};

// Compound tables appear twice: both of their properties must agree with the rest before a common
// order is reported.
const SheetFormatProperty SheetFormatSortOrders[7] = {{KindVariableCard, 212}, {KindTreeNode, 212},
                                                      {KindGroupCard, 265},    {KindRelation, 56},
                                                      {KindCompoundTable, 204}, {KindCompoundTable, 229},
                                                      {KindCharacteristics, 228}};

// The program's copied format, held by the default-style objects of a sheet without study.
struct SheetFormatClipboard
{
    // Null until the first CopyFormat, then reused for later copies.
    std::unique_ptr<Sheet> sheet;
    bool copied = false;
};

SheetFormatClipboard& GetSheetFormatClipboard()
{
    // Kept until the program ends and never destroyed: a sheet's destructor
    // reads the settings, which are gone when static objects are destroyed.
    static SheetFormatClipboard* clipboard = new SheetFormatClipboard;
    return *clipboard;
}

} // namespace

// Reads one value per property from the source and writes it to the matching objects here. For a
// shape that makes seven properties, 0 to 2 and 5 to 8. The selection and mask restrictions apply
// to the reading and the writing alike. The source may be this same sheet, as in ChooseAsFormat.
void Sheet::CopyKindProperties(const Sheet& source, unsigned objectKind, bool fromDefault, bool toDefault,
                               bool selectedOnly, bool includeMask)
{
    for (const auto& [first, last] : SheetFormatStyleRanges(objectKind))
        for (int number = first; number <= last; ++number)
            SetObjectsProperty(objectKind, number,
                               source.GetObjectsProperty(objectKind, number, fromDefault, selectedOnly, includeMask),
                               toDefault, selectedOnly, includeMask);
}

void Sheet::CopyObjectStyles(const Sheet& source, unsigned kinds, bool fromDefault, bool toDefault, bool selectedOnly,
                             bool includeMask)
{
    // Goes through the kinds bit by bit up to KindOLE, so a kind with a higher value would be
    // skipped. Zero stands for all kinds. A mask of 48, for example, copies the tree nodes (16)
    // and then the group cards (32); bits without a style list copy nothing.
    for (unsigned bit = 1; bit <= KindOLE; bit <<= 1)
        if (kinds == 0 || (kinds & bit))
            CopyKindProperties(source, bit, fromDefault, toDefault, selectedOnly, includeMask);
}

void Sheet::SetTextAttribute(int attribute, const Variant& value)
{
    // An empty value means that there is nothing to apply, and the selection keeps its attributes.
    if (value.IsEmpty())
        return;
    for (unsigned textKind : SheetFormatTextKinds)
        for (int number : SheetFormatTextNumbers(textKind, attribute))
            SetObjectsProperty(textKind, number, value, false, true, true);
}

void Sheet::SetBackgroundColour(int colour)
{
    for (const SheetFormatProperty& background : SheetFormatBackgrounds)
        SetObjectsProperty(background.kind, background.number, Variant(colour), false, true, true);
    bool switchedOff = false;
    // A colouring is turned off only if it is on and the selection contains an object of its kind;
    // colourings of other kinds stay.
    const auto switchOff = [&](unsigned selectedKind, int& colouring) {
        if (colouring != 0 && HasSelectedObjects(selectedKind, true))
        {
            colouring = 0;
            switchedOff = true;
        }
    };
    switchOff(KindVariableCard, colourVariablesBy);
    switchOff(KindTreeNode, colourTreesBy);
    switchOff(KindRelation, colourRelationsBy);
    // One layout request covers all the colourings switched off, and none is made if they were
    // left alone.
    if (switchedOff)
        MarkObjectsForLayout();
}

// Folds one more property into value, which callers start empty and pass through a series of
// calls. No objects of the kind: true, value untouched. Agreement: true, value set. Disagreement:
// false, and the caller gives up. With size 10 on the text boxes and 10 on the titles the value
// stays 10; relations at 12 then return false.
bool Sheet::GetCommonProperty(unsigned objectKind, int number, bool selectedOnly, Variant& value) const
{
    if (CountObjects(objectKind, selectedOnly, true) == 0)
        return true;
    const Variant common = GetObjectsProperty(objectKind, number, false, selectedOnly, true);
    // An empty answer for the kind itself also counts as disagreement; an empty value only means
    // that no earlier kind has contributed.
    if (common.IsEmpty() || (!value.IsEmpty() && !value.Equals(common)))
        return false;
    value = common;
    return true;
}

// Empty both when the selected objects differ and when none of them has the attribute; callers
// cannot tell the two apart.
Variant Sheet::GetSelectionTextAttribute(int attribute) const
{
    Variant value;
    for (unsigned textKind : SheetFormatTextKinds)
        for (int number : SheetFormatTextNumbers(textKind, attribute))
            if (!GetCommonProperty(textKind, number, true, value))
                return Variant();
    return value;
}

Variant Sheet::GetSelectionBackgroundColour() const
{
    Variant value;
    for (const SheetFormatProperty& background : SheetFormatBackgrounds)
        if (!GetCommonProperty(background.kind, background.number, true, value))
            return Variant();
    return value;
}

// Kinds without an entry in the table have no influence on the result, even when they are
// selected.
Variant Sheet::GetSelectionSortOrder() const
{
    Variant value;
    for (const SheetFormatProperty& order : SheetFormatSortOrders)
        if (!GetCommonProperty(order.kind, order.number, true, value))
            return Variant();
    return value;
}

void Sheet::CopyFormat()
{
    SheetFormatClipboard& clipboard = GetSheetFormatClipboard();
    if (!clipboard.sheet)
        clipboard.sheet = std::make_unique<Sheet>(nullptr);
    // Two passes write to the same default-style objects of the clipboard sheet: first this
    // sheet's own defaults as a base, then the formats of its actual objects, limited to the
    // selection if there is one. In the opposite order the defaults would overwrite the copied
    // formats.
    clipboard.sheet->CopyObjectStyles(*this, 0, true, true, false, true);
    clipboard.sheet->CopyObjectStyles(*this, 0, false, true, HasSelection(), OnlyMaskObjectsSelected());
    clipboard.copied = true;
}

void Sheet::ChooseAsFormat()
{
    // Source and target are the same sheet: the formats of its objects become its own default
    // styles.
    CopyObjectStyles(*this, 0, false, true, HasSelection(), OnlyMaskObjectsSelected());
}

bool Sheet::PasteFormat(bool query)
{
    SheetFormatClipboard& clipboard = GetSheetFormatClipboard();
    // The same conditions serve the query and the command, so a paste reported as possible is also
    // carried out if nothing changes in between.
    if (!HasSelection() || !clipboard.copied || !clipboard.sheet)
        return false;
    // The reverse of CopyFormat: reads the clipboard's default-style objects and writes to the
    // selected objects here, leaving this sheet's default styles alone.
    if (!query)
        CopyObjectStyles(*clipboard.sheet, 0, true, false, true, OnlyMaskObjectsSelected());
    return true;
}
