/*
 * Drives the entry page without a window: keys and timer ticks go to the handlers, typed text goes
 * into state.fields, and the outcome is read from the boxes, the slots and the error code.
 * ValidateCurrentEntry links the two sides, returning 1 or 0, leaving the reason in state.error
 * and filling the slot when the text is accepted. The routing tests skip the typing: they write
 * slots directly, then ask whether a condition holds or which question comes next. The
 * table-driven keyboard and validation cases each take a new EntryState, so nothing typed in one
 * reaches the next.
 */
#include "analysis/document/entry/EntryKeyboard.h"
#include "analysis/document/entry/EntryTexts.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/document/entry/EntryRouting.h"
#include "tests/analysis/document/entry/EntryTestSupport.h"

using namespace quorin;

namespace
{

// More than nine categories make a single digit ambiguous: 1 may be the start of 10, 11 or 12.
const char* const TwelveCategories = "a;b;c;d;e;f;g;h;i;j;k;l";

} // namespace

class EntryKeysTest : public EntryFixture
{
};

TEST_F(EntryKeysTest, DigitsOnTwelveCategoriesWaitForTheSecondDigit)
{
    AddQuestion({1, 1, 2, 2, 49, "Q", TwelveCategories, 12});
    OpenSurvey();
    struct Case
    {
        const char* keys;
        bool tick; // the timer fires between the keys
        int checked; // the box checked after, 0 none
    };
    // 1 alone waits, 12 checks box 12, 13 is beyond the list and checks nothing, and 05 is
    // category 5 with a leading zero. In the last case the timer drops the waiting 1.
    const Case cases[] = {{"1", false, 0}, {"12", false, 12}, {"13", false, 0}, {"05", false, 5}, {"1", true, 0}};
    for (const Case& c : cases)
    {
        EntryState state = StateAt(0);
        std::string keys = c.keys;
        for (std::size_t i = 0; i < keys.size(); i++)
        {
            EXPECT_TRUE(OnEntryChar(doc, state, static_cast<unsigned char>(keys[i]), false).eaten);
            if (c.tick)
                OnEntryDigitTimer(state);
        }
        if (c.tick)
        {
            // The forgotten first digit does not join the next one.
            OnEntryChar(doc, state, '2', false);
            // Were the 1 still held, this 2 would complete 12 and check that box. Instead it is a
            // new first digit and waits in its turn, so the loop below finds no box checked.
            EXPECT_TRUE(state.typedDigits == "2") << c.keys;
        }
        // Boxes are numbered from 1 like the categories. All twelve are compared, so a wrong extra
        // tick shows up as well.
        for (int k = 1; k <= 12; k++)
            EXPECT_EQ(state.entry.boxes[static_cast<std::size_t>(k)].checked, k == c.checked ? 1 : 0) << c.keys << " " << k;
    }
}

TEST_F(EntryKeysTest, SingleAnswerUnchecksThePreviousAndMultipleShowsTooMany)
{
    AddQuestion({1, 1, 2, 2, 49, "S", "a;b;c;d;e;f", 6});
    AddQuestion({2, 2, 2, 2, 49, "M", "a;b;c;d", 4});
    OpenSurvey();
    EntryState single = StateAt(0);
    // With six categories one digit is enough and the box is checked at once. The 5 then replaces
    // the 2, as this question takes a single answer.
    OnEntryChar(doc, single, '2', false);
    OnEntryChar(doc, single, '5', false);
    EXPECT_EQ(single.entry.boxes[2].checked, 0);
    EXPECT_EQ(single.entry.boxes[5].checked, 1);

    EntryState multiple = StateAt(1);
    // Three ticks are more than this question allows, yet box 3 stays checked and a message
    // appears. The refusal comes with validation, which returns 0 and sets error 13.
    for (char c : std::string("123"))
        OnEntryChar(doc, multiple, static_cast<unsigned char>(c), false);
    EXPECT_EQ(multiple.entry.boxes[3].checked, 1);
    EXPECT_TRUE(multiple.messageShown);
    EXPECT_EQ(multiple.message, FrenchText("Il y a trop de modalités cochées !"));
    EXPECT_EQ(ValidateCurrentEntry(doc, multiple), 0);
    EXPECT_EQ(multiple.error, 13);
}

