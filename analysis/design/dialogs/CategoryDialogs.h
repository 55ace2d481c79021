#pragma once

#include "platform/win/WinTypes.h"

#include <string>
#include <vector>

struct QuestionRecord;

// The categories' helpers of the question dialog: the choice of a scale
// (IDD_128_ECHELLES) and the scores of the categories (IDD_128_VALEURS).
namespace quorin
{

struct SurveyDocument;

inline constexpr const char* ScalesTemplate = "IDD_128_ECHELLES";
inline constexpr const char* ScoresTemplate = "IDD_128_VALEURS";

// The scales offered: the categories of every scale question, then the predefined ones, without repeats.
std::vector<std::string> ScaleChoices(const SurveyDocument& doc);
// The chosen scale goes into the control of the dialog; 1 on OK.
int OpenScalesDialog(const SurveyDocument& doc, platform::HWND dialog, int control);
// The list line of category k (from 1): the label padded or cut to 38
// characters, " =" and the score ("%s =% 3g"; nothing after '=' without score).
std::string ScoreLine(const QuestionRecord& question, int k);
// 1 on OK; the scores typed are kept in the question as they are typed.
// "Edition auto..." is offered on the working question (the question
// template) only, the record the designer's automatic scores edit.
int OpenScoresDialog(QuestionRecord& question, bool workingQuestion);

} // namespace quorin
