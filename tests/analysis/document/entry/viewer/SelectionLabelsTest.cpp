/*
 * Checks the label given for each selection kind, once for marked words and once for marked
 * expressions, against the expected French text.
 */
#include "analysis/document/entry/viewer/SelectionLabels.h"

#include "analysis/shell/texts/ScreenTexts.h"

#include <gtest/gtest.h>

using namespace quorin;

TEST(SelectionLabelsTest, EachKindNamesItsSelectionInThePaperLanguage)
{
    RegisterQuorinBundle();
    struct Case
    {
        int kind;
        const char* word;       // UTF-8
        const char* expression; // UTF-8
    };
    // The same kind can mean different things in the two lists: 2 is "all the marked words" but
    // "none of the expressions". Expressions have labels for 0 to 2 only, and kinds outside the
    // range, such as 8 and -1, give an empty label.
    const Case cases[] = {
        {0, "Toutes les observations", "Toutes les observations"},
        {1, "Observations ayant un des mots marqués", "Observations ayant une des expressions marquées"},
        {2, "Observations ayant tous les mots marqués", "Observations sans aucune des expressions"},
        {3, "Observations ayant deux mots marqués consécutifs", ""},
        {4, "Observations n'ayant aucun mot marqué", ""},
        {5, "Observations ayant le mot actif", ""},
        {6, "Observations ayant plusieurs mots marqués...", ""},
        {7, "Observations les plus remarquables...", ""},
        {8, "", ""},
        {-1, "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(FrenchText(c.word), GetWordSelectionLabel(c.kind));
        EXPECT_EQ(FrenchText(c.expression), GetExpressionSelectionLabel(c.kind));
    }
}
