/*
 * Shows the product panel: a description taken from a text file, the version, link buttons and a
 * logo. ShowProductPanel loads the text into the shared About() state, then shows either an
 * outside form or the built-in dialog, and empties the description when that returns. The dialog
 * reads the state once, in WM_INITDIALOG, so the text must be loaded before the dialog is started.
 * The form is tried only for the about key, and the built-in dialog takes its place when the
 * form's page or library is not found.
 */
#include "analysis/shell/dialogs/AboutBox.h"

#include "analysis/shell/app/AppInit.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/dialogs/UpdateCheck.h"
#include "analysis/shell/look/LookPainters.h"
#include "analysis/shell/look/PanelLook.h"
#include "analysis/shell/panels/CustomisedMode.h"
#include "analysis/shell/panels/PanelPictures.h"
#include "analysis/shell/panels/PanelRoutines.h"
#include "analysis/shell/system/Companions.h"
#include "platform/controls/ControlSupport.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/sys/DynamicLibrary.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <fstream>
#include <sstream>

namespace quorin
{

namespace
{

// Both the section name looked up in the products file and the key for which ShowProductPanel
// tries the outside form.
constexpr const char* AboutKey = "APROPOS";
constexpr int AboutDescription = 3;
constexpr int AboutTitle = 12;
// Last of the button numbers from 3000 on: loops up to it cover the links, and those that include
// it cover the version button too.
constexpr int AboutVersionButton = 3009;
constexpr std::size_t AboutShortDescription = 10;
// The look fonts of the panel's texts (Verdana, or Arial in the customised look).
constexpr int AboutTextFont = 11;  // 11 points
constexpr int AboutSmallFont = 8;  // 9 points
constexpr int AboutTitleFont = 5;  // 13 points bold
constexpr int AboutLinkFont = 4;   // 9 points underlined

using AboutFormEntry = int (*)(int, const char*, int);

std::string ReadWholeProductsFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

void SetAboutFonts(platform::HWND dialog);

// Runs once, before the dialog is seen. Texts and visibility are set first, then the fonts and the
// look of the buttons, and the panel is placed last.
void InitAboutPanel(platform::HWND dialog)
{
    const AboutState& state = About();
    SetDlgItemString(dialog, AboutDescription, state.productDescription);
    // An empty selection at the start, so the description does not appear highlighted.
    SelectEditText(dialog, AboutDescription, 0, 0);
    (void)ShowDlgItemIf(dialog, AboutDescription, state.productDescription.size() >= AboutShortDescription);
    for (const int id : {4, 5, 6, 7, 8, 1004})
        if (platform::GetDlgItem(dialog, id) != nullptr)
            SetDlgItemString(dialog, id, "");
    (void)HideDlgItem(dialog, 4);
    SetDlgItemString(dialog, AboutTitle, state.productPanelTitle);
    // Stops before the version button. A link button is shown only when its own text holds a web
    // address, so unused ones of the template disappear.
    for (int id = 3000; id < AboutVersionButton; ++id)
        if (platform::GetDlgItem(dialog, id) != nullptr)
        {
            std::string text;
            (void)GetDlgItemString(dialog, id, &text, 512);
            (void)ShowDlgItemIf(dialog, id, text.find("http://") != std::string::npos);
        }
    (void)ShowDlgItem(dialog, AboutVersionButton);
    SetDlgItemString(dialog, AboutVersionButton, FormatVersionButtonText(Program().versionText));
    // The product title is spread over two controls, the same two that FrameTitleLines frames.
    SplitTitleIntoControls(dialog, 1002, 1003);
    SetAboutFonts(dialog);
    for (int id = 3000; id <= AboutVersionButton; ++id)
        (void)MakeLookButton(dialog, id, LookFont(AboutLinkFont));
    (void)MakeLookButton(dialog, platform::IDOK, nullptr);
    PlaceOverSidePanel(dialog);
}

// The look's fonts: the description's text font, the small one of the
// smaller texts, the title's.
void SetAboutFonts(platform::HWND dialog)
{
    // Where the look has no such font or the template no such control, nothing is changed and the
    // control keeps its own font.
    const auto give = [dialog](int id, int font) {
        if (LookFont(font) != nullptr && platform::GetDlgItem(dialog, id) != nullptr)
            SetDlgItemFont(dialog, id, LookFont(font));
    };
    for (const int id : {AboutDescription, 4})
        give(id, AboutTextFont);
    for (const int id : {5, 6, 7, 8})
        give(id, AboutSmallFont);
    give(AboutTitle, AboutTitleFont);
}

// Link buttons as on the home panel, over the same backdrop; the close
// button as the home panel's text buttons.
void DrawAboutItem(const platform::DRAWITEMSTRUCT& item)
{
    // Integer division takes 3000 to 3999 together: 3009 / 1000 is 3, a link, while the close
    // button gives 0.
    if (item.CtlID / 1000 == 3)
        DrawTextButtonLight(item);
    else
        DrawTextButton(item);
}

// The product title's two lines framed in the look's box colour.
void FrameTitleLines(platform::HWND dialog, platform::DeviceContext& dc)
{
    const platform::BrushHandle lines = platform::CreateSolidBrush(LookColors().boxLines);
    for (const int id : {1002, 1003})
        if (platform::GetDlgItem(dialog, id) != nullptr)
        {
            platform::Rect rect{};
            GetDlgItemRect(dialog, id, &rect);
            // Just outside the control, which paints over its own rectangle.
            dc.FrameRect({rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1}, *lines);
        }
}

// The panel's backdrop and logo as the start screen has them, then the product image.
bool PaintAboutPanel(platform::HWND dialog)
{
    platform::PAINTSTRUCT paint;
    platform::HDC dc = platform::BeginPaint(dialog, &paint);
    if (dc == nullptr)
        return false;
    // The background must come first and the frames last, since each step paints over the one
    // before.
    DrawPanelBackground(dialog, *dc, 0, 1);
    DrawHomeLogo(dialog, *dc, 1);
    DrawCustomisedImage(dialog, *dc);
    FrameTitleLines(dialog, *dc);
    (void)platform::EndPaint(dialog, &paint);
    return true;
}

} // namespace

AboutState& About()
{
    static AboutState state;
    return state;
}

// For the key APROPOS, "[APROPOS]\r\nText\r\n[NEXT]" gives "Text\r\n". The search respects case
// and needs "\r\n" right after the bracket.
std::string ExtractProductText(const std::string& file, const std::string& key)
{
    const std::string section = "[" + key + "]\r\n";
    const std::size_t at = file.find(section);
    if (at == std::string::npos)
        return "???";
    const std::size_t lineEnd = file.find('\n', at);
    std::string text = lineEnd == std::string::npos ? std::string() : file.substr(lineEnd + 1);
    // The next '[' ends the text wherever it stands, so a description cannot contain one itself.
    const std::size_t cut = text.find('[');
    if (cut != std::string::npos)
        text.resize(cut);
    return text;
}

// The panel title is emptied on each load, so no title from an earlier product remains.
void LoadProductText(const std::string& key)
{
    AboutState& state = About();
    std::string path;
    if (FindProgramFile("produits", "txt", &path, false) != 1)
        state.productDescription = "???";
    else
        state.productDescription = ExtractProductText(ReadWholeProductsFile(path), key);
    state.productPanelTitle.clear();
}

std::string FormatVersionButtonText(const std::string& version)
{
    std::string text = "v. " + version;
    if (text.size() > 8)
        text.resize(text[7] == '0' ? 6 : 8);
    return text;
}

const char* AboutPanelTemplate() { return CustomisedMode() != 0 ? "IDD_100_PUBOEM1" : "IDD_100_PUB51"; }

void ShowAboutBox() { ShowProductPanel(AboutKey); }

void ShowProductPanel(const std::string& key)
{
    LoadProductText(key);
    if (key == AboutKey)
        ShowAboutForm();
    else
        ShowAboutPanel();
    // Can be cleared here because the built-in dialog is modal: the call above returns only after
    // it has closed.
    About().productDescription.clear();
}

void ShowAboutForm()
{
    std::string page;
    std::string library;
    if (FindProgramFile("Apropos", "htm", &page, false) != 1)
    {
        ShowAboutPanel();
        return;
    }
    platform::DynamicLibrary form;
    const platform::LibraryError error = form.Load("Trelvane.dll");
    // Only a library that is not found leads to the built-in panel. With another load error, or
    // without the expected entry, nothing is shown.
    if (error == platform::LibraryError::NotFound || error == platform::LibraryError::BadName)
    {
        ShowAboutPanel();
        return;
    }
    if (error != platform::LibraryError::None)
        return;
    const auto entry = form.GetFunction<AboutFormEntry>("PendantSaisie");
    if (entry == nullptr)
        return;
    AboutState& state = About();
    // Kept in the shared state rather than in a local, so the characters handed to the library
    // outlive this call.
    state.lastFormText = "titre=" + state.productPanelTitle + "&url=" + page + "&description=" + state.productDescription;
    (void)entry(0, state.lastFormText.c_str(), 0);
}

void ShowAboutPanel() { (void)RunModalDialog(AboutPanelTemplate(), AboutPanelDialogProc, 0, MainWindow()); }

// Returns 1 for a message handled here and 0 to leave it to the default treatment, as after a
// failed BeginPaint.
platform::INT_PTR AboutPanelDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                       platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        InitAboutPanel(dialog);
        return 1;
    }
    if (message == platform::WM_PAINT)
        return PaintAboutPanel(dialog) ? 1 : 0;
    if (message == platform::WM_DRAWITEM)
    {
        if (const auto* item = reinterpret_cast<const platform::DRAWITEMSTRUCT*>(lParam))
            DrawAboutItem(*item);
        return 1;
    }
    if (message == platform::WM_MOUSEMOVE)
    {
        // A move that reaches the dialog itself means the pointer is on no button, so the
        // highlighted one is reset.
        ClearHoveredButton();
        return 0;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    switch (id)
    {
    case AboutVersionButton: CheckForUpdate(); return 1;
    case 3001:
    case 3002: OpenControlLink(dialog, id); return 1;
    case platform::IDOK:
    // The return and escape keys arrive as these two numbers, so they close the panel as the
    // button does.
    case platform::IDCANCEL: (void)platform::EndDialog(dialog, id); return 1;
    default: return 0;
    }
}

} // namespace quorin
