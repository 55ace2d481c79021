/*
 * Carries the print settings from one run to the next through a section of the program's ini file.
 * KeepChosenPrinter writes the entries as text, and LoadChosenPrinter reads the same keys back,
 * replacing a paper, orientation or property it does not recognise by a default. The keys are the
 * only link between the two, so renaming one loses the value kept under the old name.
 */
#include "analysis/document/listing/KeptPrinter.h"

#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "platform/controls/dialogs/PrinterPropertiesDialog.h"
#include "platform/print/PaperSizes.h"

#include <cstdlib>
#include <span>
#include <string>

namespace quorin
{

namespace
{

constexpr const char* NameKey = "Nom";
constexpr const char* PaperKey = "Papier";
constexpr const char* OrientationKey = "Orientation";
constexpr const char* SidesKey = "RectoVerso";
constexpr const char* ColourKey = "Couleur";

// A kept property the printer dialog offers, else the printer's default.
std::string ReadProperty(const char* key, std::span<const platform::PrinterPropertyChoice> choices)
{
    const std::string kept = ReadIniString(PrinterSection, key, "", QuorinIni());
    for (const platform::PrinterPropertyChoice& c : choices)
        if (kept == c.keyword)
            return kept;
    return {};
}

// The whole entry must be a number: "9" gives 9, while "9x", an empty entry or an absent one gives
// the fallback.
int ReadNumber(const char* key, int fallback)
{
    const std::string text = ReadIniString(PrinterSection, key, "", QuorinIni());
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    return text.empty() || *end != '\0' ? fallback : static_cast<int>(value);
}

} // namespace

platform::PrintSettings LoadChosenPrinter(const char* documentName)
{
    platform::PrintSettings settings;
    settings.documentName = documentName;
    settings.printerName = ReadIniString(PrinterSection, NameKey, "", QuorinIni());
    const int paper = ReadNumber(PaperKey, platform::PaperCodeA4);
    // An entry can be a valid number and still name no known paper, so the code is checked again
    // after parsing.
    settings.paperCode = platform::IsKnownPaperCode(paper) ? paper : platform::PaperCodeA4;
    const int orientation = ReadNumber(OrientationKey, platform::PaperOrientationPortrait);
    // Any value other than landscape, known or not, ends as portrait.
    settings.orientation = orientation == platform::PaperOrientationLandscape ? orientation
                                                                              : platform::PaperOrientationPortrait;
    settings.sides = ReadProperty(SidesKey, platform::SidesChoices);
    settings.colorMode = ReadProperty(ColourKey, platform::ColourChoices);
    return settings;
}

void KeepChosenPrinter(const platform::PrintSettings& settings)
{
    // Values are stored unchecked because the checks are made on loading. A failed write is
    // ignored, and the next load then finds the former entry or a default.
    const std::string& ini = QuorinIni();
    (void)WriteIniString(PrinterSection, NameKey, settings.printerName.c_str(), ini);
    (void)WriteIniString(PrinterSection, PaperKey, std::to_string(settings.paperCode).c_str(), ini);
    (void)WriteIniString(PrinterSection, OrientationKey, std::to_string(settings.orientation).c_str(), ini);
    (void)WriteIniString(PrinterSection, SidesKey, settings.sides.c_str(), ini);
    (void)WriteIniString(PrinterSection, ColourKey, settings.colorMode.c_str(), ini);
}

} // namespace quorin
