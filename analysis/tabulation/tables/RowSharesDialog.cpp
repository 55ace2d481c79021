/*
 * Runs the modal dialog in which the row shares are typed. EditRowShares builds the model on its
 * stack and passes it as the opening parameter; the procedure then creates one label and edit per
 * data row, moves the template's lower controls under them and resizes the window. On OK the edit
 * texts are copied into the model, whose validation decides whether the dialog ends or shows an
 * error. Between messages the model is reached through one static pointer, so only one such dialog
 * can be served at a time.
 */
#include "analysis/tabulation/tables/RowSharesDialog.h"

#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/tables/RowShares.h"
#include "platform/controls/Static.h"
#include "platform/gdi/Geometry.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace quorin
{

namespace
{

// Dialog units of the rows of pairs.
constexpr int ShareRowsTop = 28;
constexpr int ShareRowStep = 14;
constexpr int ShareLabelWidth = 150;
constexpr int ShareEditLeft = 164;
constexpr int ShareEditWidth = 60;
constexpr int ShareRowHeight = 12;
constexpr int ShareControlsGap = 20;  // pixels between the last pair and the buttons
constexpr int ShareBottomMargin = 10; // pixels under the buttons

// The layout constants are dialog units, which depend on the dialog's font, so the rectangle must
// be mapped before it is used for window positions.
platform::Rect ShareRectInPixels(platform::HWND dialog, int left, int top, int width, int height)
{
    platform::Rect r{left, top, left + width, top + height};
    (void)platform::MapDialogRect(dialog, &r);
    return r;
}

platform::Rect ShareChildRect(platform::HWND dialog, int id)
{
    platform::Rect r{};
    GetDlgItemRect(dialog, id, &r);
    return r;
}

// k counts from 1: pair 3 has its top at 28 + 2 x 14 = 56 dialog units, its label at id 16 and its
// edit at id 17. The ids must follow the header's formulas, since the layout and the reading on OK
// find the edits through them.
void MakeSharePair(platform::HWND dialog, int k, const std::string& label, const std::string& edit)
{
    const int top = ShareRowsTop + (k - 1) * ShareRowStep;
    // Two units lower and two units shorter than the edit, so both end at the same bottom.
    const platform::Rect l = ShareRectInPixels(dialog, 8, top + 2, ShareLabelWidth, ShareRowHeight - 2);
    const platform::Rect e = ShareRectInPixels(dialog, ShareEditLeft, top, ShareEditWidth, ShareRowHeight);
    auto id = [](int n) { return reinterpret_cast<platform::HMENU>(static_cast<std::intptr_t>(n)); };
    platform::HWND labelWindow =
        platform::CreateWindowEx(0, "Static", label.c_str(), platform::WS_CHILD | platform::WS_VISIBLE, l.left, l.top,
                                 l.right - l.left, l.bottom - l.top, dialog, id(RowShareLabelId(k)), nullptr, nullptr);
    platform::HWND editWindow = platform::CreateWindowEx(
        0, "Edit", edit.c_str(),
        platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_BORDER | platform::WS_TABSTOP | platform::ES_AUTOHSCROLL,
        e.left, e.top, e.right - e.left, e.bottom - e.top, dialog, id(RowShareEditId(k)), nullptr, nullptr);
    // Windows created outside the template do not receive the dialog's font by themselves; without
    // this message they would draw in the system font.
    const auto font = reinterpret_cast<platform::WPARAM>(platform::GetDialogFont(dialog));
    for (platform::HWND w : {labelWindow, editWindow})
        if (w)
            (void)platform::SendMessage(w, platform::WM_SETFONT, font, 0);
}

// OK, Cancel, control 6 and the error text go under the last pair, and the
// dialog ends a little below them.
void PlaceShareButtons(platform::HWND dialog, int pairs)
{
    // Without pairs, the bottom of control 5 stands in for the last edit.
    const int lastBottom =
        pairs > 0 ? ShareChildRect(dialog, RowShareEditId(pairs)).bottom : ShareChildRect(dialog, 5).bottom;
    // Read before the loop, because the error text is the first control moved and its old top is
    // the reference for the others.
    const int anchor = ShareChildRect(dialog, RowSharesErrorText).top;
    int lowest = 0;
    for (int id : {RowSharesErrorText, 6, platform::IDOK, platform::IDCANCEL})
    {
        platform::Rect r = ShareChildRect(dialog, id);
        // Each control keeps its vertical distance from the error text. With the last pair ending
        // at 200 and the anchor at 150, a control at 180 goes to 200 + 20 + 30 = 250.
        const int top = lastBottom + ShareControlsGap + (r.top - anchor);
        MoveDlgItem(dialog, id, {r.left, top, r.right, top + (r.bottom - r.top)});
        lowest = std::max(lowest, top + (r.bottom - r.top));
    }
    platform::Rect window{}, client{};
    (void)platform::GetWindowRect(dialog, &window);
    (void)platform::GetClientRect(dialog, &client);
    // The height taken by the caption and borders. The controls are placed in client coordinates
    // while SetWindowPos expects the outer height, so it has to be added back.
    const int frame = (window.bottom - window.top) - (client.bottom - client.top);
    (void)platform::SetWindowPos(dialog, nullptr, 0, 0, window.right - window.left, lowest + ShareBottomMargin + frame,
                                 platform::SWP_NOMOVE | platform::SWP_NOZORDER);
}

// Borrowed pointer, not owned: set when the dialog opens and cleared by EditRowShares once the
// modal run returns, before its local model goes out of scope.
RowSharesDialogModel*& OpenSharesModel()
{
    static RowSharesDialogModel* model = nullptr;
    return model;
}

void ShowShareError(platform::HWND dialog, const std::string& text)
{
    PlayAlertSound(3);
    SetDlgItemString(dialog, RowSharesErrorText, text);
    (void)platform::ShowWindow(platform::GetDlgItem(dialog, RowSharesErrorText), platform::SW_SHOW);
}

} // namespace

platform::INT_PTR RowSharesDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                      platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // Only this message carries the model in lParam, so it is stored for the commands that
        // follow.
        OpenSharesModel() = reinterpret_cast<RowSharesDialogModel*>(lParam);
        RowSharesDialogModel* model = OpenSharesModel();
        const int pairs = model ? static_cast<int>(model->Labels().size()) : 0;
        for (int k = 1; k <= pairs; k++)
            MakeSharePair(dialog, k, model->Labels()[static_cast<std::size_t>(k - 1)],
                          model->Edits()[static_cast<std::size_t>(k - 1)]);
        // Must come after the pairs are created, since it measures the last edit to find where the
        // buttons go.
        PlaceShareButtons(dialog, pairs);
        (void)platform::ShowWindow(platform::GetDlgItem(dialog, RowSharesErrorText), platform::SW_HIDE);
        return 1;
    }
    // The explanation in the program's first interface colour, the error in its second.
    if (message == platform::WM_CTLCOLORSTATIC)
    {
        // A zero result means the static is not control 5, and the error text is then tried.
        const platform::LRESULT explanation = platform::ColourStaticsText(wParam, lParam, {5}, GetPaletteColor(-1));
        return explanation ? explanation
                           : platform::ColourStaticsText(wParam, lParam, {RowSharesErrorText}, GetPaletteColor(-2));
    }
    // From here on, any command hides the last error, including the notifications sent by the
    // edits, so the message goes away as soon as the user resumes typing.
    if (message != platform::WM_COMMAND)
        return 0;
    (void)platform::ShowWindow(platform::GetDlgItem(dialog, RowSharesErrorText), platform::SW_HIDE);
    const int id = platform::LOWORD(wParam);
    RowSharesDialogModel* model = OpenSharesModel();
    if (id == platform::IDCANCEL)
    {
        platform::EndDialog(dialog, platform::IDCANCEL);
        return 1;
    }
    if (id != platform::IDOK || !model)
        return 0;
    // Texts are indexed from 0 and rows from 1, so text 0 comes from row 1, control 13.
    for (std::size_t k = 0; k < model->Edits().size(); k++)
        (void)GetDlgItemString(dialog, RowShareEditId(static_cast<int>(k) + 1), &model->Edits()[k], 64);
    // A refused distribution leaves the dialog open with the typed texts in place for correction.
    if (model->Ok())
        platform::EndDialog(dialog, platform::IDOK);
    else
        ShowShareError(dialog, model->ErrorText());
    return 1;
}

int EditRowShares()
{
    RegisterQuorinBundle();
    RowSharesDialogModel model;
    const platform::INT_PTR end =
        RunModalDialog(RowSharesTemplate, RowSharesDialogProc, reinterpret_cast<platform::LPARAM>(&model));
    OpenSharesModel() = nullptr;
    // Any ending other than OK counts as cancelled.
    return end == platform::IDOK ? 1 : 2;
}

} // namespace quorin
