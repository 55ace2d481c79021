// The arrangement and presentation commands of the view's table: they work
// on the selection, or on the selected mask objects when nothing else is
// selected.
#include "shell/view/commands/ViewCommandHandlers.h"

#include "core/Service.h"
#include "core/text/Variant.h"
#include "objects/Object.h"
#include "sheets/Sheet.h"
#include "shell/app/WinApp.h"
#include "shell/frame/FrameWnd.h"
#include "shell/sheetwin/SheetWindows.h"
#include "shell/view/View.h"
#include "shell/view/ViewObjectProperties.h"
#include "shell/view/ViewPrint.h"
#include "platform/win/Windows.h"
#include "shell/view/display/DisplaySwitches.h"

#include <cstdint>
#include <cstdlib>

namespace
{

// Shapes, text boxes and media: the kinds the page mask holds.
constexpr unsigned ArrangeCommandMaskKinds = 2051;
constexpr unsigned ArrangeCommandWidthKinds = 7919;
constexpr int ArrangeCommandPictureStep = 3;

struct ArrangeScope
{
    bool selectedOnly;
    bool includeMask;
};

// Without a selection selectedOnly is false, and the sheet's methods are then not limited to
// selected objects.
ArrangeScope ArrangeScopeOf(const Sheet& sheet) { return {sheet.HasSelection(), sheet.OnlyMaskObjectsSelected()}; }

// Last step of the handlers that change sizes, places or looks. Recalculating comes before
// redrawing, so that the view draws the sheet as it is after the change.
void ArrangeFinish(View& view)
{
    (void)view.GetSheet()->Recalculate(true);
    view.Redraw();
}

// A map shown already opens the map options of the first such card instead.
void ArrangeShowFactorialMap(View& view)
{
    Sheet& sheet = *view.GetSheet();
    if (!sheet.ShowFactorialMap(true, 0))
        return;
    // Searches with the mask 232, the value the command table calls ResultCards. The card's kind
    // goes along to the properties; when no card is found, nothing opens.
    if (Object* card = sheet.FindFirstObject(232, true, false))
        (void)Service<ViewObjectProperties>::Get().Open(sheet, card->GetKind(), Literal("Graphique"));
}

FrameWnd* ArrangeFrame()
{
    WinApp* app = WinApp::Current();
    return app ? app->GetFrame() : nullptr;
}

} // namespace

