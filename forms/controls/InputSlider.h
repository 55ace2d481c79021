#pragma once

#include "forms/controls/CategoryTyping.h"
#include "forms/controls/InputItem.h"

#include <memory>
#include <vector>

#include "objects/media/Media.h"

// The answer control of scale questions: the categories are the steps of a
// track, from the first (left or top) to the last. A click on a step or its
// typed number chooses it; a second click on the chosen step removes it.
class InputSlider : public InputItem
{
public:
    // captionPosition: 0 none, 1 left, 2 right, 3 above, 4 below; handleSize:
    // points of the track's thickness, 0 for the label font's; lineColour -1
    // draws no scale; fixedLength in tenths of a millimetre, 0 for none;
    // pictures: one per category, owned.
    InputSlider(Question* question, const Translation* translation, bool numbered, int captionPosition,
                int handleSize, const Font& categoryFont, int lineColour, bool ticks, bool names, int fixedLength,
                std::vector<std::unique_ptr<Media>> pictures, bool vertical);
    ~InputSlider() override;

    void Offset(int dx, int dy) override;
    void Paint(DC& dc) override;
    void AddScannerZones(ScannerItems& items, int page, int originX, int originY) override;
    bool Click(platform::Point point) override;
    void BeginEntry(int observation, platform::HWND parent, int originX, int originY, bool button,
                    bool below) override;
    bool TypeKey(char c, bool twoDigits) override;

    // The band of step i along the track.
    virtual platform::Rect GetStepRect(int i);
    // The coordinate of step i on the track (x, or y for a vertical scale).
    int StepPosition(int i) const;

    const platform::Rect& GetTrack() const { return track; }
    const platform::Rect& GetPictureArea() const { return pictureArea; }
    platform::Point GetCaptionPlace(int i) const;
    // What the web-form writer reads of the layout and the settings.
    int GetCaptionPosition() const { return captionPosition; }
    bool ShowsMiddleNames() const { return names; }
    bool IsVertical() const { return vertical; }
    const Font& GetSmallFont() const { return smallFont; }
    int GetPictureCount() const { return static_cast<int>(pictures.size()); }
    Media* GetPicture(int i) const { return pictures[static_cast<std::size_t>(i)].get(); }

    int answerColour = 0;
    bool screenLook = true;

protected:
    struct Metrics
    {
        int H = 0; // text height of the label font
        int T = 0; // track thickness
        int S = 0; // text height of the small font
        int ascent = 0;
        int smallAscent = 0;
    };
    Metrics Measure(DC& dc);
    bool IsEndStep(int i) const { return i == 0 || i == categoryCount - 1; }
    // The caption width of step i: the label font for end steps, the small font for the others.
    int CaptionWidth(DC& dc, int i);
    void LayoutPictures(DC& dc);
    int ChosenStep() const;
    void PaintCaptions(DC& dc, const Metrics& m);
    void PaintPicture(DC& dc, int chosen);

    int captionPosition;
    int handleSize;
    int lineColour;
    bool ticks;
    bool names;
    int fixedLength; // pixels
    bool vertical;
    Font smallFont;
    std::vector<std::unique_ptr<Media>> pictures;
    platform::Rect track;
    platform::Rect pictureArea;
    std::vector<platform::Point> captionPlaces;
    CategoryTyping typing;
};

class InputHSlider : public InputSlider
{
public:
    InputHSlider(Question* question, const Translation* translation, bool numbered, int captionPosition,
                 int handleSize, const Font& categoryFont, int lineColour, bool ticks, bool names, int fixedLength,
                 std::vector<std::unique_ptr<Media>> pictures);

    void Layout(DC& dc) override;
    int GetMinimumWidth(DC& dc) override;
    int GetMaximumWidth(DC& dc) override;
};

class InputVSlider : public InputSlider
{
public:
    InputVSlider(Question* question, const Translation* translation, bool numbered, int captionPosition,
                 int handleSize, const Font& categoryFont, int lineColour, bool ticks, bool names, int fixedLength,
                 std::vector<std::unique_ptr<Media>> pictures);

    void Layout(DC& dc) override;
    int GetMinimumWidth(DC& dc) override;
};
