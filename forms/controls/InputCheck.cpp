/*
 * Lays out and paints an answer box with its caption, the caption being drawn by the Label base.
 * MeasureBox sets the box size and gap that the later steps rely on, so GetMinimumWidth, which
 * calls it, has to come before Layout, and Layout before painting. Paint draws only the caption
 * and PaintBox the box with its mark; both derive their places from the same rect.
 */
#include "forms/controls/InputCheck.h"

#include "forms/controls/InputDrawing.h"

#include "core/draw/ScreenUnits.h"
#include "objects/media/Media.h"
#include "platform/gdi/GdiObjects.h"
#include "ui/draw/DC.h"
#include "ui/draw/Pen.h"

#include <algorithm>
#include <string>

using platform::Rect;

namespace {

// The handwritten tick: U+2714 in UTF-8, which the drawing keeps as it stands.
const char* const InputCheckTick = "\xE2\x9C\x94";
const char* const InputCheckTickFace = "DejaVu Sans";

int InputCheckTextHeight(DC& dc, Font& font)
{
    return dc.GetTextMetrics(font).height;
}

} // namespace

// Takes over the picture, which may be null: a picture box then measures 0 by 0 and PaintBox draws
// no picture.
InputCheck::InputCheck(int shape, std::unique_ptr<Media> picture, int captionPosition, int size, int lineColour,
                       int fillColour, int markStyle, int maximumAnswers)
    : Label(captionPosition == CaptionLeft ? 2 : captionPosition == CaptionRight ? 0 : 1, true, false), shape(shape),
      captionPosition(captionPosition), size(size), lineColour(lineColour), fillColour(fillColour),
      markStyle(markStyle), maximumAnswers(maximumAnswers), picture(std::move(picture))
{
}

InputCheck::~InputCheck() = default;

// Leaves the box at 0 by 0 when there is none or its picture is absent. The caption height set
// here is that of one line; Layout replaces it with the height of the laid-out text when there is
// a caption.
void InputCheck::MeasureBox(DC& dc)
{
    captionHeight = InputCheckTextHeight(dc, font);
    gap = std::max(ScreenMmTenthsToPixelsX(26), captionHeight / 3);
    boxWidth = boxHeight = 0;
    if (!HasBox())
        return;
    if (shape == CheckPicture)
    {
        if (!picture)
            return;
        picture->rect.right = picture->rect.left + picture->GetPreferredWidth(dc);
        picture->Layout(dc);
        // The two extra pixels leave a border of one pixel on each side, matching the inset in
        // PaintBox.
        boxWidth = picture->rect.Width() + 2;
        boxHeight = picture->rect.Height() + 2;
        return;
    }
    int s = captionHeight;
    if (markStyle == MarkRank)
        s = InputCheckTextHeight(dc, answerFont);
    else if (size > 0)
    {
        Font sized(font.face, size, 0);
        s = InputCheckTextHeight(dc, sized);
    }
    // A rank box is taller than its digits, the others smaller than the text. With an answer
    // height of 16 a rank box is 20 by 20, and 28 or 36 wide when the maximum needs two or three
    // digits; a plain box beside text 16 high is 12 by 12.
    boxWidth = boxHeight = markStyle == MarkRank ? s + 4 : s - 4;
    if (markStyle == MarkRank)
    {
        const int answerHeight = InputCheckTextHeight(dc, answerFont);
        if (maximumAnswers >= 100)
            boxWidth += answerHeight;
        else if (maximumAnswers >= 10)
            boxWidth += answerHeight / 2;
    }
}

int InputCheck::GetMinimumWidth(DC& dc)
{
    MeasureBox(dc);
    if (!HasCaption())
        return boxWidth;
    const int w = Label::GetMinimumWidth(dc);
    if (!HasBox())
        return w;
    // A box at the side adds to the width, one above or below only has to fit: caption 60, box 12
    // and gap 9 need 81 at the side but 60 when stacked.
    if (captionPosition == CaptionLeft || captionPosition == CaptionRight)
        return w + boxWidth + gap;
    return std::max(w, boxWidth);
}

