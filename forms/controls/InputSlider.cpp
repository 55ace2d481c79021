/*
 * Shows a scale question as a track whose steps are the categories, and turns clicks and typed
 * keys into an answer. Layout, done separately for the horizontal and the vertical scale, measures
 * the fonts and sets the track, the picture area and the caption places; painting, hit testing and
 * the scanner zone all work from these, so it has to run before them. Both ways of answering end
 * in SetAnswer with a category label. No step index is kept: painting finds the chosen step by
 * looking the current answer up among the labels.
 */
#include "forms/controls/InputSlider.h"

#include "forms/controls/InputDrawing.h"
#include "sheets/ScannerItem.h"

#include "core/draw/ScreenUnits.h"
#include "objects/media/Media.h"
#include "survey/Question.h"
#include "platform/gdi/GdiObjects.h"
#include "ui/draw/DC.h"
#include "ui/draw/Pen.h"

#include <algorithm>

using platform::Point;
using platform::Rect;

namespace {

// A rectangle from a span along the track and a span across it.
Rect SliderRect(bool vertical, int along0, int across0, int along1, int across1)
{
    // Along is y on a vertical scale and x on a horizontal one. The span 10 to 50 along and 2 to 6
    // across gives left 2, top 10, right 6, bottom 50 when vertical, and left 10, top 2, right 50,
    // bottom 6 when not.
    return vertical ? Rect{across0, along0, across1, along1} : Rect{along0, across0, along1, across1};
}

Point SliderPoint(bool vertical, int along, int across)
{
    return vertical ? Point{across, along} : Point{along, across};
}

} // namespace

// The fixed length is converted to pixels once, here, so that the layout code can add it to track
// coordinates directly.
InputSlider::InputSlider(Question* question, const Translation* translation, bool numbered, int captionPosition,
                         int handleSize, const Font& categoryFont, int lineColour, bool ticks, bool names,
                         int fixedLength, std::vector<std::unique_ptr<Media>> pictures, bool vertical)
    : InputItem(question, translation, numbered, false), captionPosition(captionPosition), handleSize(handleSize),
      lineColour(lineColour), ticks(ticks), names(names), fixedLength(ScreenMmTenthsToPixelsX(fixedLength)),
      vertical(vertical), pictures(std::move(pictures))
{
    font.Copy(categoryFont);
    smallFont.Copy(categoryFont);
    // Two sizes below the label font but at least 1: size 10 gives 8, size 2 gives 1.
    smallFont.size = std::max(1, categoryFont.size - 2);
}

InputSlider::~InputSlider() = default;

InputSlider::Metrics InputSlider::Measure(DC& dc)
{
    Metrics m;
    const platform::TextMetrics label = dc.GetTextMetrics(font);
    m.H = label.height;
    m.ascent = label.ascent;
    // The track is as thick as a line of label text unless a handle size is set; then it is the
    // text height of the same face at that size.
    m.T = m.H;
    if (handleSize > 0)
    {
        Font handle(font.face, handleSize, font.style);
        m.T = dc.GetTextMetrics(handle).height;
    }
    const platform::TextMetrics small = dc.GetTextMetrics(smallFont);
    m.S = small.height;
    m.smallAscent = small.ascent;
    return m;
}

int InputSlider::CaptionWidth(DC& dc, int i)
{
    return dc.MeasureTextWidth(IsEndStep(i) ? font : smallFont, GetCaption(i));
}

void InputSlider::LayoutPictures(DC& dc)
{
    // Each picture is laid out at the origin with its preferred width. The first one alone fixes
    // the size of the area reserved for all of them, and the Layout methods move that area to its
    // place afterwards.
    for (auto& picture : pictures)
    {
        picture->rect = {0, 0, picture->GetPreferredWidth(dc), 0};
        picture->Layout(dc);
    }
    pictureArea = pictures.empty() ? Rect{} : pictures.front()->rect;
}

int InputSlider::StepPosition(int i) const
{
    const int low = vertical ? track.top : track.left;
    const int high = vertical ? track.bottom : track.right;
    // One category: its step sits at the middle of the track.
    if (categoryCount < 2)
        return (low + high) / 2;
    // Multiplying before dividing puts the last step exactly on the end of the track. From 10 to
    // 110 with 5 categories the steps are at 10, 35, 60, 85 and 110.
    return low + i * (high - low) / (categoryCount - 1);
}

