#pragma once

#include "dialogs/objects/ObjectPage.h"
#include "dialogs/objects/input/InputPageTarget.h"
#include "study/profiles/Profile.h"

// "Contrôle" of the question sheet: the entry rules of the scope's question
// objects (not enterable, mandatory, presentation condition, code list) and,
// for the one question of the scope, its answer count, bounds, period,
// automatic kind, "Autre, préciser..." flag and category conditions.
class InputControlPage : public ObjectPage
{
public:
    static constexpr int CountLabelId = 3;
    static constexpr int CountId = 4;
    static constexpr int MinimumId = 7;
    static constexpr int MaximumId = 9;
    static constexpr int StartId = 12;
    static constexpr int EndId = 14;
    static constexpr int NotEnterableId = 15;
    static constexpr int MandatoryId = 16;
    static constexpr int ConditionId = 17;
    static constexpr int ConditionButtonId = 18;
    static constexpr int ConditionTextId = 19;
    static constexpr int SkipId = 20;
    static constexpr int SkipButtonId = 21;
    static constexpr int AutomaticId = 23;
    static constexpr int AutomaticKindId = 24;
    static constexpr int FormulaButtonId = 25;
    static constexpr int FormulaTextId = 26;
    static constexpr int OtherId = 27;
    static constexpr int DynamicId = 29;
    static constexpr int DynamicButtonId = 30;
    static constexpr int CodeListId = 35;
    static constexpr int CodeListButtonId = 36;
    static constexpr int CodeListFileId = 37;

    explicit InputControlPage(ObjectProperties& owner);

    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;

    const Profile& GetWorkingProfile() const { return working; }
    Profile& GetWorkingProfile() { return working; }

protected:
    void PrepareControls() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void LoadQuestion();
    void ApplyQuestion();
    void ApplyCondition(unsigned kind, bool selectionOnly);
    void UpdateControls() const;
    void EditFormula();

    InputTarget target;
    Profile working;
    // The question's category conditions, as the page will leave them.
    String dynamicConditions;
};
