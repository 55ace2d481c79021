#pragma once

#include "dialogs/objects/input/InputZonePage.h"

#include <memory>

class InputObject;
namespace platform
{
class Bitmap;
}

// "Zones" of the questions' default style: how the entry zones of the chosen
// kind of question are drawn (categories, pictograms, colours, scales, open
// zones, group grids) and the code list file of the one object of the scope.
class InputInputPage : public InputZonePage
{
public:
    static constexpr int ZoneKindId = 3;
    static constexpr int PresentationId = 5;
    static constexpr int NumberingId = 6;
    static constexpr int PictogramKindId = 17;
    static constexpr int PictogramSetId = 18;
    static constexpr int PictogramFilesId = 19;
    static constexpr int PictogramButtonId = 20;
    static constexpr int TextPositionId = 22;
    static constexpr int SizeId = 24;
    static constexpr int LineColourId = 26;
    static constexpr int BackgroundColourId = 28;
    static constexpr int FixedWidthId = 34;
    static constexpr int WidthId = 35;
    static constexpr int CharactersId = 40;
    static constexpr int CharactersEditId = 41;
    static constexpr int FormatId = 42;
    static constexpr int FormatEditId = 43;
    static constexpr int CodeListId = 44;
    static constexpr int CodeListFileId = 45;
    static constexpr int CodeListButtonId = 46;
    static constexpr int ColumnTitlesId = 55;

    explicit InputInputPage(ObjectProperties& owner);

    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;

    const String& GetPictogramSet() const { return setName; }
    // The picture the set button shows, scaled into it; null without one.
    const std::shared_ptr<platform::Bitmap>& GetSetPicture() const { return setPicture; }
    // The last drawing of the set button: where the picture went.
    const platform::Rect& GetDrawnPicture() const { return drawnPicture; }

protected:
    void PrepareControls() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void UpdateControls() const;
    // Gives whether the pictogram controls show.
    bool ShowKindControls() const;
    void ShowSet(const String& name);
    void ChooseSet();
    void DrawSetButton(const platform::DRAWITEMSTRUCT& item);

    InputObject* target = nullptr;
    String setName;
    std::shared_ptr<platform::Bitmap> setPicture;
    platform::Rect drawnPicture{};
    // The set list as loaded: left untouched on objects that disagree, it writes nothing.
    bool setKindTouched = false;
};
