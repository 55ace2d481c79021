/*
 * Carries out view commands that act on the sheet, on the main frame's colours or through a
 * service's dialog. The commands that test relations or change the font or background end in one
 * shared step, which recalculates the sheet before redrawing the view, so the drawing shows the
 * new results. The main frame may be absent: the handlers then carry on with white, black or the
 * view's own window instead. The zoom box stands apart, turning typed text into a checked integer
 * before the view sees it.
 */
#include "shell/view/commands/ViewOperationCommands.h"

#include "core/Service.h"
#include "core/text/String.h"
#include "core/text/Variant.h"
#include "objects/Object.h"
#include "platform/controls/dialogs/ColorDialog.h"
#include "sheets/Sheet.h"
#include "shell/app/WinApp.h"
#include "shell/frame/FrameWnd.h"
#include "shell/view/View.h"
#include "shell/view/ViewPreview.h"
#include "shell/view/commands/ViewFormAnalysis.h"
#include "shell/view/sheetcmds/ViewSheetDialogs.h"

#include <cctype>
#include <cstdlib>

namespace
{

constexpr unsigned ViewOperationVariableCards = 8;

// Null when there is no application object, so callers test the result before using it.
FrameWnd* ViewOperationFrame()
{
    WinApp* app = WinApp::Current();
    return app ? app->GetFrame() : nullptr;
}

bool ViewOperationAnyVariableCardSelected(const Sheet& sheet)
{
    return sheet.FindFirstObject(ViewOperationVariableCards, true, false) != nullptr;
}

void ViewOperationFinish(View& view)
{
    (void)view.GetSheet()->Recalculate(true);
    view.Redraw();
}

// The window a dialog opens over: the main frame's when there is one, else the view's own.
platform::HWND ViewOperationOwner(View& view)
{
    FrameWnd* frame = ViewOperationFrame();
    return frame ? frame->FrameWindow::GetHandle() : view.ViewBase::GetHandle();
}

} // namespace

namespace viewops
{

void TestRelations(View& view, int)
{
    Sheet& sheet = *view.GetSheet();
    // With no variable card selected the flag is false and the test covers all the variables.
    sheet.TestSelectedVariables(ViewOperationAnyVariableCardSelected(sheet));
    ViewOperationFinish(view);
}

void StepRelations(View& view, int step)
{
    Sheet& sheet = *view.GetSheet();
    // Relations coloured by their significance show it on the relations the step makes.
    sheet.StepThresholds(step, ViewOperationAnyVariableCardSelected(sheet), sheet.GetRelationColouring() != 0, false);
    ViewOperationFinish(view);
}

void ToolbarsDialog(View&, int)
{
    if (FrameWnd* frame = ViewOperationFrame())
        frame->RunToolbarsDialog();
}

void PlayContextMedia(View& view, int)
{
    if (Object* object = view.GetContextObject())
        (void)view.PlayMediaObject(*object);
}

void FontDialog(View& view, int)
{
    Sheet& sheet = *view.GetSheet();
    FrameWnd* frame = ViewOperationFrame();
    // The slots are positional and the tests below rely on their order: 0 name, 1 size, 2 style, 3
    // not read back here, 4 background, 5 text colour. The two colours start from the frame, not
    // from the selection.
    ViewSheetDialogs::FontValues values = {sheet.GetSelectionFontName(),
                                           sheet.GetSelectionFontSize(),
                                           sheet.GetSelectionFontStyle(),
                                           Variant(),
                                           Variant(static_cast<int>(frame ? frame->GetBackgroundColour() : 0xFFFFFF)),
                                           Variant(static_cast<int>(frame ? frame->GetTextColour() : 0))};
    if (!Service<ViewSheetDialogs>::Get().EditFont(values))
        return;
    // A value the selection disagreed on and the dialog left empty changes nothing.
    if (!values[0].IsEmpty())
        sheet.SetFontName(values[0]);
    if (!values[1].IsEmpty())
        sheet.SetFontSize(values[1]);
    if (!values[2].IsEmpty())
        sheet.SetFontStyle(values[2]);
    // Slots 4 and 5 go in filled, so unless the dialog empties them both colours are applied at
    // OK, even when only the font was changed. The frame keeps them as the start values of the
    // next opening.
    if (!values[5].IsEmpty())
    {
        sheet.SetTextColour(values[5]);
        if (frame)
            frame->SetTextColour(static_cast<std::uint32_t>(values[5].ToInt()));
    }
    if (!values[4].IsEmpty())
    {
        sheet.SetBackgroundColour(values[4].ToInt());
        if (frame)
            frame->SetBackgroundColour(static_cast<std::uint32_t>(values[4].ToInt()));
    }
    ViewOperationFinish(view);
}

void BackgroundColourPicker(View& view, int)
{
    FrameWnd* frame = ViewOperationFrame();
    platform::CHOOSECOLOR choose;
    choose.hwndOwner = ViewOperationOwner(view);
    choose.rgbResult = frame ? frame->GetBackgroundColour() : 0xFFFFFF;
    // Without this flag the chooser would ignore the colour put in rgbResult above.
    choose.Flags = platform::CC_RGBINIT;
    // Zero covers cancelling as well as an error; neither the frame nor the sheet has been touched
    // yet.
    if (!platform::ChooseColor(&choose))
        return;
    if (frame)
        frame->SetBackgroundColour(choose.rgbResult);
    view.GetSheet()->SetBackgroundColour(static_cast<int>(choose.rgbResult));
    ViewOperationFinish(view);
}

void PrintPreview(View& view, int) { (void)ShowViewPreview(view); }

void FormAnalysis(View& view, int) { Service<ViewFormAnalysis>::Get().Analyse(*view.GetSheet()); }

} // namespace viewops

bool RunViewZoomBox(View& view, const String& typed)
{
    const char* text = typed.GetText();
    while (*text && std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    // strtol would accept a sign, so asking for a digit first refuses "-50" and "+50" as well as
    // empty text.
    if (!std::isdigit(static_cast<unsigned char>(*text)))
        return false;
    // Reading stops at the first character that is no digit: "150 %" gives 150 and "12.5" gives
    // 12. A number too long for a long comes back as LONG_MAX, which the upper limit refuses.
    const long percent = std::strtol(text, nullptr, 10);
    if (percent <= 0 || percent > 10000)
        return false;
    view.ZoomTyped(static_cast<int>(percent));
    return true;
}
