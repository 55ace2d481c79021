// The display switches of result cards (label, values, table, chart,
// factorial map) and the highlighting switch of group cards.
#include "sheets/Sheet.h"

#include "core/Service.h"
#include "objects/Object.h"
#include "sheets/groups/GroupCardServices.h"

#include <algorithm>

namespace
{

// Result cards of the map switch, and the same with nodes for the others.
constexpr unsigned DisplayMapKinds = 232;
// The two masks differ by a single bit, 248 - 232 = 16, so the chart, table, label and value
// commands reach one kind more than the map command does.
constexpr unsigned DisplaySwitchKinds = 248;
constexpr int DisplayLabelShown = 143;
constexpr int DisplayValuesShown = 144;
constexpr int DisplayTableShown = 145;
constexpr int DisplayChartShown = 146;
// Variable cards and nodes: a chart shown without its table needs its own labels.
constexpr int DisplayChartLabels = 240;
constexpr int DisplayGroupRules = 182;
constexpr const char* DisplayMapChart = "mapping0";

// Counts any non-zero number as shown, although the commands below write only 0 or 1.
bool DisplayIsSet(const Object& object, int number)
{
    return object.GetProperty(number).ToInt() != 0;
}

// Tells whether an object's chart is a map, whether or not that chart is shown; callers test the
// chart switch themselves. The property holding the chart type depends on the kind, and a variable
// card has two, either of which is enough. Characteristics count as a map without any property
// being read.
bool DisplayHasMapChart(const Object& object)
{
    auto isMap = [&](int number) { return object.GetProperty(number).ToString().Equals(DisplayMapChart, false); };
    switch (object.GetKind())
    {
    case KindVariableCard: return isMap(239) || isMap(244);
    case KindGroupCard: return isMap(210);
    case KindCompoundTable: return isMap(232);
    case KindCharacteristics: return true;
    default: return false;
    }
}

// Writes the chart type to the properties that DisplayHasMapChart reads, so the two switches must
// stay in step. A variable card gets both of its properties, and characteristics fall to the
// default case because the chart switch alone makes their map count as shown.
void DisplayShowMap(Object& object)
{
    object.SetProperty(DisplayChartShown, Variant(1));
    const Variant map{String(DisplayMapChart)};
    switch (object.GetKind())
    {
    case KindVariableCard:
        object.SetProperty(239, map);
        object.SetProperty(244, map);
        break;
    case KindGroupCard: object.SetProperty(210, map); break;
    case KindCompoundTable: object.SetProperty(232, map); break;
    default: break;
    }
}

bool DisplayKeepsOwnLabels(const Object& object)
{
    return object.GetKind() == KindVariableCard || object.GetKind() == KindTreeNode;
}

// The display commands act on the selected cards of their kinds, or on all when none is.
void DisplayScope(const Sheet& sheet, unsigned kinds, bool selectedOnly, ObjectList& list)
{
    // The selection narrows the list only if it holds an object of these kinds. With selectedOnly
    // set and nothing but a text box selected, the command still acts on all the result cards.
    sheet.CollectObjects(kinds, selectedOnly && sheet.HasSelectedObjects(kinds, false), false, list);
}

// Call it after the new property values are in place, so that Resize runs on cards that already
// carry them.
void DisplayFinish(Sheet& sheet, const ObjectList& touched)
{
    for (Object* object : touched)
        object->Resize(0, 0);
    sheet.BringToFront(false);
}

} // namespace

// Returns true when the cards were left as they are and false once the map has been switched on;
// no mode hides it. Mode 0 acts only if no card shows a map yet, mode 1 acts regardless. With two
// cards of which one shows its map, mode 0 returns true and leaves the other alone, while mode 1
// sets both and returns false.
bool Sheet::ShowFactorialMap(bool selectedOnly, int mode)
{
    ObjectList list;
    DisplayScope(*this, DisplayMapKinds, selectedOnly, list);
    const bool anyShown = std::any_of(list.begin(), list.end(), [](const Object* object) {
        return DisplayIsSet(*object, DisplayChartShown) && DisplayHasMapChart(*object);
    });
    if (list.empty() || mode < 0 || mode > 1 || (mode == 0 && anyShown))
        return true;
    for (Object* object : list)
        DisplayShowMap(*object);
    DisplayFinish(*this, list);
    return false;
}

// Mode 0 toggles, 1 shows and 2 hides; other modes change nothing. The toggle takes one decision
// for the whole list: with three cards of which one shows its chart, none_of is false and all
// three charts are hidden, and a second call shows all three.
void Sheet::ShowCharts(bool selectedOnly, int mode)
{
    ObjectList list;
    DisplayScope(*this, DisplaySwitchKinds, selectedOnly, list);
    if (list.empty() || mode < 0 || mode > 2)
        return;
    bool show = mode == 1;
    if (mode == 0)
        show = std::none_of(list.begin(), list.end(),
                            [](const Object* object) { return DisplayIsSet(*object, DisplayChartShown); });
    for (Object* object : list)
    {
        // When a chart appears, its own labels must end up the opposite of the table switch. Table
        // 0 with labels 0 gives labels 1, and table 1 with labels 1 gives labels 0; unequal values
        // are already right. Hiding a chart leaves the label property as it was.
        if (show && DisplayKeepsOwnLabels(*object))
        {
            const bool labels = DisplayIsSet(*object, DisplayChartLabels);
            const bool table = DisplayIsSet(*object, DisplayTableShown);
            if (labels == table)
                object->SetProperty(DisplayChartLabels, Variant(table ? 0 : 1));
        }
        object->SetProperty(DisplayChartShown, Variant(show ? 1 : 0));
    }
    DisplayFinish(*this, list);
}