void InputCheck::Layout(DC& dc)
{
    if (!HasCaption())
    {
        rect.bottom = rect.top + std::max(boxHeight, captionHeight);
        return;
    }
    if (!HasBox())
    {
        Label::Layout(dc);
        return;
    }
    if (captionPosition == CaptionLeft || captionPosition == CaptionRight)
    {
        // The label is laid out in the width the box leaves, so its lines break there. The full
        // width is then restored, and the height is that of the taller of the two.
        const Rect saved = rect;
        if (captionPosition == CaptionLeft)
            rect.right -= boxWidth + gap;
        else
            rect.left += boxWidth + gap;
        Label::Layout(dc);
        captionHeight = rect.Height();
        rect.left = saved.left;
        rect.right = saved.right;
        rect.bottom = rect.top + std::max(boxHeight, captionHeight);
        return;
    }
    Label::Layout(dc);
    captionHeight = rect.Height();
    // Caption and box are stacked with half a gap between them: 16 + 12 + 9 / 2 gives 32.
    rect.bottom += boxHeight + gap / 2;
}

void InputCheck::Paint(DC& dc)
{
    if (!HasCaption())
        return;
    // Label::Paint works on these members, so they are changed for the call and put back
    // afterwards; otherwise the shift would add up with each painting.
    const Rect saved = rect;
    const int savedColour = colour;
    const int savedStyle = font.style;
    if (HasBox())
    {
        if (captionPosition == CaptionLeft)
            rect.right -= boxWidth + gap;
        else if (captionPosition == CaptionRight)
            rect.left += boxWidth + gap;
        else if (captionPosition == CaptionBelow)
            rect.top += gap / 2 + boxHeight;
    }
    // Centres a side caption in a taller row: a caption of 16 in a row of 40 moves down by 12.
    if (captionPosition == CaptionLeft || captionPosition == CaptionRight)
        rect.top += (saved.Height() - captionHeight) / 2;
    // An underline mark is carried by the caption alone, which is why PaintMark has no case for
    // it.
    if (checkedValue > 0 && markStyle == MarkUnderline)
    {
        font.style |= 4;
        colour = markColour;
    }
    // Comes last so that the override wins over the mark's colour; -1 means no override.
    if (overrideColour != -1)
        colour = overrideColour;
    Label::Paint(dc);
    rect = saved;
    colour = savedColour;
    font.style = savedStyle;
}

Rect InputCheck::GetBoxRect(const Rect& cell) const
{
    if (shape == CheckFramed)
    {
        // A framed shape takes its strip from the edge of the cell opposite the caption, not from
        // the label's rect. Without a caption on one of the four sides the strip is the whole
        // cell.
        Rect frame = cell;
        switch (captionPosition)
        {
        case CaptionLeft: frame.left = frame.right - (boxWidth + gap); break;
        case CaptionRight: frame.right = frame.left + boxWidth + gap; break;
        case CaptionAbove: frame.top = frame.bottom - boxHeight; break;
        case CaptionBelow: frame.bottom = frame.top + boxHeight; break;
        default: break;
        }
        return frame;
    }
    // Starts at the top left corner and is then moved per axis: to the side away from the caption,
    // or to the middle. In a rect 100 wide, a box of 12 starts at 88 with the caption on the left,
    // at 0 with it on the right, and otherwise at 44.
    Rect box{rect.left, rect.top, rect.left + boxWidth, rect.top + boxHeight};
    if (captionPosition == CaptionAbove)
        box.Offset(0, rect.bottom - boxHeight - rect.top);
    else if (captionPosition != CaptionBelow)
        box.Offset(0, (rect.Height() - boxHeight) / 2);
    if (captionPosition == CaptionLeft)
        box.Offset(rect.right - boxWidth - rect.left, 0);
    else if (captionPosition != CaptionRight)
        box.Offset((rect.Width() - boxWidth) / 2, 0);
    return box;
}

