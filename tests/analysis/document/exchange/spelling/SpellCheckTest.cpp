/*
 * Checks the spelling pass through the text it exchanges. Questionnaire wording or open answers
 * are joined into one string in which each piece ends with the byte 0xA4, and the corrected string
 * is written back piece by piece in the same order. Pieces carry no names, so building and
 * applying must walk the document identically. Tests of the full check replace the user with a
 * scripted dialog that records what it was offered.
 */
#include "tests/analysis/document/DocumentTestSupport.h"
#include "tests/analysis/document/exchange/RecordedPassProgress.h"

#include "analysis/shell/texts/ScreenTexts.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/exchange/spelling/SpellCheck.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"

#include <filesystem>

using namespace quorin;

namespace
{

// Takes the first suggestion of every unknown word, and notes what it saw.
class ScriptedSpellDialog : public SpellCheckDialog
{
public:
    SpellDecision Decide(const std::string& word, const std::vector<std::string>& suggestions,
                         const std::string&) override
    {
        // Both lists grow on every call, so the same index in seen and offered refers to the same
        // word, even when it had no suggestions.
        seen.push_back(word);
        offered.push_back(suggestions);
        // Without this check, taking the first element of an empty list would be undefined; the
        // word is left as it stands instead.
        if (suggestions.empty())
            return {SpellDecision::Ignore, ""};
        return {SpellDecision::Replace, suggestions[0]};
    }
    std::vector<std::string> seen;
    std::vector<std::vector<std::string>> offered;
};

class SpellCheckTest : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        installed = std::make_unique<ScopedService<SpellCheckDialog>>(&dialog);
        TheSpellCheckOptions() = SpellCheckOptions{};
        TheSpellCheckOptions().dictionary = Path("perso.dic");
        TheSpellCheckOptions().bits = 16;
    }
    void TearDown() override
    {
        // Uninstalled while the dialog member is still alive and before the base fixture is torn
        // down.
        installed.reset();
        DocumentFixture::TearDown();
    }
    ScriptedSpellDialog dialog;
    // Held by pointer so that the installation can begin in SetUp and end in TearDown rather than
    // follow the fixture's own lifetime.
    std::unique_ptr<ScopedService<SpellCheckDialog>> installed;
};

bool FrenchInstalled() { return std::filesystem::exists("/usr/share/hunspell/fr.dic"); }

} // namespace

TEST(SpellParameters, FollowTheOptions)
{
    SpellCheckOptions options;
    // Each option is one bit. The value here is 10, so the capitals flag (2) and the characters
    // flag (8) come out as 1, while first capital (1) and numbers (4) stay 0.
    options.bits = 2 | 8;
    EXPECT_EQ("IgnorerPremierMajuscule=0&IgnorerToutMajuscules=1&IgnorerAvecNombre=0&IgnorerCaract\xE8res=1&"
              "ChaineIgnorerCaract\xE8res=\\ / _ -&Dictionnaire=&langue=FR",
              BuildSpellCheckParameters(options, "FR"));
    options.bits = 16 | 1;
    // The path goes into the string as it is, with its slashes unescaped, and the language follows
    // it as the last parameter.
    options.dictionary = "/d/perso.dic";
    EXPECT_NE(std::string::npos, BuildSpellCheckParameters(options, "EN").find("IgnorerPremierMajuscule=1"));
    EXPECT_NE(std::string::npos, BuildSpellCheckParameters(options, "EN").find("Dictionnaire=/d/perso.dic&langue=EN"));
}

TEST_F(SpellCheckTest, TheQuestionnaireTravelsInOrder)
{
    AddQuestion({.type = 1, .name = "A", .categories = "Oui;Non", .categoryCount = 2});
    AddQuestion({.type = 2, .maxAnswers = 2, .name = "B", .categories = "x;y", .categoryCount = 2});
    AddQuestion({.type = 4, .name = "C"});
    Open();
    doc.Question(0).Libelle.Set("L1");
    doc.Question(1).Libelle.Set("L2");
    doc.Question(2).Libelle.Set("L3");
    doc.Question(0).Modalites.Set("C1");
    doc.Question(1).Modalites.Set("C2");
    // Each question sends its title and then its categories; the third has none and sends only
    // "L3", with no empty piece in between. The literals are split before C because a hex escape
    // takes in every hex digit that follows, so \xA4C2 would be read as one number.
    EXPECT_EQ("L1\xA4" "C1\xA4L2\xA4" "C2\xA4L3\xA4", BuildQuestionnaireSpellInput(doc));
    ApplyQuestionnaireSpellOutput(doc, "l1\xA4" "c1\xA4l2\xA4" "c2\xA4l3\xA4");
    EXPECT_EQ("l2", std::string(doc.Question(1).Libelle.Get()));
    EXPECT_EQ("c2", std::string(doc.Question(1).Modalites.Get()));
    EXPECT_TRUE(doc.modified);
}

