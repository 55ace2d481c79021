#pragma once

// Fills the slots through which the side panel, the coding panel and the
// survey document reach the text workshop.
namespace quorin
{

void InstallTextWorkshopServices();

} // namespace quorin
