/* The calling contract of the optical-reading module ("Lumeth"): the 34 entry
 * points that the program binds by name and the engine exports. Plain C, so
 * that the program and the engine (built apart, loaded as a module) agree
 * without sharing anything else. Only plain data crosses: rectangles and
 * points as 32-bit integers, texts as native pointers with their buffer
 * lengths, images as pixel buffers. No window, device-context or drawing
 * handle crosses; a window value given to the engine is opaque to it. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ScanRect
{
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
} ScanRect;

typedef struct ScanPoint
{
    int32_t x;
    int32_t y;
} ScanPoint;

/* A page image: width x height pixels, stride bytes per row (at least
 * 4 x width), each pixel 0xAARRGGBB, not premultiplied. */
typedef struct ScanImage
{
    int32_t width;
    int32_t height;
    int32_t stride;
    uint32_t* pixels;
} ScanImage;

/* The text buffers of a field read: the size of each is given beside it. */
enum { SCAN_FIELD_TEXT_LENGTH = 1000 };

/* A field of a printed form as the reading code describes it. */
typedef struct ScanField
{
    ScanRect rect;       /* in image coordinates */
    int32_t kind;        /* the reading code's kind: number, code, date, text */
    int32_t boxCount;    /* boxes of the field, 0 for a free zone */
    const char* name;    /* the question's name, UTF-8 */
    const char* format;  /* the question's format text, UTF-8, may be empty */
} ScanField;

/* A value the engine keeps for a window and never uses. */
typedef intptr_t ScanWindow;

typedef int32_t (*ScanInitFunction)(void);
typedef void (*ScanDoneFunction)(void);
typedef void (*ScanSetWndFunction)(ScanWindow window);
typedef void (*ScanInitRecFunction)(const void* record, int32_t length);
typedef int32_t (*ScanSelectFunction)(ScanWindow window);
typedef void (*ScanSetForceSettingsFunction)(uint8_t force);
/* autoRotation is null unless rotation applies; buffer receives the engine's
 * report of the acquisition. True when a page image was acquired. */
typedef int32_t (*ScanAcquireFunction)(int32_t resolution, int32_t mode, const int32_t* autoRotation,
                                       int32_t twoSided, char* buffer, int32_t bufferLength, int32_t test);
typedef void (*ScanAcquireToFilenameFunction)(int32_t unused, const char* path);
typedef int32_t (*ScanLoadImageFunction)(const char* path, int32_t resolution);
typedef void (*ScanSaveImageFunction)(const char* path);
typedef void (*ScanClearFunction)(void);
typedef void (*ScanClearAllFunction)(void);
typedef int32_t (*ScanFindFrameFunction)(const ScanRect* frame, int32_t adjust);
typedef int32_t (*ScanGetBackgroundFunction)(void);
typedef int32_t (*ScanGetErrFunction)(void);
typedef int32_t (*ScanGetNativeSizeFunction)(void);
typedef int32_t (*ScanGetScanCodeFunction)(const ScanRect* boxes, int32_t* number, int32_t option);
typedef int32_t (*ScanScanBoxFunction)(const ScanRect* box, int32_t* fillPercent);
typedef int32_t (*ScanScanFieldFunction)(const ScanField* field, char* text, int32_t textLength, char* alternate,
                                         int32_t alternateLength);
typedef void (*ScanMapRectFunction)(ScanRect* out, const ScanRect* in);
typedef int32_t (*ScanAdjustRectFunction)(ScanRect* rect, int32_t adjust);
typedef int32_t (*ScanAdjustOvalFunction)(ScanRect* rect);
typedef void (*ScanGetImageSizeFunction)(ScanPoint* size);
typedef void (*ScanGetCornerFunction)(ScanPoint* corner, int32_t index);
/* The page image, kept by the engine until its next call; false (and the
 * image left as it was) when there is none. */
typedef int32_t (*ScanGetDCFunction)(ScanImage* image);
/* Paints the part source of the page image into the part target of the
 * caller's buffer. */
typedef void (*ScanPaintImageFunction)(ScanImage* target, const ScanRect* targetRect, const ScanRect* sourceRect,
                                       int32_t mode);
typedef int32_t (*ScanGetShowedIconFunction)(void);
typedef void (*ScanSetModelCorrectionFunction)(int32_t dx, int32_t dy);
typedef void (*ScanGetModelCorrectionFunction)(int32_t* dx, int32_t* dy);
typedef int32_t (*ScanGetPaletteFunction)(uint32_t* colours, int32_t count);
typedef int32_t (*ScanGetScannerModelFunction)(char* text, int32_t length);

#ifdef __cplusplus
}
#endif
