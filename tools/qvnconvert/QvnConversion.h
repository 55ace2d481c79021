#pragma once

#include <string>

// Reads the questionnaire element of a newer-format study file and its
// indexed answers file, and writes the questionnaire file with its answers
// and open answers files beside the target.
namespace qvnconvert
{

enum class Outcome : int
{
    Written = 0,
    Unreadable = 1, // the study file or its questionnaire could not be read
    AnswersRefused = 2,
    NotWritten = 3,
};

Outcome ConvertSurvey(const std::string& studyPath, const std::string& questionnairePath);

} // namespace qvnconvert