TEST_F(EntryKeysTest, CharactersRefusedByTypeAndEnterBecomesACommand)
{
    AddQuestion({4, 1, 2, 2, 49, "N"});
    AddQuestion({8, 1, 2, 2, 49, "D"});
    AddQuestion({7, 1, 2, 2, 49, "C"});
    OpenSurvey();
    struct Case
    {
        int q;
        char c;
        bool eaten;
    };
    // An eaten key does not reach the field. Numbers let digits and the comma through, dates the
    // slash, and codes a letter, while * and ? are refused in a code.
    const Case cases[] = {{0, '5', false}, {0, ',', false}, {0, 'x', true}, {1, '/', false},
                          {1, 'a', true},  {2, 'x', false}, {2, '*', true}, {2, '?', true}};
    for (const Case& c : cases)
    {
        EntryState state = StateAt(c.q);
        EXPECT_EQ(OnEntryChar(doc, state, static_cast<unsigned char>(c.c), false).eaten, c.eaten) << c.q << c.c;
    }
    EntryState state = StateAt(0);
    // Return becomes command 6, or 7 when the first flag is set. Page Down gives command 14 in
    // modify mode and 0 outside it.
    EXPECT_EQ(OnEntryKeyDown(doc, state, EntryKeyReturn, false, false).command, 6);
    EXPECT_EQ(OnEntryKeyDown(doc, state, EntryKeyReturn, true, false).command, 7);
    EXPECT_FALSE(OnEntryKeyDown(doc, state, EntryKeyEscape, false, false).eaten);
    EXPECT_EQ(OnEntryKeyDown(doc, state, EntryKeyPageDown, false, false).command, 0);
    state.modifyMode = true;
    EXPECT_EQ(OnEntryKeyDown(doc, state, EntryKeyPageDown, false, false).command, 14);
}

class EntryValidationTest : public EntryFixture
{
};

TEST_F(EntryValidationTest, OrderedRanks)
{
    AddQuestion({3, 3, 2, 2, 49, "O", "a;b;c;d;e;f;g;h", 8});
    OpenSurvey();
    struct Case
    {
        std::vector<std::string> ranks;
        int error;
    };
    // With eight categories, 9 is out of range (1). A category given twice is error 2, and a 0,
    // meaning no answer, followed by a 3 is error 11. Leaving every rank blank is valid.
    const Case cases[] = {{{"2", "0", "3"}, 11}, {{"2", "2", ""}, 2}, {{"9", "", ""}, 1}, {{"2", "1", "3"}, 0},
                          {{"", "", ""}, 0}};
    for (const Case& c : cases)
    {
        EntryState state = StateAt(0);
        // The rank fields have consecutive ids, so rank i is found at RankFieldId + i.
        for (std::size_t i = 0; i < c.ranks.size(); i++)
            state.fields[RankFieldId + static_cast<int>(i)] = c.ranks[i];
        int valid = ValidateCurrentEntry(doc, state);
        EXPECT_EQ(valid, c.error == 0 ? 1 : 0) << c.ranks[0] << c.ranks[1];
        EXPECT_EQ(state.error, c.error) << c.ranks[0] << c.ranks[1];
    }
}

TEST_F(EntryValidationTest, NumbersByStorage)
{
    // Question q gets number kind q + 1, and each kind is read back from its own slot member:
    // value, longValue, floatValue, doubleValue.
    for (int kind = 1; kind <= 4; kind++)
        AddQuestion({4, 1, kind, 2, 49, "N"});
    OpenSurvey();
    struct Case
    {
        int q;
        const char* text;
        int error;
        double stored;
    };
    // 32767 marks a missing answer, so typing it is refused for every kind. 40000 does not fit
    // kind 1, and 3000000000 is above 2147483647, the largest 32-bit integer, for kind 2. The text
    // 1 234,5 loses its space and, in kind 2, its fraction: 1234.
    const Case cases[] = {
        {0, "40000", 14, 0},      {0, "-32767", 0, -32767}, {0, "32767", 14, 0},       {1, "32767", 14, 0},
        {2, "32767", 14, 0},      {3, "32767", 14, 0},      {1, "1 234,5", 0, 1234},   {1, "3000000000", 14, 0},
        {3, "12,25", 0, 12.25},   {2, "0,5", 0, 0.5},       {0, "", 0, 32767},         {1, "", 0, 32767},
        {2, "", 0, 32767},        {3, "", 0, 32767},
    };
    for (const Case& c : cases)
    {
        EntryState state = StateAt(c.q);
        state.fields[NumberFieldId] = c.text;
        ValidateCurrentEntry(doc, state);
        EXPECT_EQ(state.error, c.error) << c.q << " " << c.text;
        // After a refusal the slot holds no accepted answer, so there is no stored value to
        // compare.
        if (c.error)
            continue;
        EntrySlot& s = Slot(state, c.q);
        double stored = c.q == 0 ? s.value : c.q == 1 ? s.longValue : c.q == 2 ? s.floatValue : s.doubleValue;
        EXPECT_DOUBLE_EQ(stored, c.stored) << c.q << " " << c.text;
        // An emptied number writes the missing mark to all four members, not just to the one its
        // kind uses.
        if (std::string(c.text).empty())
        {
            EXPECT_EQ(s.value, 32767);
            EXPECT_EQ(s.longValue, 32767);
            EXPECT_EQ(s.floatValue, 32767.0f);
            EXPECT_EQ(s.doubleValue, 32767.0);
        }
    }
}

