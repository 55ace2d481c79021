#pragma once

#include "dialogs/objects/ObjectProfilePage.h"
#include "dialogs/study/computation/RulesBlock.h"

#include <memory>

class VariableObject;

// "Calcul" of variable cards: the profile the card is computed on, and the
// computation rules of its question (182 to 211) on the rules block. The
// values only a single card has (class limits, code reduction and
// dictionary, custom date periods, the text dictionaries and separators,
// the grouping text) are read from and written to that card's own rules;
// with several cards or in style mode their controls are disabled.
class VariableRulesPage : public ObjectProfilePage
{
public:
    static constexpr int IgnoreMissingId = 8;
    static constexpr int IgnoreNotConcernedId = 9;
    static constexpr int BlockBase = 10;
    static constexpr int WeightingsId = 46;

    explicit VariableRulesPage(ObjectProperties& owner);
    ~VariableRulesPage() override;

    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;

    VariableObject* GetSingleCard() const { return single; }

protected:
    void PrepareControls() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    int Id(int offset) const { return BlockBase + offset; }
    void UpdateLayout() const;

    Window self;
    std::unique_ptr<RulesBlock> block;
    VariableObject* single = nullptr;
};
