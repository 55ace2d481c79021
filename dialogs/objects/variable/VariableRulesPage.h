#pragma once

#include "dialogs/objects/ObjectProfilePage.h"
#include "dialogs/objects/variable/VariableRulesBinding.h"

class VariableObject;

// "Calcul" of variable cards: the profile the card is computed on and the
// computation rules of its question on the rules block.
class VariableRulesPage : public ObjectProfilePage
{
public:
    static constexpr int IgnoreMissingId = 8;
    static constexpr int IgnoreNotConcernedId = 9;
    static constexpr int BlockBase = 10;
    static constexpr int WeightingsId = 46;

    explicit VariableRulesPage(ObjectProperties& owner);

    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;

    VariableObject* GetSingleCard() const { return rules.GetSingleCard(); }

protected:
    void PrepareControls() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    VariableRulesBinding rules;
};
