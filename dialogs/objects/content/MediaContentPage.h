/*
 * Declares the page that loads a single media object into its controls and writes it back on
 * applying. The ids are public and the .cpp file also uses them in tables, while the target found
 * by the last load links the two overrides.
 */
#pragma once

#include "dialogs/objects/ObjectPage.h"

class MediaObject;

// "Contenu" of media: the file, size, crop, picture controls, rotation and
// auto-play of the one media object of the scope (with none or several the
// page is disabled and changes nothing).
class MediaContentPage : public ObjectPage
{
public:
    // The ids must match the controls of the dialog template. They all lie within the 3 to 38 that
    // the page enables and disables together; the gaps belong to controls the code does not
    // address singly.
    static constexpr int FileId = 4;
    static constexpr int BrowseId = 5;
    static constexpr int ScaleLabelId = 7;
    static constexpr int ScaleId = 8;
    static constexpr int WidthLabelId = 9;
    static constexpr int WidthId = 10;
    static constexpr int HeightLabelId = 11;
    static constexpr int HeightId = 12;
    static constexpr int ProportionalId = 13;
    static constexpr int CropLeftId = 16;
    static constexpr int CropTopId = 18;
    static constexpr int CropRightId = 20;
    static constexpr int CropBottomId = 22;
    static constexpr int ColourSliderId = 25;
    static constexpr int ColourId = 26;
    static constexpr int BrightnessSliderId = 28;
    static constexpr int BrightnessId = 29;
    static constexpr int ContrastSliderId = 31;
    static constexpr int ContrastId = 32;
    static constexpr int RotationId = 34;
    static constexpr int AutoPlayId = 36;
    static constexpr int ResetId = 38;

    explicit MediaContentPage(ObjectProperties& owner);

    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;

    // Null until a load has found exactly one media object.
    MediaObject* GetTarget() const { return target; }

protected:
    void PrepareControls() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void ShowSize() const;
    void SetSlider(int slider, int value) const;
    int GetSlider(int slider) const;
    void SliderMoved(int slider) const;
    void FieldTyped(int field) const;
    void Reset() const;
    void ChooseFile() const;

    // Not owned. Each LoadFromObjects sets it afresh, and ApplyToObjects writes through it without
    // looking the object up again, so the object must outlive that use.
    MediaObject* target = nullptr;
};
