#pragma once

#include "analysis/analyses/factor/FactorMapModel.h"
#include "platform/win/WinTypes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform
{
class Bitmap;
class DeviceContext;
}

// The factor map window (class "QUORIN AFM"): the scrollable child of an
// analysis dialog that paints the result from an off-screen bitmap, lets
// the user drag and park the labels and shows what lies under the mouse.
// One at a time. A drag is drawn as an overlay over the repainted bitmap.
namespace quorin
{

inline constexpr const char* FactorMapClass = "QUORIN AFM";

struct FactorMapWindowState
{
    platform::HWND window = nullptr;
    std::shared_ptr<platform::Bitmap> bitmap;
    int scrollX = 0;
    int scrollY = 0;
    int rangeX = 0;
    int rangeY = 0;
    // The label dragged (kind 0 none), its rectangle when the drag began,
    // the focus rectangle now and the mouse position last seen.
    int dragKind = 0;
    int dragIndex = 0;
    platform::Rect dragStart;
    platform::Rect focus;
    platform::Point last;
    // The point information window and the observations the last click picked (0-based).
    platform::HWND info = nullptr;
    std::vector<int> picked;
};

FactorMapWindowState& FactorMap();

// What the analysis that owns the map window gives it; while a member is
// empty the principal components' own is used.
struct FactorMapOwner
{
    std::function<void(platform::DeviceContext&, int clientWidth, int clientHeight)> draw;
    std::function<void()> refresh;
    std::function<bool()> active;
    // Its own movable labels: hit test (kind and 1-based index) and the box.
    std::function<bool(platform::Point, int&, int&)> hitLabel;
    std::function<LabelBox*(int kind, int index)> label;
    // Whether a click describes the points under it, and their description.
    std::function<bool()> pointsClickable;
    std::function<std::string(const std::vector<int>& picked)> pointInfo;
};
FactorMapOwner& MapOwner();
// The owner's drawing, refresh and labels.
void DrawMapOwnerResult(platform::DeviceContext& dc, int clientWidth, int clientHeight);
void RefreshMapOwner();
LabelBox* MapOwnerLabel(int kind, int index);
// The typology's class centre under the point (drawing coordinates), -1 none.
int HitTestClassCentre(platform::Point p);

platform::LRESULT FactorMapWindowProc(platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                                      platform::LPARAM lParam);
// The child over the rectangle (dialog coordinates) of the dialog's control.
platform::HWND CreateFactorMapWindow(platform::HWND dialog, int control);
void RenderFactorMapBitmap(platform::HWND window);
void UpdateMapScrollRange(platform::HWND window);
// The label under the point (drawing coordinates): kind and 1-based index, or false.
bool HitTestMapLabel(platform::Point p, int& kind, int& index);
// The mouse press of the map at client point p.
void OnFactorMapMouseDown(platform::HWND window, platform::Point p);
void OnFactorMapMouseMove(platform::HWND window, platform::Point p);
void OnFactorMapMouseUp(platform::HWND window);
void OnFactorMapDoubleClick(platform::HWND window, platform::Point p);
// The observations whose point rectangle holds p, and their information text.
std::vector<int> PickObservations(platform::Point p);
std::string PointInfoFor(const std::vector<int>& picked);
// Registers the window class's procedure with the program's view classes.
void InstallFactorMapWindow();

} // namespace quorin
