#pragma once

#include <string>

// The observations on the printer through the program's own printing, where
// the layout program that prints them is not installed.
namespace quorin
{

struct SurveyDocument;

// Every selected observation as a card of each question's name and answer,
// written into `path`; false when the file could not be written.
[[nodiscard]] bool WriteObservationsText(SurveyDocument& doc, const std::string& path);
// The same text, in the run's temporary folder, printed and removed; false
// when it could not be written or the print job failed.
[[nodiscard]] bool PrintObservationsText(SurveyDocument& doc);

} // namespace quorin
