#pragma once

#include <string>
#include <vector>

// The texts of the principal components result: the notes (the analysis and
// its variables), the title by display mode and the commentary, built each
// time the result's titles are rebuilt.
namespace quorin
{

struct MapBlock;

// A paper text of the factorial results by its number, or its French text
// (UTF-8 in the sources) while the table has none of that number.
std::string FactorPaperText(int number, const char* frenchUtf8);
// The text's "#" filled in order with the arguments (the message placeholders).
std::string FillFactorText(std::string text, const std::vector<std::string>& arguments);

// The commentary's line that says the survey's weight is on but not applied
// (the factorial passes count each observation once), "" when it is off.
std::string WeightNotAppliedSentence();

std::string AcpNotesText();
std::string AcpTitle(const MapBlock& block);
// shownObservations: the points the map shows; hiddenByAngle: those the
// projection threshold hides.
std::string AcpCommentText(const MapBlock& block, int shownObservations, int hiddenByAngle);
// Notes, title (unless frozen) and commentary into the current result.
void UpdateAcpTexts();

} // namespace quorin