void InputCheck::PaintBox(DC& dc, const Rect& cell)
{
    if (!HasBox())
        return;
    const int line = overrideColour != -1 ? overrideColour : lineColour;
    const int mark = overrideColour != -1 ? overrideColour : markColour;
    const Rect box = GetBoxRect(cell);
    Pen pen(line, 0, 1);
    // The shadow is drawn before the fill and the outline, so that they cover the part of it lying
    // under the box. A line colour of -1 leaves out shadow, frame and outline alike.
    if (line != -1)
    {
        if (shape == CheckFramed)
            dc.DrawRectangle(cell, pen);
        else if (shadow && shape == CheckRound)
        {
            Rect moved = box;
            moved.Offset(1, 1);
            dc.DrawEllipse(moved, pen);
        }
        else if (shadow)
            DrawShadowLine(dc, box, line);
    }
    if (shape == CheckRound)
    {
        if (fillColour != -1)
            dc.FillEllipse(box, fillColour);
        if (line != -1)
            dc.DrawEllipse(box, pen);
    }
    else
    {
        if (fillColour != -1)
            dc.FillRectangle(box, fillColour);
        if (line != -1)
            dc.DrawRectangle(box, pen);
    }
    if (shape == CheckPicture)
    {
        if (picture)
        {
            picture->rect = InsetRect(box, 1);
            picture->Paint(dc);
        }
        if (checkedValue <= 0)
            return;
        if (markStyle == MarkRank)
            PaintRank(dc, box, mark);
        else
        {
            // A cross or tick would be lost on a picture, so any style but the rank shows as a
            // thick frame just outside the box.
            Pen frame(mark, 0, 2);
            dc.DrawRectangle(InsetRect(box, -2), frame);
        }
        return;
    }
    if (checkedValue > 0)
        PaintMark(dc, box, mark);
}

void InputCheck::PaintMark(DC& dc, const Rect& box, int mark)
{
    if (markStyle == MarkCross)
    {
        // The corners of a round box lie outside its circle, so the cross is pulled in further: a
        // height of 21 gives an inset of 4, which keeps its ends within the circle.
        const int inset = shape == CheckRound ? box.Height() / 7 + 1 : 2;
        const Rect r = InsetRect(box, inset);
        Pen pen(mark, 0, 2);
        dc.MoveTo(r.left, r.top);
        dc.LineTo(r.right, r.bottom, pen);
        dc.MoveTo(r.left, r.bottom);
        dc.LineTo(r.right, r.top, pen);
    }
    else if (markStyle == MarkTick)
    {
        // Except in a framed strip, the tick is made larger than its box: a height of 12 asks for
        // size 21, against 9 when framed.
        const int points = shape == CheckFramed ? box.Height() * 3 / 4 : box.Height() * 7 / 4;
        Font tickFont(InputCheckTickFace, points, 1);
        const String tick(InputCheckTick);
        const int width = dc.MeasureTextWidth(tickFont, tick);
        const int ascent = dc.GetTextMetrics(tickFont).ascent;
        // Puts the text position half an ascent below the middle of the box, so the tick is
        // centred on its ascent: with a box from 10 to 22 and an ascent of 20, y is 26.
        dc.DrawText(tickFont, mark, tick, box.left + (box.Width() - width) / 2, (ascent + box.bottom + box.top) / 2);
    }
    else if (markStyle == MarkRank)
        PaintRank(dc, box, mark);
}

void InputCheck::PaintRank(DC& dc, const Rect& box, int mark)
{
    const String number(std::to_string(checkedValue).c_str());
    const platform::TextMetrics metrics = dc.GetTextMetrics(answerFont);
    const int width = dc.MeasureTextWidth(answerFont, number);
    // The internal leading is taken off the ascent because digits do not fill it, and they would
    // sit too low otherwise. With a box from 10 to 30, ascent 15 and leading 3, y is 26.
    dc.DrawText(answerFont, mark, number, box.left + (box.Width() - width) / 2,
                (metrics.ascent - metrics.internalLeading + box.bottom + box.top) / 2);
}
