#pragma once

#include "dialogs/objects/ObjectVisibilityPage.h"
#include "dialogs/objects/input/InputPageTarget.h"

// "Fonctionnement" of the questions' default style: not enterable,
// mandatory, the automatic kind and category conditions of the one question
// of the scope, the optical reading mode and special format (shown only on a
// printed form read optically while a reading engine is loaded), then the
// visibility condition of the base page.
class InputOptionsPage : public ObjectVisibilityPage
{
public:
    static constexpr int NotEnterableId = 6;
    static constexpr int MandatoryId = 7;
    static constexpr int AutomaticId = 8;
    static constexpr int AutomaticKindId = 9;
    static constexpr int FormulaButtonId = 10;
    static constexpr int DynamicId = 11;
    static constexpr int DynamicButtonId = 12;
    static constexpr int ReadingId = 13;
    static constexpr int ReadingModeId = 14;
    static constexpr int SpecialFormatLabelId = 15;
    static constexpr int SpecialFormatId = 16;

    explicit InputOptionsPage(ObjectProperties& owner);

    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;

    // Whether the reading controls are offered for the page's sheet.
    bool OffersReading() const;

protected:
    void PrepareControls() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;

private:
    void UpdateControls() const;

    InputTarget target;
    String dynamicConditions;
};
