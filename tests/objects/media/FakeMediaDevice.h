/*
 * Stands in for the platform's media playback in tests. While a FakeMedia lives, its factory is
 * the installed service, and the devices that factory makes append their calls to its one log,
 * which tests compare with an expected sequence. Opening takes an id from the platform's register,
 * and id 0 means closed.
 */
#pragma once

#include "core/Service.h"
#include "platform/media/MediaDevice.h"

#include <memory>
#include <string>
#include <vector>

// A media device that records what it is asked; files whose name holds
// "broken" do not open.
class FakeMediaDevice : public platform::MediaDevice
{
public:
    explicit FakeMediaDevice(std::vector<std::string>& log) : log(log) {}
    ~FakeMediaDevice() override { Close(); }
    bool Open(const std::string& path, const std::string& type) override
    {
        // Logged before the outcome is known, so a failed open leaves an entry too.
        log.push_back("open " + type);
        if (path.find("broken") != std::string::npos)
            return false;
        id = platform::RegisterMediaDevice(this);
        return true;
    }
    void Close() override
    {
        // Closing twice, or destroying a closed device, adds no second "close".
        if (id == 0)
            return;
        log.push_back("close");
        platform::UnregisterMediaDevice(id);
        id = 0;
    }
    bool IsOpen() const override { return id != 0; }
    unsigned GetId() const override { return id; }
    void SeekToStart() override { log.push_back("seek"); }
    void Play() override { log.push_back("play"); }
    void PlayInWindow(platform::HWND) override { log.push_back("play in view"); }
    platform::Rect GetDestination() const override { return destination; }
    void SetDestination(const platform::Rect& area) override
    {
        destination = area;
        log.push_back("place");
    }

private:
    std::vector<std::string>& log;
    unsigned id = 0;
    platform::Rect destination;
};

class FakeMediaFactory : public platform::MediaDeviceFactory
{
public:
    std::unique_ptr<platform::MediaDevice> MakeDevice() override { return std::make_unique<FakeMediaDevice>(log); }
    std::vector<std::string> log;
};

// Installs the fake factory for a test.
struct FakeMedia
{
    FakeMediaFactory factory;
    // Declared after factory, so it is destroyed first, while the factory still exists.
    ScopedService<platform::MediaDeviceFactory> installed{&factory};
};