Rect InputSlider::GetStepRect(int i)
{
    if (categoryCount < 2)
        return track;
    // The borders between bands lie halfway between neighbouring steps: with steps at 10, 35 and
    // 60 the band of the middle one runs from 22 to 47. The two end bands reach out to the edges
    // of the whole control, past the ends of the track.
    const int low = vertical ? rect.top : rect.left;
    const int high = vertical ? rect.bottom : rect.right;
    const int from = i == 0 ? low : (StepPosition(i - 1) + StepPosition(i)) / 2;
    const int to = i == categoryCount - 1 ? high : (StepPosition(i) + StepPosition(i + 1)) / 2;
    return vertical ? Rect{track.left, from, track.right, to} : Rect{from, track.top, to, track.bottom};
}

Point InputSlider::GetCaptionPlace(int i) const
{
    if (i < 0 || i >= static_cast<int>(captionPlaces.size()))
        return {};
    return captionPlaces[static_cast<std::size_t>(i)];
}

void InputSlider::Offset(int dx, int dy)
{
    InputItem::Offset(dx, dy);
    track.Offset(dx, dy);
    // The pictures' own rectangles need no move, because PaintPicture places the shown picture
    // from this area each time.
    pictureArea.Offset(dx, dy);
    // Steps without a caption keep the (0, 0) that Layout gave them.
    for (Point& place : captionPlaces)
        if (place.x != 0 || place.y != 0)
        {
            place.x += dx;
            place.y += dy;
        }
}

int InputSlider::ChosenStep() const
{
    // A negative result means that nothing is chosen; Paint then draws no handle and PaintPicture
    // a faded picture.
    if (!question)
        return -1;
    return GetCategoryLabels(*question).IndexOf(GetAnswer(), true);
}

void InputSlider::Paint(DC& dc)
{
    const int chosen = ChosenStep();
    const Metrics m = Measure(dc);
    // Colour -1 leaves out track, ticks, captions and handle, but the picture is still painted
    // below.
    if (lineColour != -1)
    {
        const bool doc = dc.IsDocumentUnits();
        // The a values run along the track and the c values across it, so the drawing below serves
        // both directions.
        const int a0 = vertical ? track.top : track.left;
        const int a1 = vertical ? track.bottom : track.right;
        const int c0 = vertical ? track.left : track.top;
        const int c1 = vertical ? track.right : track.bottom;
        const int middle = (c0 + c1) / 2;
        Pen pen(lineColour, 0, 1);
        if (screenLook)
        {
            const Rect bar = SliderRect(vertical, a0, middle - 2, a1, middle + 2);
            dc.DrawRectangle(bar, pen);
            DrawRaisedEdge(dc, InsetRect(bar, 1));
        }
        else
        {
            const Point from = SliderPoint(vertical, a0, middle);
            const Point to = SliderPoint(vertical, a1, middle);
            dc.MoveTo(from.x, from.y);
            dc.LineTo(to.x, to.y, pen);
        }
        const int thickness = c1 - c0;
        for (int i = 0; i < categoryCount; ++i)
        {
            // Without ticks the two end steps are still marked.
            if (!ticks && !IsEndStep(i))
                continue;
            const int at = StepPosition(i);
            int t0 = c0;
            int t1 = c1;
            // On the screen the inner ticks are the shortened ones, otherwise the end ticks are. A
            // quarter goes from each side, so a track 20 thick gets a tick from 5 to 15.
            if (IsEndStep(i) != screenLook)
            {
                t0 += thickness / 4;
                t1 -= thickness / 4;
            }
            // Off the screen look, inner ticks are only 4 long, centred on the line, whatever the
            // thickness.
            if (!screenLook && !IsEndStep(i))
            {
                t0 = middle - 2;
                t1 = middle + 2;
            }
            if (screenLook)
            {
                const Rect tick = SliderRect(vertical, at - 2, t0, at + 2, t1);
                dc.DrawRectangle(tick, pen);
                DrawRaisedEdge(dc, InsetRect(tick, 1));
            }
            else
            {
                const Point from = SliderPoint(vertical, at, t0);
                // A GDI line leaves out its end point, hence one more when the DC does not work in
                // document units.
                const Point to = SliderPoint(vertical, at, t1 + (doc ? 0 : 1));
                dc.MoveTo(from.x, from.y);
                dc.LineTo(to.x, to.y, pen);
            }
        }
        PaintCaptions(dc, m);
        // The handle or cross comes after the ticks and captions, so that it lies on top of them.
        if (chosen >= 0)
        {
            const int at = StepPosition(chosen);
            if (screenLook)
            {
                // The handle takes about two thirds of the thickness along the track and all of it
                // across: a thickness of 20 gives a half of 6, so 12 by 20.
                const int half = thickness * 2 / 3 / 2;
                const Rect handle = SliderRect(vertical, at - half, c0, at + half, c1);
                dc.FillDrawRectangle(handle, answerColour, pen);
                DrawRaisedEdge(dc, InsetRect(handle, 1));
            }
            else
            {
                // The answer is a diagonal cross centred on the step, half as large as the track
                // is thick: 10 by 10 for a thickness of 20.
                const int half = thickness / 4;
                const Rect square = SliderRect(vertical, at - half, middle - half, at + half, middle + half);
                Pen cross(answerColour, 0, 2);
                dc.MoveTo(square.left, square.top);
                dc.LineTo(square.right, square.bottom, cross);
                dc.MoveTo(square.left, square.bottom);
                dc.LineTo(square.right, square.top, cross);
            }
        }
    }
    PaintPicture(dc, chosen);
}

