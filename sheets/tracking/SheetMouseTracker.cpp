/*
 * Turns a press, its moves and its release into one of three gestures on a sheet. The press picks
 * the state, and the moves and the release act on that state alone, so they do nothing after a
 * release has set it back to idle. The sheet does the tracking; this code keeps the gesture's data
 * between events.
 */
#include "sheets/tracking/SheetMouseTracker.h"

#include "objects/Object.h"
#include "sheets/Sheet.h"

void SheetMouseTracker::Press(int x, int y, bool extend)
{
    extending = extend;
    pressed = {x, y};
    const platform::Point point{x, y};
    if ((bandLine = sheet.BandLineAt(x, y)) != 0)
    {
        state = State::BandLine;
        sheet.TrackBandLine(line, bandLine, &point);
        return;
    }
    dragged = sheet.HandleAt(x, y, handle);
    if (dragged)
    {
        // A press on an already selected object keeps the whole selection, so that it can be
        // dragged together.
        if (!dragged->selected)
        {
            if (!extend)
                sheet.DeselectAll();
            dragged->SetSelected(true);
        }
        sheet.StartTracking(x, y);
        state = State::Tracking;
        return;
    }
    if (!extend)
        sheet.DeselectAll();
    // The band starts empty; left and top stay the anchor while moves change right and bottom.
    band = {x, y, x, y};
    state = State::RubberBand;
}

void SheetMouseTracker::Move(int x, int y)
{
    const platform::Point point{x, y};
    switch (state)
    {
    case State::BandLine: sheet.TrackBandLine(line, bandLine, &point); break;
    case State::Tracking: sheet.TrackSelection(sheet.GetTrackingLimits(), x, y, handle, dragged); break;
    case State::RubberBand: sheet.SelectInRectangle(band, &point, !extending); break;
    case State::Idle: break;
    }
}

bool SheetMouseTracker::Release(int x, int y)
{
    bool changed = false;
    switch (state)
    {
    case State::BandLine:
    {
        const platform::Point point{x, y};
        sheet.TrackBandLine(line, bandLine, &point);
        // The call with a point places the line, and the null call then turns that line into the
        // band's height.
        sheet.TrackBandLine(line, bandLine, nullptr);
        changed = true;
        break;
    }
    case State::Tracking:
    {
        // A click that does not move leaves the objects where they are.
        const bool moved = x != pressed.x || y != pressed.y;
        if (moved)
            sheet.TrackSelection(sheet.GetTrackingLimits(), x, y, handle, dragged);
        // The commit stands before the && so that a plain click ends the tracking too.
        changed = sheet.CommitTracking(moved) && moved;
        break;
    }
    case State::RubberBand:
    {
        const platform::Point point{x, y};
        sheet.SelectInRectangle(band, &point, !extending);
        sheet.SelectInRectangle(band, nullptr, !extending);
        break;
    }
    case State::Idle: break;
    }
    state = State::Idle;
    dragged = nullptr;
    handle = -1;
    bandLine = 0;
    return changed;
}