TEST_F(EntryValidationTest, BoundsMandatoryCodesAndDates)
{
    AddQuestion({4, 1, 2, 2, 49, "N"});
    AddQuestion({7, 1, 2, 2, 10, "C"});
    AddQuestion({7, 1, 2, 2, 10, "F"});
    AddQuestion({8, 1, 2, 2, 49, "D"});
    OpenSurvey();
    doc.Question(0).MinNombre = 10;
    doc.Question(0).MaxNombre = 20;
    // Bit 1 makes an answer mandatory, so an emptied field gives error 5. For the date question
    // the bit is cleared again near the end of the test.
    doc.Question(1).Attributs |= 1;
    doc.Question(2).Format.Set("XXXX");
    doc.Runtime(2).dateFormatKind = 11;
    doc.Runtime(3).dateFormatKind = 1;
    doc.Question(3).Attributs |= 1;
    struct Case
    {
        int q;
        const char* text;
        int error;
    };
    // The bounds 10 and 20 refuse 9 as too small (3) and 21 as too large (4). ABC is one character
    // short of the format (7), and 31 February is no date (8).
    const Case cases[] = {{0, "21", 4},   {0, "9", 3},   {0, "15", 0},       {1, "", 5},           {1, "AB", 0},
                          {2, "ABC", 7},  {2, "ABCD", 0}, {3, "", 5},        {3, "31/02/2020", 8}, {3, "10/01/2020", 0}};
    for (const Case& c : cases)
    {
        EntryState state = StateAt(c.q);
        // Numbers, codes and dates are all typed into the same field id.
        state.fields[NumberFieldId] = c.text;
        ValidateCurrentEntry(doc, state);
        EXPECT_EQ(state.error, c.error) << c.q << " " << c.text;
    }
    // Emptied date with the question optional: no answer, stored as 0.
    doc.Question(3).Attributs &= ~1;
    EntryState state = StateAt(3);
    // A date is put in beforehand, so the 0 found afterwards must come from the validation.
    Slot(state, 3).dateValue = 43000;
    state.fields[NumberFieldId] = "";
    EXPECT_EQ(ValidateCurrentEntry(doc, state), 1);
    EXPECT_EQ(Slot(state, 3).dateValue, 0);
}

// The entry messages are screen texts 112 + code, every code of the table.
TEST_F(EntryValidationTest, EveryEntryCodeHasItsMessage)
{
    const std::pair<int, const char*> cases[] = {
        {1, "Numéro de modalité illégal !"},     {2, "La même modalité est citée à plusieurs reprises !"},
        {3, "Le nombre est trop petit !"},       {4, "Le nombre est trop grand !"},
        {5, "Saisie obligatoire !"},             {6, "Ce caractère est illégal !"},
        {7, "Format de code incorrect !"},       {8, "Date / heure incorrecte !"},
        {9, "Ce nombre doit être supérieur à 10"}, {10, "La réponse est trop longue !"},
        {11, "Pas de modalité après une non-réponse !"}, {12, "Il n'y a pas d'image associée !"},
        {13, "Il y a trop de modalités cochées !"}, {14, "Le nombre ne convient pas !"},
        {15, "La date est trop ancienne !"},     {16, "La date est trop récente !"},
    };
    // Code 1 reads text 113 and code 16 reads text 128. A text inserted inside that range would
    // shift the ones after it and fail here.
    for (const auto& [code, text] : cases)
        EXPECT_EQ(EntryScreenText(112 + code), FrenchText(text)) << code;
}

