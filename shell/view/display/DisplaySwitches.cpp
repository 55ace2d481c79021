/*
 * Maps command ids to the properties they toggle on each kind of object, and reads or flips those
 * properties over the sheet's selection. A caller finds an entry by its id, queries it for the
 * enabled and checked marks, and runs it to write the opposite state. Running reads the state
 * through the same function as the query, so the check mark shown and the value written follow one
 * rule. Nothing is cached here: the selection and its property values are the only state. The font
 * style functions stand apart from the table and work on the bits of one style number.
 */
#include "shell/view/display/DisplaySwitches.h"

#include "core/text/Variant.h"
#include "objects/Object.h"
#include "sheets/Sheet.h"

#include <algorithm>
#include <array>

namespace
{

constexpr int DisplayShowValues = 144;
constexpr int DisplayOrderAscending = 3;
constexpr int DisplayOrderDescending = 2;

// A kind may appear more than once: kind 32 has three properties here, 186, 198 and 207, and a run
// writes all three.
constexpr DisplayPair DisplayCounts[] = {{8, 231}, {16, 231}, {32, 186}, {32, 198}, {32, 207}, {128, 187}};
constexpr DisplayPair DisplayPercents[] = {{8, 232},  {16, 232}, {32, 187}, {32, 196},
                                           {32, 205}, {64, 231}, {128, 188}};
constexpr DisplayPair DisplayMean[] = {{8, 217}, {16, 217}};
constexpr DisplayPair DisplayMedian[] = {{8, 219}, {16, 219}};
constexpr DisplayPair DisplayDeviation[] = {{8, 218}, {16, 218}};
constexpr DisplayPair DisplayResponseRate[] = {{8, 213}, {16, 213}};
constexpr DisplayPair DisplayInterval[] = {{8, 234}, {16, 234}};
constexpr DisplayPair DisplayTests[] = {{32, 181}, {256, 19}};
constexpr DisplayPair DisplayNoResponses[] = {{8, 182}, {16, 182}, {32, 229}, {256, 20}, {128, 192}};
constexpr DisplayPair DisplayNotConcerned[] = {{8, 183}, {16, 183}, {32, 230}, {256, 21}, {128, 193}};
constexpr DisplayPair DisplayScales[] = {{8, 185}, {16, 185}, {32, 232}, {256, 23}, {128, 195}};
constexpr DisplayPair DisplayClasses[] = {{8, 187}, {16, 187}, {32, 234}, {256, 25}, {128, 197}};
constexpr DisplayPair DisplayTextMode[] = {{8, 193}, {16, 193}, {32, 241}, {256, 32}, {128, 204}};
// Both sort entries of the table use these pairs, so ascending and descending write the same
// properties and replace each other.
constexpr DisplayPair DisplaySort[] = {{8, 212}, {16, 212}, {32, 265}, {256, 56}, {64, 204}, {64, 229}, {128, 228}};
constexpr DisplayPair DisplayChartNames[] = {{8, 240}, {16, 240}, {32, 211}, {32, 216}, {32, 220}, {64, 233}};
constexpr DisplayPair DisplayChartValues[] = {{8, 241}, {16, 241}, {32, 212}, {32, 217}, {32, 221}, {64, 234}};
constexpr DisplayPair DisplayChartLegend[] = {{8, 243}, {16, 243}, {32, 213}, {32, 219}, {64, 235}};

// The third value is the sum of the kind bits in the pairs, for example 8 + 16 + 32 + 128 = 184
// for the first entry. It has to be kept in step by hand: QueryDisplaySwitch enables the command
// by this mask, while the pairs decide what is read and written. The spans point to constant
// arrays of static lifetime, so entries can be passed around freely.
const DisplaySwitch DisplaySwitchTable[] = {
    {33189, DisplayCounts, 184, DisplayRule::Plain, 0},
    {33225, DisplayPercents, 248, DisplayRule::Plain, 0},
    {33215, DisplayMean, 24, DisplayRule::Plain, 0},
    {33216, DisplayMedian, 24, DisplayRule::Plain, 24},
    {33245, DisplayDeviation, 24, DisplayRule::Plain, 24},
    {33256, DisplayResponseRate, 24, DisplayRule::Plain, 24},
    {33209, DisplayInterval, 24, DisplayRule::Plain, 0},
    {33253, DisplayTests, 288, DisplayRule::Plain, 32},
    {33219, DisplayNoResponses, 440, DisplayRule::Plain, 0},
    {33218, DisplayNotConcerned, 440, DisplayRule::Plain, 0},
    {33258, DisplayScales, 440, DisplayRule::Plain, 0},
    {33257, DisplayClasses, 440, DisplayRule::Plain, 0},
    {33259, DisplayTextMode, 440, DisplayRule::TextMode, 0},
    {33242, DisplaySort, 504, DisplayRule::SortAscending, 0},
    {33243, DisplaySort, 504, DisplayRule::SortDescending, 0},
    {35117, DisplayChartNames, 120, DisplayRule::Plain, 0},
    {35119, DisplayChartValues, 120, DisplayRule::Plain, 0},
    {35118, DisplayChartLegend, 120, DisplayRule::Plain, 0},
};

// The common value over the selected objects of the pair's kind, header and
// trailer objects included; empty when they disagree or none is selected.
Variant DisplayCommonValue(const Sheet& sheet, const DisplayPair& pair)
{
    return sheet.GetObjectsProperty(pair.kind, pair.number, false, true, true);
}

// An empty value becomes 0, so a kind whose objects disagree reads the same as one that is off.
int DisplayCommonInt(const Sheet& sheet, const DisplayPair& pair)
{
    const Variant value = DisplayCommonValue(sheet, pair);
    return value.IsEmpty() ? 0 : value.ToInt();
}

// The kind may combine several bits, as 24 does for kinds 8 and 16 when RunDisplaySwitch passes
// showValuesKinds. The flags match those of DisplayCommonValue, so that a query covers the objects
// that were written.
void DisplayWrite(Sheet& sheet, unsigned kind, int number, int value)
{
    sheet.SetObjectsProperty(kind, number, Variant(value), false, true, true);
}

// The order common to every kind that has selected objects; empty when mixed.
Variant DisplayCurrentOrder(const Sheet& sheet, std::span<const DisplayPair> pairs)
{
    Variant order;
    for (const DisplayPair& pair : pairs)
    {
        // A kind with nothing selected must be skipped: its common value is empty and would pass
        // for a disagreement.
        if (sheet.CountObjects(pair.kind, true, true) == 0)
            continue;
        const Variant common = DisplayCommonValue(sheet, pair);
        // Kind 8 at 3 and kind 32 at 2 give an empty result, as does one kind that is mixed in
        // itself; kind 8 at 3 with no other kind selected gives 3.
        if (common.IsEmpty() || (!order.IsEmpty() && !order.Equals(common)))
            return Variant();
        order = common;
    }
    return order;
}

// Any rule but SortAscending yields the descending order, so callers test DisplayIsSort first.
int DisplayOrderOf(DisplayRule rule)
{
    return rule == DisplayRule::SortAscending ? DisplayOrderAscending : DisplayOrderDescending;
}

bool DisplayIsSort(DisplayRule rule)
{
    return rule == DisplayRule::SortAscending || rule == DisplayRule::SortDescending;
}

bool DisplayAnyTextMode(const Sheet& sheet, std::span<const DisplayPair> pairs)
{
    return std::any_of(pairs.begin(), pairs.end(),
                       [&](const DisplayPair& pair) { return DisplayCommonInt(sheet, pair) != 0; });
}

} // namespace

