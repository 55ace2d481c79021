#pragma once

#include "dialogs/objects/input/InputZonePage.h"

class InputObject;

// "Présentation" of the question sheet: which parts of the scope's question
// objects show, where the entry zone goes and how the zones of the chosen
// kind of question look; the media file of the one object of the scope.
class InputContent2Page : public InputZonePage
{
public:
    static constexpr int TitleId = 3;
    static constexpr int LabelId = 4;
    static constexpr int FixedLabelWidthId = 12;
    static constexpr int MediaId = 8;
    static constexpr int MediaButtonId = 9;
    static constexpr int MediaFileId = 10;
    static constexpr int ZoneKindId = 16;
    static constexpr int PresentationId = 18;
    static constexpr int ColumnsId = 21;
    static constexpr int PictogramsId = 27;
    static constexpr int PictogramsButtonId = 28;
    static constexpr int TextPositionId = 30;
    static constexpr int SizeId = 32;
    static constexpr int LineColourId = 34;
    static constexpr int BackgroundColourId = 36;
    static constexpr int CharactersId = 41;
    static constexpr int CharactersEditId = 42;
    static constexpr int FormatId = 43;
    static constexpr int FormatEditId = 44;
    static constexpr int ColumnTitlesId = 52;

    explicit InputContent2Page(ObjectProperties& owner);

    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;

protected:
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;

private:
    void UpdateControls() const;
    void ShowKindControls() const;
    void ChooseMedia() const;

    InputObject* target = nullptr;
};
