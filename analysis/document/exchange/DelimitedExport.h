#pragma once

#include "analysis/document/exchange/ExchangeSettings.h"

#include <functional>
#include <string>

// Export of the open survey's answers to a delimited text file: one line per
// observation, one field per answer slot of each marked question.
namespace quorin
{

struct SurveyDocument;

// The text of one answer as the export writes it.
std::string FormatClosedForExport(const SurveyDocument& doc, const ExchangeSettings& settings, int question,
                                  int category);
std::string FormatScaleForExport(const SurveyDocument& doc, const ExchangeSettings& settings, int question,
                                 int category);
std::string FormatShortForExport(const ExchangeSettings& settings, int value);
std::string FormatLongForExport(const ExchangeSettings& settings, long value);
std::string FormatDecimalForExport(const ExchangeSettings& settings, double value);

// The names line (without its line end) of the marked questions.
std::string BuildExportNamesLine(const SurveyDocument& doc, const ExchangeSettings& settings);

enum class ExportOutcome
{
    Written,
    NothingMarked,
    WriteFailed, // the file is removed, message 866 shown
};

struct DelimitedExportRun
{
    // Only the observations of the current stratum (when one is current).
    bool stratumOnly = false;
    // A test's way to make the writing of a block fail.
    std::function<bool()> blockWriteCheck;
};

// Writes the marked questions of every observation (or of the current
// stratum's) to path through a temporary file renamed at the end; the export
// marks are cleared afterwards.
ExportOutcome ExportAnswersToFile(SurveyDocument& doc, const std::string& path, const ExchangeSettings& settings,
                                  const DelimitedExportRun& run = {});

} // namespace quorin
