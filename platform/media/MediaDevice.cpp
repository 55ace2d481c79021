/*
 * Gives open devices their numbers and finds them again by number, with one mutex over both the
 * table and the counter.
 */
#include "platform/media/MediaDevice.h"

#include <map>
#include <mutex>

namespace platform {

namespace {

// Guards the table of open devices: the streaming threads read it too.
std::mutex devicesLock;
std::map<unsigned, MediaDevice*> devices;
unsigned lastId = 0;

} // namespace

MediaDevice* FindMediaDevice(unsigned id)
{
    std::lock_guard<std::mutex> hold(devicesLock);
    const auto found = devices.find(id);
    return found == devices.end() ? nullptr : found->second;
}

unsigned RegisterMediaDevice(MediaDevice* device)
{
    std::lock_guard<std::mutex> hold(devicesLock);
    // Steps past 0 when the counter wraps and past numbers still in use, so 0 stays free to mean
    // no device.
    do
        ++lastId;
    while (lastId == 0 || devices.count(lastId) != 0);
    devices[lastId] = device;
    return lastId;
}

void UnregisterMediaDevice(unsigned id)
{
    std::lock_guard<std::mutex> hold(devicesLock);
    devices.erase(id);
}

} // namespace platform
