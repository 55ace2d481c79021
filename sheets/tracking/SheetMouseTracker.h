#pragma once

#include "platform/gdi/Geometry.h"

class Object;
class Sheet;

// The mouse gestures of the view over a sheet, as plain code: a press picks
// a band line, an object's handle or empty room; moves drag the line, track
// the selection (ghosts) or stretch the rubber band; the release applies.
// The view feeds it its mouse events and keeps the capture, the painting and
// the undo step; tests feed it synthetic events.
class SheetMouseTracker
{
public:
    enum class State
    {
        Idle,
        BandLine,
        Tracking,
        RubberBand,
    };

    explicit SheetMouseTracker(Sheet& sheet) : sheet(sheet) {}

    // extend (Shift or Ctrl held): a click adds to the selection, a band inverts it.
    void Press(int x, int y, bool extend);
    void Move(int x, int y);
    // True when the sheet changed (objects moved or resized, a band resized).
    bool Release(int x, int y);

    State GetState() const { return state; }
    // While a band line is dragged: the line; during a rubber band: the band.
    const platform::Rect& GetLine() const { return line; }
    const platform::Rect& GetBand() const { return band; }
    int GetHandle() const { return handle; }
    Object* GetDragged() const { return dragged; }

private:
    Sheet& sheet;
    State state = State::Idle;
    bool extending = false;
    int bandLine = 0;
    int handle = -1;
    Object* dragged = nullptr;
    platform::Point pressed;
    platform::Rect line;
    platform::Rect band;
};
