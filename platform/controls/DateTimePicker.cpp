/*
 * Shows a date or time as text built from a format string and lets the arrow keys change it field
 * by field. SplitPickerFormat cuts the format into pieces once, and both the text and the stepping
 * work from that list. HandlePicker changes the state, then ShowPickerText stores the resulting
 * text as the window text and repaints. A picker without a value has an empty window text but
 * still paints its last time in grey.
 */
#include "platform/controls/DateTimePicker.h"

#include "core/time/SystemTime.h"
#include "platform/controls/ControlSupport.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinConstants.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace platform {

namespace {

using namespace controls;

// One piece of a display format: a field letter run, or literal text.
struct PickerPiece
{
    char letter = 0; // 0 for literal text
    // The length of the letter run, which picks between short and padded forms; unused for literal
    // text.
    int count = 0;
    std::string literal;
};

// The pieces are derived from the format, so SetPickerFormat replaces both together. The time is
// kept while hasValue is false, so that stepping can carry on from it.
struct PickerState
{
    SYSTEMTIME time;
    bool hasValue = true;
    std::string format;
    std::vector<PickerPiece> pieces;
    // Counts only the pieces with a letter: in dd/MM/yyyy, 0 is the day, 1 the month and 2 the
    // year.
    int field = 0; // index among the field pieces
};

constexpr int PickerArrowWidth = 16;

bool IsPickerLetter(char c)
{
    return c == 'd' || c == 'M' || c == 'y' || c == 'h' || c == 'H' || c == 'm' || c == 's' || c == 't';
}

// Groups runs of the same letter into fields and gathers the rest as literals: dd/MM/yyyy becomes
// d×2, "/", M×2, "/", y×4. Letters between single quotes are taken as text, and a quote that is
// never closed runs to the end.
std::vector<PickerPiece> SplitPickerFormat(const std::string& format)
{
    std::vector<PickerPiece> pieces;
    for (std::size_t i = 0; i < format.size();)
    {
        const char c = format[i];
        if (IsPickerLetter(c))
        {
            std::size_t j = i;
            while (j < format.size() && format[j] == c)
                ++j;
            pieces.push_back({c, static_cast<int>(j - i), {}});
            i = j;
            continue;
        }
        std::string literal;
        if (c == '\'')
        {
            std::size_t j = i + 1;
            while (j < format.size() && format[j] != '\'')
                literal += format[j++];
            i = j < format.size() ? j + 1 : j;
        }
        else
        {
            literal += c;
            ++i;
        }
        // Neighbouring literals are joined, so each stretch of plain text is one piece.
        if (!pieces.empty() && pieces.back().letter == 0)
            pieces.back().literal += literal;
        else
            pieces.push_back({0, 0, literal});
    }
    return pieces;
}

std::string FormatPickerNumber(int value, int width)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
    return buffer;
}

std::string FormatPickerPiece(const PickerPiece& piece, const SYSTEMTIME& t)
{
    // Two or more letters pad to two digits; a single letter prints no leading zero. The year has
    // its own rule: 2024 shows as 24 with up to two letters, otherwise in full.
    const int pad = piece.count >= 2 ? 2 : 1;
    switch (piece.letter)
    {
    case 'd': return FormatPickerNumber(t.wDay, pad);
    case 'M': return FormatPickerNumber(t.wMonth, pad);
    case 'y': return piece.count <= 2 ? FormatPickerNumber(t.wYear % 100, 2) : FormatPickerNumber(t.wYear, 4);
    case 'H': return FormatPickerNumber(t.wHour, pad);
    // On the 12-hour clock both 0 and 12 show as 12, while 13 shows as 1.
    case 'h': return FormatPickerNumber(t.wHour % 12 == 0 ? 12 : t.wHour % 12, pad);
    case 'm': return FormatPickerNumber(t.wMinute, pad);
    case 's': return FormatPickerNumber(t.wSecond, pad);
    case 't': return std::string(t.wHour < 12 ? "AM" : "PM").substr(0, piece.count >= 2 ? 2 : 1);
    default: return piece.literal;
    }
}

std::string PickerText(const PickerState& s)
{
    if (!s.hasValue)
        return {};
    std::string text;
    for (const PickerPiece& piece : s.pieces)
        text += FormatPickerPiece(piece, s.time);
    return text;
}

int PickerFieldCount(const PickerState& s)
{
    int n = 0;
    for (const PickerPiece& piece : s.pieces)
        n += piece.letter != 0;
    return n;
}

int DaysInPickerMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0))
        return 29;
    // The remainder keeps the index inside the table even for a month of 0.
    return days[(month - 1 + 12) % 12];
}