// A part starting at a question sends its title, and its second title when it
// has one, before the question; a group its title; each comes back in place.
TEST_F(SpellCheckTest, PartAndGroupTitlesTravelBeforeTheirFirstQuestion)
{
    AddQuestion({.type = 4, .name = "A"});
    AddQuestion({.type = 4, .name = "B"});
    AddQuestion({.type = 4, .name = "C"});
    Open();
    for (int q = 0; q < 3; q++)
        doc.Question(q).Libelle.Set(("L" + std::to_string(q + 1)).c_str());
    doc.questionnaire.parts.resize(2);
    // Premiere is a zero-based question index: this part opens before L1, and the next one, with
    // 2, before L3.
    doc.questionnaire.parts[0].Premiere = 0;
    doc.questionnaire.parts[0].Libelle.Set("P1");
    doc.questionnaire.parts[1].Premiere = 2;
    doc.questionnaire.parts[1].Libelle.Set("P2");
    doc.questionnaire.parts[1].LibelleCourt.Set("S2");
    doc.questionnaire.groups.resize(1);
    // NbCriteres tells how many entries of Criteres are in use. The entries are question indices,
    // so G1 goes before L2, the first of the group, and is not repeated before L3.
    doc.questionnaire.groups[0].NbCriteres = 2;
    doc.questionnaire.groups[0].Criteres[0] = 1;
    doc.questionnaire.groups[0].Criteres[1] = 2;
    doc.questionnaire.groups[0].Libelle.Set("G1");
    EXPECT_EQ("P1\xA4L1\xA4G1\xA4L2\xA4P2\xA4S2\xA4L3\xA4", BuildQuestionnaireSpellInput(doc));
    ApplyQuestionnaireSpellOutput(doc, "p1\xA4l1\xA4g1\xA4l2\xA4p2\xA4s2\xA4l3\xA4");
    EXPECT_EQ("p1", std::string(doc.questionnaire.parts[0].Libelle.Get()));
    // The first part has no second title and sent no piece for one. Writing back must skip it too,
    // or "l1" would land here and every later piece would shift by one.
    EXPECT_EQ("", std::string(doc.questionnaire.parts[0].LibelleCourt.Get()));
    EXPECT_EQ("s2", std::string(doc.questionnaire.parts[1].LibelleCourt.Get()));
    EXPECT_EQ("g1", std::string(doc.questionnaire.groups[0].Libelle.Get()));
    EXPECT_EQ("l3", std::string(doc.Question(2).Libelle.Get()));
}

// Gathering the answers to check shows "Préparation du texte..." over the observations.
TEST_F(SpellCheckTest, GatheringTheAnswersShowsTheWaitDialog)
{
    AddQuestion({.type = 6, .name = "T"});
    Open();
    AppendObservation({}, "un*");
    AppendObservation({}, "deux*");
    PrepareObservations(doc);
    // Marks the question as one whose answers are to be checked.
    doc.Runtime(0).selected = 1;
    RecordedPassProgress progress;
    // This local hides the fixture member of the same name; the scripted dialog stays installed
    // next to the progress recorder.
    ScopedService<PassProgress> installed(&progress);
    (void)BuildAnswersSpellInput(doc);
    // One step is logged per observation, counted from 1, between a single open and close.
    EXPECT_EQ(progress.log, (std::vector<std::string>{"open " + FrenchText("Préparation du texte..."), "1/2", "2/2",
                                                      "close"}));
}