void InputSlider::PaintCaptions(DC& dc, const Metrics& m)
{
    for (int i = 0; i < categoryCount; ++i)
    {
        const bool end = IsEndStep(i);
        // These are the conditions under which Layout sets a caption place; keep both in step, or
        // a caption would be drawn at (0, 0).
        if ((end && captionPosition == 0) || (!end && !names))
            continue;
        const Point place = GetCaptionPlace(i);
        // The stored place is the top of the text; adding the ascent of the font in use gives the
        // baseline.
        dc.DrawText(end ? font : smallFont, colour, GetCaption(i), place.x, place.y + (end ? m.ascent : m.smallAscent));
    }
}

void InputSlider::PaintPicture(DC& dc, int chosen)
{
    if (pictures.empty())
        return;
    // Without an answer the middle picture stands in, faded: the one at index 2 for 5 categories.
    const int index = chosen >= 0 ? chosen : categoryCount / 2;
    if (index < 0 || index >= static_cast<int>(pictures.size()))
        return;
    Media& picture = *pictures[static_cast<std::size_t>(index)];
    const int w = picture.rect.Width();
    const int h = picture.rect.Height();
    // A picture of another size than the first is centred in the reserved area, except that beside
    // a vertical scale it keeps to the left edge.
    const int left = vertical ? pictureArea.left : pictureArea.left + (pictureArea.Width() - w) / 2;
    const int top = pictureArea.top + (pictureArea.Height() - h) / 2;
    picture.rect = {left, top, left + w, top + h};
    if (chosen < 0)
        dc.SetOpacity(0.2);
    picture.Paint(dc);
    if (chosen < 0)
        dc.SetOpacity(1.0);
}

void InputSlider::AddScannerZones(ScannerItems& items, int page, int originX, int originY)
{
    // One zone covers the whole track, relative to the given origin; the steps get no zones of
    // their own.
    Rect zone = track;
    zone.Offset(-originX, -originY);
    items.Add(std::make_unique<ScannerItem>(page, question, 0, zone, ScannerLine, false));
}

bool InputSlider::Click(Point point)
{
    if (!question)
        return false;
    // The bands are tried from the first step on, so a point that two of them contain goes to the
    // lower step.
    for (int i = 0; i < categoryCount; ++i)
    {
        if (!GetStepRect(i).Contains(point))
            continue;
        const String label = GetCategoryLabels(*question).GetAt(i);
        SetAnswer(GetAnswer().Compare(label, true) == 0 ? String() : label);
        return true;
    }
    return false;
}

void InputSlider::BeginEntry(int, platform::HWND, int, int, bool, bool)
{
    // The slider opens no native window, so parent and position go unused. Only the typing state
    // starts afresh, so that keys from an earlier entry do not count in this one.
    typing.Reset();
}

