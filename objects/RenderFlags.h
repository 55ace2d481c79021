#pragma once

// Flags that steer painting and page writing, each thread's own. Set by the
// page writers and printing around their work; read by every object painted
// or written on that thread.

// While a sheet is rendered for output (printing, HTML pages, pictures, the
// XML form description, the clipboard): no handles or veils, record 0 for a
// record outside the survey.
void SetOutputRendering(bool on);
bool IsOutputRendering();

// While the web form writer writes objects whose visibility the page's script
// evaluates: with the output flag, every object is then visible.
void SetScriptVisibility(bool on);
bool IsScriptVisibility();

// Sets a flag for the lifetime of the object, then puts back what it was.
class ScopedOutputRendering
{
public:
    explicit ScopedOutputRendering(bool on = true);
    ~ScopedOutputRendering();
    ScopedOutputRendering(const ScopedOutputRendering&) = delete;
    ScopedOutputRendering& operator=(const ScopedOutputRendering&) = delete;

private:
    bool previous;
};

// Raised by a web form's date field that opens the page script's calendar;
// the page writer clears it before a page and reads it after, to include
// the calendar's code.
void SetWebCalendarUsed(bool on);
bool IsWebCalendarUsed();

// While the applet form draws its page pictures: unlocked input objects draw
// their controls empty, since the applet shows the answers itself.
bool IsAppletDrawing();

// Raises the applet-drawing flag for the lifetime of the object, then puts
// back what it was.
class ScopedAppletDrawing
{
public:
    ScopedAppletDrawing();
    ~ScopedAppletDrawing();
    ScopedAppletDrawing(const ScopedAppletDrawing&) = delete;
    ScopedAppletDrawing& operator=(const ScopedAppletDrawing&) = delete;

private:
    bool previous;
};
