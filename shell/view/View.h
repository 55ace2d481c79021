#pragma once

#include "core/text/Strings.h"
#include "platform/framework/ViewBase.h"
#include "sheets/SheetView.h"
#include "shell/view/ViewGeometry.h"

#include <memory>
#include <vector>

class DC;
class Object;
class Question;
class Sheet;
class Study;
class ViewTextEditor;
struct ViewSkin;

namespace platform
{
class Bitmap;
}

// Mouse and key state of a gesture message, as the handlers read it.
struct GestureKeys
{
    bool shift = false;
    bool control = false;
    bool alt = false;
    bool leftButton = false;
};

// The main view: one sheet in a window, its pages laid out one below the
// other at a zoom and painted through a back buffer; the editor of the
// sheet (mouse gestures, keys, undo snapshots, clipboard). The sheet
// reaches it through SheetView while it lives.
class View : public platform::ViewBase, public SheetView
{
public:
    explicit View(Sheet& sheet);
    ~View() override;

    Sheet* GetSheet() const { return sheet; }

    // Recalculates the sheet and sizes the scrolling once the window is made.
    void OnInitialUpdate() override;
    // The view's own commands, then those of the study its sheet belongs to
    // (the stage commands, the study's tools), as the study's own windows do.
    bool RouteCommand(platform::UINT id, platform::CommandState* update) override;

    // SheetView.
    using SheetView::DeviceToLogical;
    using SheetView::LogicalToDevice;
    platform::Rect GetVisibleRect() const override;
    void Redraw() override { Invalidate(nullptr); }
    platform::Rect GetFrameRect(const platform::Rect& rect) const override;
    int GetZoomPercent() const override;
    void Invalidate(const platform::Rect* rect) override;
    bool IsFrameMaximised() const override;
    bool MakeVisible(const platform::Rect& rect) override;
    platform::Point LogicalToDevice(platform::Point point) const override;
    platform::Point DeviceToLogical(platform::Point point) const override;
    void SetZoom(int mode, int percent) override;

    // Geometry (ViewGeometry.cpp's rules over this window).
    platform::Size GetClientSize() const;
    ViewMapping GetMapping() const;
    platform::Size GetZoomedDocumentSize() const;
    platform::Size GetTotalSize() const { return totalSize; }
    platform::Point GetScrollPosition() const { return scroll; }
    void UpdateScrollSizes();
    // The bars follow the total size, the client and the position (ViewScrollBars.cpp).
    void UpdateScrollBars();
    // Page Up and Down, Ctrl+Home and Ctrl+End; false for other keys.
    bool ScrollKey(unsigned key, bool control);
    // False when the position stays.
    bool ScrollToLogical(platform::Point point);
    void ScrollTo(platform::Point position);
    // The zoom commands.
    void ZoomRealSize() { SetZoom(-1, 0); }
    void ZoomFit() { SetZoom(1, 0); }
    void ZoomTyped(int percent);
    void ZoomStep(int step);
    void ZoomToggle();
    // The form skin's top band and background (none without a skin).
    void SetSkin(std::shared_ptr<const ViewSkin> skin);

    // Painting (ViewPaint.cpp): recalculates, paints the client area into a
    // new back buffer and keeps it; null while the sheet is recalculating.
    std::shared_ptr<platform::Bitmap> PaintBackBuffer();
    const std::shared_ptr<platform::Bitmap>& GetBackBuffer() const { return backBuffer; }

    // Editing (edit/): every gesture takes logical points.
    void EndEdit(bool snapshot);
    void LeftButtonDown(platform::Point point, const GestureKeys& keys);
    void MouseMove(platform::Point point, const GestureKeys& keys);
    void LeftButtonUp(platform::Point point, const GestureKeys& keys);
    void RightButtonDown(platform::Point point, const GestureKeys& keys);
    void DoubleClick(platform::Point point, const GestureKeys& keys);
    // True when the view handled the key.
    bool KeyDown(unsigned key, const GestureKeys& keys);
    void Wheel(int delta, const GestureKeys& keys);
    // The tick of the auto-scroll timer: the last mouse move again.
    void AutoScrollTick();
    bool IsAutoScrolling() const { return autoScrolling; }
    // The cursor resource for the point (0 the system arrow); see ViewCursors.cpp.
    int ChooseCursor(platform::Point point, const GestureKeys& keys) const;
    // The tip window over input objects, once the mouse has moved over the view.
    platform::HWND GetTooltipWindow() const { return tooltip; }
    // Arms an insertion tool with the objects to place (owned until placed).
    void ArmInsertion(std::vector<std::unique_ptr<Object>> objects);
    bool IsInsertionArmed() const { return !trackedObjects.empty() && trackState == -1; }
    int GetTrackState() const { return trackState; }
    Object* GetContextObject();
    Object* GetDragObject() const { return dragObject; }
    bool IsEditingText() const { return editObject != nullptr; }
    // "Modifier le texte" on the context object: in place at real size, else
    // the text box's properties on "Contenu". False when nothing opened.
    bool EditText();
    // While a text is edited, the edit commands go to its control (WM_UNDO,
    // WM_COPY ...); false when no text is edited.
    bool ForwardToEditor(unsigned message);
    void SelectAll();
    ViewTextEditor* GetTextEditor() const { return editWindow.get(); }
    // Clears the pointers that name an object leaving the sheet.
    void ForgetObject(const Object* object);
    platform::Point GetPasteAnchor() const { return pasteAnchor; }
    platform::Point GetPasteOffset() const { return pasteOffset; }
    bool HasRubberBand() const { return rubberBand != nullptr; }
    bool HasBandDrag() const { return bandRect != nullptr; }

