#pragma once

#include "dialogs/study/start/StudyIconButtons.h"
#include "study/profiles/Profile.h"
#include "ui/window/DialogBases.h"

#include <vector>

namespace platform
{
struct DRAWITEMSTRUCT;
}

class NodeObject;
class Question;
class Setup;
class Sheet;
class Study;
class Survey;

// "Décomposer": a tree node split into branches of the user's choosing, by
// one variable (one branch per category, categories grouped into numbered
// branches, or numeric intervals) or by profiles written freely, for the
// node alone or for the node and its siblings. Existing branches are
// recognised and shown for editing. Only OK changes the tree.
class SheetDecomposeDialog : public Dialog
{
public:
    SheetDecomposeDialog(Sheet& sheet, NodeObject& node, const Setup& setup);

    enum : int
    {
        ApplyToId = 3,
        ByVariableId = 4,
        ByProfileId = 5,
        VariableId = 6,
        PerCategoryId = 7,
        DistributionId = 8,
        IgnoreMissingId = 9,
        BranchId = 11,
        CategoriesId = 12,
        BranchNameId = 14,
        LimitsId = 16,
        MinimumId = 17,
        MaximumId = 18,
        ProfilesId = 19,
        NewProfileId = 20,
        DeleteProfileId = 21,
        ProfileMenuId = 22,
        ProfileNameId = 24,
        DescriptionId = 25,
    };

    // Remembered for the run: the split applies to the node only.
    static bool& RememberedNodeOnly();

protected:
    bool OnInitDialog() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;
    void OnOK() override;

private:
    bool Recognise();
    void OnSplitKind();
    void OnVariable();
    void OnCategoryKind();
    void RefreshBranchCombo();
    void OnBranchChosen();
    void OnBranchName();
    void ShowCategoryTexts();
    std::vector<int> SelectedCategories() const;
    void FillProfiles(int select);
    void OnProfileChosen();
    void OnNewProfile();
    void OnDeleteProfile();
    void OnProfileMenu();
    void OnProfileName();
    void MakeVariableProfiles();
    void Apply();
    void DrawCategory(const platform::DRAWITEMSTRUCT& item) const;

    Sheet& sheet;
    NodeObject& node;
    const Setup& setup;
    Study* study;
    Survey* survey;
    Profiles profiles;
    Strings branchNames;
    // The branch of each category of the list (index 0 the non-response; 0 no branch).
    std::vector<int> branches;
    StudyIconButtons icons;
    // The questions of the variable combo, in its order.
    std::vector<Question*> variables;
    Question* variable = nullptr;
    bool filling = false;
};
