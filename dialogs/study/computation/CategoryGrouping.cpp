/*
 * Turns a regrouping text into a group number for each category and a name for each group, lets
 * both be rearranged, and writes the text back. A group number is a place in names counted from 1,
 * or Hidden. The constructor and the methods that move categories end in DropUnusedGroups, so
 * between calls each group has at least one category and the numbers have no gaps. BuildText is
 * the reverse of the constructor's parsing.
 */
#include "dialogs/study/computation/CategoryGrouping.h"

#include "core/text/NumberText.h"
#include "stats/frequencies/StatisticF.h"
#include "ui/texts/Translation.h"

#include <algorithm>
#include <numeric>

namespace
{

// The reader counts categories from 1: its first label stands for none.
const char* const GroupingNoCategory = "\x01";

} // namespace

CategoryGrouping::CategoryGrouping(const Strings& labels, const String& text)
{
    Strings numbered;
    numbered.Add(GroupingNoCategory);
    for (int i = 0; i < labels.GetCount(); ++i)
    {
        this->labels.push_back(labels.GetAt(i));
        numbered.AddString(labels.GetAt(i));
    }
    Strings groupNames;
    const Array<int> placed = ParseItems(numbered, text, groupNames);
    // Entry 0 belongs to the extra label and is skipped, so entry i is category i - 1.
    for (int i = 1; i < placed.GetCount(); ++i)
        groups.push_back(placed[i] > 0 ? placed[i] : Hidden);
    for (int g = 0; g < groupNames.GetCount(); ++g)
        names.push_back(groupNames.GetAt(g));
    DropUnusedGroups();
}

// A category labelled "Oui" and alone in a group "Oui" is not grouped. It becomes so when the
// group has another name or a second member.
bool CategoryGrouping::IsGrouped(int category) const
{
    const int group = GetGroup(category);
    if (group == Hidden)
        return false;
    if (GetGroupName(group) != GetLabel(category))
        return true;
    return std::count(groups.begin(), groups.end(), group) > 1;
}

bool CategoryGrouping::IsGroupOfGrouped(int group) const
{
    // The first member answers for the group: with several members each one is grouped, and with
    // one there is no other to ask.
    for (int i = 0; i < GetCategoryCount(); ++i)
        if (GetGroup(i) == group)
            return IsGrouped(i);
    return false;
}

String CategoryGrouping::GetGroupingText(int category) const
{
    if (IsHidden(category))
        return Literal("(ne pas afficher)");
    return IsGrouped(category) ? GetGroupName(GetGroup(category)) : String();
}

std::vector<String> CategoryGrouping::GetMembers(int group) const
{
    std::vector<String> members;
    for (int i = 0; i < GetCategoryCount(); ++i)
        if (GetGroup(i) == group)
            members.push_back(GetLabel(i));
    return members;
}

void CategoryGrouping::GroupUnder(const std::vector<int>& categories, const String& typed)
{
    const String name = typed.IsEmpty() ? Literal("Groupe") : typed;
    const auto found = std::find(names.begin(), names.end(), name);
    int group = static_cast<int>(found - names.begin()) + 1;
    if (found == names.end())
    {
        names.insert(names.begin(), name);
        // The new group goes in front, so the existing numbers move up before the categories are
        // assigned. With groups 1, 2 and hidden, putting the second category under a new name
        // gives 2, 1 and hidden, and its old group, now empty, is dropped.
        for (int& g : groups)
            if (g != Hidden)
                ++g;
        group = 1;
    }
    for (int category : categories)
        groups[static_cast<std::size_t>(category)] = group;
    DropUnusedGroups();
}

void CategoryGrouping::SetApart(const std::vector<int>& categories)
{
    // The test is made afresh for each category, after the earlier moves. With A and B both in
    // group "B", moving A out leaves B alone under its own label, so B keeps its place.
    for (int category : categories)
        if (IsHidden(category) || IsGrouped(category))
        {
            names.push_back(GetLabel(category));
            groups[static_cast<std::size_t>(category)] = GetGroupCount();
        }
    DropUnusedGroups();
}

void CategoryGrouping::Hide(const std::vector<int>& categories)
{
    for (int category : categories)
        groups[static_cast<std::size_t>(category)] = Hidden;
    DropUnusedGroups();
}

