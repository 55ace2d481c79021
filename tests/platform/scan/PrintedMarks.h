#pragma once

#include "platform/scan/GreyPage.h"
#include "platform/scan/PageFrame.h"

#include <string>

namespace scantest
{

// Prints text in black on the page, fitted into the rectangle's height,
// starting at its left side (page pixels).
void PrintText(platform::GreyPage& page, const platform::ScanRectangle& where, const std::string& text);
// Prints the EAN-8 barcode of seven digits (the check digit is added)
// across the rectangle; returns the eight digits it encodes.
std::string PrintEan8(platform::GreyPage& page, const platform::ScanRectangle& where, const std::string& digits);

} // namespace scantest
