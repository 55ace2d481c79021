#pragma once

#include "core/text/Variant.h"
#include "ui/controls/FontControls.h"
#include "ui/window/DialogBases.h"

#include <array>

// "Police": the face, size and style of an object's texts, and with the
// coloured template their background and text colours. The caller's six
// values are face, size, style, an alignment the dialog leaves alone,
// background and text colour; OK writes them back, Cancel leaves them.
class ObjectFontDialog : public Dialog
{
public:
    static constexpr const char* PlainTemplate = "IDD_OBJECT_FONT";
    static constexpr const char* ColouredTemplate = "IDD_OBJECT_FONTCOLOURS";
    static constexpr int FaceId = 3;
    static constexpr int SizeId = 4;
    static constexpr int BoldId = 5;
    static constexpr int BackgroundId = 8;
    static constexpr int TextColourId = 9;

    using Values = std::array<Variant, 6>;

    ObjectFontDialog(Values& values, const char* templateName);

protected:
    bool OnInitDialog() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
    void OnOK() override;

private:
    bool HasColours() const;

    Values& values;
    FontControls font;
};
