#pragma once

#include "dialogs/objects/ObjectPage.h"
#include "dialogs/objects/input/InputZoneFields.h"
#include "ui/controls/SelectColor.h"

#include <span>

// What "Présentation" and "Zones" share: the zone kind list remembered for
// the run, the lists of the zone settings, the two colour pickers, the
// number of characters and format of codes, and the "..." that appends a
// pictogram file.
class InputZonePage : public ObjectPage
{
public:
    // Where a page holds the shared controls.
    struct Layout
    {
        const char* pageName;
        int kinds, presentations, columns, layouts, shapes, textPositions, sizes, textPresentations, columnTitles;
        int lineColour, backgroundColour;
        int pictogramFiles, pictogramButton;
        CodeFormatControls codeFormat;
        std::span<const ZoneField> fields;
    };

    InputZonePage(ObjectProperties& owner, const char* templateName, const Layout& layout);

    SelectColor& GetLineColour() { return lineColour; }
    SelectColor& GetBackgroundColour() { return backgroundColour; }

protected:
    void PrepareControls() override;
    // The kind list from the scope (else the page's last choice), then the shared fields.
    void LoadZones(unsigned kind, bool defaultStyle, bool selectionOnly);
    void ApplyZones(unsigned kind, bool defaultStyle, bool selectionOnly) const;
    // A click on a shared button or box; false for another control.
    bool ClickZone(int id);
    // A new choice in the kind list is kept for the run.
    void RememberKind() const;
    int GetZoneKind() const { return GetComboSelection(layout.kinds); }

private:
    void AddPictogram() const;

    const Layout& layout;
    SelectColor lineColour;
    SelectColor backgroundColour;
};
