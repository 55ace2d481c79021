#pragma once

#include "forms/scanner/ScannerImageView.h"
#include "forms/scanner/ScannerZones.h"
#include "forms/scanner/SheetScannerForm.h"
#include "platform/framework/WindowBase.h"
#include "ui/window/DialogBases.h"

#include <vector>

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
    // One tool per zone of the page at its place in the window (tool i + 1
    // for zone i), placed again after a scroll or a drag; null before the
    // window exists.
    platform::HWND GetTooltip() const { return tooltip; }
    void PlaceTooltips();

protected:
    bool OnPaint(platform::HDC dc, const platform::Rect& area) override;
    bool OnMouse(platform::UINT message, platform::UINT keys, platform::Point point) override;
    bool OnScroll(platform::UINT message, platform::UINT code, int thumb, platform::HWND control) override;
    void OnSize(platform::UINT type, int width, int height) override;
    bool OnSetCursor(platform::HWND window, platform::UINT hitTest, platform::UINT message) override;
    bool OnCreate(const platform::CREATESTRUCT& create) override;
    void OnDestroy() override;

private:
    void WriteDarkness(platform::DeviceContext& dc, const std::vector<ScannerZoneMark>& marks) const;

    SheetScannerForm form;
    const ScannerBinding& engine;
    ScannerImageView view;
    platform::HWND tooltip = nullptr;
    // The ids given to the tooltip so far, taken away before each placing.
    int tooltipTools = 0;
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
