#pragma once

#include "objects/labels/Label.h"

#include <memory>

#include "objects/media/Media.h"

// Box shapes of a category.
enum CheckShape : int
{
    CheckNoBox = 0,
    CheckSquare = 2,
    CheckRound = 3,
    CheckFramed = 4,
    CheckPicture = 5,
};

// How a chosen category is marked.
enum CheckMarkStyle : int
{
    MarkUnderline = 0,
    MarkCross = 1,
    MarkTick = 2,
    MarkRank = 3,
};

// Where the caption stands against the box: 0 none, 1 left, 2 right, 3 above, 4 below.
enum CheckCaptionPosition : int
{
    CaptionNone = 0,
    CaptionLeft = 1,
    CaptionRight = 2,
    CaptionAbove = 3,
    CaptionBelow = 4,
};

// One category of a check-box control: its box and its caption (the label
// text). The control paints the box; the label paints the caption.
class InputCheck : public Label
{
public:
    // size: the box size in points, 0 for the caption font's; picture: owned, may be null.
    InputCheck(int shape, std::unique_ptr<Media> picture, int captionPosition, int size, int lineColour,
               int fillColour, int markStyle, int maximumAnswers);
    ~InputCheck() override;

    int GetMinimumWidth(DC& dc) override;
    void Layout(DC& dc) override;
    void Paint(DC& dc) override;

    platform::Rect GetBoxRect(const platform::Rect& cell) const;
    void PaintBox(DC& dc, const platform::Rect& cell);
    // The category's picture (pictograms); null for none.
    Media* GetPicture() const { return picture.get(); }

    int shape;
    int captionPosition;
    int size;
    int lineColour;
    int fillColour;
    int markStyle;
    int maximumAnswers;
    Font answerFont;
    int markColour = 0;
    bool shadow = false;
    int checkedValue = 0;
    int gap = 0;
    int captionHeight = 0;
    int boxWidth = 0;
    int boxHeight = 0;
    int overrideColour = -1;

private:
    bool HasCaption() const { return captionPosition >= CaptionLeft && captionPosition <= CaptionBelow; }
    bool HasBox() const { return shape != CheckNoBox; }
    void MeasureBox(DC& dc);
    void PaintMark(DC& dc, const platform::Rect& box, int mark);
    void PaintRank(DC& dc, const platform::Rect& box, int mark);

    std::unique_ptr<Media> picture;
};
