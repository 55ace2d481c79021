/*
 * Plays sounds through devices made by a factory and checks opening, playing, closing and the
 * stored destination, using files the tests write themselves. The end of a playback arrives as a
 * window message: Listener puts MM_MCINOTIFY messages into the shared vector notifications, and
 * WaitForNotification dispatches messages until that vector holds something. A test therefore
 * empties the vector before it starts a playback, or an earlier message would end the wait at
 * once.
 */
#include "platform/media/GstMediaDevice.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"
#include "tests/support/LoadStretch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace platform;

namespace {

std::string OutputPath(const std::string& name)
{
    std::filesystem::create_directories(SUITE_OUTPUT_DIR);
    return std::string(SUITE_OUTPUT_DIR) + "/" + name;
}

// Appends the low bytes of value, lowest first, whatever the byte order of the host: 8000 is
// 0x1F40, so two bytes give 0x40, 0x1F. Higher bits are dropped, which lets a negative sample pass
// through as an unsigned value.
void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A mono 16-bit PCM tone of the given length, written by the test itself.
std::string WriteWav(const std::string& name, int milliseconds)
{
    // Multiplying before dividing keeps lengths under a second from becoming zero: 300 ms give
    // 8000 * 300 / 1000 = 2400 samples.
    const std::uint32_t rate = 8000, samples = rate * static_cast<std::uint32_t>(milliseconds) / 1000;
    std::vector<std::uint8_t> bytes;
    const auto tag = [&](const char* text) { bytes.insert(bytes.end(), text, text + 4); };
    tag("RIFF");
    // The RIFF size counts what follows this field: 36 bytes of headers and two bytes a sample.
    // 2400 samples give 4836, in a file of 4844 bytes.
    PutLe(bytes, 36 + samples * 2, 4);
    tag("WAVE");
    tag("fmt ");
    PutLe(bytes, 16, 4);
    // The format fields have to agree with each other: PCM, one channel, the rate, bytes per
    // second, bytes per frame, bits per sample.
    PutLe(bytes, 1, 2);
    PutLe(bytes, 1, 2);
    PutLe(bytes, rate, 4);
    PutLe(bytes, rate * 2, 4);
    PutLe(bytes, 2, 2);
    PutLe(bytes, 16, 2);
    tag("data");
    PutLe(bytes, samples * 2, 4);
    // The sign changes after every ten samples, so a period is 20 samples, a square wave of 400 Hz
    // at this rate.
    for (std::uint32_t i = 0; i < samples; ++i)
        PutLe(bytes, (i / 10) % 2 ? 8000u : static_cast<std::uint32_t>(-8000), 2);
    const std::string path = OutputPath(name);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its path is returned.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::vector<MSG> notifications;

LRESULT Listener(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == MM_MCINOTIFY)
        notifications.push_back(MSG{hwnd, message, wParam, lParam});
    return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND MakeListener()
{
    // The static initialiser runs once in the process; later calls reuse the class and the stored
    // outcome.
    static const bool registered = [] {
        WNDCLASS windowClass;
        windowClass.lpfnWndProc = Listener;
        windowClass.lpszClassName = "MediaListener";
        return RegisterClass(windowClass) != 0;
    }();
    EXPECT_TRUE(registered);
    return CreateWindowEx(0, "MediaListener", "media", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                          nullptr);
}

// Dispatches messages until one notification came or the time is out.
bool WaitForNotification(int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + testsupport::Stretched(std::chrono::milliseconds(milliseconds));
    // The inner loop empties the whole queue before the vector is looked at again, so more than
    // one notification may be recorded when this returns.
    while (notifications.empty() && std::chrono::steady_clock::now() < end) {
        MSG message;
        while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&message);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return !notifications.empty();
}

} // namespace

TEST(GstMediaDevice, PlaysASoundToItsEndAndNotifiesTheWindow)
{
    ASSERT_TRUE(IsMediaPlaybackAvailable());
    const std::string wav = WriteWav("tone.wav", 300);
    GstMediaDeviceFactory factory(true);
    auto device = factory.MakeDevice();
    ASSERT_TRUE(device->Open(wav, "WaveAudio"));
    EXPECT_TRUE(device->IsOpen());
    // Kept in a variable because GetId gives 0 after Close, and the lookup at the end needs the
    // old id.
    const unsigned id = device->GetId();
    EXPECT_NE(id, 0u);
    EXPECT_EQ(FindMediaDevice(id), device.get());

    notifications.clear();
    HWND window = MakeListener();
    ASSERT_NE(window, nullptr);
    device->SeekToStart();
    device->PlayInWindow(window);
    ASSERT_TRUE(WaitForNotification(30000));
    ASSERT_FALSE(notifications.empty());
    EXPECT_EQ(notifications[0].hwnd, window);
    EXPECT_EQ(notifications[0].wParam, MediaNotifySuccessful);
    EXPECT_EQ(static_cast<unsigned>(notifications[0].lParam), id);

    // Played again from the start, it ends again.
    notifications.clear();
    device->SeekToStart();
    device->PlayInWindow(window);
    EXPECT_TRUE(WaitForNotification(30000));

    device->Close();
    EXPECT_FALSE(device->IsOpen());
    EXPECT_EQ(device->GetId(), 0u);
    EXPECT_EQ(FindMediaDevice(id), nullptr);
    DestroyWindow(window);
}

TEST(GstMediaDevice, WhatCannotBePlayedDoesNotOpen)
{
    ASSERT_TRUE(IsMediaPlaybackAvailable());
    // This file exists, so it has to be refused for its content, unlike the missing ones.
    const std::string garbage = OutputPath("garbage.wav");
    std::ofstream(garbage, std::ios::binary) << "not a sound at all";
    struct Case {
        std::string path;
        const char* type;
    };
    const Case cases[] = {
        {OutputPath("missing.wav"), "WaveAudio"},
        {garbage, "WaveAudio"},
        {OutputPath("missing.avi"), "AVIVideo"},
    };
    GstMediaDeviceFactory factory(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto device = factory.MakeDevice();
        EXPECT_FALSE(device->Open(c.path, c.type));
        EXPECT_FALSE(device->IsOpen());
        EXPECT_EQ(device->GetId(), 0u);
        // Operations on a closed device do nothing.
        device->SeekToStart();
        device->Play();
        device->Close();
    }
}

TEST(GstMediaDevice, KeepsTheDestinationItIsGiven)
{
    GstMediaDeviceFactory factory(true);
    auto device = factory.MakeDevice();
    // Four different values, so that swapped sides would show; no media has to be open for the
    // destination to be kept.
    device->SetDestination(Rect{10, 20, 310, 220});
    const Rect where = device->GetDestination();
    EXPECT_EQ(where.left, 10);
    EXPECT_EQ(where.top, 20);
    EXPECT_EQ(where.right, 310);
    EXPECT_EQ(where.bottom, 220);
}
