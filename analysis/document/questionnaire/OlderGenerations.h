#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct QuestionRecord;

// Surveys of older generations: the Macintosh one (numbers in the other byte
// order, texts in the Macintosh character set), converted once on opening,
// and the DOS one (Q, N, D and C text files in the OEM character set),
// imported into a new survey.
namespace quorin
{

struct SurveyDocument;

// In place, byte by byte; LF and DEL are removed.
void ConvertMacText(std::string& text);
// The OEM (DOS) character set to the program's.
void ConvertOemText(std::string& text);

// Pass 9's work on one record: each numeric field's bytes reversed over its width.
void SwapRecordNumbers(const SurveyDocument& doc, unsigned char* record);
// Converts the open survey from the other byte order; byteSwapped is cleared
// only when every step succeeded. False when the answers were left unchanged.
bool ConvertByteOrder(SurveyDocument& doc);

// One DOS field from at: up to CR (an LF after it skipped). 0 read, 1 invalid
// (longer than 250 characters, past the end, or a number field holding
// something else than digits, '.' and blanks; blanks are dropped there).
int ReadDosField(const std::string& bytes, std::size_t& at, std::string& out, bool number);

struct DosQuestion
{
    std::unique_ptr<QuestionRecord> record;
    int width = 0;   // of each answer in a D record
    int answers = 0; // answers per observation
};

// The N file: the question count and the survey's title. False when invalid.
bool ParseDosHeader(const std::string& bytes, int& count, std::string& title);
// The Q file's questions, converted. False when invalid.
bool ParseDosQuestions(const std::string& bytes, int count, std::vector<DosQuestion>& questions);
// The D file's observations as answer records of the survey (whose layout is
// set), appended to records. False when a record is invalid.
bool BuildDosRecords(const SurveyDocument& doc, const std::vector<DosQuestion>& questions, const std::string& bytes,
                     std::string& records, int& count);
// The C file's texts in the open answers form.
std::string ConvertDosTexts(const std::string& bytes);

// Imports the DOS survey of which chosen is one file into the open (empty)
// survey; it asks for the new survey's name. 1 imported, 0 not.
int ImportDosSurvey(SurveyDocument& doc, const std::string& chosen);

} // namespace quorin