bool InputSlider::TypeKey(char c, bool twoDigits)
{
    int choice = 0;
    // False tells the caller that the key was not used. The default case uses the key up but
    // leaves the answer as it is; a finished choice is an index into the category labels.
    switch (typing.Type(c, twoDigits, categoryCount, choice))
    {
    case CategoryTyping::Result::Ignored: return false;
    case CategoryTyping::Result::Cleared: SetAnswer(String()); return true;
    case CategoryTyping::Result::Chosen:
        if (question)
            SetAnswer(GetCategoryLabels(*question).GetAt(choice));
        return true;
    default: return true;
    }
}

InputHSlider::InputHSlider(Question* question, const Translation* translation, bool numbered, int captionPosition,
                           int handleSize, const Font& categoryFont, int lineColour, bool ticks, bool names,
                           int fixedLength, std::vector<std::unique_ptr<Media>> pictures)
    : InputSlider(question, translation, numbered, captionPosition, handleSize, categoryFont, lineColour, ticks,
                  names, fixedLength, std::move(pictures), false)
{
}

void InputHSlider::Layout(DC& dc)
{
    const Metrics m = Measure(dc);
    const int n = categoryCount;
    const bool aboveOrBelow = captionPosition == 3 || captionPosition == 4;
    const bool sideways = captionPosition == 1 || captionPosition == 2;
    // One row for the track, one for end captions above or below it and one for the middle names.
    // With T 16, H 16 and S 12, captions above and names shown, the height is 44: captions to 16,
    // track to 32, names to 44.
    rect.bottom = rect.top + m.T + (aboveOrBelow ? m.H : 0) + (names ? m.S : 0);
    track = rect;
    // The names stand above the track unless the end captions are there; then they go below it.
    if (captionPosition == 3)
        track.top += m.H;
    else if (names)
        track.top += m.S;
    track.bottom = track.top + m.T;
    const int first = n > 0 ? CaptionWidth(dc, 0) : 0;
    const int last = n > 0 ? CaptionWidth(dc, n - 1) : 0;
    if (sideways)
    {
        // The captions stand beside the track, each with a gap of half a text height.
        track.left += first + m.H / 2;
        track.right -= last + m.H / 2;
    }
    else if (aboveOrBelow)
    {
        // Taking off half a caption at each end centres the end captions on their steps.
        track.left += first / 2;
        track.right -= last / 2;
    }
    else
    {
        track.left += m.H / 2;
        track.right -= m.H / 2;
    }
    if (fixedLength > 0)
    {
        // The right edge of the control moves with that of the track, so the room for the last
        // caption stays. A track from 20 to 220 with a fixed length of 150 gives a move of -50.
        const int moved = track.left + fixedLength - track.right;
        track.right += moved;
        rect.right += moved;
    }
    LayoutPictures(dc);
    if (!pictures.empty())
    {
        const int h = pictureArea.Height();
        const int w = pictureArea.Width();
        // The picture goes on top and the scale moves down by its height. This has to come before
        // the caption places, which are taken from the track.
        rect.bottom += h;
        track.Offset(0, h);
        const int left = rect.left + (rect.Width() - w) / 2;
        pictureArea = {left, rect.top, left + w, rect.top + h};
    }
    // Starts every step at (0, 0), which stays for those without a caption.
    captionPlaces.assign(static_cast<std::size_t>(std::max(n, 0)), Point{});
    for (int i = 0; i < n; ++i)
    {
        Point& place = captionPlaces[static_cast<std::size_t>(i)];
        if (IsEndStep(i) && captionPosition != 0)
        {
            place.x = i == 0 ? rect.left : rect.right - last;
            if (captionPosition == 3)
                place.y = track.top - m.H;
            else if (captionPosition == 4)
                place.y = track.bottom;
            else
                place.y = (track.top + track.bottom - m.H) / 2;
        }
        else if (!IsEndStep(i) && names)
        {
            place.x = StepPosition(i) - CaptionWidth(dc, i) / 2;
            place.y = captionPosition == 3 ? track.bottom : track.top - m.S;
        }
    }
}

int InputHSlider::GetMinimumWidth(DC& dc)
{
    if (fixedLength > 0)
        return fixedLength;
    const Metrics m = Measure(dc);
    const int n = categoryCount;
    // One label height per step, then the middle names and the margins that Layout takes off. With
    // H 16, 5 steps, captions above of widths 40 and 60 and no names, this is 80 + 50 = 130.
    int w = m.H * n;
    if (names)
        for (int i = 1; i < n - 1; ++i)
            w += CaptionWidth(dc, i);
    const int first = n > 0 ? CaptionWidth(dc, 0) : 0;
    const int last = n > 0 ? CaptionWidth(dc, n - 1) : 0;
    if (captionPosition == 0)
        w += m.H;
    else if (captionPosition == 1 || captionPosition == 2)
        w += first + last + m.H;
    else
        w += (first + last) / 2;
    return w;
}

