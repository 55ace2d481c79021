#pragma once

#include "core/text/Variant.h"
#include "platform/win/WinTypes.h"
#include "ui/controls/FontControls.h"

#include <array>

class ObjectPage;

// Adds to a face list the names studies use for faces this system has under
// another name (Arial for Liberation Sans ...), when the other name is there.
void AddFaceAliases(platform::HWND faceCombo);

// One font group of a format page: the face and size lists, the style and
// alignment buttons and the background and text colour pickers on ten
// following ids from base (the text colour's may be given apart), bound to
// six properties (face, size, style, alignment, background, text colour). A
// value the objects disagree on is written only when the user changed it; a
// value without a property (NoProperty) is neither read nor written.
class FontGroup
{
public:
    using Properties = std::array<int, 6>;
    static constexpr int NoProperty = -1;

    // textColourId 0: the tenth id from base.
    FontGroup(int baseId, const Properties& properties, int textColourId = 0);

    void Attach(ObjectPage& page);
    void Load(const ObjectPage& page, unsigned kind, bool defaultStyle, bool selectionOnly);
    void Apply(const ObjectPage& page, unsigned kind, bool defaultStyle, bool selectionOnly);
    // The group's buttons and face list; true when the command was one of them.
    bool OnCommand(int id, unsigned code);
    void Show(const ObjectPage& page, bool show) const;

    FontControls& GetControls() { return controls; }

private:
    static std::array<Variant, 6> ValuesOf(const FontValues& values);

    int base;
    int textColour;
    Properties properties;
    FontControls controls;
    std::array<Variant, 6> loaded;
    std::array<Variant, 6> shown;
};
