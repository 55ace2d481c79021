#pragma once

#include "platform/win/WinTypes.h"

// The modal dialogs of the principal components analysis and its maps: the
// criteria ("IDD_210_CRITACPM"), the graph options ("IDD_180_OPTACP"), the
// dimensions ("IDD_180_DIMACP"), the choice of axes ("IDD_161_AXESAF",
// components variant) and the presentation of the observations
// ("IDD_300_REPIND"). Each edits copies and writes the map block back on OK.
namespace quorin
{

// True when confirmed: the chosen criteria and the non-response rule stored.
bool ChooseAcpCriteria();
bool EditAcpOptions();
bool EditAcpDimensions();
// 0 cancelled, 1 OK, 22 "Calculer".
int ChooseComponentAxes();
bool EditObservationPresentation();

platform::INT_PTR AcpCriteriaProc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);
platform::INT_PTR AcpOptionsProc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);
platform::INT_PTR AcpDimensionsProc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);
platform::INT_PTR ComponentAxesProc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);
platform::INT_PTR ObservationPresentationProc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);

} // namespace quorin
