/*
 * Lets the user edit the fonts and colours kept in the settings, through two dialogs that draw
 * their own samples and squares. Hidden frame controls in the templates supply only positions,
 * which painting and mouse clicks both read through FrameRectangle. A font slot from 1 to 5
 * selects a font setting; a colour square is negative for interface colours and zero or more for
 * palette entries. Choices are stored at once, while the dialog is still open. The rest of the
 * program is told through the optional hooks in DisplayServices().
 */
#include "analysis/shell/dialogs/FontsAndColours.h"

#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/draw/Fonts.h"
#include "analysis/shell/draw/SharedFonts.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/controls/Static.h"
#include "platform/controls/dialogs/ColorDialog.h"
#include "platform/controls/dialogs/FontDialog.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <cmath>

namespace quorin
{

namespace
{

constexpr int ScreenDotsPerInch = 96;
constexpr int PatternsNotEditableText = 5207;
constexpr int CategoryFrame = 17;
constexpr int InterfaceFrame = 18;

// Negative because a font height below zero measures the characters rather than the whole cell. At
// 96 dots per inch 12 points give -16, and 10 points give 13.33, rounded to -13.
int FontsDialogHeightFromPoints(int points)
{
    return -static_cast<int>(std::lround(points * ScreenDotsPerInch / 72.0));
}
// Undoes the conversion above with the sign ignored: 13 pixels give 9.75, rounded back to 10
// points.
int FontsDialogPointsFromHeight(int height)
{
    return static_cast<int>(std::lround(std::abs(height) * 72.0 / ScreenDotsPerInch));
}

void CallDisplayHook(const std::function<void()>& hook)
{
    if (hook)
        hook();
}

// A test that is not installed counts as false.
bool DisplayTest(const std::function<bool()>& test) { return test && test(); }

// Gives a control's rectangle in the dialog's client coordinates, also for a hidden control. A
// missing control gives an empty rectangle, which the drawing and hit code takes as nothing to
// show.
platform::Rect FrameRectangle(platform::HWND dialog, int id)
{
    platform::Rect rect{};
    const platform::HWND frame = platform::GetDlgItem(dialog, id);
    if (frame == nullptr)
        return rect;
    (void)platform::GetWindowRect(frame, &rect);
    platform::Point corner{rect.left, rect.top};
    (void)platform::ScreenToClient(dialog, &corner);
    // Only the corner is converted; width and height are the same in both coordinate systems.
    rect = platform::Rect{corner.x, corner.y, corner.x + rect.Width(), corner.y + rect.Height()};
    return rect;
}

// Copies palette colours -1, -2 and so on into positions 0, 1 and so on, once. Later calls keep
// the copy, so edited colours survive repaints until RestoreDefaultColours clears the flag.
void ReadInterfaceColours()
{
    ColourDialogState& state = Colours();
    if (state.interfaceColoursRead)
        return;
    for (int i = 1; i <= InterfaceColourCount; ++i)
        state.interfaceColours[static_cast<std::size_t>(i - 1)] = GetPaletteColor(-i);
    state.interfaceColoursRead = true;
}

void OnColoursClick(platform::HWND dialog, platform::Point point)
{
    const platform::Rect interfaceRow = FrameRectangle(dialog, InterfaceFrame);
    const platform::Rect grid = FrameRectangle(dialog, CategoryFrame);
    int square = 0;
    // The height of the interface row is the side of every square, in the grid as well. It must
    // match DrawColourSquares, or clicks would land on other squares than those shown.
    if (!HitColourSquare(interfaceRow, grid, interfaceRow.Height(), point, &square))
        return;
    ClickColourSquare(square);
    (void)platform::InvalidateRect(dialog, nullptr, true);
}

// Each slot's sample in its frame: white inside a black border, the sample
// text centred on one line in the slot's font.
void DrawFontSamples(platform::HWND dialog, platform::DeviceContext& dc)
{
    constexpr int FirstSampleFrame = 33;
    for (int slot = 1; slot <= FontSlotCount; ++slot)
    {
        platform::Rect frame = FrameRectangle(dialog, FirstSampleFrame + slot - 1);
        if (frame.Width() <= 0 || frame.Height() <= 0)
            continue;
        const FontSetting& font = FontOfSlot(slot);
        // The face of slot 5 is fixed, whatever its setting holds; its size and style still apply.
        const platform::FontHandle sample = CreateStyledFont(slot == 5 ? "Courier New" : font.face,
                                                             FontHeightFromPoints(font.size), font.style, 0);
        dc.FillRect(frame, 0xFFFFFF);
        dc.FrameRect(frame, *platform::CreateSolidBrush(0x000000));
        // The previous font, background mode and text colour are put back at the end of each pass,
        // so the sample font is no longer selected when its handle goes out of scope.
        const platform::FontHandle previous = dc.SelectFont(sample);
        const int mode = dc.SetBkMode(platform::TRANSPARENT);
        const platform::ColorRef colour = dc.SetTextColor(0x000000);
        (void)dc.DrawText("AaBbC123", frame, platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE);
        (void)dc.SetTextColor(colour);
        (void)dc.SetBkMode(mode);
        (void)dc.SelectFont(previous);
    }
}

void PaintFontsDialog(platform::HWND dialog)
{
    platform::PAINTSTRUCT paint;
    platform::HDC dc = platform::BeginPaint(dialog, &paint);
    if (dc == nullptr)
        return;
    // BeginPaint must be matched by EndPaint. The pair also marks the area as painted; without it
    // WM_PAINT would keep coming.
    DrawFontSamples(dialog, *dc);
    (void)platform::EndPaint(dialog, &paint);
}

// The interface row of 14 squares, then 4 rows of 14 category colours.
void DrawColourSquares(platform::HWND dialog, platform::DeviceContext& dc)
{
    const platform::Rect interfaceRow = FrameRectangle(dialog, InterfaceFrame);
    const platform::Rect grid = FrameRectangle(dialog, CategoryFrame);
    const int side = interfaceRow.Height();
    if (side <= 0)
        return;
    for (int i = 1; i <= InterfaceColourCount; ++i)
    {
        const int left = interfaceRow.left + (i - 1) * side;
        dc.FillRect(platform::Rect{left, interfaceRow.top, left + side, interfaceRow.top + side}, ColourOfSquare(-i));
    }
    for (int entry = 0; entry < PaintedColourRows * ColoursPerRow; ++entry)
    {
        // Entries run row by row: with 14 per row, entry 16 is drawn in column 2 of row 1, both
        // counted from 0.
        const int left = grid.left + (entry % ColoursPerRow) * side;
        const int top = grid.top + (entry / ColoursPerRow) * side;
        dc.FillRect(platform::Rect{left, top, left + side, top + side}, ColourOfSquare(entry));
    }
}

void PaintColoursDialog(platform::HWND dialog)
{
    platform::PAINTSTRUCT paint;
    platform::HDC dc = platform::BeginPaint(dialog, &paint);
    if (dc == nullptr)
        return;
    DrawColourSquares(dialog, *dc);
    (void)platform::EndPaint(dialog, &paint);
}

} // namespace

// Returns the setting itself, so writing through the reference changes the current settings. Any
// slot outside 1 to 4 gives textsFont, so callers must rule out "no slot" beforehand.
FontSetting& FontOfSlot(int slot)
{
    Settings& s = CurrentSettings();
    switch (slot)
    {
    case 1: return s.questionnaireFont;
    case 2: return s.entryFont;
    case 3: return s.analysisFont;
    case 4: return s.chartFont;
    default: return s.textsFont;
    }
}

// Packs the style into bits: italic 1, bold 2, underline 4, strikeout 8. Bold italic gives 3. Only
// a weight of exactly 700 counts as bold.
int StyleOfChosenFont(bool italic, int weight, bool underline, bool strikeOut)
{
    return (italic ? 1 : 0) | (weight == 700 ? 2 : 0) | (underline ? 4 : 0) | (strikeOut ? 8 : 0);
}

// Fills the platform's font description from the slot, lets the dialog edit it and converts it
// back. The setting changes only on OK; on cancel LastDialogOk() also becomes false.
bool ChooseFontForSlot(int slot)
{
    FontSetting& font = FontOfSlot(slot);
    platform::LogFont description;
    description.height = FontsDialogHeightFromPoints(font.size);
    description.faceName = slot == 5 ? "Courier New" : font.face;
    // These bits must stay the reverse of StyleOfChosenFont, or a style would change by merely
    // confirming the dialog.
    description.italic = (font.style & 1) != 0;
    description.weight = (font.style & 2) != 0 ? 700 : 400;
    description.underline = (font.style & 4) != 0;
    description.strikeOut = (font.style & 8) != 0;
    platform::CHOOSEFONT choose;
    choose.hwndOwner = GetDialogOwner();
    choose.lpLogFont = &description;
    choose.Flags = platform::CF_SCREENFONTS | platform::CF_INITTOLOGFONTSTRUCT | platform::CF_FORCEFONTEXIST;
    if (!platform::ChooseFont(&choose))
    {
        LastDialogOk() = false;
        return false;
    }
    font.style = StyleOfChosenFont(description.italic, description.weight, description.underline, description.strikeOut);
    font.size = FontsDialogPointsFromHeight(description.height);
    if (slot != 5)
        font.face = description.faceName;
    else
        font.face = "Courier New";
    return true;
}

DisplayHooks& DisplayServices()
{
    static DisplayHooks hooks;
    return hooks;
}

// Gives the slot of the font in use, or 0 when there is none. An open questionnaire view wins over
// the stage, and an open entry form wins over stage 2.
int GetFontContext()
{
    const DisplayHooks& hooks = DisplayServices();
    const int stage = WorkStage();
    if (stage == 0 || DisplayTest(hooks.questionnaireViewOpen))
        return 1;
    if (stage == 1 || DisplayTest(hooks.entryFormOpen))
        return 2;
    return stage == 2 ? 3 : 0;
}

void StepFontSize(int step)
{
    const int context = GetFontContext();
    // Context 0 must be skipped, because FontOfSlot would answer it with textsFont. The display is
    // refreshed in either case.
    if (context != 0)
    {
        FontSetting& font = FontOfSlot(context);
        font.size += step;
        // Only the lower end is limited: a step below SmallestFontSize stops there.
        if (font.size < SmallestFontSize)
            font.size = SmallestFontSize;
    }
    ApplyDisplaySettings();
}

void ApplyDisplaySettings() { CallDisplayHook(DisplayServices().applyDisplaySettings); }

// Buttons 3 to 7 edit slots 1 to 5, whose descriptions are controls 13 to 17 and whose sample
// frames are 33 to 37. The numbering is shared with DrawFontSamples and must change together.
platform::INT_PTR FontsDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                  platform::LPARAM lParam)
{
    // Also sent again by the command branch after a font was chosen, to rewrite the descriptions,
    // so everything here must bear repeating.
    if (message == platform::WM_INITDIALOG)
    {
        for (int id = 23; id <= 27; ++id) // the five group captions
            SetDlgItemFont(dialog, id, GetSharedFont(SharedFont::InterfaceBold));
        // Hidden so that the frames do not cover the samples painted in their place.
        for (int id = 33; id <= 37; ++id)
            (void)HideDlgItem(dialog, id);
        for (int slot = 1; slot <= FontSlotCount; ++slot)
        {
            const FontSetting& font = FontOfSlot(slot);
            // The arguments are shared by the whole program, so what an earlier message left is
            // cleared before the face and size go in.
            ClearMessageArguments();
            MessageArguments()[0] = slot == 5 ? "Courier New" : font.face;
            MessageArguments()[1] = std::to_string(font.size);
            std::string text = LoadScreenString(13045);
            FillPlaceholders(text);
            SetDlgItemString(dialog, 12 + slot, text);
        }
        return 1;
    }
    if (message == platform::WM_PAINT)
    {
        PaintFontsDialog(dialog);
        return 1;
    }
    if (message == platform::WM_CTLCOLORSTATIC) // the five font descriptions
        return platform::ColourStaticsText(wParam, lParam, {13, 14, 15, 16, 17}, GetPaletteColor(-1));
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    if (id >= 3 && id <= 7)
    {
        if (ChooseFontForSlot(id - 2))
            (void)platform::SendMessage(dialog, platform::WM_INITDIALOG, 0, 0);
        (void)platform::InvalidateRect(dialog, nullptr, true);
        return 1;
    }
    if (id == platform::IDOK || id == platform::IDCANCEL)
    {
        (void)platform::EndDialog(dialog, id);
        return 1;
    }
    return 0;
}

