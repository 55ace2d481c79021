#pragma once

#include "core/io/File.h"
#include "platform/gdi/Geometry.h"
#include "platform/win/WinTypes.h"

#include <memory>

namespace platform
{
class MediaDevice;
}

// The players of sounds and videos: one device of the platform's media
// factory (Service<platform::MediaDeviceFactory>), opened with the device
// type of the file's extension. A player whose device does not open stays
// silent. The destructor closes the device.
class MCI
{
public:
    MCI();
    virtual ~MCI();
    MCI(const MCI&) = delete;
    MCI& operator=(const MCI&) = delete;

    // True when a device is open afterwards.
    virtual bool Open(const File& file) = 0;
    void Close();
    bool IsOpen() const;
    void SeekToStart();
    void Play();
    void PlayInWindow(platform::HWND view);
    platform::Rect GetDestination() const;
    void SetDestination(const platform::Rect& destination);
    // The device number, 0 when none is open.
    unsigned GetId() const;

protected:
    bool OpenAs(const File& file, const char* type);

private:
    std::unique_ptr<platform::MediaDevice> device;
};

class Sound : public MCI
{
public:
    // mp3 "MPEGVideo", wav "WaveAudio", any other "Sequencer".
    bool Open(const File& file) override;
};

class Video : public MCI
{
public:
    // avi "AVIVideo", mov and qt "QTWVideo", any other "MPEGVideo".
    bool Open(const File& file) override;
    // The view's handler of device notifications: at a successful end (code
    // 1) the video on that device starts again from its start.
    static void OnNotify(platform::HWND view, int code, unsigned device);
};
