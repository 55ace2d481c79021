#pragma once

// Fills the slots through which the side panel, the coding panel and the
// survey document reach the text workshop.
namespace quorin
{

void InstallTextWorkshopServices();
// The workshop first among the main window's views: the keys it hands to
// the active view (Escape, F1 to F12) and the closing of the active view
// reach it. Installed after the other views' chains.
void InstallTextWorkshopView();

} // namespace quorin
