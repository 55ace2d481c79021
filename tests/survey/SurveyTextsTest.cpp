/*
 * Checks where a survey's displayed texts come from and how its parts are looked up. The fixture
 * gives the header French texts of its own and two translation entries, and installs a language
 * service whose codes the tests set. Changing a code is enough to change the language of the next
 * text asked for.
 */
#include "survey/Survey.h"

#include "SurveyTestSupport.h"
#include "ui/texts/Translation.h"

#include <gtest/gtest.h>

namespace
{

using surveytest::AddQuestion;

class SurveyTextsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QuestionnaireDescription& h = survey.GetHeader();
        h.Langue.Set("FR");
        h.Titre.Set("Titre");
        h.Organisme.Set("Organisme");
        // The FR entry's title differs from the header's own, so a test can tell which one was
        // used. Both entries leave the organisation out, and the small letters of en check that
        // codes match without case.
        LanguageEntry fr;
        fr.texts[SlotLanguage] = String("FR");
        fr.texts[1] = String("Titre FR");
        LanguageEntry en;
        en.texts[SlotLanguage] = String("en");
        en.texts[1] = String("Title");
        h.Traductions.push_back(fr);
        h.Traductions.push_back(en);
    }

    surveytest::FixedLanguageCodes codes;
    ScopedService<LanguageCodes> installed{&codes};
    Survey survey;
};

TEST_F(SurveyTextsTest, CurrentLanguageAndFallBack)
{
    // The codes are tried in the order first, second, fallback, and index -1 means the header's
    // own texts. DE has no entry, so the fallback EN gives index 1, and without a fallback the own
    // title remains.
    struct Case
    {
        const char* first;
        const char* second;
        const char* fallback;
        int index;
        const char* title;
    } cases[] = {
        {"EN", "", "", 1, "Title"},
        {"FR", "EN", "", -1, "Titre"}, // the questionnaire's own language wins over an FR entry
        {"", "", "", -1, "Titre"},
        {"DE", "", "EN", 1, "Title"},
        {"DE", "", "", -1, "Titre"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.first);
        codes.codes[0] = c.first;
        codes.codes[1] = c.second;
        codes.codes[2] = c.fallback;
        EXPECT_EQ(survey.GetLanguageIndex(), c.index);
        EXPECT_EQ(survey.GetTitle(), c.title);
        EXPECT_EQ(survey.GetOrganisation(), "Organisme") << "an absent slot falls back to the own text";
    }
    EXPECT_EQ(survey.FindLanguage("EN"), 1);
    EXPECT_EQ(survey.FindLanguage("IT"), -1);
    Translation tr;
    tr.Add("Titre", "Heading");
    codes.codes[0] = "";
    EXPECT_EQ(survey.GetTitle(&tr), "Heading");
}

TEST_F(SurveyTextsTest, QuestionTextsInTheCurrentLanguage)
{
    Question* q = AddQuestion(survey, TypeClosed, "Q", "Oui;Non;Sans avis");
    q->SetLabel("Avis");
    // Entries go by rank, matching the header's list, so the empty fr is needed to put the English
    // texts at index 1.
    LanguageEntry fr, en;
    en.texts[SlotLabel] = String("Opinion");
    en.texts[SlotModalities] = String("Yes ; No");
    q->GetRecord().Traductions = {fr, en};
    codes.codes[0] = "EN";
    EXPECT_EQ(q->GetLabel(), "Opinion");
    EXPECT_EQ(JoinStrings(q->GetModalities()), "Yes ; No ; -") << "padded to the category count";
    EXPECT_EQ(q->GetInstruction(), "");
    survey.SetRecordCount(1);
    q->SetValueText(0, "No", -1);
    EXPECT_EQ(q->GetClosedAnswer(0, -1), 2) << "labels of the current language are found too";
    q->AddModality("Autre");
    EXPECT_EQ(*q->GetRecord().Traductions[1].texts[SlotModalities], "Yes ; No ; Autre");
    codes.codes[0] = "FR";
    EXPECT_EQ(q->GetLabel(), "Avis");
    EXPECT_EQ(JoinStrings(q->GetModalities()), "Oui ; Non ; Sans avis ; Autre");
}

TEST_F(SurveyTextsTest, PartsAtAQuestion)
{
    for (int i = 0; i < 6; i++)
        AddQuestion(survey, TypeText, ("Q" + std::to_string(i)).c_str());
    auto part = [](int id, int first, int last, int level) {
        titrerec t;
        t.Id = id;
        t.Premiere = first;
        t.Derniere = last;
        t.Niveau = level;
        return t;
    };
    std::vector<titrerec>& parts = survey.GetHeader().parts;
    // Parts count questions from 0. Part 5 starts at 6, just past the last question, and is what a
    // null question finds.
    parts = {part(1, 0, 4, 0), part(2, 0, 2, 1), part(3, 4, 6, 0), part(4, 4, 5, 1), part(5, 6, 0, 0)};
    // Without exact, a question where no part starts gets the last part starting before it:
    // question 3 gets part 2, though that one ends at 2. With exact it gets none.
    struct Case
    {
        int question;
        bool exact;
        std::vector<int> ids;
    } cases[] = {
        {0, false, {1, 2}}, {0, true, {1, 2}}, {3, false, {2}}, {3, true, {}},
        {4, false, {3, 4}}, {5, false, {4}},   {-1, false, {5}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.question);
        std::vector<const titrerec*> found =
            survey.GetPartsAt(c.question < 0 ? nullptr : survey.GetQuestion(c.question), c.exact);
        std::vector<int> ids;
        for (const titrerec* t : found)
            ids.push_back(t->Id);
        EXPECT_EQ(ids, c.ids);
    }
    EXPECT_EQ(survey.FindPartById(3), &parts[2]);
    EXPECT_EQ(survey.FindPartById(9), nullptr);
    std::vector<const titrerec*> top = survey.GetSubParts(nullptr);
    EXPECT_EQ(top.size(), 3u);
    // Part 4 also starts within part 1's range of 0 to 4, but it comes after part 3 in the list
    // and is not counted under part 1.
    std::vector<const titrerec*> inFirst = survey.GetSubParts(&parts[0]);
    ASSERT_EQ(inFirst.size(), 1u);
    EXPECT_EQ(inFirst[0]->Id, 2);
}

} // namespace
