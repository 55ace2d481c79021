// The entry points of the optical-reading module over one engine of the
// process. The program calls them from its user-interface thread only.
#include "platform/scan/ScanApi.h"
#include "platform/scan/SaneAcquisition.h"
#include "platform/scan/ScanEngine.h"

#include <cstring>

// C linkage keeps each exported name unmangled, so a function can be found by its plain name and
// none of them can be overloaded. Default visibility exports it even if the module is built with
// hidden symbols.
#define LUMETH_EXPORT extern "C" __attribute__((visibility("default")))

namespace
{

// The entry points below hold no state of their own: pages, corrections and errors all live in
// this engine, so a call sees what earlier calls left there.
platform::ScanEngine& LumethEngine()
{
    // Built on the first call that needs it, not at load time, and then kept until the process
    // ends.
    static platform::ScanEngine engine;
    return engine;
}

// Gives the caller an empty string where there is nothing to return; a null buffer or a length of
// zero or less is left untouched.
void LumethEmpty(char* buffer, int32_t length)
{
    if (buffer && length > 0)
        buffer[0] = 0;
}

} // namespace

// Starting again is allowed: it empties the engine instead of building a new one, and the answer
// is 1 in every case.
LUMETH_EXPORT int32_t ScanInit(void)
{
    LumethEngine().ClearAll();
    return 1;
}
LUMETH_EXPORT void ScanDone(void)
{
    // The engine is emptied before the device layer is ended. The engine object itself survives,
    // so a later ScanInit finds it ready.
    LumethEngine().ClearAll();
    platform::EndScanDevices();
}
// The window value is kept by the program's side only: nothing is drawn here.
LUMETH_EXPORT void ScanSetWnd(ScanWindow) {}
// Accepted so that callers find the entry point, but the record is not looked at.
LUMETH_EXPORT void ScanInitRec(const void*, int32_t) {}
LUMETH_EXPORT int32_t ScanSelect(ScanWindow) { return LumethEngine().Select() ? 1 : 0; }
LUMETH_EXPORT void ScanSetForceSettings(uint8_t) {}
// The orientation is the device's affair: pages come as they are fed.
LUMETH_EXPORT int32_t ScanAcquire(int32_t resolution, int32_t, int32_t rotation, int32_t* twoSided,
                                  const ScanPoint* pageSize, int32_t configureOnly)
{
    // The unnamed second number is ignored. Any nonzero configureOnly counts as true, and the
    // engine's yes or no becomes 1 or 0, as in the other calls that report success.
    return LumethEngine().Acquire(resolution, rotation, twoSided, pageSize, configureOnly != 0) ? 1 : 0;
}
LUMETH_EXPORT void ScanAcquireToFilename(int32_t, const char* path)
{
    // Nothing is returned here, so the outcome of the save is dropped on purpose; a null path does
    // nothing.
    if (path)
        (void)LumethEngine().SaveAcquired(path);
}
LUMETH_EXPORT int32_t ScanLoadImage(const char* path, int32_t resolution)
{
    // The null test comes first and stops the evaluation, so the engine is not asked to load
    // without a path.
    return path && LumethEngine().LoadImage(path, resolution) ? 1 : 0;
}
LUMETH_EXPORT void ScanSaveImage(const char* path)
{
    if (path)
        (void)LumethEngine().SaveImage(path);
}
LUMETH_EXPORT void ScanClear(void) { LumethEngine().Clear(); }
LUMETH_EXPORT void ScanClearAll(void) { LumethEngine().ClearAll(); }
LUMETH_EXPORT int32_t ScanFindFrame(const ScanRect* frame, int32_t)
{
    return frame && LumethEngine().FindFrame(*frame) ? 1 : 0;
}
LUMETH_EXPORT int32_t ScanGetBackground(void) { return LumethEngine().GetBackground(); }
LUMETH_EXPORT int32_t ScanGetErr(void) { return LumethEngine().GetError(); }
LUMETH_EXPORT int32_t ScanGetNativeSize(void) { return LumethEngine().GetNativeSize(); }
LUMETH_EXPORT int32_t ScanGetScanCode(const ScanRect* boxes, int32_t* number, int32_t)
{
    int32_t read = 0;
    // A null boxes pointer skips the reading and leaves the count at its starting 0.
    const bool ok = boxes && LumethEngine().ReadCode(*boxes, read);
    // Written on failure too, so a caller that passes a pointer does not keep an old value; the
    // pointer itself is optional.
    if (number)
        *number = read;
    return ok ? 1 : 0;
}
LUMETH_EXPORT int32_t ScanScanRect(const ScanRect* box, int32_t* fill)
{
    // The middle argument selects the shape for the shared ScanBox: 0 here for a rectangle, 1 for
    // an oval, 2 for a line. Both pointers are required, and a null one gives 0 with nothing
    // written.
    return box && fill && LumethEngine().ScanBox(*box, 0, *fill) ? 1 : 0;
}
LUMETH_EXPORT int32_t ScanScanOval(const ScanRect* box, int32_t* fill)
{
    return box && fill && LumethEngine().ScanBox(*box, 1, *fill) ? 1 : 0;
}
LUMETH_EXPORT int32_t ScanScanLine(const ScanRect* box, int32_t* fill)
{
    return box && fill && LumethEngine().ScanBox(*box, 2, *fill) ? 1 : 0;
}
LUMETH_EXPORT int32_t ScanScanField(const ScanRect* rect, int32_t kind, int32_t characterClass,
                                    const ScanField* field, char* text, int32_t textLength, char* uncertainty,
                                    int32_t uncertaintyLength)
{
    // Without a rectangle there is nothing to read, yet both output buffers are emptied so that
    // the caller does not take old text for a result.
    if (!rect)
    {
        LumethEmpty(text, textLength);
        LumethEmpty(uncertainty, uncertaintyLength);
        return 0;
    }
    // The field description is optional: a null one reads as no border, and its border member is
    // the one part used here.
    const bool border = field && field->border != 0;
    return LumethEngine().ScanField(*rect, kind, characterClass, border, text, textLength, uncertainty,
                                    uncertaintyLength)
               ? 1
               : 0;
}
LUMETH_EXPORT void ScanMapRect(ScanRect* out, const ScanRect* in)
{
    // Goes through the engine's Map, while ScanMapReverseRect goes through Unmap. If either
    // pointer is null, the output keeps its former content.
    if (out && in)
        *out = LumethEngine().Map(*in);
}
LUMETH_EXPORT void ScanMapReverseRect(ScanRect* out, const ScanRect* in)
{
    if (out && in)
        *out = LumethEngine().Unmap(*in);
}
LUMETH_EXPORT int32_t ScanAdjustRect(ScanRect* rect, int32_t)
{
    // The rectangle is both input and output. The flag passed to Adjust is false for rectangles
    // and true for ovals.
    return rect && LumethEngine().Adjust(*rect, false) ? 1 : 0;
}
LUMETH_EXPORT int32_t ScanAdjustOval(ScanRect* rect) { return rect && LumethEngine().Adjust(*rect, true) ? 1 : 0; }
LUMETH_EXPORT void ScanGetImageSize(ScanPoint* size)
{
    if (size)
        *size = {LumethEngine().GetPage().width, LumethEngine().GetPage().height};
}
LUMETH_EXPORT void ScanGetCorner(ScanPoint* corner, int32_t index)
{
    if (corner)
        *corner = LumethEngine().GetCorner(index);
}
LUMETH_EXPORT int32_t ScanGetDC(ScanImage* image) { return image && LumethEngine().GetImage(*image) ? 1 : 0; }
LUMETH_EXPORT void ScanPaintImage(ScanImage* target, const ScanRect* targetRect, const ScanRect* sourceRect,
                                  int32_t mode)
{
    if (target && targetRect && sourceRect)
        LumethEngine().PaintImage(*target, *targetRect, *sourceRect, mode);
}
LUMETH_EXPORT int32_t ScanGetShowedIcon(void) { return 0; }
LUMETH_EXPORT void ScanSetModelCorrection(int32_t count, const int32_t* values)
{
    LumethEngine().SetModelCorrection(count, values);
}
LUMETH_EXPORT void ScanGetModelCorrection(int32_t* dx, int32_t* dy)
{
    // The answer is always a zero offset, whatever was handed to ScanSetModelCorrection; each
    // pointer may be null on its own.
    if (dx)
        *dx = 0;
    if (dy)
        *dy = 0;
}
LUMETH_EXPORT int32_t ScanGetPalette(uint32_t*, int32_t) { return 0; }
LUMETH_EXPORT int32_t ScanGetScannerModel(char* text, int32_t length)
{
    // No model name is reported: the text comes back empty and the result is 0.
    LumethEmpty(text, length);
    return 0;
}