// Brings a value back into low..high, wrapping at both ends. For days 1 to 31, 0 gives (-1 % 31 +
// 31) % 31 = 30 and so 31, while 32 gives 1. The added span is needed because the remainder of a
// negative number is negative.
int WrapPickerValue(int value, int low, int high)
{
    const int span = high - low + 1;
    return low + ((value - low) % span + span) % span;
}

// Changes only the selected field and never carries into the next: 59 seconds stepped up become 0
// and the minutes stay.
void StepPickerField(PickerState& s, int step)
{
    int index = 0;
    for (const PickerPiece& piece : s.pieces)
    {
        if (piece.letter == 0)
            continue;
        // The index advances for each field piece, matched or not, which keeps it in step with how
        // s.field counts.
        if (index++ != s.field)
            continue;
        SYSTEMTIME& t = s.time;
        switch (piece.letter)
        {
        case 'd': t.wDay = static_cast<std::uint16_t>(WrapPickerValue(t.wDay + step, 1, DaysInPickerMonth(t.wYear, t.wMonth))); break;
        case 'M': t.wMonth = static_cast<std::uint16_t>(WrapPickerValue(t.wMonth + step, 1, 12)); break;
        case 'y': t.wYear = static_cast<std::uint16_t>(WrapPickerValue(t.wYear + step, 1601, 9999)); break;
        case 'h':
        case 'H': t.wHour = static_cast<std::uint16_t>(WrapPickerValue(t.wHour + step, 0, 23)); break;
        case 'm': t.wMinute = static_cast<std::uint16_t>(WrapPickerValue(t.wMinute + step, 0, 59)); break;
        case 's': t.wSecond = static_cast<std::uint16_t>(WrapPickerValue(t.wSecond + step, 0, 59)); break;
        // Half a day either way is the same flip, so the direction of the step does not matter.
        case 't': t.wHour = static_cast<std::uint16_t>((t.wHour + 12) % 24); break;
        default: break;
        }
        // A new month or year may be shorter: 31 January stepped up by a month becomes 28 or 29
        // February.
        t.wDay = static_cast<std::uint16_t>(std::min<int>(t.wDay, DaysInPickerMonth(t.wYear, t.wMonth)));
        return;
    }
}

bool IsPickerTimeStyle(HWND hwnd)
{
    return (StyleOf(hwnd) & DTS_TIMEFORMAT) == DTS_TIMEFORMAT;
}

void ShowPickerText(HWND hwnd, PickerState& s)
{
    const std::string text = PickerText(s);
    // Goes straight to the default procedure, because this control's own WM_SETTEXT handling
    // refuses any text.
    DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    Redraw(hwnd);
}

void SetPickerFormat(HWND hwnd, PickerState& s, const char* format)
{
    // A null or empty format returns to the default for the window's style.
    if (format && *format)
        s.format = format;
    else
        s.format = IsPickerTimeStyle(hwnd) ? GetTimeFormat() : GetShortDateFormat();
    s.pieces = SplitPickerFormat(s.format);
    // The new format may have fewer fields, so the selection is pulled back to the last one, or to
    // 0 when there are none.
    s.field = std::min(s.field, std::max(0, PickerFieldCount(s) - 1));
    ShowPickerText(hwnd, s);
}

bool IsValidPickerTime(const SYSTEMTIME& t)
{
    // The month is checked before the day, since the day's upper limit is looked up from it.
    return t.wYear >= 1601 && t.wYear <= 9999 && t.wMonth >= 1 && t.wMonth <= 12 && t.wDay >= 1 &&
           t.wDay <= DaysInPickerMonth(t.wYear, t.wMonth) && t.wHour < 24 && t.wMinute < 60 && t.wSecond < 60;
}

void SetPickerToday(PickerState& s)
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    s.time.wYear = static_cast<std::uint16_t>(local.tm_year + 1900);
    s.time.wMonth = static_cast<std::uint16_t>(local.tm_mon + 1);
    s.time.wDay = static_cast<std::uint16_t>(local.tm_mday);
    s.time.wDayOfWeek = static_cast<std::uint16_t>(local.tm_wday);
    s.time.wHour = static_cast<std::uint16_t>(local.tm_hour);
    s.time.wMinute = static_cast<std::uint16_t>(local.tm_min);
    s.time.wSecond = static_cast<std::uint16_t>(local.tm_sec);
}

