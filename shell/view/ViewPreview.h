#pragma once

#include "platform/framework/WindowBase.h"

class View;

// The print preview of a view's sheet: the printed pages one at a time at
// the preview's scale, under the bar of "Imprimer...", "Suivante",
// "Précédente", "Zoom avant", "Zoom arrière" and "Fermer" (and a hidden
// page-count button). While it is shown it is the program's preview view,
// so that the active sheet is the preview's.
class ViewPreview : public platform::WindowBase
{
public:
    enum Button
    {
        PrintButton = 1,
        NextButton,
        PreviousButton,
        ZoomInButton,
        ZoomOutButton,
        CloseButton,
        PageCountButton,
    };

    explicit ViewPreview(View& view);
    ~ViewPreview() override;

    // Opens the preview window owned by the window given; false when it cannot be made.
    bool Open(platform::HWND owner);
    View& GetView() const { return view; }
    // The page shown, from 0, and the count of printed pages (at least 1).
    int GetPage() const { return page; }
    int GetPageCount() const;
    int GetZoomStep() const { return zoom; }
    // The button's action, as a click runs it.
    void Press(Button button);

protected:
    void OnDestroy() override;
    bool OnPaint(platform::HDC dc, const platform::Rect& area) override;
    void OnSize(platform::UINT kind, int cx, int cy) override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;

private:
    void CreateButtons();
    void EnableButtons();
    void Forget();

    View& view;
    int page = 0;
    // 0 the whole page, then 1.5 and 2 times that scale.
    int zoom = 0;
    int savedIdentity = 0;
    bool registered = false;
};

// The preview of the view's sheet, opened as the one preview of the program
// (a preview already open closes first); null when it cannot open.
ViewPreview* ShowViewPreview(View& view);
// The preview shown, or null.
ViewPreview* GetViewPreview();
// Closes the preview when it shows this view (null: whatever it shows).
void CloseViewPreview(const View* view);
