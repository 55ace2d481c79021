#include "shell/view/commands/ViewOperationCommands.h"

#include "core/Service.h"
#include "core/text/String.h"
#include "core/text/Variant.h"
#include "objects/Object.h"
#include "platform/controls/dialogs/ColorDialog.h"
#include "platform/controls/dialogs/FontDialog.h"
#include "sheets/Sheet.h"
#include "shell/app/WinApp.h"
#include "shell/frame/FrameWnd.h"
#include "shell/view/View.h"
#include "shell/view/ViewPreview.h"
#include "shell/view/commands/ViewFormAnalysis.h"

#include <cctype>
#include <cstdlib>

namespace
{

constexpr unsigned ViewOperationVariableCards = 8;
// Font styles of the sheet's text attributes.
constexpr int ViewOperationBold = 1;
constexpr int ViewOperationItalic = 2;
constexpr int ViewOperationUnderline = 4;
constexpr int ViewOperationBoldWeight = 700;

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
    platform::LogFont font;
    const String face = sheet.GetSelectionFontName().ToString();
    font.faceName = face.GetText();
    const int size = sheet.GetSelectionFontSize().ToInt();
    // Points at the reference 96 dots an inch.
    font.height = size > 0 ? -(size * 96 + 36) / 72 : 0;
    const int style = sheet.GetSelectionFontStyle().ToInt();
    font.weight = style & ViewOperationBold ? ViewOperationBoldWeight : 400;
    font.italic = (style & ViewOperationItalic) != 0;
    font.underline = (style & ViewOperationUnderline) != 0;
    platform::CHOOSEFONT choose;
    choose.hwndOwner = ViewOperationOwner(view);
    choose.lpLogFont = &font;
    choose.Flags = platform::CF_INITTOLOGFONTSTRUCT | platform::CF_EFFECTS;
    choose.rgbColors = frame ? frame->GetTextColour() : 0;
    if (!platform::ChooseFont(&choose))
        return;
    sheet.SetFontName(Variant(String(font.faceName.c_str())));
    sheet.SetFontSize(Variant((choose.iPointSize + 5) / 10));
    int chosen = 0;
    if (font.weight >= ViewOperationBoldWeight)
        chosen |= ViewOperationBold;
    if (font.italic)
        chosen |= ViewOperationItalic;
    if (font.underline)
        chosen |= ViewOperationUnderline;
    sheet.SetFontStyle(Variant(chosen));
    sheet.SetTextColour(Variant(static_cast<int>(choose.rgbColors)));
    if (frame)
        frame->SetTextColour(choose.rgbColors);
    ViewOperationFinish(view);
}

void BackgroundColourPicker(View& view, int)
{
    FrameWnd* frame = ViewOperationFrame();
    platform::CHOOSECOLOR choose;
    choose.hwndOwner = ViewOperationOwner(view);
    choose.rgbResult = frame ? frame->GetBackgroundColour() : 0xFFFFFF;
    choose.Flags = platform::CC_RGBINIT;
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
    if (!std::isdigit(static_cast<unsigned char>(*text)))
        return false;
    const long percent = std::strtol(text, nullptr, 10);
    if (percent <= 0 || percent > 10000)
        return false;
    view.ZoomTyped(static_cast<int>(percent));
    return true;
}
