#pragma once

#include "dialogs/objects/ObjectPage.h"

// "Valeurs" of variable cards: the remarkable values shown (213 to 223),
// the trimmed mean's cuts (224, 225) and the commentary (226). A change
// here ticks "Valeurs remarquables" of the content page, which apply
// writes first (144).
class VariableValuesPage : public ObjectPage
{
public:
    static constexpr int FirstValueId = 3;
    static constexpr int LastValueId = 13;
    static constexpr int LowCutId = 14;
    static constexpr int HighCutId = 15;
    static constexpr int NotesId = 16;

    explicit VariableValuesPage(ObjectProperties& owner);

    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;

protected:
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
};