void RunFontsDialog()
{
    (void)RunModalDialog("IDD_310_CARACTERES", FontsDialogProc);
    // Runs even after Cancel, because ChooseFontForSlot has already changed the settings by then.
    ApplyDisplaySettings();
}

ColourDialogState& Colours()
{
    static ColourDialogState state;
    return state;
}

// Finds the square under a point; square is written only on a hit. With a side of 20, a point 45
// pixels into the interface row is in the third cell and gives -3. In the grid, column 2 of row 1
// gives 16 with 14 colours per row.
bool HitColourSquare(const platform::Rect& interfaceRow, const platform::Rect& categoryGrid, int side,
                     platform::Point point, int* square)
{
    if (side <= 0)
        return false;
    for (int i = 1; i <= InterfaceColourCount; ++i)
    {
        const platform::Rect cell{interfaceRow.left + (i - 1) * side, interfaceRow.top, interfaceRow.left + i * side,
                                  interfaceRow.top + side};
        if (cell.Contains(point))
        {
            *square = -i;
            return true;
        }
    }
    for (int entry = 0; entry < AnsweredColourRows * ColoursPerRow; ++entry)
    {
        const int left = categoryGrid.left + (entry % ColoursPerRow) * side;
        const int top = categoryGrid.top + (entry / ColoursPerRow) * side;
        if (platform::Rect{left, top, left + side, top + side}.Contains(point))
        {
            *square = entry;
            return true;
        }
    }
    return false;
}

