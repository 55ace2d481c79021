#pragma once

#include "platform/gdi/Geometry.h"
#include "platform/win/WinTypes.h"

#include <string>
#include <vector>

namespace platform
{
class DeviceContext;
}

// The typology dialog "IDD_300_DEFTYPO" ("Typologie interactive") over the
// class table, and the drawing of the class centres over a factor map.
namespace quorin
{

struct TypologyClass;

inline constexpr const char* TypologyTemplate = "IDD_300_DEFTYPO";

// What the dialog edits until OK.
struct TypologyDialogState
{
    std::vector<std::string> names;
    int selection = 0;
};

// Two classes made at the first opening (then placed at the next
// placing); the dialog; true when it ended with OK.
bool EditTypology();
platform::INT_PTR TypologyDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                     platform::LPARAM lParam);

// One class centre at the map origin in its drawing mode: plain (shape and
// name), picked (nothing) or moving (an outline, no fill).
void DrawClassCentre(platform::DeviceContext& dc, const TypologyClass& c, int classIndex, int mode,
                     platform::Point origin, int lineHeight);
// Every class centre over the map drawn last (the dragged one as its
// outline): the overlay painted over the map's bitmap.
void DrawTypologyOverlay(platform::DeviceContext& dc, platform::Point origin, int lineHeight);

} // namespace quorin
