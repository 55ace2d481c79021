#pragma once

#include "core/text/String.h"

// The notations of question types, in one table: the type bit of a Question,
// the legacy number of the records, the two-letter XML code, the place in the
// user interface's type lists, the one-letter type code, the type byte of the
// indexed answers file and the byte of the answers file's structure signature.

enum QuestionTypeBit : unsigned
{
    TypeClosed = 1,
    TypeMultiple = 2,
    TypeOrdered = 4,
    TypeScale = 8,
    TypeNumeric = 16,
    TypeText = 32,
    TypeCode = 64,
    TypeDate = 128,
};

inline constexpr unsigned ClosedTypes = 0xF;
inline constexpr unsigned SeveralPositionTypes = TypeMultiple | TypeOrdered;

struct QuestionTypeInfo
{
    unsigned bit;
    int legacyNumber;
    const char* xmlCode;
    int uiIndex;
    int nameId;
    char typeCode;
    int indexedFileByte;
    int signatureByte;
};

// The row of a type bit, null for any other value.
const QuestionTypeInfo* FindQuestionType(unsigned bit);

// 0 for another bit.
int QuestionTypeToLegacyCode(unsigned bit);
// 0 for another number.
unsigned LegacyCodeToQuestionType(int number);
// The XML code of a legacy number, empty for another number.
String QuestionTypeCode(int legacyNumber);
// The legacy number of an XML code (compared byte for byte), -1 for another text.
int QuestionTypeFromCode(const char* code);
// The user interface's place of a bit and back; -1 outside the table.
int QuestionTypeIndex(unsigned bit);
int QuestionTypeFromIndex(int index);
// The translated name of a bit, empty for another; the bit of a name (exact), 0.
String QuestionTypeName(unsigned bit);
unsigned QuestionTypeFromName(const String& name);
// The type byte of the indexed answers file, 0 for another bit.
int QuestionTypeToIndexedByte(unsigned bit);
unsigned IndexedByteToQuestionType(int byte);
