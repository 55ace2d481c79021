/*
 * Checks that the notations for a question type agree: bit, legacy number, two-letter code, list
 * index, name and indexed byte. Each row is converted in both directions, and a second test covers
 * input that matches no row.
 */
#include "survey/QuestionTypes.h"

#include "ui/texts/Translation.h"

#include <gtest/gtest.h>

namespace
{

TEST(QuestionTypes, OneTableForEveryNotation)
{
    // The orders differ, so no notation can be computed from another: bit 8 has legacy number 5
    // and index 2, while bit 16 has 4 and 4.
    struct Case
    {
        unsigned bit;
        int legacy;
        const char* code;
        int uiIndex;
        const char* name;
        int indexedByte;
    } cases[] = {
        {1, 1, "FU", 0, "Fermée", 1},      {2, 2, "FM", 1, "Fermée multiple", 4},
        {4, 3, "FO", 3, "Fermée ordonnée", 8}, {8, 5, "FE", 2, "Echelle", 2},
        {16, 4, "ON", 4, "Numérique", 16}, {32, 6, "OT", 5, "Texte", 32},
        {64, 7, "OC", 6, "Code", 64},      {128, 8, "OD", 7, "Date", 128},
    };
    ResetTranslations();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bit);
        EXPECT_EQ(QuestionTypeToLegacyCode(c.bit), c.legacy);
        EXPECT_EQ(LegacyCodeToQuestionType(c.legacy), c.bit);
        // The two-letter code is looked up by legacy number, not by bit.
        EXPECT_EQ(QuestionTypeCode(c.legacy), c.code);
        EXPECT_EQ(QuestionTypeFromCode(c.code), c.legacy);
        EXPECT_EQ(QuestionTypeIndex(c.bit), c.uiIndex);
        EXPECT_EQ(QuestionTypeFromIndex(c.uiIndex), static_cast<int>(c.bit));
        EXPECT_EQ(QuestionTypeName(c.bit), Literal(c.name));
        EXPECT_EQ(QuestionTypeFromName(Literal(c.name)), c.bit);
        EXPECT_EQ(QuestionTypeToIndexedByte(c.bit), c.indexedByte);
        EXPECT_EQ(IndexedByteToQuestionType(c.indexedByte), c.bit);
    }
}

TEST(QuestionTypes, ValuesOutsideTheTable)
{
    // 3 combines two bits and 256 lies above the last one; neither is a single type.
    EXPECT_EQ(QuestionTypeToLegacyCode(3), 0);
    EXPECT_EQ(QuestionTypeToLegacyCode(256), 0);
    EXPECT_EQ(LegacyCodeToQuestionType(0), 0u);
    EXPECT_EQ(LegacyCodeToQuestionType(9), 0u);
    EXPECT_TRUE(QuestionTypeCode(9).IsEmpty());
    EXPECT_EQ(QuestionTypeFromCode("fu"), -1) << "codes compare byte for byte";
    EXPECT_EQ(QuestionTypeFromCode(""), -1);
    // Index lookups fail with -1, because 0 is a valid index.
    EXPECT_EQ(QuestionTypeIndex(0), -1);
    EXPECT_EQ(QuestionTypeFromIndex(8), -1);
    EXPECT_TRUE(QuestionTypeName(512).IsEmpty());
    EXPECT_EQ(QuestionTypeFromName(Literal("fermée")), 0u) << "names compare exactly";
}

} // namespace
