#pragma once

#include "core/text/String.h"
#include "core/text/Strings.h"

#include <vector>

// The categories of one closed question as a regrouping text places them:
// one group number per category (-1 hidden, else a group from 1) and one
// name per group, the groups in the order they are shown and counted.
class CategoryGrouping
{
public:
    static constexpr int Hidden = -1;

    CategoryGrouping() = default;
    // The labels in category order (category i has number i + 1).
    CategoryGrouping(const Strings& labels, const String& text);

    int GetCategoryCount() const { return static_cast<int>(groups.size()); }
    const String& GetLabel(int category) const { return labels[static_cast<std::size_t>(category)]; }
    int GetGroup(int category) const { return groups[static_cast<std::size_t>(category)]; }
    int GetGroupCount() const { return static_cast<int>(names.size()); }
    const String& GetGroupName(int group) const { return names[static_cast<std::size_t>(group - 1)]; }

    bool IsHidden(int category) const { return GetGroup(category) == Hidden; }
    // Its group's name is not its own label, or another category shares it.
    bool IsGrouped(int category) const;
    bool IsGroupOfGrouped(int group) const;
    // What the "Regroupement" column shows: the group name of a grouped
    // category, "(ne pas afficher)" for a hidden one, empty for one alone.
    String GetGroupingText(int category) const;
    // The labels of the categories of a group, in category order.
    std::vector<String> GetMembers(int group) const;

    // The categories go under the group of that name, made first when none
    // has it ("Groupe" for an empty name).
    void GroupUnder(const std::vector<int>& categories, const String& name);
    // Each hidden or grouped category becomes a group of its own, put last.
    void SetApart(const std::vector<int>& categories);
    void Hide(const std::vector<int>& categories);

    // Two groups exchange their places.
    void SwapGroups(int first, int second);
    // Sorts the groups by name (case and accents ignored), increasing, or
    // decreasing when they were in increasing order already.
    void SortGroups();

    // The regrouping text that gives this placement back.
    String BuildText() const;

private:
    void DropUnusedGroups();

    std::vector<String> labels;
    std::vector<int> groups;
    std::vector<String> names;
};
