#pragma once

#include "platform/scan/FieldRecognition.h"
#include "platform/scan/GreyPage.h"
#include "platform/scan/PageFrame.h"
#include "platform/scan/ScanApi.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform
{

// The optical-reading engine behind the module's entry points: one page
// image at a time, its frame and the map from sheet units to its pixels.
// Not thread-safe: the program calls it from its user-interface thread.
class ScanEngine
{
public:
    // Image files and pages.
    bool LoadImage(const std::string& path, int dpi);
    void SetPage(GreyPage page);
    const GreyPage& GetPage() const { return page; }
    bool SaveImage(const std::string& path) const;
    // Writes the last page acquired from the scanner; false when there is none.
    bool SaveAcquired(const std::string& path) const;
    // Keeps a page acquired from the scanner as the current one.
    void SetAcquired(GreyPage acquired);
    void Clear();
    void ClearAll();

    // Acquisition through the device chosen by Select (the first one found
    // when none was chosen): one page into the engine, or its options only.
    bool Acquire(int dpi, int rotation, int32_t* twoSided, const ScanPoint* pageSize, bool configureOnly);
    // Chooses the first device found; false when there is none.
    bool Select();
    const std::string& GetDevice() const { return device; }
    const std::string& GetAcquisitionLog() const { return acquisitionLog; }

    // The frame, in sheet units; false with GetError and GetBackground set.
    bool FindFrame(const ScanRect& frame);
    int GetError() const { return error; }
    int GetBackground() const { return background; }
    // 1 once a page read in two-sided mode was blank on its back.
    int GetNativeSize() const { return nativeSize; }
    void SetNativeSize(int value) { nativeSize = value; }
    bool IsFrameFound() const { return frameFound; }
    ScanPoint GetCorner(int index) const;

    // Readings of a zone given in sheet units.
    bool ScanBox(const ScanRect& zone, int shape, int32_t& result);
    bool ReadCode(const ScanRect& box, int32_t& number);
    // A text or barcode field: the text in the program's 8-bit code page and
    // its per-character uncertainty, each cut to length - 1 bytes and ended
    // with a zero. False (both empty) when nothing was read.
    bool ScanField(const ScanRect& zone, int kind, int characterClass, bool border, char* text, int textLength,
                   char* uncertainty, int uncertaintyLength);
    ScanRect Map(const ScanRect& rect) const;
    ScanRect Unmap(const ScanRect& rect) const;
    // zone in image pixels, moved onto the printed outline.
    bool Adjust(ScanRect& zone, bool oval) const;

    // The page as 32-bit pixels, kept until the next call; false without a page.
    bool GetImage(ScanImage& image);
    // Pastes source (sheet units) of the page into target (pixels of the
    // buffer), framed in colour 0xRRGGBB unless colour is negative.
    void PaintImage(ScanImage& target, const ScanRect& targetRect, const ScanRect& sourceRect, int32_t colour) const;

    // The first pair of a scanner model's corrections: a shift of the page
    // in pixels; no values resets it.
    void SetModelCorrection(int count, const int32_t* values);

private:
    GreyPage page;
    GreyPage acquired;
    PageMap map = PageMap::Scale(200);
    FrameSearch frameSearch;
    bool frameFound = false;
    int error = 0;
    int background = 0;
    int nativeSize = 0;
    int shiftX = 0, shiftY = 0;
    bool turnBack = false; // the last acquisition asked for upside-down pages to be turned
    std::string device;
    std::string acquisitionLog;
    std::vector<uint32_t> imagePixels;
    FieldRecogniser recogniser;
};

} // namespace platform
