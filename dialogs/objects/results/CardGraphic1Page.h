#pragma once

#include "dialogs/objects/ObjectPage.h"

class CardObject;
struct OwnerDrawItem;

// One entry of the map marker combos: 0 rectangle, 1 triangle, 2 diamond,
// 3 ellipse drawn as outlines in a square cell (the item shrunk by 4 pixels
// across and 2 down), 4 the text "Picto." (a picture).
void DrawCardMarkerItem(const OwnerDrawItem& item);

// "Représentation" of the card options: how the map draws categories,
// variables and observations; with a single card also the marker pictures
// and the questions that name and colour the observations.
class CardGraphic1Page : public ObjectPage
{
public:
    enum Control : int
    {
        ItemsMarkerId = 4,
        ItemsPictureId = 5,
        ItemsPictureButtonId = 6,
        VariablesMarkerId = 16,
        VariablesPictureId = 17,
        VariablesPictureButtonId = 18,
        RecordsMarkerId = 25,
        RecordsPictureId = 26,
        RecordsPictureButtonId = 27,
        NamingId = 31,
        NamingQuestionId = 32,
        ColouringId = 33,
        ColouringQuestionId = 34,
        EnvelopeId = 35,
    };

    explicit CardGraphic1Page(ObjectProperties& owner);

    void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;

protected:
    void PrepareControls() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void Refresh() const;
    void LoadQuestion(int check, int combo, unsigned typeMask, const String& name) const;
    String ChosenQuestion(int check, int combo, unsigned typeMask) const;

    CardObject* card = nullptr;
};
