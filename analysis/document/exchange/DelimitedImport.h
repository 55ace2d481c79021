#pragma once

#include "analysis/document/exchange/ExchangeSettings.h"

#include <functional>
#include <string>

// Import of answers from a delimited text file into the open survey: each
// line a new observation (append mode) or the new answers of the observation
// of its rank (update mode), the fields mapping onto the transfer-marked
// questions in questionnaire order.
namespace quorin
{

struct SurveyDocument;

enum class ImportOutcome
{
    Imported,
    Cancelled,    // the user ended it at a warning
    NotConform,   // no observation in the file: message shown
    Unreadable,   // the file could not be opened
    NoRoom,       // not enough disk space: message shown
    WriteFailed,  // the answer files could not be replaced: message shown
};

struct DelimitedImportRun
{
    bool update = false;
    // Category labels compared without blanks and by words.
    bool tolerantLabels = true;
    // Lines at the start of the file that are not imported, empty ones too.
    int skipLines = 0;
    // A question of the import: 1 yes, 2 no, 3 cancel. By default the
    // program's message box on the message buffer.
    std::function<int(const std::string& text, bool withCancel)> ask;
};

// The category of a field: 0 for the non-response label or an empty text,
// 1 to NbModalites, -1 when no label matches.
int FindCategoryByLabel(const SurveyDocument& doc, int question, const std::string& text, bool tolerant);
// A missing or empty text, or one made only of the missing character.
bool IsBlankField(const std::string& text, char missingChar);

// The file is never rewritten; the answer files change only when the whole
// import succeeded, each through a temporary file renamed over it.
ImportOutcome ImportAnswersFromText(SurveyDocument& doc, const std::string& path, const ExchangeSettings& settings,
                                    const DelimitedImportRun& run = {});

} // namespace quorin