int InputHSlider::GetMaximumWidth(DC& dc)
{
    // With a fixed length the minimum is also the maximum, so the slider is not stretched.
    return fixedLength > 0 ? GetMinimumWidth(dc) : ComponentMaximumWidth;
}

InputVSlider::InputVSlider(Question* question, const Translation* translation, bool numbered, int captionPosition,
                           int handleSize, const Font& categoryFont, int lineColour, bool ticks, bool names,
                           int fixedLength, std::vector<std::unique_ptr<Media>> pictures)
    : InputSlider(question, translation, numbered, captionPosition, handleSize, categoryFont, lineColour, ticks,
                  names, fixedLength, std::move(pictures), true)
{
}

void InputVSlider::Layout(DC& dc)
{
    const Metrics m = Measure(dc);
    const int n = categoryCount;
    // Two track thicknesses per step, plus the ends that are taken off the track again below. With
    // T 16, H 16, 5 steps and captions the height is 192, of which the track keeps 160.
    rect.bottom = rect.top + n * m.T * 2 + (captionPosition != 0 ? 2 * m.H : m.H);
    int overhang = 0;
    // How far an end caption, centred on the track, sticks out to its left: 17 for a width of 50
    // over a track of 16. A negative value has no effect, as the picture width below is at least
    // 0.
    if (captionPosition != 0 && n > 0)
        overhang = std::max((CaptionWidth(dc, 0) - m.T) / 2, (CaptionWidth(dc, n - 1) - m.T) / 2);
    LayoutPictures(dc);
    const int pictureWidth = pictureArea.Width();
    track.left = rect.left + std::max(pictureWidth, overhang);
    track.right = track.left + m.T;
    track.top = rect.top;
    track.bottom = rect.bottom;
    const int shrink = captionPosition != 0 ? m.H : m.H / 2;
    track.top += shrink;
    track.bottom -= shrink;
    if (fixedLength > 0)
    {
        // As in the horizontal scale, the control's end moves with the track's, so the caption
        // below keeps its room.
        const int moved = track.top + fixedLength - track.bottom;
        track.bottom += moved;
        rect.bottom += moved;
    }
    // Centred only now, because the fixed length may have changed the control's height.
    if (!pictures.empty())
    {
        const int h = pictureArea.Height();
        const int top = rect.top + (rect.Height() - h) / 2;
        pictureArea = {rect.left, top, rect.left + pictureWidth, top + h};
    }
    captionPlaces.assign(static_cast<std::size_t>(std::max(n, 0)), Point{});
    for (int i = 0; i < n; ++i)
    {
        Point& place = captionPlaces[static_cast<std::size_t>(i)];
        if (IsEndStep(i) && captionPosition != 0)
        {
            place.x = track.left - (CaptionWidth(dc, i) - m.T) / 2;
            place.y = i == 0 ? track.top - m.H : track.bottom;
        }
        else if (!IsEndStep(i) && names)
        {
            place.x = track.right;
            place.y = StepPosition(i) - m.S / 2;
        }
    }
}

int InputVSlider::GetMinimumWidth(DC& dc)
{
    const Metrics m = Measure(dc);
    const int n = categoryCount;
    int m1 = 0;
    int m2 = 0;
    if (captionPosition != 0 && n > 0)
        m1 = std::max(CaptionWidth(dc, 0), CaptionWidth(dc, n - 1));
    if (names)
        for (int i = 1; i < n - 1; ++i)
            m2 = std::max(m2, CaptionWidth(dc, i));
    // Measured here so that the result does not depend on an earlier Layout. It also puts the
    // picture area back at the origin, so Layout has to follow before painting.
    LayoutPictures(dc);
    const int p = pictureArea.Width();
    // Names, track and the wider of picture and caption overhang add up, but the end captions must
    // fit too. With names 30, track 16, no picture and captions 80, the sum is 78 and the result
    // 80.
    return std::max(m2 + m.T + std::max(p, (m1 - m.T) / 2), std::max(m2 + m.T, m1));
}
