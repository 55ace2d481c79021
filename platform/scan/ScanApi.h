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

/* What the reading code tells the engine of a text field. Texts are
 * zero-terminated, in the program's 8-bit code page; none is null. */
typedef struct ScanField
{
    const char* variable;    /* the question's name */
    int32_t realNumbers;     /* numeric questions: 1 when the answer may hold decimals */
    const char* format;      /* date questions: the question's format text */
    int32_t codeLength;      /* code questions: the length of a code */
    const char* reserved;    /* empty */
    int32_t unused;
    const char* ocr;         /* the input object's recognition text */
    uint8_t border;          /* the field is printed inside a frame */
    const char* studyPath;   /* the study file */
} ScanField;

/* Recognition kinds and character classes of ScanScanField. */
enum { SCAN_KIND_PRINTED = 0, SCAN_KIND_HANDWRITING = 1, SCAN_KIND_BARCODE = 2 };
enum { SCAN_CLASS_NUMBER = 0, SCAN_CLASS_CODE = 1, SCAN_CLASS_DATE = 2, SCAN_CLASS_TEXT = 3 };

/* A value the engine keeps for a window and never uses. */
typedef intptr_t ScanWindow;

typedef int32_t (*ScanInitFunction)(void);
typedef void (*ScanDoneFunction)(void);
typedef void (*ScanSetWndFunction)(ScanWindow window);
typedef void (*ScanInitRecFunction)(const void* record, int32_t length);
typedef int32_t (*ScanSelectFunction)(ScanWindow window);
typedef void (*ScanSetForceSettingsFunction)(uint8_t force);
/* orientation 0 portrait, 3 landscape; rotation 0 none, else the page is
 * turned back when found upside down; twoSided in and out (cleared when the
 * device has no two-sided option); pageSize in tenths of a millimetre,
 * the scan area; configureOnly 1 opens the device and logs its options
 * without reading a page. True when a page image was acquired. */
typedef int32_t (*ScanAcquireFunction)(int32_t resolution, int32_t orientation, int32_t rotation,
                                       int32_t* twoSided, const ScanPoint* pageSize, int32_t configureOnly);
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
/* rect in sheet coordinates; kind and characterClass as above; text and
 * uncertainty receive at most length - 1 characters and a zero. */
typedef int32_t (*ScanScanFieldFunction)(const ScanRect* rect, int32_t kind, int32_t characterClass,
                                         const ScanField* field, char* text, int32_t textLength,
                                         char* uncertainty, int32_t uncertaintyLength);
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
/* count values (an even count, 0 resets the correction). */
typedef void (*ScanSetModelCorrectionFunction)(int32_t count, const int32_t* values);
typedef void (*ScanGetModelCorrectionFunction)(int32_t* dx, int32_t* dy);
typedef int32_t (*ScanGetPaletteFunction)(uint32_t* colours, int32_t count);
typedef int32_t (*ScanGetScannerModelFunction)(char* text, int32_t length);

#ifdef __cplusplus
}
#endif
