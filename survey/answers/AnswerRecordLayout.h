#pragma once

#include <cstdint>
#include <string>

// The answers file (.rep) and the open answers file (.ouv) as both programs
// read and write them: a 320-byte header (the structure signature, the
// observation count, the questionnaire version), then one record per
// observation (a 16-byte record header and the fields of the questions in
// questionnaire order). Every field is written and read byte by byte,
// little-endian, whatever the machine.
namespace answer_layout
{

inline constexpr int HeaderSize = 320;
inline constexpr int RecordHeaderSize = 16;
inline constexpr int SignatureFieldSize = 300;
inline constexpr int CountOffset = 300;
inline constexpr int ReservedZeroOffset = 308;
inline constexpr int VersionOffset = 310;
// Questions past this many are not described in the signature.
inline constexpr int SignatureQuestions = 150;
// A header count above this is written 0: the count is then the file's size.
inline constexpr int LargestHeaderCount = 32000;
// The field of a numeric question without an answer, in every storage form.
inline constexpr double StoredMissing = 32767.0;

// Legacy question types of the records (1 closed ... 8 date).
enum LegacyType : int
{
    LegacyClosed = 1,
    LegacyMultiple = 2,
    LegacyOrdered = 3,
    LegacyNumeric = 4,
    LegacyScale = 5,
    LegacyText = 6,
    LegacyCode = 7,
    LegacyDate = 8,
};

// Bytes of a numeric field by its storage form: 1 -> 2, 2 -> 4, 3 -> 4,
// 4 -> 8, any other -> 0.
int NumericFieldWidth(int numberKind);
// Bytes of a question's field: 1 for types 1 and 5, maxAnswers for 2 and 3,
// by storage form for 4, 10 for 6, codeLength for 7, 8 for 8, else 0.
int AnswerFieldWidth(int type, int maxAnswers, int numberKind, int codeLength);
// Appends a question's signature bytes (none for a type outside 1..8) and
// gives how many were appended.
int AppendSignatureBytes(std::string& signature, int type, int maxAnswers, int numberKind);
// Length of a stored signature: up to its first 0 or the whole field, as a
// signature of 150 two-byte questions fills the field without terminator.
int StoredSignatureLength(const unsigned char* field);
// Records of a file of that size: the partial record at the end is no record.
std::int64_t RecordCountOfSize(std::int64_t fileSize, int recordSize);

// Fills the header fields that a writer sets: the signature (cut to the
// field, zeros after it), the count (0 above LargestHeaderCount), 0 at 308,
// the version's low 16 bits. The other bytes stay as they are.
void FillAnswersHeader(unsigned char* header, const std::string& signature, std::int64_t count, int version);
// The count written in a header (0 when the writer gave the size the say).
int ReadHeaderCount(const unsigned char* header);

// Field forms, little-endian.
std::int16_t LoadInt16(const unsigned char* bytes);
std::uint16_t LoadUInt16(const unsigned char* bytes);
std::int32_t LoadInt32(const unsigned char* bytes);
float LoadFloat(const unsigned char* bytes);
double LoadDouble(const unsigned char* bytes);
void StoreInt16(unsigned char* bytes, std::int16_t value);
void StoreUInt16(unsigned char* bytes, std::uint16_t value);
void StoreInt32(unsigned char* bytes, std::int32_t value);
void StoreFloat(unsigned char* bytes, float value);
void StoreDouble(unsigned char* bytes, double value);
// A numeric field of that storage form as a double (32767 stays 32767).
double LoadNumericField(const unsigned char* field, int numberKind);
// Writes a number into a field of that storage form; a value that the form
// cannot hold is written as the missing value.
void StoreNumericField(unsigned char* field, int numberKind, double value);
// True when a real value (not the missing one) would be stored as the missing
// marker: 32767 itself, or one that the field's kind turns into it.
[[nodiscard]] bool StoresAsMissing(int numberKind, double value);

// Date fields hold days since 1 January 1900 (0 = no answer); the in-memory
// day number of the main program counts from year 1.
inline constexpr double FirstDay1900 = 693595.0;

// The open answers file: texts of one observation separated by '|', the
// observation ended by '*'; a file written for a UTF-8 survey starts with
// the UTF-8 mark.
inline constexpr char TextSeparator = '|';
inline constexpr char ObservationEnd = '*';
inline constexpr char Utf8Mark[] = "\xEF\xBB\xBF";
inline constexpr int Utf8MarkSize = 3;
// The longest text of one question in the open answers file.
inline constexpr int LongestText = 32000;

} // namespace answer_layout
