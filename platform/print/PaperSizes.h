#pragma once

#include <string>

// Paper by the Windows device-mode paper codes (1 letter, 5 legal, 9 A4 ...),
// sizes in tenths of a millimetre.
namespace platform
{

constexpr int PaperOrientationPortrait = 1;
constexpr int PaperOrientationLandscape = 2;
constexpr int PaperCodeA4 = 9;

struct PaperSize
{
    int width = 0;
    int height = 0;
};

// The size of a paper code (A4 for an unknown code), width and height
// exchanged in landscape.
PaperSize GetPaperSize(int paperCode, int orientation);
bool IsKnownPaperCode(int paperCode);
// The print system's media name of the paper ("iso_a4_210x297mm"), or a
// custom size name made from the paper's size for codes it has no name for.
std::string GetPaperMediaName(int paperCode);

} // namespace platform
