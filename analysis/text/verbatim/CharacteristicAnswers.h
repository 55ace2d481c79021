#pragma once

#include <vector>

// The characteristic answers: the most specific answers of each category of
// the lexical table's criterion, listed in the verbatim window, and the
// variable that keeps their ranks ("&Recoder").
namespace quorin
{

struct SurveyDocument;
struct VerbatimSource;
class TextLexicon;

// The variable's computation: each observation's rank in the listing.
inline constexpr int CharacteristicRanksComputation = 25;
inline constexpr int NotListedRank = 32767;

// Each group of the listing is cut and upper-cased by the words the current
// lexical table shows for its category, marked in the lexicon; a category
// without any is left out.
void MarkGroupsBySpecificWords(VerbatimSource& source, TextLexicon& lexicon);

// "Réponses caractéristiques", a numeric variable of 4-byte values whose
// value is the observation's rank (NotListedRank when it was not listed);
// false when it could not be added (the survey is then as it was).
bool AppendCharacteristicAnswersVariable(SurveyDocument& doc, const std::vector<int>& ranks);

// From the workshop's table views, over the criterion of its lexical table:
// the selection "IDD_200_VERBAT4", the listing in the verbatim window and,
// when it closes on "&Recoder", the variable. The verbatim flags, the marks
// of the lexicon and the table's presented words are as before afterwards.
// 0 when nothing was listed (no table, cancelled, not written).
int RunCharacteristicAnswers(SurveyDocument& doc);

} // namespace quorin
