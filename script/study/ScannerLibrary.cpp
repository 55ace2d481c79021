/*
 * Loads the optical-reading module, looks up its entry points by name and keeps them in one
 * process-wide binding. The module handle and that binding are the shared state:
 * LoadScannerLibrary fills both and starts the engine, UnloadScannerLibrary stops the engine and
 * frees the module, and the page copy works only in between. RunScannerDataEntry goes through the
 * whole sequence around a modal dialog.
 */
#include "script/study/ScannerLibrary.h"

#include "core/Service.h"
#include "core/UserPrompts.h"
#include "platform/image/Bitmap.h"
#include "platform/sys/DynamicLibrary.h"

#include <cstddef>

namespace
{

// Replaced only after a complete load and not cleared by unloading, so a non-null pointer here
// does not prove that the module is still loaded; IsScannerLibraryLoaded tells that.
ScannerBinding scannerBinding;
platform::DynamicLibrary scannerModule;

// A missing entry leaves the slot null and counts as a failure only when called is true.
template <typename Function>
bool BindScannerEntry(Function& slot, const char* name, bool called)
{
    slot = scannerModule.GetFunction<Function>(name);
    return slot != nullptr || !called;
}

// Every entry point by name; false when one that the data-entry code calls is missing.
bool BindScannerEntries(ScannerBinding& b)
{
    // The &= operator does not short-circuit, so the remaining slots are still looked up after a
    // miss.
    bool complete = true;
    complete &= BindScannerEntry(b.ScanInit, "ScanInit", true);
    complete &= BindScannerEntry(b.ScanDone, "ScanDone", true);
    complete &= BindScannerEntry(b.ScanSetWnd, "ScanSetWnd", true);
    complete &= BindScannerEntry(b.ScanInitRec, "ScanInitRec", true);
    complete &= BindScannerEntry(b.ScanSelect, "ScanSelect", true);
    complete &= BindScannerEntry(b.ScanSetForceSettings, "ScanSetForceSettings", true);
    complete &= BindScannerEntry(b.ScanAcquire, "ScanAcquire", true);
    complete &= BindScannerEntry(b.ScanAcquireToFilename, "ScanAcquireToFilename", true);
    complete &= BindScannerEntry(b.ScanLoadImage, "ScanLoadImage", true);
    complete &= BindScannerEntry(b.ScanSaveImage, "ScanSaveImage", true);
    complete &= BindScannerEntry(b.ScanClear, "ScanClear", true);
    complete &= BindScannerEntry(b.ScanClearAll, "ScanClearAll", true);
    complete &= BindScannerEntry(b.ScanFindFrame, "ScanFindFrame", true);
    complete &= BindScannerEntry(b.ScanGetBackground, "ScanGetBackground", true);
    complete &= BindScannerEntry(b.ScanGetErr, "ScanGetErr", true);
    complete &= BindScannerEntry(b.ScanGetNativeSize, "ScanGetNativeSize", true);
    complete &= BindScannerEntry(b.ScanGetScanCode, "ScanGetScanCode", true);
    complete &= BindScannerEntry(b.ScanScanRect, "ScanScanRect", true);
    complete &= BindScannerEntry(b.ScanScanOval, "ScanScanOval", true);
    complete &= BindScannerEntry(b.ScanScanLine, "ScanScanLine", true);
    complete &= BindScannerEntry(b.ScanScanField, "ScanScanField", true);
    complete &= BindScannerEntry(b.ScanMapRect, "ScanMapRect", true);
    complete &= BindScannerEntry(b.ScanMapReverseRect, "ScanMapReverseRect", true);
    complete &= BindScannerEntry(b.ScanAdjustRect, "ScanAdjustRect", true);
    complete &= BindScannerEntry(b.ScanAdjustOval, "ScanAdjustOval", true);
    complete &= BindScannerEntry(b.ScanGetImageSize, "ScanGetImageSize", true);
    complete &= BindScannerEntry(b.ScanGetCorner, "ScanGetCorner", true);
    complete &= BindScannerEntry(b.ScanGetDC, "ScanGetDC", true);
    complete &= BindScannerEntry(b.ScanPaintImage, "ScanPaintImage", true);
    complete &= BindScannerEntry(b.ScanGetShowedIcon, "ScanGetShowedIcon", true);
    complete &= BindScannerEntry(b.ScanSetModelCorrection, "ScanSetModelCorrection", true);
    // These three may stay null in a binding that was accepted, so code that starts calling one
    // must test it first or pass true here.
    complete &= BindScannerEntry(b.ScanGetModelCorrection, "ScanGetModelCorrection", false);
    complete &= BindScannerEntry(b.ScanGetPalette, "ScanGetPalette", false);
    complete &= BindScannerEntry(b.ScanGetScannerModel, "ScanGetScannerModel", false);
    return complete;
}

} // namespace

bool LoadScannerLibrary(const char* name)
{
    if (scannerModule.Load(name ? name : "") != platform::LibraryError::None)
        return false;
    // Bound into a local first, so that a refused module leaves the previous binding as it was.
    ScannerBinding bound;
    if (!BindScannerEntries(bound))
    {
        // A missing entry point would crash the program when called.
        scannerModule.Free();
        return false;
    }
    scannerBinding = bound;
    (void)scannerBinding.ScanInit();
    return true;
}

void UnloadScannerLibrary()
{
    if (!scannerModule.IsLoaded())
        return;
    // ScanDone is code inside the module, so it has to run before Free.
    scannerBinding.ScanDone();
    scannerModule.Free();
}

bool IsScannerLibraryLoaded()
{
    return scannerModule.IsLoaded();
}

const ScannerBinding& GetScannerBinding()
{
    return scannerBinding;
}

std::shared_ptr<platform::Bitmap> CopyScannerPageImage()
{
    if (!scannerModule.IsLoaded())
        return nullptr;
    // The stride is in bytes and a pixel takes four: a width of 100 needs a stride of at least
    // 400, and a shorter or negative one gives null.
    ScanImage image{};
    if (!scannerBinding.ScanGetDC(&image) || !image.pixels || image.width <= 0 || image.height <= 0
        || image.stride < image.width * 4)
        return nullptr;
    std::shared_ptr<platform::Bitmap> bitmap = platform::Bitmap::Create(image.width, image.height);
    if (!bitmap)
        return nullptr;
    const auto* bytes = reinterpret_cast<const unsigned char*>(image.pixels);
    for (int y = 0; y < image.height; y++)
    {
        // Rows start at multiples of the stride, which may be longer than the pixels: with a width
        // of 100 and a stride of 416, row 2 starts at byte 832 and the last 16 bytes of each row
        // are not read. The cast precedes the multiplication so that the offset is computed in
        // ptrdiff_t, not int.
        const auto* row = reinterpret_cast<const std::uint32_t*>(bytes + static_cast<std::ptrdiff_t>(y) * image.stride);
        for (int x = 0; x < image.width; x++)
            bitmap->SetPixel(x, y, row[x]);
    }
    return bitmap;
}

String ScannerMissingMessage()
{
    return Literal("La lecture automatique des questionnaires n'est pas installée.");
}

bool RunScannerDataEntry()
{
    if (!LoadScannerLibrary(ScannerLibraryName))
    {
        Service<UserPrompts>::Get().ShowError(ScannerMissingMessage());
        return false;
    }
    Service<ScannerDialogRunner>::Get().RunScannerDialog();
    UnloadScannerLibrary();
    return true;
}