    // Undo snapshots (undo/).
    void TakeSnapshot();
    bool Undo();
    bool Redo();
    bool CanUndo() const { return undoFiles.GetCount() > 0 || editObject != nullptr; }
    bool CanRedo() const { return redoFiles.GetCount() > 0; }
    const Strings& GetUndoFiles() const { return undoFiles; }
    const Strings& GetRedoFiles() const { return redoFiles; }

    // Prints the sheet as CurrentPrintRequest asks (ViewPrint.cpp); false
    // when refused, cancelled or failed, with PrintingStopped set.
    bool Print();

    // Clipboard (undo/): false when the clipboard is not reachable or nothing changed.
    bool Copy();
    bool CopyAsText();
    bool Cut();
    bool Paste();
    bool DeleteSelection();

protected:
    bool OnPaint(platform::HDC dc, const platform::Rect& area) override;
    void OnSize(platform::UINT kind, int cx, int cy) override;
    void OnDestroy() override;
    bool OnMouse(platform::UINT message, platform::UINT flags, platform::Point point) override;
    bool OnMouseWheel(platform::UINT flags, int delta, platform::Point point) override;
    bool OnScroll(platform::UINT message, platform::UINT code, int thumb, platform::HWND bar) override;
    int ScrollPositionFor(bool vertical, unsigned code, int thumb) const;
    bool OnSetCursor(platform::HWND window, platform::UINT hitTest, platform::UINT message) override;
    bool OnKeyDown(platform::UINT key, platform::UINT repeat, platform::UINT flags) override;
    bool OnTimer(platform::UINT_PTR id) override;
    bool OnContextMenu(platform::HWND window, platform::Point screen) override;
    bool OnNotify(const platform::NMHDR& header, platform::LRESULT& result) override;
    // The end of a media play reaches the media objects' handler.
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void PaintInto(DC& dc, platform::Size client);
    void RelayTooltip(platform::UINT message, platform::Point device);
    void ForgetMissingObjects();
    bool Owns(const Object* object) const;
    void StartInsertion(platform::Point point);
    void FinishInsertion(platform::Point point);
    void FinishDrag(platform::Point point);
    // Each object still on the sheet is offered to a group card under the point.
    void OfferToGroupCard(platform::Point point, const std::vector<Object*>& objects);
    // The left click on a selected object: its Alt action, or a media
    // object's play; true when the click ends there (no drag starts).
    bool RunSelectedClick(Object& object, platform::Point point, const GestureKeys& keys);
    // Every media object of the sheet stops playing.
    void StopMedia();
    void FinishBand();
    void FinishRubberBand(const GestureKeys& keys);
    void StartObjectGesture(Object& object, int handle, platform::Point point, const GestureKeys& keys);
    void DrawGestureStep(platform::Point point);
    void ShowGestureFrame(DC& frame);
    void Capture(bool on);
    bool WriteSnapshot(Strings& list);
    bool LoadSnapshot(Strings& from, Strings& to);
    void DeleteFiles(Strings& list);
    bool PasteObjectsText(const String& xml);
    bool PastePicture(const std::string& bytes, bool png);

public:
    // Fields in the order of the view's description.
    Sheet* sheet = nullptr;
    std::shared_ptr<platform::Bitmap> backBuffer;
    std::vector<std::unique_ptr<Object>> trackedObjects;
    Object* dragObject = nullptr;
    Object* contextObject = nullptr;
    platform::Point contextPoint;
    int contextPart = -1;
    Object* editObject = nullptr;
    std::unique_ptr<ViewTextEditor> editWindow;
    std::unique_ptr<platform::Rect> bandRect;
    int bandId = 0;
    std::unique_ptr<platform::Rect> rubberBand;
    int trackState = 0;
    Strings undoFiles;
    Strings redoFiles;
    platform::Point pasteAnchor;
    platform::Point pasteOffset;

private:
    std::shared_ptr<const ViewSkin> skin;
    platform::Size totalSize;
    platform::Point scroll;
    platform::Point lastMove;
    GestureKeys lastKeys;
    bool autoScrolling = false;
    bool captured = false;
    // The tip over input objects: one tool, the unit square under the mouse.
    platform::HWND tooltip = nullptr;
    bool tooltipTool = false;
    platform::Point tooltipPoint;

public:
    // Set by the sheet window when it maximises or restores its frame.
    bool framedMaximised = false;

public:
    // Commands (commands/, display/, insert/, sheetcmds/): the command table
    // routes menu, toolbar and accelerator ids to their handlers.
    bool OnCmdMsg(platform::UINT id, platform::CommandState* update) override;
    // The property sheet chosen for the selection (or every object), opened on a page.
    void ShowSelectionProperties(const String& page, const String& second);
    // The context object's property sheet, on the page of the part clicked.
    void ShowContextProperties();
    // Prints the form for each record of the ranges (pairs of first, last, from 1),
    // each page of the page ranges or every page; stops once printing is stopped.
    void PrintForms(Sheet& form, const std::vector<int>& records, const std::vector<int>& pages);
    // Selects the next object that uses the first listed question that has one;
    // false (everything deselected, a beep) when none has.
    bool FindQuestionObjects(const std::vector<const Question*>& questions);
    // A new closed question and its input object; removed again when its property sheet is cancelled.
    void InsertNewQuestion();
    // The explorer's variables: carried by the mouse as a tool, or placed below the objects.
    void DropVariables(const std::vector<Question*>& variables, bool asTool);
    // The sheet property dialog on a page (-1: the page kept from its last closing).
    void ShowSheetProperties(int page);
    // The study's sheet to open with it: its current view, else its current
    // form, else its first sheet, shown in its window; false when it has none.
    static bool ShowStartSheet(Study& study);
    // Plays a media object at its place in this view (forced); false for another kind.
    bool PlayMediaObject(Object& object);
};