platform::ColorRef ColourOfSquare(int square)
{
    if (square < 0)
    {
        ReadInterfaceColours();
        // Square -1 is at position 0, -2 at position 1.
        return Colours().interfaceColours[static_cast<std::size_t>(-square - 1)];
    }
    return GetPaletteColor(square);
}

void SetColourOfSquare(int square, platform::ColorRef colour)
{
    if (square < 0)
    {
        // Read first even though one colour is about to be replaced: otherwise the first read
        // later on would overwrite the new value.
        ReadInterfaceColours();
        Colours().interfaceColours[static_cast<std::size_t>(-square - 1)] = colour;
        return;
    }
    const std::size_t entry = static_cast<std::size_t>(square);
    // A category colour is kept twice, in the palette used for drawing and in the settings that
    // get saved; both must be written together.
    ColorTable().palette[entry] = colour;
    CurrentSettings().colours[entry] = static_cast<std::int32_t>(colour);
}

void ClickColourSquare(int square)
{
    // Patterns mode locks only the category squares; interface colours can still be changed.
    if (square >= 0 && Colours().patternsMode)
    {
        MessageBuffer() = LoadScreenString(PatternsNotEditableText);
        (void)ShowMessage(0, 0);
        return;
    }
    platform::ColorRef colour = ColourOfSquare(square);
    if (ChooseColorValue(colour))
        SetColourOfSquare(square, colour);
}