void CategoryGrouping::DropUnusedGroups()
{
    // Going down from the last group, an erasure does not shift the groups still to be checked.
    // With three groups and categories in 1 and 3, group 2 goes and 3 becomes 2.
    for (int group = GetGroupCount(); group >= 1; --group)
    {
        if (std::find(groups.begin(), groups.end(), group) != groups.end())
            continue;
        names.erase(names.begin() + (group - 1));
        for (int& g : groups)
            if (g > group)
                --g;
    }
}

void CategoryGrouping::SwapGroups(int first, int second)
{
    if (first < 1 || second < 1 || first > GetGroupCount() || second > GetGroupCount() || first == second)
        return;
    std::swap(names[static_cast<std::size_t>(first - 1)], names[static_cast<std::size_t>(second - 1)]);
    // Both comparisons use the old number, so no category is swapped twice, and a hidden one
    // matches neither.
    for (int& g : groups)
        g = g == first ? second : g == second ? first : g;
}

void CategoryGrouping::SortGroups()
{
    const auto before = [this](int a, int b) {
        return names[static_cast<std::size_t>(a)].Compare(names[static_cast<std::size_t>(b)], false) < 0;
    };
    std::vector<int> order(names.size());
    std::iota(order.begin(), order.end(), 0);
    const bool increasing = std::is_sorted(order.begin(), order.end(), before);
    // Decreasing order swaps the comparison's arguments instead of reversing the result, so groups
    // with equal names keep their relative order.
    if (increasing)
        std::stable_sort(order.begin(), order.end(), [&before](int a, int b) { return before(b, a); });
    else
        std::stable_sort(order.begin(), order.end(), before);
    // order[k] is the old place of the group now at k.
    std::vector<int> newPlace(order.size());
    std::vector<String> sorted;
    for (std::size_t k = 0; k < order.size(); ++k)
    {
        // Inverts the order to renumber the categories: names C, A, B give order 1, 2, 0, so old
        // group 1 becomes group 3.
        newPlace[static_cast<std::size_t>(order[k])] = static_cast<int>(k) + 1;
        sorted.push_back(names[static_cast<std::size_t>(order[k])]);
    }
    names = sorted;
    for (int& g : groups)
        if (g != Hidden)
            g = newPlace[static_cast<std::size_t>(g - 1)];
}

String CategoryGrouping::BuildText() const
{
    const int count = GetCategoryCount();
    bool allAlone = true;
    bool allHidden = true;
    for (int i = 0; i < count; ++i)
    {
        // An empty text stands for each category alone in category order, so the group numbers
        // must not decrease either. With no categories this also holds, and the empty text is
        // returned before the hidden case is looked at.
        allAlone = allAlone && !IsHidden(i) && !IsGrouped(i) && (i == 0 || GetGroup(i) >= GetGroup(i - 1));
        allHidden = allHidden && IsHidden(i);
    }
    if (allAlone)
        return String();
    if (allHidden)
        return Literal("(1-%s)").Format1(IntegerText(count));
    String text;
    bool singleWritten = false;
    const auto add = [&text](const String& part) {
        if (!text.IsEmpty())
            text += ";";
        text += part;
    };
    // With A and C under "X", B alone in the next group and D hidden, this writes "X=1=3;2".
    for (int group = 1; group <= GetGroupCount(); ++group)
    {
        if (IsGroupOfGrouped(group))
        {
            String part = GetGroupName(group);
            for (int i = 0; i < count; ++i)
                if (GetGroup(i) == group)
                    part += "=" + IntegerText(i + 1);
            add(part);
        }
        else
            for (int i = 0; i < count; ++i)
                if (GetGroup(i) == group)
                {
                    add(IntegerText(i + 1));
                    singleWritten = true;
                }
    }
    // Once a single category is listed, hidden ones are not written: leaving them out is what
    // marks them.
    if (singleWritten)
        return text;
    for (int i = 0; i < count; ++i)
    {
        if (!IsHidden(i))
            continue;
        // Neighbouring hidden categories are joined: 2 to 4 give "(2-4)" and a lone 2 gives "(2)".
        // The outer loop then goes on after the run.
        int last = i;
        while (last + 1 < count && IsHidden(last + 1))
            ++last;
        add(last == i ? Literal("(%s)").Format1(IntegerText(i + 1))
                      : Literal("(%s-%s)").Format2(IntegerText(i + 1), IntegerText(last + 1)));
        i = last;
    }
    return text;
}