TEST_F(SpellCheckTest, EmptyAnswersTravelAsADash)
{
    AddQuestion({.type = 6, .name = "T"});
    Open();
    AppendObservation({}, "*");
    AppendObservation({}, "texte*");
    PrepareObservations(doc);
    doc.Runtime(0).selected = 1;
    // The first observation holds only the end mark, so its answer is empty and a dash stands in
    // for it.
    EXPECT_EQ("-\xA4texte\xA4", BuildAnswersSpellInput(doc));
    // The dash comes back as an empty answer, not as a literal dash, while the second piece
    // replaces "texte". The literal is split because the a of "autre" is a hex digit.
    ASSERT_TRUE(ApplyAnswersSpellOutput(doc, "-\xA4" "autre\xA4"));
    GetOpenAnswerText(doc, 0, 0);
    EXPECT_EQ("", doc.openAnswers.current);
    GetOpenAnswerText(doc, 0, 1);
    EXPECT_EQ("autre", doc.openAnswers.current);
}

TEST_F(SpellCheckTest, AnUnknownWordIsCorrectedInTheAnswer)
{
    if (!FrenchInstalled())
        GTEST_SKIP() << "no French dictionary";
    AddQuestion({.type = 6, .name = "T"});
    Open();
    AppendObservation({}, "boujour madame*");
    PrepareObservations(doc);
    doc.Runtime(0).selected = 1;
    ASSERT_EQ(1, SpellCheckAnswers(doc, "FR"));
    // Only "boujour" reached the dialog; "madame" is in the dictionary and passes without a
    // question.
    ASSERT_EQ(1u, dialog.seen.size());
    EXPECT_EQ("boujour", dialog.seen[0]);
    // These stop the test before the indexing below could read past an empty list.
    ASSERT_FALSE(dialog.offered.empty());
    ASSERT_FALSE(dialog.offered[0].empty());
    EXPECT_EQ("bonjour", dialog.offered[0][0]);
    GetOpenAnswerText(doc, 0, 0);
    EXPECT_EQ("bonjour madame", doc.openAnswers.current);
}

TEST_F(SpellCheckTest, IgnoreOptionsAndThePersonalDictionary)
{
    if (!FrenchInstalled())
        GTEST_SKIP() << "no French dictionary";
    SpellChecker checker;
    ASSERT_TRUE(checker.Open("FR", Path("perso.dic")));
    SpellCheckOptions options;
    // With the default options all three odd words are reported, in the order of the text;
    // "maison" is known.
    EXPECT_EQ((std::vector<std::string>{"xqzw", "ABCQ", "ab12"}), checker.UnknownWords("maison xqzw ABCQ ab12", options));
    // The value is 6: bit 2 drops "ABCQ", written all in capitals, and bit 4 drops "ab12", which
    // contains digits. Only "xqzw" remains.
    options.bits = 2 | 4;
    EXPECT_EQ((std::vector<std::string>{"xqzw"}), checker.UnknownWords("maison xqzw ABCQ ab12", options));
    checker.Add("xqzw");
    EXPECT_TRUE(checker.UnknownWords("xqzw", options).empty());
    // The first checker is still alive here, so an added word must reach the file during Add and
    // cannot wait for the checker to be destroyed.
    SpellChecker again;
    ASSERT_TRUE(again.Open("FR", Path("perso.dic")));
    EXPECT_TRUE(again.IsKnown("xqzw"));
}

TEST_F(SpellCheckTest, ALanguageWithoutDictionaryChangesNothing)
{
    AddQuestion({.type = 6, .name = "T"});
    Open();
    AppendObservation({}, "boujour*");
    PrepareObservations(doc);
    doc.Runtime(0).selected = 1;
    // The answers file is compared as a whole before and after, so even a rewrite that altered a
    // single byte would be caught.
    std::string before = ReadFile(doc.openAnswersFileName);
    EXPECT_EQ(0, SpellCheckAnswers(doc, "ZZ"));
    // The failure is reported once, in a message that quotes the language code, and no word
    // reaches the dialog. No installed dictionary is needed, so this test does not skip.
    ASSERT_EQ(1u, messages.shown.size());
    EXPECT_NE(std::string::npos, messages.shown[0].find("'ZZ'"));
    EXPECT_EQ(before, ReadFile(doc.openAnswersFileName));
}
