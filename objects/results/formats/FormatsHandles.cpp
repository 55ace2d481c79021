/*
 * Maps live rule lists to small integers and back, through two maps kept as inverses of each other
 * under one mutex. A list gets its number on first request and keeps it until its destructor
 * removes both entries, so a stale number finds nothing instead of a dangling pointer.
 */
#include "objects/results/formats/FormatsHandles.h"

#include <map>
#include <mutex>

namespace
{

// Guards both maps: property pages and the page worker may read handles.
std::mutex formatsHandlesLock;
std::map<int, const ResultsFormats*> formatsByHandle;
std::map<const ResultsFormats*, int> handleOfFormats;
int nextFormatsHandle = 1;

} // namespace

int GetFormatsHandle(const ResultsFormats& formats)
{
    std::lock_guard<std::mutex> hold(formatsHandlesLock);
    auto found = handleOfFormats.find(&formats);
    if (found != handleOfFormats.end())
        return found->second;
    const int handle = nextFormatsHandle++;
    handleOfFormats[&formats] = handle;
    formatsByHandle[handle] = &formats;
    return handle;
}

const ResultsFormats* FindFormatsByHandle(int handle)
{
    std::lock_guard<std::mutex> hold(formatsHandlesLock);
    auto found = formatsByHandle.find(handle);
    return found == formatsByHandle.end() ? nullptr : found->second;
}

void ForgetFormatsHandle(const ResultsFormats* formats)
{
    std::lock_guard<std::mutex> hold(formatsHandlesLock);
    auto found = handleOfFormats.find(formats);
    if (found == handleOfFormats.end())
        return;
    // Goes first: it reads the handle through the iterator that the next erase invalidates.
    formatsByHandle.erase(found->second);
    handleOfFormats.erase(found);
}
