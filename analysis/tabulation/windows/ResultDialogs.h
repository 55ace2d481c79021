#pragma once

#include "platform/win/WinTypes.h"

// Small services around the current result that the analysis windows share:
// the choice of the population stratum, the result's title and comment, and
// the offer of the correspondence map of a large enough table.
namespace quorin
{

inline constexpr const char* StrataDialogTemplate = "IDD_300_CHSTRATE";
inline constexpr const char* LegendDialogTemplate = "IDD_300_LEGENDE";

enum StrataControl : int
{
    StrataApply = 1,
    StrataClose = 2,
    StrataNew = 3,
    StrataModify = 4,
    StrataDelete = 5,
    StrataList = 6,
    StrataCharacterise = 8,
    StrataDefinition = 10,
};

enum LegendControl : int
{
    LegendTitleEdit = 4,
    LegendCommentEdit = 5,
    LegendFrozenCheck = 9,
};

// "Strates de population", then by its button: 1 the chosen stratum made
// current and applied when it is not already, 3 a new stratum, 4 the chosen
// one modified, 2 nothing. The button that ended it (-1 when it could not
// open).
int ChooseStratum();
platform::INT_PTR StrataDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                   platform::LPARAM lParam);

// "Titre et commentaire": the title and the comment of the current result,
// "&Ne plus modifier" ticked at opening. OK stores both texts and whether
// they stay as typed when the result is computed again; 1 when confirmed.
int EditResultLegend();
platform::INT_PTR LegendDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                   platform::LPARAM lParam);

// From 4 rows and 4 columns, the analysis window gets its "Afc" command;
// 1 when it was sent.
int OfferCorrespondenceMap();

} // namespace quorin
