#pragma once

// The repair of the answers file that follows a count which met category
// codes outside their questions' ranges.
namespace quorin
{

struct SurveyDocument;

// One pass over every record of the answers file: a closed answer position
// whose code exceeds its question's category count, or that follows an empty
// position, becomes 0 (no answer); a code answer loses its leading and
// trailing blanks (not counted). A question with more than 255 categories is
// given 255 first. The file is replaced whole when any byte changed, and left
// as it was when the new one cannot be written. The number of closed
// positions cleared, or -1 when the file could not be read or replaced.
int RepairAnswerCodes(SurveyDocument& doc);

// After a count that met codes outside their range (or any count in debug
// mode): asks whether to correct the answers file, asked even in silent mode
// while debugging; on yes the previous file is kept as "<answers>.bak", then
// repaired. 0 when answered no (the file untouched), -1 when the copy or the
// repair failed, else the number of positions cleared.
int AskAndRepairAnswerCodes(SurveyDocument& doc);

// The repair of the whole answers file, with "# rectifications" shown when
// there were any. Nothing happens without an answers file.
void RectifyAnswersFile(SurveyDocument& doc);

} // namespace quorin
