#pragma once

#include "platform/display/Clipboard.h"

// The X CLIPBOARD selection for the clipboard of the process: serves its text
// (UTF8_STRING, text/plain;charset=utf-8, STRING) and HTML (text/html) to
// other clients and reads theirs. Internal to the X11 display; X types are
// passed as their plain numbers.

struct _XDisplay;
union _XEvent;

namespace platform
{

class X11Selection final : public ClipboardBackend
{
public:
    // display is the connection of the X11 display (not owned); a helper
    // window of our own owns the selection and receives the answers.
    explicit X11Selection(_XDisplay* display);
    ~X11Selection() override;
    X11Selection(const X11Selection&) = delete;
    X11Selection& operator=(const X11Selection&) = delete;

    void Claim() override;
    bool OwnsClipboard() override;
    bool Fetch(ClipboardFormat format, std::string* utf8) override;

    // Handles the selection events of the helper window; false for others.
    bool HandleEvent(_XEvent& event);
    // The time of the latest user event, used when taking the selection.
    void SetEventTime(unsigned long time) { eventTime = time; }

    // Longest answer read from another client, so a hostile one cannot exhaust memory.
    static constexpr std::size_t MaxFetchBytes = 64u << 20;
    // How long another client gets to answer, in milliseconds.
    static constexpr int FetchTimeoutMs = 2000;

private:
    bool FetchTarget(unsigned long target, std::string* bytes, unsigned long* type);
    bool ReadIncremental(unsigned long property, std::string* bytes);
    bool WaitForEvent(int type, _XEvent& event);
    void Answer(_XEvent& request);

    _XDisplay* display;
    unsigned long window = 0;
    unsigned long eventTime = 0;
    bool owned = false;
    struct Atoms;
    Atoms* atoms; // owned
};

} // namespace platform
