/*
 * Checks the in-memory records on their own, without any file image: the defaults of a new
 * question, the capacity of its fixed texts, the test for category weights, and who deletes the
 * question records. The codec tests build on these rules, for example when a property without a
 * line keeps its default.
 */
#include "core/que/QuestionnaireRecords.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

TEST(QueRecords, NewQuestionRecordDefaults)
{
    auto q = std::make_unique<QuestionRecord>();
    SetQuestionRecordDefaults(*q);
    EXPECT_EQ(q->Type, 1);
    EXPECT_EQ(q->MinReponses, 1);
    EXPECT_EQ(q->MaxReponses, 2);
    EXPECT_EQ(q->TypeNombre, 2);
    EXPECT_EQ(q->NbLignes, 2);
    EXPECT_EQ(q->NbDecimales, 2);
    EXPECT_EQ(q->Plan, 1);
    EXPECT_EQ(q->Attributs, 32);
    EXPECT_EQ(q->NbCarCode, 49);
    EXPECT_EQ(q->index, -1);
    // Number bounds and weights use 32767 for "not set", while the date limits start at 0, so the
    // two kinds need different checks.
    EXPECT_EQ(q->MinNombre, 32767.0);
    EXPECT_EQ(q->MaxNombre, 32767.0);
    EXPECT_EQ(q->MinDate, 0);
    EXPECT_EQ(q->MaxDate, 0);
    for (double w : q->Ponderations)
        EXPECT_EQ(w, 32767.0);
    EXPECT_EQ(q->Cachee, 0);
    EXPECT_TRUE(q->Format.IsEmpty());
    EXPECT_FALSE(q->Restriction.has_value());
    EXPECT_EQ(q->weightsPresent, 0);
}

TEST(QueRecords, FixedTextsKeepOneByteLessThanTheirSize)
{
    auto q = std::make_unique<QuestionRecord>();
    struct Case
    {
        const char* field;
        int capacity;
        int length;
    };
    // Longer than the largest field, 10000, so all five texts are cut. The capacities below don't
    // include the terminator.
    std::string longText(20000, 'x');
    q->Libelle.Set(longText.c_str());
    q->Variable.Set(longText.c_str());
    q->Modalites.Set(longText.c_str());
    q->Theme.Set(longText.c_str());
    q->SousTheme.Set(longText.c_str());
    const Case cases[] = {{"Libelle", 511, q->Libelle.GetLength()},
                          {"Variable", 40, q->Variable.GetLength()},
                          {"Modalites", 10000, q->Modalites.GetLength()},
                          {"Theme", 20, q->Theme.GetLength()},
                          {"SousTheme", 20, q->SousTheme.GetLength()}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(c.length, c.capacity);
    }
    // A short text set after a long one must replace it fully, with no rest of the old one behind
    // it.
    q->Variable.Set("AGE");
    EXPECT_STREQ(q->Variable.Get(), "AGE");
}

TEST(QueRecords, WeightsPresentLooksAtCategoriesOneToCount)
{
    auto q = std::make_unique<QuestionRecord>();
    SetQuestionRecordDefaults(*q);
    q->NbModalites = 2;
    q->Ponderations[0] = 5; // element 0 is not used
    q->Ponderations[3] = 5; // beyond the count
    EXPECT_FALSE(HasCategoryWeights(*q));
    // A weight of 0 counts as given, since the neutral value is 32767 and not 0.
    q->Ponderations[2] = 0;
    EXPECT_TRUE(HasCategoryWeights(*q));
    // Element 2 still carries a weight, so the clamped scan has to find it without running past
    // the array.
    q->NbModalites = 100000;
    EXPECT_TRUE(HasCategoryWeights(*q)) << "a count beyond the array is clamped";
}

TEST(QueRecords, DescriptionOwnsOnlyWhatItRead)
{
    QuestionnaireDescription d;
    QuestionRecord* q = d.AddOwnedQuestion();
    EXPECT_EQ(q->Type, 1) << "added records get their defaults";
    d.samples.emplace_back();
    d.Titre.Set("t");
    d.Clear();
    EXPECT_TRUE(d.questions.empty());
    EXPECT_TRUE(d.samples.empty());
    EXPECT_TRUE(d.Titre.IsEmpty());

    // This record lives on the stack, so deleting it through the description would be undefined
    // behaviour. The flag must therefore be cleared before ReleaseQuestions runs.
    QuestionRecord outside;
    d.questions.push_back(&outside);
    d.ownsQuestionRecords = false;
    d.ReleaseQuestions(); // must not delete a record it does not own
    EXPECT_TRUE(d.questions.empty());
    // Releasing sets the flag back to true, so that records added afterwards are owned again.
    EXPECT_TRUE(d.ownsQuestionRecords);
}

} // namespace
