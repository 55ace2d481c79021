#pragma once

#include "core/text/String.h"
#include "platform/scan/ScanApi.h"

#include <memory>

namespace platform
{
class Bitmap;
}

// The optical-reading module's 34 entry points, bound by name when scanner
// data entry starts and kept until it ends. Process-wide; user-interface
// thread only. Outside scanner data entry the pointers keep their last
// values and are not called.
struct ScannerBinding
{
    ScanInitFunction ScanInit = nullptr;
    ScanDoneFunction ScanDone = nullptr;
    ScanSetWndFunction ScanSetWnd = nullptr;
    ScanInitRecFunction ScanInitRec = nullptr;
    ScanSelectFunction ScanSelect = nullptr;
    ScanSetForceSettingsFunction ScanSetForceSettings = nullptr;
    ScanAcquireFunction ScanAcquire = nullptr;
    ScanAcquireToFilenameFunction ScanAcquireToFilename = nullptr;
    ScanLoadImageFunction ScanLoadImage = nullptr;
    ScanSaveImageFunction ScanSaveImage = nullptr;
    ScanClearFunction ScanClear = nullptr;
    ScanClearAllFunction ScanClearAll = nullptr;
    ScanFindFrameFunction ScanFindFrame = nullptr;
    ScanGetBackgroundFunction ScanGetBackground = nullptr;
    ScanGetErrFunction ScanGetErr = nullptr;
    ScanGetNativeSizeFunction ScanGetNativeSize = nullptr;
    ScanGetScanCodeFunction ScanGetScanCode = nullptr;
    ScanScanBoxFunction ScanScanRect = nullptr;
    ScanScanBoxFunction ScanScanOval = nullptr;
    ScanScanBoxFunction ScanScanLine = nullptr;
    ScanScanFieldFunction ScanScanField = nullptr;
    ScanMapRectFunction ScanMapRect = nullptr;
    ScanMapRectFunction ScanMapReverseRect = nullptr;
    ScanAdjustRectFunction ScanAdjustRect = nullptr;
    ScanAdjustOvalFunction ScanAdjustOval = nullptr;
    ScanGetImageSizeFunction ScanGetImageSize = nullptr;
    ScanGetCornerFunction ScanGetCorner = nullptr;
    ScanGetDCFunction ScanGetDC = nullptr;
    ScanPaintImageFunction ScanPaintImage = nullptr;
    ScanGetShowedIconFunction ScanGetShowedIcon = nullptr;
    ScanSetModelCorrectionFunction ScanSetModelCorrection = nullptr;
    // Bound, never called.
    ScanGetModelCorrectionFunction ScanGetModelCorrection = nullptr;
    ScanGetPaletteFunction ScanGetPalette = nullptr;
    ScanGetScannerModelFunction ScanGetScannerModel = nullptr;
};

// The module's file name in the Modules folder, as the program names it.
inline constexpr const char* ScannerLibraryName = "Lumeth.dll";

// Loads the module of that name from the Modules folder and binds its entry
// points. A module that lacks any entry point the data-entry code calls is
// freed and refused, so that no call can reach a missing one. On success
// ScanInit has been called once. False when nothing was loaded.
[[nodiscard]] bool LoadScannerLibrary(const char* name);
// ScanDone, then the module is freed; nothing when none is loaded.
void UnloadScannerLibrary();
bool IsScannerLibraryLoaded();
// The bound entry points (all null before the first load).
const ScannerBinding& GetScannerBinding();

// The engine's current page image copied into a bitmap of the program, pixel
// for pixel; null when the module is not loaded or has no image.
std::shared_ptr<platform::Bitmap> CopyScannerPageImage();

// The scanner data-entry dialog, which the forms build above the script
// language. The forms install it as Service<ScannerDialogRunner>.
class ScannerDialogRunner
{
public:
    virtual ~ScannerDialogRunner() = default;
    // Runs the dialog modally while the module is loaded.
    virtual void RunScannerDialog() = 0;
};

// "La lecture automatique des questionnaires n'est pas installée."
String ScannerMissingMessage();

// Scanner data entry: loads the module, runs the dialog and frees the module;
// without a usable module, the missing-module message (stop icon) and no
// dialog. False when the module was missing.
bool RunScannerDataEntry();
