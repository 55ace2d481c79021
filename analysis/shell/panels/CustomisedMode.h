#pragma once

#include <string>

// The customised deployment of the program: switched on when a customisation
// file "oem.ini" lies among the program's files and [Quorin] OEM of
// Quorin.ini names a number. It replaces the panel template, the logo, the
// backgrounds, the product image and any interface text.
namespace quorin
{

struct CustomisedModeState
{
    int number = 0;   // CustomisedMode: 0 standard
    bool read = false;
    std::string customisationFile; // the oem.ini found at start-up, empty when none
    bool textsLoaded = false;
    std::string texts; // the texts-replacement file, whole
};

CustomisedModeState& Customisation();
inline int CustomisedMode() { return Customisation().number; }

// Looks for the customisation file, then reads [Quorin] OEM (only when the
// file was found). Called once at start-up; tests may call it again.
void ReadCustomisedModeNumber();
// Forgets the mode and the loaded texts (tests).
void ResetCustomisedMode();
// The [OEM] value of the key, empty by default (at most 254 characters).
std::string ReadCustomisedKey(const std::string& key);
// Customised mode only: the [OEM] value of the key (the key itself by default)
// found among the program's files as a picture; false otherwise.
bool FindCustomisedBitmap(const std::string& key, std::string* path);

// The logo of a variant (0 home and side panels, 1 start screen and about
// box, 2 other): 7012, 7002 or 7000 plus 100 x screen language; 0 in
// customised mode, where no logo is drawn.
int HomeLogoId(int variant, int screenLanguage);

// What a panel background shows: the program's picture 6000 + 10 x variant in
// standard mode, the customisation's "fond" picture in customised mode, or
// nothing when the customisation has none.
struct PanelBackground
{
    int resourceId = 0;      // 0: not a program picture
    std::string picturePath; // the customisation's own picture
};
PanelBackground ChoosePanelBackground(int variant);

// The interface text replaced in place when the texts file names it (only in
// customised mode; the file is read on first use).
void ApplyCustomisedText(std::string& text);
// The replacement rule on a texts file held in memory.
bool FindCustomisedReplacement(const std::string& file, const std::string& text, std::string* replacement);

} // namespace quorin
