#pragma once

#include "platform/scan/GreyPage.h"

#include <string>
#include <vector>

namespace platform
{

// One page from an acquisition device, through SANE.
struct AcquireRequest
{
    std::string device;      // empty: the first device found
    int dpi = 200;
    int pageWidth = 2100;    // tenths of a millimetre: the scan area
    int pageHeight = 2970;
    bool twoSided = false;   // asks for the duplex option where the device has one
    bool configureOnly = false;
};

enum class AcquireResult
{
    Page,
    NoDevice,    // no device chosen or found, or it does not open
    FeederEmpty, // the device has no sheet to read
    Failed,
};

// The devices SANE finds ("name" values, which AcquirePage takes).
std::vector<std::string> ListScanDevices();
// Opens the device, sets resolution, grey mode, scan area and the feeder
// and two-sided options it offers, and reads one page. With configureOnly
// only the device's options are written to log. twoSided comes back false
// when the device has no two-sided option.
AcquireResult AcquirePage(const AcquireRequest& request, GreyPage& page, bool& twoSided, std::string& log);
// Ends the use of SANE by the process.
void EndScanDevices();

} // namespace platform
