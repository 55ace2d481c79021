#pragma once

#include <cstdint>
#include <string>

// Facts about the machine the program runs on. The tick count is in
// core/time/Clock.h.
namespace platform
{

// The machine's host name; "localhost" when the system gives none.
std::string GetHostName();

// A 32-bit number that identifies the file system holding the program folder
// and stays the same from run to run: its file-system id, or when the system
// gives none, a hash of the machine id and the device number. Never 0.
std::uint32_t GetVolumeSerial();
// The same for the file system holding path; 0 when path cannot be read.
std::uint32_t GetVolumeSerialOf(const std::string& path);
// Bytes free for an unprivileged user on the file system of path (64-bit),
// -1 when they cannot be read.
long long GetFreeBytesOf(const std::string& path);

// The cores this process may run on (its affinity, which taskset or a
// service's unit narrows), at least 1; all the machine's when the system
// gives no affinity.
int GetAllowedCoreCount();

// The load average of the last minute per core this process may run on
// (its affinity), at least 1: how much longer than on an idle machine a wait
// for other work may take. 1 when the system gives none.
double GetLoadPerCore();

// The processor's time-stamp counter, or nanoseconds of a monotonic clock
// where there is none.
std::uint64_t ReadTimeStampCounter();

// Sounds the user's bell: through the display when one has installed a
// handler, else a BEL on a standard error that is a terminal, else nothing.
void Beep();
using BeepHandler = void (*)();
void SetBeepHandler(BeepHandler handler);

} // namespace platform
