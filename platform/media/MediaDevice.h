#pragma once

#include "platform/gdi/Geometry.h"
#include "platform/win/WinTypes.h"

#include <memory>
#include <string>

// The device that plays one sound or video file, with the operations the
// program's players use: open by device type, close, seek to the start,
// play, play into a window, and the destination rectangle of a video.
// A device has a number of its own while it is open, so that the end
// notification can find it again (FindMediaDevice).

namespace platform {

// Sent to the window a video plays in when the stream ends: wParam the code
// (MediaNotifySuccessful), lParam the device number.
constexpr UINT MM_MCINOTIFY = 0x03B9;
constexpr WPARAM MediaNotifySuccessful = 1;

class Bitmap;

class MediaDevice {
public:
    virtual ~MediaDevice() = default;

    // Opens the file for the device type ("WaveAudio", "MPEGVideo",
    // "AVIVideo", "QTWVideo", "Sequencer"); false when it cannot be played here.
    [[nodiscard]] virtual bool Open(const std::string& path, const std::string& type) = 0;
    // Nothing when no file is open.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // 0 when no file is open.
    virtual unsigned GetId() const = 0;
    virtual void SeekToStart() = 0;
    virtual void Play() = 0;
    // Plays a video into the window; its end reaches the window as MM_MCINOTIFY.
    virtual void PlayInWindow(HWND window) = 0;
    // Where the video is shown, in device pixels of the window.
    virtual Rect GetDestination() const = 0;
    virtual void SetDestination(const Rect& destination) = 0;
    // The last frame of a video, for the window to draw at the destination;
    // null for a sound or before the first frame.
    virtual std::shared_ptr<Bitmap> GetFrame() const { return nullptr; }
};

// Makes devices. The program installs the real one at start-up
// (Service<MediaDeviceFactory>); tests install a fake.
class MediaDeviceFactory {
public:
    virtual ~MediaDeviceFactory() = default;
    virtual std::unique_ptr<MediaDevice> MakeDevice() = 0;
};

// The open device of that number; null when none is open under it.
MediaDevice* FindMediaDevice(unsigned id);

// Used by devices: a new number (never 0) recorded for the device, and the
// record removed again when the device closes.
unsigned RegisterMediaDevice(MediaDevice* device);
void UnregisterMediaDevice(unsigned id);

} // namespace platform