std::span<const DisplaySwitch> GetDisplaySwitches() { return DisplaySwitchTable; }

// The pointer leads into the constant table, so it stays valid and the caller must not free it.
const DisplaySwitch* FindDisplaySwitch(unsigned id)
{
    for (const DisplaySwitch& entry : DisplaySwitchTable)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

bool IsDisplaySwitchOn(const Sheet& sheet, const DisplaySwitch& entry)
{
    if (DisplayIsSort(entry.rule))
    {
        // With a mixed order both sort switches read off, and running either one gives all the
        // listed kinds the same order.
        const Variant order = DisplayCurrentOrder(sheet, entry.pairs);
        return !order.IsEmpty() && order.ToInt() == DisplayOrderOf(entry.rule);
    }
    const int wanted = entry.rule == DisplayRule::TextMode ? 1 : 0;
    for (const DisplayPair& pair : entry.pairs)
    {
        // One pair that reads on is enough. If kind 8 is at 1 and kind 32 is mixed, the switch is
        // on and the next run writes 0 to both. TextMode needs exactly 1, because its off value 2
        // is not zero either.
        const int value = DisplayCommonInt(sheet, pair);
        if (entry.rule == DisplayRule::TextMode ? value == wanted : value != 0)
            return true;
    }
    return false;
}

DisplaySwitchState QueryDisplaySwitch(const Sheet& sheet, const DisplaySwitch& entry)
{
    DisplaySwitchState state;
    state.enabled = sheet.HasSelectedObjects(entry.updateMask, false);
    // A text mode of 0 or a mixed one is left alone by the run, so the command is enabled only if
    // at least one pair has a common mode to change.
    if (entry.rule == DisplayRule::TextMode)
        state.enabled = state.enabled && DisplayAnyTextMode(sheet, entry.pairs);
    state.checked = IsDisplaySwitchOn(sheet, entry);
    return state;
}

void RunDisplaySwitch(Sheet& sheet, const DisplaySwitch& entry)
{
    // Read once before the first write: the writes change what this function returns, and every
    // pair must get the value chosen from the state at the start.
    const bool on = IsDisplaySwitchOn(sheet, entry);
    if (DisplayIsSort(entry.rule))
    {
        // Running ascending on an order of 2 finds the switch off and writes 3; running it again
        // finds 3 and writes 0.
        const int value = on ? 0 : DisplayOrderOf(entry.rule);
        for (const DisplayPair& pair : entry.pairs)
            DisplayWrite(sheet, pair.kind, pair.number, value);
        return;
    }
    if (entry.rule == DisplayRule::TextMode)
    {
        // Cards whose variable is no text variable (mode 0) or that disagree stay as they are.
        for (const DisplayPair& pair : entry.pairs)
            if (DisplayCommonInt(sheet, pair) != 0)
                DisplayWrite(sheet, pair.kind, pair.number, on ? 2 : 1);
        return;
    }
    for (const DisplayPair& pair : entry.pairs)
        DisplayWrite(sheet, pair.kind, pair.number, on ? 0 : 1);
    // Command 33216 sets property 219 to 1 on kinds 8 and 16, then property 144 to 1 on the mask
    // 24. Turning the switch off leaves property 144 as it is.
    if (!on && entry.showValuesKinds != 0)
        DisplayWrite(sheet, entry.showValuesKinds, DisplayShowValues, 1);
}

int GetTextStyleBit(unsigned id)
{
    switch (id)
    {
    case 33179: return 1;
    case 33210: return 2;
    case 33260: return 4;
    default: return 0;
    }
}

DisplaySwitchState QueryTextStyle(const Sheet& sheet, int bit)
{
    // A style is given to the selected objects: with none selected there is nothing to give it to.
    const Variant style = sheet.GetSelectionFontStyle();
    return {sheet.HasSelection(), !style.IsEmpty() && (style.ToInt() & bit) != 0};
}

void RunTextStyle(Sheet& sheet, int bit)
{
    const Variant style = sheet.GetSelectionFontStyle();
    // The exclusive or changes one bit and keeps the others: style 5 with bit 1 becomes 4, and 4
    // with bit 1 becomes 5 again.
    sheet.SetFontStyle(Variant(style.IsEmpty() ? bit : (style.ToInt() ^ bit)));
}
