#pragma once

#include "analysis/tabulation/windows/MapDialogs.h"
#include "platform/win/WinTypes.h"

// "IDD_161_OPTAFC" (the map's option bits and the coloured names),
// "IDD_161_DIMAFC" (map scale and square size) and the axes of the
// correspondence map.
namespace quorin
{

struct MapBlock;

// What the dialog edits while it is open.
struct CaOptionsState
{
    ResultTable* table = nullptr;
};
struct CaDimensionsState
{
    MapBlock* block = nullptr;
};

platform::INT_PTR CaOptionsProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                platform::LPARAM lParam);
platform::INT_PTR CaDimensionsProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                   platform::LPARAM lParam);

bool EditCorrespondenceOptions(ResultTable& table);
bool EditCorrespondenceDimensions(ResultTable& table);

// The axes dialog's answer "Calculer": every axis computed, then the listing.
inline constexpr int CaComputeAndList = 22;
// "Choix des facteurs sur les axes" of the map: OK stores the axes (and
// computes the factors they need), "Calculer" computes all of them and shows
// the correspondence listing of the table. 0 cancelled, 1 OK, 22 "Calculer".
int ChooseCorrespondenceAxes(ResultTable& table);

class CorrespondenceMapDialogs : public MapDialogs
{
public:
    bool EditOptions(ResultTable& table) override { return EditCorrespondenceOptions(table); }
    bool EditDimensions(ResultTable& table) override { return EditCorrespondenceDimensions(table); }
    bool ChooseAxes(ResultTable& table) override { return ChooseCorrespondenceAxes(table) != 0; }
};

} // namespace quorin
