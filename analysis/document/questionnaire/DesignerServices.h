#pragma once

#include <string>

struct QuestionRecord;

// The questionnaire designer's small services on one question that loading
// and the older forms need: category labels, display formats and their kinds.
namespace quorin
{

// CR and TAB become ';', LF is dropped; at most 255 labels, each trimmed and
// cut to 511 characters, an empty label becoming "???". Gives the count.
int NormalizeCategoryLabels(std::string& text);
// Recounts a closed question's categories from its text: 4 (count kept) for
// an empty text, 12 (count kept) for more than 255 labels, else 0.
int ApplyCategoryText(QuestionRecord& record);
// The display format of a date question from its mask kind.
void SetDefaultFormat(QuestionRecord& record, int dateMaskKind);
// The mask kind (1 to 5) that a date format names; 1 when it names none.
int DateMaskKind(const char* format);
// Code questions: 0 without format, 12 "Mail", 13 a pattern, else 11 with the
// code length fixed to the format's; date questions: the mask kind; others 0.
int DeriveFormatKind(QuestionRecord& record);

} // namespace quorin
