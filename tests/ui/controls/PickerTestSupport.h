#pragma once

#include "ButtonPictures.h"

#include "platform/display/HeadlessDisplay.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Resources.h"
#include "platform/win/WinTypes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// A headless display with the standard controls, the drawing objects at
// 96 dpi, the pickers' pictures registered as resources and a borderless
// parent window at the screen's origin (so that its client and screen
// coordinates agree).
namespace pickertest
{

constexpr int ParentBackground = 0x00FFFF;

class PickerTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A visible child of the parent.
    platform::HWND MakeChild(const char* className, platform::DWORD style, int id, platform::Rect rect);
    platform::HWND MakeOwnerDrawButton(int id, platform::Rect rect);
    // The parent (children included) as it shows now.
    std::shared_ptr<platform::Bitmap> Capture() const;
    // 0x00BBGGRR of a pixel of a capture.
    static int ColourAt(const platform::Bitmap& image, int x, int y);
    // The smallest rectangle of the pixels of exactly that colour (empty when none).
    static platform::Rect BoundsOf(const platform::Bitmap& image, int colour);
    static void Pump();
    static bool PumpUntil(const std::function<bool()>& done, int milliseconds = 30000);
    // Saves a window's picture under the build folder for a person to look at.
    static void SavePicture(platform::HWND hwnd, const char* name);
    // A solid picture of that size and colour.
    static std::shared_ptr<platform::Bitmap> SolidPicture(int width, int height, int colour);

    platform::HeadlessDisplay* display = nullptr;
    platform::HWND parent = nullptr;
    // Messages WM_DRAWITEM the parent's own procedure received.
    static int& ParentDrawItems();

private:
    std::vector<Picture> pictures;
    std::vector<std::vector<std::uint8_t>> encoded;
    std::vector<platform::BinaryResource> binaries;
    platform::ResourceBundle bundle;
};

} // namespace pickertest
