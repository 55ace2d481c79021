#pragma once

#include "forms/scanner/ScannerImageView.h"
#include "forms/scanner/SheetScannerForm.h"
#include "platform/framework/WindowBase.h"
#include "ui/window/DialogBases.h"

class Sheet;
struct ScannerBinding;

// The drawing area of the scanned image view: the engine's page image with
// the corner marks found, the digit squares of the code boxes and the zones,
// scrolled over the image; expected zones are dragged here.
class ScannerImageWindow : public platform::WindowBase
{
public:
    ScannerImageWindow(Sheet& sheet, int page, const ScannerBinding& engine);

    [[nodiscard]] bool Create(platform::HWND parent, const platform::Rect& rect, int id);
    ScannerImageView& GetView() { return view; }
    // The scroll ranges after a change of size.
    void UpdateScrollBars();
    void Scroll(int bar, int code, int thumb);

protected:
    bool OnPaint(platform::HDC dc, const platform::Rect& area) override;
    bool OnMouse(platform::UINT message, platform::UINT keys, platform::Point point) override;
    bool OnScroll(platform::UINT message, platform::UINT code, int thumb, platform::HWND control) override;
    void OnSize(platform::UINT type, int width, int height) override;
    bool OnSetCursor(platform::HWND window, platform::UINT hitTest, platform::UINT message) override;

private:
    SheetScannerForm form;
    const ScannerBinding& engine;
    ScannerImageView view;
};

// "Image scannée": the view of the engine's page with its zones. Closing
// after a zone was moved asks whether the sheet keeps the new layout.
class ScannerImageDialog : public Dialog
{
public:
    ScannerImageDialog(Sheet& sheet, int page, const ScannerBinding& engine);

    ScannerImageWindow& GetWindow() { return window; }
    // The view chosen in the drop-down: 0 detected boxes, 1 expected boxes.
    void ApplyView();

protected:
    bool OnInitDialog() override;
    void OnCancel() override;

private:
    ScannerImageWindow window;
};
