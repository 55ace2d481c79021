#pragma once

#include "analysis/document/exchange/ExchangeSettings.h"

#include <string>

// A delimited data file (one observation a line, one variable a column)
// opened as a new survey: the columns' values decide each question's type,
// then the lines are imported as observations.
namespace quorin
{

struct SurveyDocument;

struct TabulatedOptions
{
    int startLine = 1;
    bool namesLine = true;
    bool grouping = false;
};
TabulatedOptions& TheTabulatedOptions();

// Builds the questions of the file into the (empty) document; 0 when a line
// is too long (message shown) or the file cannot be read.
int AnalyseTabulatedFile(SurveyDocument& doc, const std::string& path, const ExchangeSettings& settings,
                         const TabulatedOptions& options);
// The type of each question from the evidence of its column.
void DecideDetectedTypes(SurveyDocument& doc);
// Adjacent questions named like Q1, Q2, Q3 become one multiple question.
void GroupNumberedColumns(SurveyDocument& doc);

// The analysed survey saved as target, and the file's lines (from the start
// line) imported into it. 1 when created; 0 with no file of it left.
int CreateSurveyFromTabulatedFile(SurveyDocument& doc, const std::string& path, const std::string& target,
                                  const ExchangeSettings& settings, const TabulatedOptions& options);

} // namespace quorin
