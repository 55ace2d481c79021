#pragma once

#include <cstddef>
#include <string>

class QuestionnaireDescription;
struct QuestionRecord;

// The older text form of the questionnaire file (versions 1000 to 2999): a
// sequence of NUL-ended text fields, header first, then each question.
namespace quorin
{

// The longest field the reader takes; a longer one fails the read.
inline constexpr std::size_t OlderFieldLimit = 32000;

// Mode 1 reads the header and the question count only. 0 read, 1 failed
// (a field that is too long or lies past the end of the data). Texts longer
// than their record field are cut; the questions read before a failure stay.
[[nodiscard]] int ReadOlderSurveyBytes(const char* bytes, std::size_t size, QuestionnaireDescription& description,
                                       int mode);
// Reads the description's file (its filePath) whole; 1 when it cannot be read.
[[nodiscard]] int ReadOlderSurveyFile(QuestionnaireDescription& description, int mode);

// The file image of the description in the older form, version 1010 or 2000.
std::string WriteOlderSurveyBytes(const QuestionnaireDescription& description, int version);
// Replaces the description's file with that image; false when it could not.
bool WriteOlderSurveyFile(const QuestionnaireDescription& description, int version);

// One question's fields appended to the image.
void WriteOlderQuestion(const QuestionRecord& record, std::string& out);

} // namespace quorin