// Takes the same modes as ShowCharts, with the toggle decided on the table switch.
void Sheet::ShowTables(bool selectedOnly, int mode)
{
    ObjectList list;
    DisplayScope(*this, DisplaySwitchKinds, selectedOnly, list);
    if (list.empty() || mode < 0 || mode > 2)
        return;
    bool show = mode == 1;
    if (mode == 0)
        show = std::none_of(list.begin(), list.end(),
                            [](const Object* object) { return DisplayIsSet(*object, DisplayTableShown); });
    for (Object* object : list)
    {
        // Keeps the same rule from the table's side: a visible chart loses its own labels when the
        // table comes and gets them back when it goes. With show true and labels 1, the labels
        // become 0. A hidden chart is passed over, since ShowCharts settles its labels when it is
        // shown again.
        if (DisplayKeepsOwnLabels(*object) && DisplayIsSet(*object, DisplayChartShown) &&
            DisplayIsSet(*object, DisplayChartLabels) == show)
            object->SetProperty(DisplayChartLabels, Variant(show ? 0 : 1));
        object->SetProperty(DisplayTableShown, Variant(show ? 1 : 0));
    }
    DisplayFinish(*this, list);
}

void Sheet::ToggleLabels(bool selectedOnly)
{
    ObjectList list;
    DisplayScope(*this, DisplaySwitchKinds, selectedOnly, list);
    if (list.empty())
        return;
    // Settled before the loop writes anything, so the cards changed first cannot sway the rest. A
    // mixed list is first hidden as a whole and shown by the next call.
    const bool anyShown = std::any_of(list.begin(), list.end(),
                                      [](const Object* object) { return DisplayIsSet(*object, DisplayLabelShown); });
    for (Object* object : list)
        object->SetProperty(DisplayLabelShown, Variant(anyShown ? 0 : 1));
    DisplayFinish(*this, list);
}

void Sheet::ToggleValues(bool selectedOnly)
{
    ObjectList list;
    DisplayScope(*this, DisplaySwitchKinds, selectedOnly, list);
    if (list.empty())
        return;
    const bool anyShown = std::any_of(list.begin(), list.end(),
                                      [](const Object* object) { return DisplayIsSet(*object, DisplayValuesShown); });
    for (Object* object : list)
        object->SetProperty(DisplayValuesShown, Variant(anyShown ? 0 : 1));
    DisplayFinish(*this, list);
}

// Gives 1 or 0 when the group cards agree, and an empty Variant when they differ or there are
// none, so a caller can tell a mixed state from an off one.
Variant Sheet::GetGroupHighlighting(bool fromDefault, bool selectedOnly) const
{
    const GroupCardServices& groups = Service<GroupCardServices>::Get();
    if (fromDefault)
    {
        const Object* style = GetDefaultObject(KindGroupCard);
        return style ? Variant(groups.GetHighlighting(*style) ? 1 : 0) : Variant();
    }
    ObjectList list;
    // Collects directly instead of through DisplayScope, so a request for selected cards does not
    // widen to all of them when none is selected.
    CollectObjects(KindGroupCard, selectedOnly, false, list);
    if (list.empty())
        return Variant();
    const Variant first(groups.GetHighlighting(*list.front()) ? 1 : 0);
    for (const Object* object : list)
        if (!Variant(groups.GetHighlighting(*object) ? 1 : 0).Equals(first))
            return Variant();
    return first;
}

void Sheet::SetGroupHighlighting(bool toDefault, bool selectedOnly, const Variant& value)
{
    // An empty value means no choice, so a mixed result from GetGroupHighlighting can be handed
    // back without changing a card.
    if (value.IsEmpty())
        return;
    GroupCardServices& groups = Service<GroupCardServices>::Get();
    const bool on = value.ToInt() != 0;
    if (toDefault)
    {
        if (Object* style = GetDefaultObject(KindGroupCard))
            groups.SetHighlighting(*style, on);
        return;
    }
    ObjectList list;
    CollectObjects(KindGroupCard, selectedOnly, false, list);
    for (Object* object : list)
        groups.SetHighlighting(*object, on);
}

void Sheet::ShowGroupTests()
{
    // The guard makes this command depend on a selection, where the display switches above would
    // fall back on all cards.
    if (!HasSelectedObjects(KindGroupCard, false))
        return;
    SetGroupHighlighting(false, true, Variant(1));
    SetObjectsProperty(KindGroupCard, DisplayGroupRules, Variant(1), false, true, false);
    SetObjectsProperty(KindGroupCard, DisplayValuesShown, Variant(1), false, true, false);
}