namespace viewcmd
{

// codes: horizontal × 10 + vertical.
void Align(View& view, int codes)
{
    Sheet& sheet = *view.GetSheet();
    const ArrangeScope scope = ArrangeScopeOf(sheet);
    // The code is split into its digits: 10 gives horizontal 1 and vertical 0, 3 gives horizontal
    // 0 and vertical 3. The vertical part must therefore stay below 10.
    sheet.AlignObjects(codes / 10, codes % 10, scope.selectedOnly, scope.includeMask);
    ArrangeFinish(view);
}

void Distribute(View& view, int direction)
{
    Sheet& sheet = *view.GetSheet();
    // Passes only whether there is a selection; mask objects are not handed on as a separate case,
    // as they are in Align.
    sheet.DistributeObjects(direction, 0, sheet.HasSelection());
    ArrangeFinish(view);
}

// 0 column, 1 page, 2 wider, 3 narrower, 4 same width, 5 minimal width.
void Widths(View& view, int code)
{
    Sheet& sheet = *view.GetSheet();
    const ArrangeScope scope = ArrangeScopeOf(sheet);
    switch (code)
    {
    case 0: sheet.FitToColumnWidth(scope.selectedOnly); break;
    case 1: sheet.FitToPageWidth(scope.selectedOnly, scope.includeMask); break;
    case 2: sheet.GrowObjects(scope.selectedOnly, scope.includeMask); break;
    case 3: sheet.ShrinkObjects(scope.selectedOnly, scope.includeMask); break;
    case 4: sheet.ResizeObjectsToLargest(ArrangeCommandWidthKinds, scope.selectedOnly, scope.includeMask); break;
    default: sheet.ResizeObjects(ArrangeCommandWidthKinds, scope.selectedOnly, scope.includeMask, 0); break;
    }
    ArrangeFinish(view);
}

// 0 to the front, 1 to the back, 2 forward, 3 backward.
void Stacking(View& view, int code)
{
    Sheet& sheet = *view.GetSheet();
    switch (code)
    {
    case 0: (void)sheet.BringToFront(false); break;
    case 1: (void)sheet.SendToBack(false); break;
    case 2: (void)sheet.BringForward(false); break;
    default: (void)sheet.SendBackward(false); break;
    }
    view.Redraw();
}

void NextPlacementMode(View& view, int)
{
    Sheet& sheet = *view.GetSheet();
    // Sheets of kind 4 and 5 switch between methods 1 and 2, and any other value becomes 1. The
    // remaining sheets run through 0 to 4 and start again: 3 gives 4, 4 gives 0, and a value
    // outside the range, such as -1, also gives 0.
    const bool form = sheet.kind == 4 || sheet.kind == 5;
    if (form)
        sheet.placementMethod = sheet.placementMethod == 1 ? 2 : 1;
    else
        sheet.placementMethod = sheet.placementMethod >= 4 || sheet.placementMethod < 0 ? 0 : sheet.placementMethod + 1;
    const bool several = sheet.CountObjects(ContentKinds, true, false) > 1;
    // Each method in its own default area: the method's number is no area.
    sheet.PlaceObjects(-1, 0, several);
    ArrangeFinish(view);
}

// 1 colour, 2 brightness, 3 contrast (signed: up or down), 4 rotate, 5 reset.
void Pictures(View& view, int code)
{
    Sheet& sheet = *view.GetSheet();
    const ArrangeScope scope = ArrangeScopeOf(sheet);
    // The sign of the code carries the direction and its size the property: -2 gives a step of -3
    // and case 2, so brightness goes down by 3. Rotation and reset do not use the step.
    const int step = code < 0 ? -ArrangeCommandPictureStep : ArrangeCommandPictureStep;
    switch (code < 0 ? -code : code)
    {
    case 1: sheet.AdjustPictures(step, 0, 0, 0, scope.selectedOnly, scope.includeMask); break;
    case 2: sheet.AdjustPictures(0, step, 0, 0, scope.selectedOnly, scope.includeMask); break;
    case 3: sheet.AdjustPictures(0, 0, step, 0, scope.selectedOnly, scope.includeMask); break;
    case 4: sheet.AdjustPictures(0, 0, 0, 1, scope.selectedOnly, scope.includeMask); break;
    default: sheet.ResetPictures(scope.selectedOnly, scope.includeMask); break;
    }
    ArrangeFinish(view);
}

void TextSize(View& view, int step)
{
    Sheet& sheet = *view.GetSheet();
    const ArrangeScope scope = ArrangeScopeOf(sheet);
    sheet.StepTextSize(step, scope.selectedOnly, scope.includeMask);
    ArrangeFinish(view);
}

void TextStyle(View& view, int bit)
{
    RunTextStyle(*view.GetSheet(), bit);
    ArrangeFinish(view);
}

void TextColour(View& view, int)
{
    // The colour is the frame's current one, not an argument. Without a frame the sheet keeps its
    // colours and is only recalculated and redrawn.
    if (FrameWnd* frame = ArrangeFrame())
        view.GetSheet()->SetTextColour(Variant(static_cast<int>(frame->GetTextColour())));
    ArrangeFinish(view);
}

void BackgroundColour(View& view, int)
{
    if (FrameWnd* frame = ArrangeFrame())
        view.GetSheet()->SetBackgroundColour(static_cast<int>(frame->GetBackgroundColour()));
    ArrangeFinish(view);
}

void Mask(View& view, int putIn)
{
    view.GetSheet()->SetMaskMembership(true, putIn != 0);
    view.Redraw();
}

void ContextMask(View& view, int)
{
    Object* object = view.GetContextObject();
    if (!object)
        return;
    // Works on the context object, whether or not it is selected, and turns its mask flag over: 0
    // becomes 1, any other value becomes 0.
    object->mask = object->mask ? 0 : 1;
    object->Invalidate();
}

void EditContextText(View& view, int) { (void)view.EditText(); }

void DisplaySwitch(View& view, int id)
{
    // The leading :: is needed: inside this namespace DisplaySwitch is the handler itself, which
    // hides the type of the same name. An id without an entry does nothing.
    if (const ::DisplaySwitch* entry = FindDisplaySwitch(static_cast<unsigned>(id)))
        RunDisplaySwitch(*view.GetSheet(), *entry);
}

void FullScreen(View&, int)
{
    FrameWnd* frame = ArrangeFrame();
    if (!frame)
        return;
    // Full screen shows the active sheet's window maximised.
    if (frame->ToggleFullScreen())
        if (Sheet* active = GetActiveSheet())
            MaximiseSheetWindow(active);
}

// 0 label, 1 values, 2 table, 3 chart, 4 relations' main elements, 5 their significance.
void ShowParts(View& view, int code)
{
    Sheet& sheet = *view.GetSheet();
    switch (code)
    {
    case 0: sheet.ToggleLabels(true); break;
    case 1: sheet.ToggleValues(true); break;
    case 2: sheet.ShowTables(true, 0); break;
    case 3: sheet.ShowCharts(true, 0); break;
    case 4: sheet.ToggleRelationElements(true); break;
    case 5: sheet.ToggleRelationSignificance(true); break;
    // The table sends 6 here for the factorial map; the map options may open before ArrangeFinish
    // runs.
    default: ArrangeShowFactorialMap(view); break;
    }
    ArrangeFinish(view);
}

void FontBox(View& view, int size)
{
    FrameWnd* frame = ArrangeFrame();
    if (!frame)
        return;
    const platform::HWND box = size ? frame->GetFormatBar().GetSizeBox() : frame->GetFormatBar().GetFaceBox();
    // The buffer takes 255 characters and the ending zero. GetWindowText returns 0 for an empty
    // box, which then leaves the font as it is.
    char text[256] = {};
    if (!box || platform::GetWindowText(box, text, sizeof text) <= 0)
        return;
    Sheet& sheet = *view.GetSheet();
    if (size)
        sheet.SetFontSize(Variant(std::atoi(text)));
    else
        sheet.SetFontName(Variant(String(text)));
    ArrangeFinish(view);
}

void TextColourItem(View& view, int colour)
{
    // The frame's colour is set first because TextColour reads it from there; the chosen colour
    // then also stays for the next use of the plain command.
    if (FrameWnd* frame = ArrangeFrame())
        frame->SetTextColour(static_cast<std::uint32_t>(colour));
    TextColour(view, 0);
}

void BackgroundColourItem(View& view, int colour)
{
    if (FrameWnd* frame = ArrangeFrame())
        frame->SetBackgroundColour(static_cast<std::uint32_t>(colour));
    BackgroundColour(view, 0);
}

void Print(View& view, int direct)
{
    // The whole request is replaced before printing, so that a record or page left by an earlier
    // print does not carry over.
    CurrentPrintRequest() = SheetPrintRequest{-1, -1, direct != 0};
    (void)view.Print();
}

// Gives 35154 and 35074 a handler that does nothing. Running them still counts as done, so they do
// not reach the base class.
void Disabled(View&, int) {}

} // namespace viewcmd

