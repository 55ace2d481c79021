/*
 * Compares the system queries with what the operating system itself reports, or checks properties
 * that hold on any machine, such as a serial number that stays the same between calls. Paths that
 * do not exist must give each query's failure value.
 */
#include "platform/sys/SystemInfo.h"

#include <gtest/gtest.h>
#include <unistd.h>

using namespace platform;

namespace
{
int beeps = 0;
void CountBeep() { ++beeps; }
} // namespace

TEST(SystemInfo, HostNameIsTheSystems)
{
    // Zeroed and passed one byte short, so the name is terminated even if it was cut.
    char name[256] = {};
    ASSERT_EQ(::gethostname(name, sizeof name - 1), 0);
    EXPECT_EQ(GetHostName(), name[0] ? std::string(name) : std::string("localhost"));
}

TEST(SystemInfo, VolumeSerialIsStableAndPerFileSystem)
{
    const std::uint32_t serial = GetVolumeSerial();
    EXPECT_NE(serial, 0u);
    EXPECT_EQ(GetVolumeSerial(), serial);
    EXPECT_EQ(GetVolumeSerialOf("/no/such/path"), 0u);
    EXPECT_NE(GetVolumeSerialOf("/proc"), 0u);
}

TEST(SystemInfo, TimeStampCounterAdvances)
{
    const std::uint64_t first = ReadTimeStampCounter();
    ::usleep(1000);
    EXPECT_GT(ReadTimeStampCounter(), first);
}

TEST(SystemInfo, BeepGoesToTheInstalledHandler)
{
    beeps = 0;
    SetBeepHandler(CountBeep);
    Beep();
    Beep();
    // Without a handler the third beep must do nothing, which leaves the count at 2.
    SetBeepHandler(nullptr);
    Beep();
    EXPECT_EQ(beeps, 2);
}

TEST(SystemInfo, FreeBytesAreReadInSixtyFourBitsOrGiveMinusOne)
{
    const long long free = platform::GetFreeBytesOf("/");
    EXPECT_GE(free, 0);
    EXPECT_EQ(platform::GetFreeBytesOf("/no/such/folder/at/all"), -1);
}
