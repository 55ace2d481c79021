/*
 * Splits a diagnostics text into lines and shows them in a list box that the program paints
 * itself. The constructor does the splitting, so the lines are ready before OnInitDialog hands
 * them to the list. Windows then asks for one entry at a time through WM_DRAWITEM; WindowProc
 * passes that request to the drawing helpers, which read the text back from the list box, and
 * leaves other messages to Dialog.
 */
#include "forms/scanner/ScannerMessagesDialog.h"

#include "platform/controls/ControlSupport.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinConstants.h"
#include "ui/window/ControlFunctions.h"

namespace
{

constexpr int ScannerMessagesList = 3;

platform::FontHandle ScannerMessagesFont(bool bold)
{
    platform::LogFont description;
    description.height = -8;
    description.weight = bold ? 700 : 400;
    description.faceName = "MS Sans Serif";
    return platform::CreateFontIndirect(description);
}

void ScannerMessagesDrawPart(platform::DeviceContext& dc, const platform::FontHandle& font, const String& text,
                             platform::Rect where)
{
    // The font that was selected before goes back at the end, so the device context does not keep
    // this one.
    const platform::FontHandle previous = dc.SelectFont(font);
    (void)dc.DrawText(text.GetText(), where,
                      platform::DT_LEFT | platform::DT_SINGLELINE | platform::DT_VCENTER | platform::DT_NOPREFIX);
    (void)dc.SelectFont(previous);
}

void ScannerMessagesDrawEntry(const platform::DRAWITEMSTRUCT& item)
{
    // Windows sends item -1 when an empty list only needs its focus shown; the cast makes that a
    // negative number, and there is no text to fetch.
    if (item.hDC == nullptr || static_cast<int>(item.itemID) < 0)
        return;
    platform::DeviceContext& dc = *item.hDC;
    const platform::Rect& r = item.rcItem;
    const bool selected = (item.itemState & platform::ODS_SELECTED) != 0;
    dc.FillRect(r, platform::GetSysColor(selected ? platform::COLOR_HIGHLIGHT : platform::COLOR_WINDOW));
    (void)dc.SetBkMode(platform::TRANSPARENT);
    (void)dc.SetTextColor(platform::GetSysColor(selected ? platform::COLOR_HIGHLIGHTTEXT : platform::COLOR_WINDOWTEXT));
    const String line = GetListBoxText(item.hwndItem, static_cast<int>(item.itemID));
    // "Q3<TAB>blank" has its tab at 2: the name is "Q3" and the message starts at 3. A line
    // without a tab is drawn entirely as a name.
    const int tab = line.FindChar('\t');
    const String name = tab < 0 ? line : line.Left(tab);
    const String message = tab < 0 ? String() : line.MidToEnd(tab + 1);
    // The name gets the left quarter: a row from 0 to 400 splits at 100, and the name is drawn
    // from 2 to 100.
    const int split = r.left + (r.right - r.left) / 4;
    // Both fonts are created at the first entry drawn and reused for later ones.
    static const platform::FontHandle bold = ScannerMessagesFont(true);
    static const platform::FontHandle normal = ScannerMessagesFont(false);
    ScannerMessagesDrawPart(dc, bold, name, platform::Rect{r.left + 2, r.top, split, r.bottom});
    ScannerMessagesDrawPart(dc, normal, message, platform::Rect{split, r.top, r.right, r.bottom});
    if ((item.itemState & platform::ODS_FOCUS) != 0)
        dc.DrawFocusRect(r);
}

} // namespace

ScannerMessagesDialog::ScannerMessagesDialog(const String& diagnostics)
    : Dialog(platform::MAKEINTRESOURCE(32869)), lines(SplitLines(diagnostics))
{
}

Strings ScannerMessagesDialog::SplitLines(const String& diagnostics)
{
    Strings parts;
    parts.Split(diagnostics.GetText(), '\n');
    Strings result;
    for (int i = 0; i < parts.GetCount(); ++i)
    {
        String line = parts.GetAt(i);
        if (!line.IsEmpty() && line[line.GetLength() - 1] == '\r')
            line = line.Left(line.GetLength() - 1);
        // Tested after the CR is removed, so that a line holding just CR LF is dropped as well.
        if (!line.IsEmpty())
            result.AddString(line);
    }
    return result;
}

bool ScannerMessagesDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    FillListBox(GetItem(ScannerMessagesList).GetHandle(), lines);
    return true;
}

platform::LRESULT ScannerMessagesDialog::WindowProc(platform::UINT message, platform::WPARAM wParam,
                                                    platform::LPARAM lParam)
{
    if (message == platform::WM_DRAWITEM && lParam != 0)
    {
        const auto& item = *reinterpret_cast<const platform::DRAWITEMSTRUCT*>(lParam);
        if (item.CtlID == ScannerMessagesList)
        {
            ScannerMessagesDrawEntry(item);
            return 1;
        }
    }
    return Dialog::WindowProc(message, wParam, lParam);
}
