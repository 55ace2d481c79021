#pragma once

#include "analysis/document/listing/TextTransfer.h"

// Where the analysis program sends a produced text besides the printer and
// the clipboard: the report, through the result transfer, and a copy under a
// name the user chooses.
namespace quorin
{

class ProducedTextTargets : public TextFileTargets
{
public:
    void AppendToReport(const std::string& path) override;
    // Asks for the name; the copy replaces that file whole, or leaves it as it
    // was with a message when it cannot be written.
    void SaveTextFileAs(const std::string& path) override;
};

// The save dialog's kind of produced texts.
inline constexpr int ProducedTextFileKind = 16;

// The view of the automatic analysis's results window, the targets of
// produced texts and the chart drawing, installed once at start-up.
void InstallTabulationServices();

} // namespace quorin
