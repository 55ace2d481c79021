#pragma once

#include "analysis/tabulation/windows/MapDialogs.h"
#include "platform/win/WinTypes.h"

// "IDD_161_OPTAFC" (the map's option bits and the coloured names) and
// "IDD_161_DIMAFC" (map scale and square size) of the correspondence map.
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

class CorrespondenceMapDialogs : public MapDialogs
{
public:
    bool EditOptions(ResultTable& table) override { return EditCorrespondenceOptions(table); }
    bool EditDimensions(ResultTable& table) override { return EditCorrespondenceDimensions(table); }
};

} // namespace quorin
