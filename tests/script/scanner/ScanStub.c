/* A test engine with the module's entry points. It appends the name of each
 * call it counts to the file named by SCAN_STUB_LOG, one per line, and holds
 * a 3 x 2 page image of known pixels. */
#include "platform/scan/ScanApi.h"

#include <stdio.h>
#include <stdlib.h>

/* Keeps the entry points visible to a lookup by name even if the module is built with hidden
   symbols by default. */
#define SCAN_EXPORT __attribute__((visibility("default")))

/* Opens and closes the file on each call, so a line can be read by the test as soon as the call
   has returned, while the module is still loaded. */
static void Log(const char* what)
{
    /* Read again at each call, so the log can be redirected without reloading the module. Without
       the variable nothing is written. */
    const char* file = getenv("SCAN_STUB_LOG");
    if (!file)
        return;
    /* Append mode keeps the earlier lines; whoever starts a new log must remove the old file. */
    FILE* out = fopen(file, "a");
    if (!out)
        return;
    fprintf(out, "%s\n", what);
    fclose(out);
}

/* Rows of 4 pixels in memory (stride 16), of which 3 are the image. */
static uint32_t pagePixels[8] = {0xFF112233u, 0xFF445566u, 0x80FF0000u, 0xDEADBEEFu,
                                 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu, 0xDEADBEEFu};

/* Init and done are the two calls that are logged, enough to check their number and order. */
SCAN_EXPORT int32_t ScanInit(void) { Log("ScanInit"); return 1; }
SCAN_EXPORT void ScanDone(void) { Log("ScanDone"); }
SCAN_EXPORT void ScanSetWnd(ScanWindow window) { (void)window; }
SCAN_EXPORT void ScanInitRec(const void* record, int32_t length) { (void)record; (void)length; }
SCAN_EXPORT int32_t ScanSelect(ScanWindow window) { (void)window; return 1; }
SCAN_EXPORT void ScanSetForceSettings(uint8_t force) { (void)force; }
SCAN_EXPORT int32_t ScanAcquire(int32_t resolution, int32_t mode, const int32_t* autoRotation, int32_t twoSided,
                                char* buffer, int32_t bufferLength, int32_t test)
{
    (void)resolution; (void)mode; (void)autoRotation; (void)twoSided; (void)buffer; (void)bufferLength; (void)test;
    return 0;
}
SCAN_EXPORT void ScanAcquireToFilename(int32_t unused, const char* path) { (void)unused; (void)path; }
SCAN_EXPORT int32_t ScanLoadImage(const char* path, int32_t resolution) { (void)path; (void)resolution; return 0; }
SCAN_EXPORT void ScanSaveImage(const char* path) { (void)path; }
SCAN_EXPORT void ScanClear(void) {}
SCAN_EXPORT void ScanClearAll(void) {}
#ifndef SCAN_STUB_WITHOUT_FIND_FRAME
/* Left out when SCAN_STUB_WITHOUT_FIND_FRAME is defined, which gives a module that lacks exactly
   this entry point. */
SCAN_EXPORT int32_t ScanFindFrame(const ScanRect* frame, int32_t adjust) { (void)frame; (void)adjust; return 1; }
#endif
SCAN_EXPORT int32_t ScanGetBackground(void) { return 0; }
SCAN_EXPORT int32_t ScanGetErr(void) { return 0; }
SCAN_EXPORT int32_t ScanGetNativeSize(void) { return 0; }
SCAN_EXPORT int32_t ScanGetScanCode(const ScanRect* boxes, int32_t* number, int32_t option)
{
    (void)boxes; (void)option; *number = 0; return 0;
}
/* Reports success with a fill of 0, so the output is set even though the box is ignored. */
SCAN_EXPORT int32_t ScanScanRect(const ScanRect* box, int32_t* fill) { (void)box; *fill = 0; return 1; }
SCAN_EXPORT int32_t ScanScanOval(const ScanRect* box, int32_t* fill) { (void)box; *fill = 0; return 1; }
SCAN_EXPORT int32_t ScanScanLine(const ScanRect* box, int32_t* fill) { (void)box; *fill = 0; return 1; }
SCAN_EXPORT int32_t ScanScanField(const ScanField* field, char* text, int32_t textLength, char* alternate,
                                  int32_t alternateLength)
{
    (void)field; (void)alternate; (void)alternateLength;
    /* The empty text needs room for its closing zero, so a buffer of length 0 is left untouched.
       The alternate buffer is not written at all. */
    if (textLength > 0)
        text[0] = 0;
    return 0;
}
/* Mapping changes nothing in either direction, so page and image coordinates are the same here. */
SCAN_EXPORT void ScanMapRect(ScanRect* out, const ScanRect* in) { *out = *in; }
SCAN_EXPORT void ScanMapReverseRect(ScanRect* out, const ScanRect* in) { *out = *in; }
SCAN_EXPORT int32_t ScanAdjustRect(ScanRect* rect, int32_t adjust) { (void)rect; (void)adjust; return 0; }
SCAN_EXPORT int32_t ScanAdjustOval(ScanRect* rect) { (void)rect; return 0; }
SCAN_EXPORT void ScanGetImageSize(ScanPoint* size) { size->x = 3; size->y = 2; }
/* Corner i lies at (i, i), which makes the index visible in the result: corner 2 is (2, 2). */
SCAN_EXPORT void ScanGetCorner(ScanPoint* corner, int32_t index) { corner->x = index; corner->y = index; }
SCAN_EXPORT int32_t ScanGetDC(ScanImage* image)
{
    /* Checked at each call, so a test can take the image away while the module stays loaded. */
    if (getenv("SCAN_STUB_NO_IMAGE"))
        return 0;
    image->width = 3;
    image->height = 2;
    /* The stride is in bytes: 4 pixels of 4 bytes, one more than the width. The fourth pixel of
       each row is padding that a reader must skip. */
    image->stride = 16;
    /* Hands out the static array itself, not a copy. The caller must not free it, and writes
       through the pointer change the page for later calls. */
    image->pixels = pagePixels;
    return 1;
}
SCAN_EXPORT void ScanPaintImage(ScanImage* target, const ScanRect* targetRect, const ScanRect* sourceRect,
                                int32_t mode)
{
    (void)targetRect; (void)sourceRect; (void)mode;
    /* Stops at the smaller of the target and the 3 x 2 image, and ignores both rectangles. The
       target stride is divided by 4 to count pixels: with a stride of 12, pixel (2, 1) goes to
       index 1 * 3 + 2 = 5 and comes from index 1 * 4 + 2 = 6. */
    for (int32_t y = 0; y < target->height && y < 2; y++)
        for (int32_t x = 0; x < target->width && x < 3; x++)
            target->pixels[y * (target->stride / 4) + x] = pagePixels[y * 4 + x];
}
SCAN_EXPORT int32_t ScanGetShowedIcon(void) { return 1; }
SCAN_EXPORT void ScanSetModelCorrection(int32_t dx, int32_t dy) { (void)dx; (void)dy; }
SCAN_EXPORT void ScanGetModelCorrection(int32_t* dx, int32_t* dy) { *dx = 0; *dy = 0; }
/* Answers 0 and leaves the colours as the caller had them. */
SCAN_EXPORT int32_t ScanGetPalette(uint32_t* colours, int32_t count) { (void)colours; (void)count; return 0; }
SCAN_EXPORT int32_t ScanGetScannerModel(char* text, int32_t length)
{
    if (length > 0)
        text[0] = 0;
    return 0;
}
