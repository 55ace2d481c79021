#pragma once

#include "platform/win/WinConstants.h"
#include "platform/win/WinTypes.h"

// The colour chooser's own controls, drawn by hand: a grid of colour cells
// (the basic and the custom colours), the hue/saturation field and the
// luminosity bar. Each tells its parent of a change made by the user with
// WM_COMMAND (its id, code ...N_CHANGE); changes made by messages are silent.

namespace platform {

constexpr const char* ColorGridClassName = "SuiteColorGrid";
constexpr const char* ColorFieldClassName = "SuiteColorField";
constexpr const char* LuminosityBarClassName = "SuiteLuminosityBar";

// Grid: wParam columns, lParam rows (at most 64 cells; all white at first).
constexpr UINT CGM_SETLAYOUT = WM_USER + 1;
// wParam cell, lParam ColorRef; GETCOLOR returns the colour (0 for no cell).
constexpr UINT CGM_SETCOLOR = WM_USER + 2;
constexpr UINT CGM_GETCOLOR = WM_USER + 3;
// wParam cell, or -1 for none; GETSEL returns the cell or -1.
constexpr UINT CGM_SETSEL = WM_USER + 4;
constexpr UINT CGM_GETSEL = WM_USER + 5;
// The cell under a client point (lParam MAKELPARAM(x, y)), or -1; and the
// client rectangle of a cell (wParam cell, lParam Rect*).
constexpr UINT CGM_HITTEST = WM_USER + 6;
constexpr UINT CGM_GETCELLRECT = WM_USER + 7;
constexpr UINT CGN_SELCHANGE = 1;

// Field: wParam hue (0..239), lParam saturation (0..240); GET returns MAKELONG(hue, saturation).
// POINTOF returns the client point of a hue and saturation as MAKELONG(x, y).
constexpr UINT CFM_SETHUESAT = WM_USER + 1;
constexpr UINT CFM_GETHUESAT = WM_USER + 2;
constexpr UINT CFM_POINTOF = WM_USER + 3;
constexpr UINT CFN_CHANGE = 1;

// Bar: wParam MAKELONG(hue, saturation), lParam luminosity (0..240); GETLUM returns it.
// POINTOF: wParam a luminosity, returns the client y of it.
constexpr UINT CLM_SETHLS = WM_USER + 1;
constexpr UINT CLM_GETLUM = WM_USER + 2;
constexpr UINT CLM_POINTOF = WM_USER + 3;
constexpr UINT CLN_CHANGE = 1;

// Registers the three classes once; false when a class of one of these
// names exists with another procedure.
[[nodiscard]] bool RegisterColorPickerClasses();

} // namespace platform