void RestoreDefaultColours()
{
    InitColorTable();
    const auto defaults = DefaultColours();
    CurrentSettings().colours = defaults;
    for (std::size_t i = 0; i < defaults.size(); ++i)
        ColorTable().palette[i] = static_cast<platform::ColorRef>(defaults[i]);
    // Makes the next use of an interface square copy the colours from the palette again, dropping
    // the edited ones.
    Colours().interfaceColoursRead = false;
    Colours().patternsMode = false;
}

// Changes colour only on OK. The custom colours live in the shared state, so those the user
// defines are offered again next time.
bool ChooseColorValue(platform::ColorRef& colour)
{
    ColourDialogState& state = Colours();
    // Zero counts as an unused custom entry and is shown as white.
    for (platform::ColorRef& custom : state.customColours)
        if (custom == 0)
            custom = 0xFFFFFF;
    platform::CHOOSECOLOR choose;
    choose.hwndOwner = state.owner;
    choose.rgbResult = colour;
    choose.lpCustColors = state.customColours.data();
    choose.Flags = platform::CC_RGBINIT;
    if (!platform::ChooseColor(&choose))
        return false;
    colour = choose.rgbResult;
    return true;
}

platform::INT_PTR ColoursDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                    platform::LPARAM lParam)
{
    switch (message)
    {
    case platform::WM_INITDIALOG:
        // The colour dialog opened by a click takes this window as its owner, so it must be set
        // before the first click.
        Colours().owner = dialog;
        // The frames only place the squares, which the dialog paints itself.
        (void)HideDlgItem(dialog, CategoryFrame);
        (void)HideDlgItem(dialog, InterfaceFrame);
        // The two mode buttons are optional: a template without control 5 skips them.
        if (platform::GetDlgItem(dialog, 5) != nullptr)
        {
            (void)CheckDlgItem(dialog, 5, Colours().patternsMode ? 0 : 1);
            (void)CheckDlgItem(dialog, 6, Colours().patternsMode ? 1 : 0);
        }
        return 1;
    case platform::WM_PAINT: PaintColoursDialog(dialog); return 1;
    case platform::WM_LBUTTONUP:
        // The halves of lParam are signed; without the cast to short a point left of or above the
        // client area would become a large positive number.
        OnColoursClick(dialog, platform::Point{static_cast<short>(lParam & 0xFFFF), static_cast<short>((lParam >> 16) & 0xFFFF)});
        return 1;
    case platform::WM_COMMAND: break;
    default: return 0;
    }
    const int id = platform::LOWORD(wParam);
    switch (id)
    {
    case 3:
        RestoreDefaultColours();
        (void)platform::InvalidateRect(dialog, nullptr, true);
        return 1;
    case 5:
    case 6:
        // Both buttons are judged by the state of button 6, so a template without it stays out of
        // patterns mode.
        Colours().patternsMode = platform::GetDlgItem(dialog, 6) != nullptr && IsDlgItemChecked(dialog, 6) != 0;
        (void)platform::InvalidateRect(dialog, nullptr, true);
        return 1;
    case platform::IDOK:
    case platform::IDCANCEL: (void)platform::EndDialog(dialog, id); return 1;
    default: return 0;
    }
}

void RunColoursDialog()
{
    const platform::INT_PTR end = RunModalDialog("IDD_310_COULEURS", ColoursDialogProc);
    // The end code 1 is IDOK. The colours themselves were stored at each click; OK adds saving the
    // settings and redrawing the active view.
    if (end == 1)
    {
        SaveSettings();
        CallDisplayHook(DisplayServices().refreshActiveView);
    }
}

} // namespace quorin
