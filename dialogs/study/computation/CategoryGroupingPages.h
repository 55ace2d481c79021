#pragma once

#include "dialogs/study/computation/CategoryGrouping.h"

#include "platform/win/WinTypes.h"
#include "ui/window/DialogBases.h"

#include <optional>
#include <vector>

class Question;

// "Regrouper": the categories of a closed question grouped under names,
// set apart or hidden; the sheet's OK writes the regrouping text back.
class UserItemsGroupPage : public PropPage
{
public:
    enum Control : int
    {
        ListId = 3,
        GroupUnderId = 4,
        AloneId = 5,
        HideId = 6,
        NameId = 7,
    };

    UserItemsGroupPage(const Question& question, std::optional<String>& rules);

    CategoryGrouping grouping;

    // The list's rows again, from the grouping.
    void ShowGrouping() const;
    // The rows selected in the list.
    std::vector<int> GetSelectedRows() const;
    // The radio chosen (GroupUnderId, AloneId, HideId), 0 when none.
    int GetAction() const { return action; }

    bool OnApply() override;

protected:
    bool OnInitDialog() override;

private:
    void OnSelectionChanged();
    void ApplyAction(int chosen, const String& name);
    void FillNames() const;

    std::optional<String>& rules;
    int action = 0;
    bool updating = false;
};

// "Ordonner": the groups of the grouping page, moved up or down or sorted.
class UserItemsSortPage : public PropPage
{
public:
    enum Control : int
    {
        ListId = 3,
        UpId = 4,
        DownId = 5,
        SortId = 6,
    };

    explicit UserItemsSortPage(UserItemsGroupPage& groupPage);

    bool OnSetActive() override;

protected:
    bool OnInitDialog() override;

private:
    void ShowGroups(int selected) const;
    void UpdateButtons() const;
    void Move(int by);
    void Sort();

    UserItemsGroupPage& groupPage;
    CategoryGrouping grouping;
};

// The sheet "Regrouper / ordonner les modalités" on a closed question.
int RunCategoryGroupingSheet(const Question& question, std::optional<String>& rules, platform::HWND parent);
