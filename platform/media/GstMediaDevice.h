#pragma once

#include "platform/media/MediaDevice.h"

// The media device over GStreamer: a playbin per open file. Sound goes to the
// system's audio output, video frames are kept for the window to draw.
// What the machine has no element for does not open, and stays silent.

namespace platform {

class GstMediaDeviceFactory : public MediaDeviceFactory {
public:
    // silent: every stream goes to sinks that keep time but output nothing
    // (runs without a sound card or display, and tests).
    explicit GstMediaDeviceFactory(bool silent = false) : silent(silent) {}
    std::unique_ptr<MediaDevice> MakeDevice() override;

private:
    bool silent;
};

// False when GStreamer cannot start on this machine.
bool IsMediaPlaybackAvailable();

} // namespace platform
