#pragma once

#include "dialogs/objects/format/FontGroup.h"
#include "dialogs/objects/format/ObjectFormatPages.h"
#include "ui/controls/SelectColor.h"

// "Affichage" of questions: the fonts of the label (17-26), the entry zone
// (27-37, its second background 36 for alternate answer lines), the answers
// (38-47) and the instruction (the text box group 6-15), one shown at a time
// by the list 16 (remembered for the run), and the border.
class InputFormatPage : public LegendFormatPage
{
public:
    static constexpr int GroupId = 16;
    static constexpr int LabelBaseId = 17;
    static constexpr int EntryBaseId = 27;
    static constexpr int EntryBackgroundId = 35;
    static constexpr int SecondBackgroundId = 36;
    static constexpr int EntryTextColourId = 37;
    static constexpr int AnswersBaseId = 38;
    static constexpr int AnswersBackgroundId = 46;

    // The list's entries, in order.
    enum Group : int
    {
        LabelGroup = 0,
        EntryGroup = 1,
        AnswersGroup = 2,
        InstructionGroup = 3,
    };

    explicit InputFormatPage(ObjectProperties& owner);

    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    static int& RememberedGroup();

protected:
    void PrepareControls() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;

private:
    void ShowGroup();

    FontGroup label;
    FontGroup entry;
    FontGroup answers;
    SelectColor secondBackground;
};
