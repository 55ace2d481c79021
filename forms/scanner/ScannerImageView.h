#pragma once

#include "platform/scan/ScanApi.h"
#include "sheets/ScannerItem.h"

class ScannerReadingForm;
class Sheet;
struct ScannerBinding;

// What the scanned image view shows and lets the user change, apart from
// its window: the working copy of the sheet's zones measured on the page,
// the view (detected or expected boxes), the drag of a zone and the scroll
// positions.
class ScannerImageView
{
public:
    // Finds the frame of the engine's image; with it and a page, the form's
    // zones are copied and measured (thresholds 0, no text recognition).
    // fields: the sheet's reading configuration.
    ScannerImageView(Sheet& sheet, int page, const ScannerBinding& engine, const ScannerReadingForm& fields);

    // Detected boxes turn modify off: only expected zones can be dragged.
    void SetDetected(bool detectedBoxes);
    void SetModify(bool on) { modify = on && !detected; }

    // Image points; false when nothing is dragged.
    bool BeginDrag(ScanPoint at);
    void MoveDrag(ScanPoint at);
    void EndDrag();

    // Scrolling of one bar: client and image sides in pixels.
    struct Bar
    {
        int position = 0;
        int client = 0;
        int image = 0;
        int Range() const { return image > client ? image - client : 0; }
        int LineStep() const;
        // A new position clamped to 0 and the range less 1 (0 without a range).
        void MoveTo(int wanted);
    };
    Bar horizontal, vertical;

    // The user kept the changes: the sheet's zones become the window's.
    void KeepChanges();

    ScannerItems& GetItems() { return items; }
    bool IsDetected() const { return detected; }
    bool IsFrameFound() const { return frameFound; }
    bool IsModify() const { return modify; }
    bool IsModified() const { return modified; }
    const ScannerItem* GetDragged() const { return dragged; }
    ScanRect GetDraggedRect() const { return draggedRect; }
    int GetPage() const { return page; }

private:
    Sheet& sheet;
    int page;
    const ScannerBinding& engine;
    const ScannerReadingForm& fields;
    ScannerItems items;
    bool detected = true;
    bool frameFound = false;
    bool modify = false;
    bool modified = false;
    ScannerItem* dragged = nullptr;
    ScanRect draggedRect{};
    ScanPoint dragStart{};
};
