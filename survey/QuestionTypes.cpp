/*
 * Converts question types between the in-memory type bit and the notations used by records, XML,
 * the interface and the indexed answers file. The functions scan one constant table, so a type's
 * notations stay together in its row. Conversions from a bit go through FindQuestionType, the
 * reverse ones compare their own column, and a value without a row gives 0, -1 or an empty text.
 */
#include "survey/QuestionTypes.h"

#include "ui/texts/StringID.h"

#include <cstring>

namespace
{

// The first matching row wins, so a column that is searched needs distinct values. The type letter
// and the signature byte repeat, as with 'F' for the four closed types, and cannot identify a row.
const QuestionTypeInfo Types[] = {
    {TypeClosed, 1, "FU", 0, IDS_TYPE_CLOSED, 'F', 1, 1},
    {TypeMultiple, 2, "FM", 1, IDS_TYPE_MULTIPLE, 'F', 4, 2},
    {TypeOrdered, 3, "FO", 3, IDS_TYPE_ORDERED, 'F', 8, 2},
    {TypeScale, 5, "FE", 2, IDS_TYPE_SCALE, 'F', 2, 1},
    {TypeNumeric, 4, "ON", 4, IDS_TYPE_NUMERIC, 'N', 16, 4},
    {TypeText, 6, "OT", 5, IDS_TYPE_TEXT, 'T', 32, 6},
    {TypeCode, 7, "OC", 6, IDS_TYPE_CODE, 'C', 64, 7},
    {TypeDate, 8, "OD", 7, IDS_TYPE_DATE, 'D', 128, 8},
};

} // namespace

// Expects a single bit: a mask such as ClosedTypes matches no row and gives null.
const QuestionTypeInfo* FindQuestionType(unsigned bit)
{
    for (const QuestionTypeInfo& info : Types)
        if (info.bit == bit)
            return &info;
    return nullptr;
}

int QuestionTypeToLegacyCode(unsigned bit)
{
    const QuestionTypeInfo* info = FindQuestionType(bit);
    return info ? info->legacyNumber : 0;
}

unsigned LegacyCodeToQuestionType(int number)
{
    for (const QuestionTypeInfo& info : Types)
        if (info.legacyNumber == number)
            return info.bit;
    return 0;
}

String QuestionTypeCode(int legacyNumber)
{
    for (const QuestionTypeInfo& info : Types)
        if (info.legacyNumber == legacyNumber)
            return String(info.xmlCode);
    return String();
}

// A null code matches nothing and gives -1.
int QuestionTypeFromCode(const char* code)
{
    for (const QuestionTypeInfo& info : Types)
        if (code && std::strcmp(code, info.xmlCode) == 0)
            return info.legacyNumber;
    return -1;
}

int QuestionTypeIndex(unsigned bit)
{
    const QuestionTypeInfo* info = FindQuestionType(bit);
    return info ? info->uiIndex : -1;
}

// Returns the bit as an int so that -1 can mean no such place.
int QuestionTypeFromIndex(int index)
{
    for (const QuestionTypeInfo& info : Types)
        if (info.uiIndex == index)
            return static_cast<int>(info.bit);
    return -1;
}

String QuestionTypeName(unsigned bit)
{
    const QuestionTypeInfo* info = FindQuestionType(bit);
    return info ? String(StringID(info->nameId)) : String();
}

unsigned QuestionTypeFromName(const String& name)
{
    for (const QuestionTypeInfo& info : Types)
        if (String(StringID(info.nameId)) == name)
            return info.bit;
    return 0;
}

int QuestionTypeToIndexedByte(unsigned bit)
{
    const QuestionTypeInfo* info = FindQuestionType(bit);
    return info ? info->indexedFileByte : 0;
}

unsigned IndexedByteToQuestionType(int byte)
{
    for (const QuestionTypeInfo& info : Types)
        if (info.indexedFileByte == byte)
            return info.bit;
    return 0;
}