void PaintPicker(HWND hwnd, PickerState& s)
{
    PaintScope paint(hwnd);
    if (!paint)
        return;
    HDC dc = paint.Dc();
    Rect r = paint.Client();
    dc->FillRect(r, GetSysColor(COLOR_WINDOW));
    dc->DrawEdge(r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    // Time pickers get the arrow box even without DTS_UPDOWN; the text then ends where the box
    // begins.
    const bool arrows = IsPickerTimeStyle(hwnd) || (StyleOf(hwnd) & DTS_UPDOWN);
    Rect text = r;
    text.left += 2;
    if (arrows)
    {
        Rect box{r.right - PickerArrowWidth, r.top, r.right, r.bottom};
        text.right = box.left;
        dc->FillRect(box, GetSysColor(COLOR_3DFACE));
        const int middle = (box.top + box.bottom) / 2;
        const int x = (box.left + box.right) / 2;
        // Each pass draws one row of both triangles, 1, 3 and then 5 pixels wide: the upper one
        // grows downwards from its tip, the lower one upwards from its own.
        for (int row = 0; row < 3; ++row)
        {
            dc->FillRect({x - row, middle - 4 + row, x + row + 1, middle - 3 + row}, GetSysColor(COLOR_WINDOWTEXT));
            dc->FillRect({x - row, middle + 4 - row, x + row + 1, middle + 5 - row}, GetSysColor(COLOR_WINDOWTEXT));
        }
    }
    // PickerText gives nothing without a value, so a copy marked as having one supplies the text
    // to show in grey.
    const std::string shown = s.hasValue ? PickerText(s) : [&] {
        PickerState copy = s;
        copy.hasValue = true;
        return PickerText(copy);
    }();
    dc->SelectFont(ControlFont(hwnd));
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(GetSysColor(s.hasValue ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    dc->DrawText(shown, text, DT_SINGLELINE | DT_VCENTER);
}

LRESULT HandlePicker(HWND hwnd, PickerState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
        // The time must be set before the format, which builds and shows the text at once.
        SetPickerToday(s);
        SetPickerFormat(hwnd, s, nullptr);
        return 0;
    case DTM_GETSYSTEMTIME:
        // Without a value the caller's record is left untouched.
        if (!s.hasValue)
            return GDT_NONE;
        if (lParam)
            *reinterpret_cast<SYSTEMTIME*>(lParam) = s.time;
        return GDT_VALID;
    case DTM_SETSYSTEMTIME:
        if (static_cast<int>(wParam) == GDT_NONE)
        {
            s.hasValue = false;
            ShowPickerText(hwnd, s);
            return 1;
        }
        // A missing or out-of-range time is refused before anything is stored, so the old value
        // stays.
        if (!lParam || !IsValidPickerTime(*reinterpret_cast<const SYSTEMTIME*>(lParam)))
            return 0;
        s.time = *reinterpret_cast<const SYSTEMTIME*>(lParam);
        s.hasValue = true;
        ShowPickerText(hwnd, s);
        return 1;
    case DTM_SETFORMAT:
        SetPickerFormat(hwnd, s, reinterpret_cast<const char*>(lParam));
        return 1;
    case WM_SETTEXT:
        // The text follows the value; it is not set from outside.
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
        if (wParam == VK_LEFT || wParam == VK_RIGHT)
        {
            const int n = PickerFieldCount(s);
            // Moving left adds n - 1 rather than subtracting 1, so the result is never negative:
            // with 3 fields, 0 goes to 2. The check on n avoids dividing by zero when the format
            // holds only literals.
            if (n > 0)
                s.field = (s.field + (wParam == VK_RIGHT ? 1 : n - 1)) % n;
            return 0;
        }
        if (wParam == VK_UP || wParam == VK_DOWN)
        {
            // Stepping gives an empty picker its value back, starting from the time it last held.
            s.hasValue = true;
            StepPickerField(s, wParam == VK_UP ? 1 : -1);
            ShowPickerText(hwnd, s);
            return 0;
        }
        break;
    case WM_LBUTTONDOWN:
        SetFocus(hwnd);
        return 0;
    case WM_PAINT:
        PaintPicker(hwnd, s);
        return 0;
    default: break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

// The default for pickers without the time style; it must stay in the letters that IsPickerLetter
// knows, or they would show as plain text.
std::string GetShortDateFormat()
{
    return "dd/MM/yyyy";
}

std::string GetTimeFormat()
{
    return "HH:mm:ss";
}

LRESULT DateTimePickerWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DispatchWithState<PickerState>(hwnd, message, wParam, lParam, HandlePicker);
}

bool RegisterDateTimePickerClass()
{
    return RegisterControlClass(DateTimePickerClassName, DateTimePickerWindowProc, 0);
}

} // namespace platform