class EntryRoutingTest : public EntryFixture
{
protected:
    // Builds a condition that holds when question q is answered with the given category.
    // Categories count from 1, so 2 marks "non" in "oui;non". The reset comes first, as it would
    // wipe the fields set after it.
    FilterCondition CategoryCondition(int q, int category)
    {
        FilterCondition c;
        ResetCondition(c);
        c.Operateur = -1;
        c.Variable = q;
        c.Compris = 1;
        c.Modalites[static_cast<std::size_t>(category)] = 1;
        return c;
    }
};

TEST_F(EntryRoutingTest, RangeConditionHoldsFromTheLowerBoundBelowTheUpper)
{
    AddQuestion({4, 1, 4, 2, 49, "N"});
    OpenSurvey();
    EntryState state = StateAt(0);
    FilterCondition c;
    ResetCondition(c);
    c.Variable = 0;
    c.Numerique = 0;
    c.BorneInf = 10;
    c.BorneSup = 20;
    // The lower bound belongs to the range and the upper does not: 10 and 19.5 hold, 20 and 9.99
    // do not. A missing answer, 32767, does not hold either.
    for (auto [value, holds] : std::vector<std::pair<double, int>>{{10, 1}, {19.5, 1}, {20, 0}, {9.99, 0}, {32767, 0}})
    {
        // The question has number kind 4, so doubleValue is the member the condition reads.
        Slot(state, 0).doubleValue = value;
        EXPECT_EQ(EvaluateEntryCondition(doc, state, c), holds) << value;
    }
}

TEST_F(EntryRoutingTest, RoutingToTheEndAndRestrictionsSkip)
{
    AddQuestion({1, 1, 2, 2, 49, "A", "oui;non", 2});
    AddQuestion({1, 1, 2, 2, 49, "B", "oui;non", 2});
    AddQuestion({1, 1, 2, 2, 49, "C", "oui;non", 2});
    OpenSurvey();
    JumpRecord jump;
    jump.condition.conditions.push_back(CategoryCondition(0, 2));
    jump.Depart = 0;
    // There is no arrival question, so the jump leads to the end. NextQuestionToAsk reports that
    // as 3, one past the last index, 2.
    jump.Arrivee = -1;
    jump.Type = JumpWithoutTarget;
    doc.questionnaire.jumps.push_back(jump);

    EntryState state = StateAt(0);
    Slot(state, 0).value = 2;
    EXPECT_EQ(NextQuestionToAsk(doc, state, 0, 2), 3);
    Slot(state, 0).value = 1;
    EXPECT_EQ(NextQuestionToAsk(doc, state, 0, 2), 1);
    // With routing switched off the jump is ignored although its condition holds, so B comes next.
    doc.questionnaire.RenvoisActifs = 0;
    Slot(state, 0).value = 2;
    EXPECT_EQ(NextQuestionToAsk(doc, state, 0, 2), 1);
    doc.questionnaire.jumps.clear();

    // B only when A is "non": skipped with the information alert.
    doc.Question(1).Restriction = FilterRecord();
    doc.Question(1).Restriction->conditions.push_back(CategoryCondition(0, 2));
    doc.Question(1).Attributs |= 64;
    // A is now "oui", so the restriction on B fails. B is passed over and C, index 2, is returned.
    Slot(state, 0).value = 1;
    // Cleared just before the call, so the 0 read after it belongs to the alert for the skipped
    // question.
    Messages().lastSoundKind = -1;
    EXPECT_EQ(NextQuestionToAsk(doc, state, 0, 2), 2);
    EXPECT_EQ(Messages().lastSoundKind, 0);
    // Every remaining question restricted: the end.
    doc.Question(2).Restriction = doc.Question(1).Restriction;
    doc.Question(2).Attributs |= 64;
    EXPECT_EQ(NextQuestionToAsk(doc, state, 0, 2), 3);
    // Switching restrictions off brings B back, although the records and bit 64 are still in place
    // on both questions.
    TheEntrySettings().restrictionsOn = false;
    EXPECT_EQ(NextQuestionToAsk(doc, state, 0, 2), 1);
}
