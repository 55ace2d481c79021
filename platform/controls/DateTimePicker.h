#pragma once

#include "platform/win/WinTypes.h"

#include <string>

// The date and time picker ("SysDateTimePick32"): one date or time shown in
// a display format, field by field. The short date format by default;
// DTS_TIMEFORMAT shows the time with up-down arrows; DTM_SETFORMAT gives a
// custom format (d dd M MM yy yyyy h hh H HH m mm s ss t tt, quoted text
// shown as it stands). DTM_SETSYSTEMTIME with GDT_NONE leaves it without a
// value; DTM_GETSYSTEMTIME answers GDT_VALID or GDT_NONE. The window text is
// the displayed text (empty without a value). Left and Right choose a field,
// Up and Down change it.

namespace platform {

constexpr const char* DateTimePickerClassName = "SysDateTimePick32";

constexpr unsigned DTS_UPDOWN = 0x0001;
constexpr unsigned DTS_SHOWNONE = 0x0002;
constexpr unsigned DTS_SHORTDATEFORMAT = 0x0000;
constexpr unsigned DTS_LONGDATEFORMAT = 0x0004;
constexpr unsigned DTS_TIMEFORMAT = 0x0009;

constexpr unsigned DTM_FIRST = 0x1000;
constexpr unsigned DTM_GETSYSTEMTIME = DTM_FIRST + 1;
constexpr unsigned DTM_SETSYSTEMTIME = DTM_FIRST + 2;
constexpr unsigned DTM_SETFORMAT = DTM_FIRST + 5;

constexpr int GDT_ERROR = -1;
constexpr int GDT_VALID = 0;
constexpr int GDT_NONE = 1;

// The system's short date format: "dd/MM/yyyy", as the French interface has it.
std::string GetShortDateFormat();
// The time format the picker shows with DTS_TIMEFORMAT.
std::string GetTimeFormat();

LRESULT DateTimePickerWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
[[nodiscard]] bool RegisterDateTimePickerClass();

} // namespace platform
