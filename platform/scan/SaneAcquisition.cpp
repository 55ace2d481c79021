/*
 * Lists the SANE devices and reads single pages from them into grey images. SANE is started on
 * first need, and one process-wide flag remembers that, so listing and acquiring can come in
 * either order until EndScanDevices shuts it down. An acquisition opens the device, sets its
 * options, starts the scan, collects the raw bytes and converts them to grey, then cancels and
 * closes. Options are best effort: one that the device lacks or refuses keeps the device's own
 * setting and does not stop the scan.
 */
#include "platform/scan/SaneAcquisition.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <algorithm>
#include <cstring>

namespace platform
{

namespace
{

bool& SaneStarted()
{
    static bool started = false;
    return started;
}

bool SaneStart()
{
    if (SaneStarted())
        return true;
    SANE_Int version = 0;
    // A failed start leaves the flag false, so the next call tries again.
    SaneStarted() = sane_init(&version, nullptr) == SANE_STATUS_GOOD;
    return SaneStarted();
}

// The option of that name, -1 when the device has none.
int SaneFindOption(SANE_Handle handle, const char* name)
{
    // Option 0 holds the number of options in SANE, so the search begins at 1; a null descriptor
    // marks the end.
    for (SANE_Int i = 1;; ++i)
    {
        const SANE_Option_Descriptor* option = sane_get_option_descriptor(handle, i);
        if (!option)
            return -1;
        // An option that exists but cannot be set, or is inactive under the current settings, also
        // gives -1.
        if (option->name && std::strcmp(option->name, name) == 0)
            return SANE_OPTION_IS_SETTABLE(option->cap) && SANE_OPTION_IS_ACTIVE(option->cap) ? i : -1;
    }
}

// Sets a number option, as an integer or a fixed-point value by its type; false when refused.
bool SaneSetNumber(SANE_Handle handle, const char* name, double value)
{
    const int index = SaneFindOption(handle, name);
    if (index < 0)
        return false;
    const SANE_Option_Descriptor* option = sane_get_option_descriptor(handle, index);
    // The word has the option's own unit: 210 becomes 210 * 65536 for a fixed-point option and
    // stays 210 for an integer one. The range limits use the same unit, so clamping must follow
    // this conversion.
    SANE_Word word = option->type == SANE_TYPE_FIXED ? SANE_FIX(value) : static_cast<SANE_Word>(value);
    // A value beyond the device's range is brought back into it.
    if (option->constraint_type == SANE_CONSTRAINT_RANGE && option->constraint.range)
        word = std::clamp(word, option->constraint.range->min, option->constraint.range->max);
    return sane_control_option(handle, index, SANE_ACTION_SET_VALUE, &word, nullptr) == SANE_STATUS_GOOD;
}

// Sets a text option to the first of its allowed values that contains one of the wanted words.
bool SaneSetChoice(SANE_Handle handle, const char* name, const std::vector<const char*>& wanted)
{
    const int index = SaneFindOption(handle, name);
    if (index < 0)
        return false;
    const SANE_Option_Descriptor* option = sane_get_option_descriptor(handle, index);
    if (option->type != SANE_TYPE_STRING || option->constraint_type != SANE_CONSTRAINT_STRING_LIST)
        return false;
    // The order of the wanted words decides, not the device's order: a device listing Lineart
    // before Gray still gets Gray when that word comes first. The match is case-sensitive and may
    // lie anywhere in the value.
    for (const char* word : wanted)
        for (const SANE_String_Const* value = option->constraint.string_list; *value; ++value)
            if (std::strstr(*value, word))
            {
                // The option's size includes the terminating zero. SANE may write the value it
                // really set back into this buffer, so it gets a writable one of full size, and
                // copying one byte less keeps the last zero.
                std::vector<char> text(static_cast<std::size_t>(std::max<SANE_Int>(option->size, 1)), 0);
                std::strncpy(text.data(), *value, text.size() - 1);
                return sane_control_option(handle, index, SANE_ACTION_SET_VALUE, text.data(), nullptr) ==
                       SANE_STATUS_GOOD;
            }
    return false;
}

void SaneLogOptions(SANE_Handle handle, std::string& log)
{
    for (SANE_Int i = 1;; ++i)
    {
        const SANE_Option_Descriptor* option = sane_get_option_descriptor(handle, i);
        if (!option)
            return;
        // Nameless entries, such as group headings, are left out.
        if (option->name && *option->name)
            log += std::string(option->name) + (option->title ? std::string(": ") + option->title : "") + "\n";
    }
}

// Reads the frame the device delivers into a grey page.
bool SaneReadPage(SANE_Handle handle, int dpi, GreyPage& page)
{
    // Called after sane_start, when the parameters describe the actual scan and not an estimate.
    SANE_Parameters p{};
    if (sane_get_parameters(handle, &p) != SANE_STATUS_GOOD || p.pixels_per_line <= 0 || p.bytes_per_line <= 0)
        return false;
    const bool colour = p.format == SANE_FRAME_RGB;
    // Accepts grey at 8 or 1 bit and interleaved RGB at 8 bits. Colour delivered as separate red,
    // green and blue frames is refused.
    if ((p.format != SANE_FRAME_GRAY && !colour) || (p.depth != 8 && p.depth != 1) || (colour && p.depth != 8))
        return false;
    std::vector<unsigned char> bytes;
    std::vector<unsigned char> block(65536);
    for (;;)
    {
        SANE_Int length = 0;
        const SANE_Status status = sane_read(handle, block.data(), static_cast<SANE_Int>(block.size()), &length);
        if (status == SANE_STATUS_EOF)
            break;
        if (status != SANE_STATUS_GOOD)
            return false;
        // A read may deliver less than the block holds, so only the reported length is appended.
        bytes.insert(bytes.end(), block.begin(), block.begin() + length);
        // Stops a device that never ends its data: more than 256 MiB fails the read.
        if (bytes.size() > (static_cast<std::size_t>(1) << 28))
            return false;
    }
    // The height comes from the data received, since SANE may not know the line count beforehand.
    // An incomplete last row is dropped by the division.
    const int rows = static_cast<int>(bytes.size() / static_cast<std::size_t>(p.bytes_per_line));
    if (rows <= 0)
        return false;
    // The image is built apart and moved out at the end, so a failed read leaves the caller's page
    // as it was.
    GreyPage read;
    read.dpi = dpi;
    read.Reset(p.pixels_per_line, rows, 255);
    for (int y = 0; y < rows; ++y)
    {
        // Rows are stepped by bytes_per_line, which may be larger than the pixels need.
        const unsigned char* row = &bytes[static_cast<std::size_t>(y) * p.bytes_per_line];
        for (int x = 0; x < p.pixels_per_line; ++x)
        {
            std::uint8_t v = 255;
            // The colour weights add up to 1000, so white stays 255. In one-bit data the leftmost
            // pixel is the highest bit: x = 10 is found in byte 1 under mask 0x20.
            if (colour)
                v = static_cast<std::uint8_t>((row[3 * x] * 299 + row[3 * x + 1] * 587 + row[3 * x + 2] * 114) / 1000);
            else if (p.depth == 8)
                v = row[x];
            else // one bit a pixel, 1 black
                v = (row[x / 8] & (0x80 >> (x % 8))) ? 0 : 255;
            read.pixels[static_cast<std::size_t>(y) * read.width + x] = v;
        }
    }
    page = std::move(read);
    return true;
}

} // namespace

std::vector<std::string> ListScanDevices()
{
    std::vector<std::string> names;
    const SANE_Device** devices = nullptr;
    // SANE_TRUE limits the list to devices attached to this machine. The list belongs to SANE, so
    // the names are copied.
    if (!SaneStart() || sane_get_devices(&devices, SANE_TRUE) != SANE_STATUS_GOOD || !devices)
        return names;
    for (const SANE_Device** d = devices; *d; ++d)
        if ((*d)->name)
            names.emplace_back((*d)->name);
    return names;
}

AcquireResult AcquirePage(const AcquireRequest& request, GreyPage& page, bool& twoSided, std::string& log)
{
    // Cleared before anything can fail, so every early return reports one-sided.
    twoSided = false;
    std::string device = request.device;
    if (device.empty())
    {
        const std::vector<std::string> devices = ListScanDevices();
        if (devices.empty())
            return AcquireResult::NoDevice;
        device = devices.front();
    }
    SANE_Handle handle = nullptr;
    if (!SaneStart() || sane_open(device.c_str(), &handle) != SANE_STATUS_GOOD || !handle)
        return AcquireResult::NoDevice;
    // Here the log is the only product; the result is NoDevice even though the device opened,
    // because no page was read.
    if (request.configureOnly)
    {
        SaneLogOptions(handle, log);
        sane_close(handle);
        return AcquireResult::NoDevice;
    }
    (void)SaneSetChoice(handle, SANE_NAME_SCAN_MODE, {"Gray", "Grey", "Lineart"});
    (void)SaneSetNumber(handle, SANE_NAME_BIT_DEPTH, 8);
    (void)SaneSetNumber(handle, SANE_NAME_SCAN_RESOLUTION, request.dpi);
    (void)SaneSetNumber(handle, SANE_NAME_SCAN_TL_X, 0);
    (void)SaneSetNumber(handle, SANE_NAME_SCAN_TL_Y, 0);
    (void)SaneSetNumber(handle, SANE_NAME_SCAN_BR_X, request.pageWidth / 10.0);
    (void)SaneSetNumber(handle, SANE_NAME_SCAN_BR_Y, request.pageHeight / 10.0);
    if (request.twoSided)
        twoSided = SaneSetChoice(handle, SANE_NAME_SCAN_SOURCE, {"Duplex"});
    // Without duplex a feeder is preferred; when no source name matches, the device keeps its
    // current source.
    if (!twoSided)
        (void)SaneSetChoice(handle, SANE_NAME_SCAN_SOURCE, {"ADF", "Feeder", "Automatic"});
    const SANE_Status status = sane_start(handle);
    AcquireResult result = AcquireResult::Failed;
    if (status == SANE_STATUS_NO_DOCS)
        result = AcquireResult::FeederEmpty;
    else if (status == SANE_STATUS_GOOD && SaneReadPage(handle, request.dpi, page))
        result = AcquireResult::Page;
    // SANE wants a scan ended by a cancel, also after all data was read, before the handle is
    // closed. Failed scans take the same path, so the handle is released in each case.
    sane_cancel(handle);
    sane_close(handle);
    return result;
}

void EndScanDevices()
{
    if (!SaneStarted())
        return;
    sane_exit();
    // With the flag cleared, a later listing or acquisition starts SANE anew.
    SaneStarted() = false;
}

} // namespace platform
