/*
 * Builds a small survey, explodes it into a copy holding one record per unit, and checks the
 * records, questions and files of that copy. The fixture supplies questions S, N, M and T. A test
 * appends observations, calls Ready to save the source and fix the copy's name, then runs the
 * explosion directly, through its dialog or through the text split. After a success doc stands for
 * the copy, so later reads through it show the units, while the source has to be read from its own
 * path. Questions are added and Open is called again before records are built on them.
 */
#include "analysis/document/DocumentFiles.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/tools/restructure/Explode.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/progress/WaitDialog.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "core/que/QuestionnaireRecords.h"
#include "core/io/File.h"
#include "survey/Survey.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "tests/analysis/tools/ToolsDialogFixture.h"
#include "tests/analysis/tools/combine/CombineTestSupport.h"

using namespace quorin;
using namespace quorin::tools;

namespace
{

// The questions stand at indexes 0 to 3 in the order S, N, M, T, and the tests use these numbers
// directly. A question inserted among them would shift the selections, the field offsets and the
// places expected for the order variables.
class ExplodeTest : public ToolsDialogFixture
{
protected:
    void SetUp() override
    {
        ToolsDialogFixture::SetUp();
        // The explosion settings live outside the fixture and the dialog stores its choice there,
        // so they are put back to their defaults before each test.
        Explode() = ExplodeSettings();
        AddQuestion({.type = 1, .name = "S", .categories = "a;b", .categoryCount = 2});
        AddQuestion({.type = 4, .name = "N", .numberKind = 2});
        // M has room for four answers among eight categories. Its field is therefore four bytes of
        // codes, which the record sizes below count as 4.
        AddQuestion({.type = 2, .name = "M", .maxAnswers = 4, .categories = "1;2;3;4;5;6;7;8", .categoryCount = 8});
        AddQuestion({.type = 6, .name = "T"});
        Open();
    }
    void Observation(int s, double n, std::vector<unsigned char> m, const std::string& text)
    {
        // Codes and number go into the record, while the text of T travels beside it, ended by
        // "*". With several open questions the texts are separated by "|", as in the test of the
        // parts.
        AppendObservation(RecordBuilder(doc).Codes(0, {static_cast<unsigned char>(s)}).Number(1, n).Codes(2, m).Fields(),
                          text + "*");
    }
    // Saves the source and names its copy.
    void Ready()
    {
        // Observations must be appended before this point, because the source is saved and its
        // answers file is read here as the reference for later comparison.
        ASSERT_EQ(SaveSurvey(doc), 1);
        PrepareObservations(doc);
        source = ReadFile(doc.answersFileName);
        // With the question about the name switched off, the explosion takes this proposed path
        // and opens no name dialog.
        ProposedSurveyName() = Path("unites.que");
        AskForName() = false;
    }
    void TearDown() override
    {
        // The proposed name and the switch outlive the fixture. Left as they are, they would send
        // the next test's copy to the same path without asking.
        ProposedSurveyName().clear();
        AskForName() = true;
        ToolsDialogFixture::TearDown();
    }
    // Reads a four-byte integer field of record i, counted from 0. The tests use it for INDICE and
    // ORIGINE, whose values themselves start at 1.
    std::int32_t Int(int i, int q) { return answer_layout::LoadInt32(Record(i).data() + doc.Question(q).fieldOffset); }
    std::string source;
};

// N decides how many units an observation gives: 3 gives three, 32767 and 0 give none, 2 gives
// two, so four observations become five units.
TEST_F(ExplodeTest, ValuesGiveThatManyUnitsWithTheirRankAndOrigin)
{
    Observation(1, 3, {}, "un");
    Observation(2, 32767, {}, "deux");
    Observation(1, 0, {}, "trois");
    Observation(2, 2, {}, "quatre");
    Ready();
    ExplodeSettings s;
    s.mode = ExplodeValue;
    s.question = 1;
    ASSERT_TRUE(ExplodeObservations(doc, s));
    EXPECT_EQ(doc.surveyFileName, Path("unites.que"));
    ASSERT_EQ(doc.observationCount, 5);
    const int index = FindQuestionByName(doc, "INDICE");
    const int origin = FindQuestionByName(doc, "ORIGINE");
    // The order variables are added after the four source questions: the rank first, then the
    // origin.
    ASSERT_EQ(index, 4);
    ASSERT_EQ(origin, 5);
    // After the fixed 16 bytes come S (1), N (4), M (4), T (10) and two order variables of 4 bytes
    // each, 43 in total.
    EXPECT_EQ(doc.recordSize, 16 + 1 + 4 + 4 + 10 + 8);
    // Each pair is the rank and the origin. The origin is the observation's place in the source,
    // so the last two units carry 4 although the second and third observations gave nothing.
    const std::pair<int, int> expected[] = {{1, 1}, {2, 1}, {3, 1}, {1, 4}, {2, 4}};
    for (int i = 0; i < 5; i++)
    {
        EXPECT_EQ(Int(i, index), expected[i].first) << i;
        EXPECT_EQ(Int(i, origin), expected[i].second) << i;
        // GetOpenAnswerText leaves the text in doc.openAnswers.current, so it has to run before
        // the comparison. The units of one observation repeat its text.
        ASSERT_GT(GetOpenAnswerText(doc, 3, i), 0);
        EXPECT_EQ(doc.openAnswers.current, i < 3 ? "un" : "quatre");
    }
    // A regular header: the count and the copy's signature, read back as both programs read it.
    const std::string bytes = ReadFile(doc.answersFileName);
    // The file is the 320-byte header followed by the records with nothing after them: 320 + 5 *
    // 43 = 535 bytes.
    ASSERT_EQ(bytes.size(), 320u + 5u * static_cast<std::size_t>(doc.recordSize));
    EXPECT_EQ(answer_layout::ReadHeaderCount(reinterpret_cast<const unsigned char*>(bytes.data())), 5);
    EXPECT_EQ(bytes.substr(0, doc.signature.size()), doc.signature);
    // The main program's survey reader takes the copy with the same counts.
    {
        Survey reader;
        const File file(doc.surveyFileName.c_str());
        ASSERT_EQ(reader.ReadQuestionnaireFile(file, 0, false), SurveyReadResult::Read);
        ASSERT_EQ(reader.ReadDataFile(file, false), SurveyReadResult::Read);
        EXPECT_EQ(reader.GetRecordCount(), 5);
        // The count includes the two order variables, so both readers must find six questions.
        EXPECT_EQ(reader.GetQuestionCount(), doc.QuestionCount());
    }
    // The survey it started from is as it was.
    EXPECT_EQ(ReadFile(Path("s.rep")), source);
}

// The units are built under the computing wait text.
TEST_F(ExplodeTest, TheUnitsAreBuiltUnderTheComputingWaitText)
{
    Observation(1, 2, {}, "un");
    Ready();
    // Another job's message is planted and the wait text emptied beforehand, so the expected text
    // can come only from this explosion.
    MessageBuffer() = "a message of another job";
    SetWaitText("");
    ExplodeSettings s;
    s.mode = ExplodeValue;
    s.question = 1;
    ASSERT_TRUE(ExplodeObservations(doc, s));
    EXPECT_EQ(WaitDialog().text, FrenchText("Calcul en cours..."));
}

// The order variables are named in the paper language.
TEST_F(ExplodeTest, TheOrderVariablesAreNamedInThePaperLanguage)
{
    const EnglishPaperTable english(folder, {{"INDICE", "INDEX"},
                                             {"ORIGINE", "ORIGIN"},
                                             {FrenchText("Numéro de l'observation origine"), "Number of the origin observation"}});
    // The copy is opened in its questionnaire's language, which the paper follows.
    doc.questionnaire.Langue.Set("EN");
    Observation(1, 2, {}, "un");
    // The language must be set before Ready, since Ready writes the questionnaire to disk. Set
    // afterwards, it would be missing from the saved source.
    Ready();
    ExplodeSettings s;
    s.mode = ExplodeValue;
    s.question = 1;
    ASSERT_TRUE(ExplodeObservations(doc, s));
    // A negative index means that no question has this name. The translated name has to replace
    // the French one, not stand beside it.
    EXPECT_LT(FindQuestionByName(doc, "INDICE"), 0);
    EXPECT_EQ(FindQuestionByName(doc, "INDEX"), 4);
    const int origin = FindQuestionByName(doc, "ORIGIN");
    ASSERT_EQ(origin, 5);
    // The label goes through the same table as the name, so both follow the paper language.
    EXPECT_EQ(std::string(doc.Question(origin).Libelle.Get()), "Number of the origin observation");
}

// The exploded copy's units are not the source's observations: it keeps no
// cross table, routing, analysis or plan (they named the source's questions
// and observations), while the source keeps its own.
TEST_F(ExplodeTest, TheCopyKeepsNoProcessingOrStructureOfTheSource)
{
    Observation(1, 2, {1, 2}, "un");
    Observation(2, 1, {3}, "deux");
    doc.questionnaire.crossTables.push_back({0, 2, 0});
    JumpRecord jump;
    jump.Depart = 0;
    jump.Arrivee = 2;
    jump.Type = JumpWithoutCondition;
    doc.questionnaire.jumps.push_back(jump);
    // The cross table and the jump were pushed straight into the questionnaire, which sets no
    // flag, so the change is marked by hand before Ready saves.
    doc.modified = true;
    Ready();
    // Read after Ready, because Ready writes s.que. An earlier reading would lack the cross table
    // and the jump and the last comparison would fail.
    const std::string sourceQuestionnaire = ReadFile(Path("s.que"));
    ExplodeSettings s;
    s.mode = ExplodeQuestions;
    // Two questions for two observations, each with an answer, give the four units expected below.
    s.questions = {0, 2};
    ASSERT_TRUE(ExplodeObservations(doc, s));
    // This must hold before the lists are examined: it proves that doc is now the copy, so the
    // empty lists are the copy's and not the source's.
    ASSERT_EQ(doc.surveyFileName, Path("unites.que"));
    EXPECT_EQ(doc.observationCount, 4);
    EXPECT_TRUE(doc.questionnaire.crossTables.empty());
    EXPECT_TRUE(doc.questionnaire.jumps.empty()) << "a routing to M would now reach another question";
    EXPECT_TRUE(doc.questionnaire.analyses.empty());
    EXPECT_TRUE(doc.questionnaire.plans.empty());
    EXPECT_EQ(ReadFile(Path("s.que")), sourceQuestionnaire) << "the source is untouched";
}

// M holds 4, 7, 0, 2. The units are made for 4 and 7, the 0 ends the reading, and the 2 behind it
// gives nothing.
TEST_F(ExplodeTest, AnswersOfAMultipleQuestionStopAtTheFirstEmptySlot)
{
    Observation(1, 1, {4, 7, 0, 2}, "");
    Ready();
    ExplodeSettings s;
    s.mode = ExplodeAnswers;
    s.question = 2;
    // Without the order variables the copy keeps the four questions of the source, which the last
    // check relies on.
    s.addOrderVariables = false;
    ASSERT_TRUE(ExplodeObservations(doc, s));
    ASSERT_EQ(doc.observationCount, 2);
    // Copies the four answer bytes of M from a unit, so the emptied slots are compared along with
    // the code.
    const auto field = [&](int i) {
        const std::vector<unsigned char> r = Record(i);
        return std::vector<unsigned char>(r.begin() + doc.Question(2).fieldOffset, r.begin() + doc.Question(2).fieldOffset + 4);
    };
    // M keeps its width of four slots in the copy. The unit's single code goes to the first slot
    // and the others are cleared.
    EXPECT_EQ(field(0), (std::vector<unsigned char>{4, 0, 0, 0}));
    EXPECT_EQ(field(1), (std::vector<unsigned char>{7, 0, 0, 0}));
    EXPECT_EQ(doc.QuestionCount(), 4);
}

TEST_F(ExplodeTest, SelectedQuestionsGiveOneUnitEachAndTheCountIsAskedAboveFourPerObservation)
{
    // The four questions are added under one name, then renamed after their index, so that "Q4" is
    // question 4 and a name found in the copy can be traced to its source.
    for (int q = 0; q < 4; q++)
        AddQuestion({.type = 1, .name = "Q", .categories = "a;b;c", .categoryCount = 3});
    for (int q = 4; q < 8; q++)
        doc.Question(q).Variable.Set(("Q" + std::to_string(q)).c_str());
    // The survey is opened again with eight questions before RecordBuilder fills fields 4 to 7.
    Open();
    for (int i = 0; i < 10; i++)
        AppendObservation(RecordBuilder(doc).Codes(4, {1}).Codes(5, {2}).Codes(6, {3}).Codes(7, {1}).Fields(), "t*");
    Ready();
    ExplodeSettings s;
    s.mode = ExplodeQuestions;
    // The announced number is questions times observations, 5 * 10 = 50. It counts S although no
    // record here answers it, and it exceeds the limit of 4 * 10 = 40.
    s.questions = {4, 5, 6, 7, 0};
    // 50 units for 10 observations: asked, and "no" stops before anything is written.
    prompts.answers = {false};
    EXPECT_FALSE(ExplodeObservations(doc, s));
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0], FrenchText("Vous allez créer 50 nouvelles unités ! Continuer cependant ?"));
    // After the refusal doc is still the source, so the second explosion can start from it without
    // reopening anything.
    EXPECT_EQ(doc.surveyFileName, Path("s.que"));
    EXPECT_FALSE(PathExists(Path("unites.que")));

    s.questions = {4, 5, 6};
    ASSERT_TRUE(ExplodeObservations(doc, s));
    EXPECT_EQ(prompts.asked.size(), 1u); // 30 units: not asked
    ASSERT_EQ(doc.observationCount, 30);
    // Q5 is merged into Q4. The first selected question remains to hold the unit's answer and the
    // other selected ones leave the copy.
    EXPECT_EQ(FindQuestionByName(doc, "Q5"), -1);
    const int q4 = FindQuestionByName(doc, "Q4");
    ASSERT_GE(q4, 0);
    // Records 0 to 2 come from the first observation in the order of the selection. Its answers to
    // Q4, Q5 and Q6 were 1, 2 and 3, hence k + 1.
    for (int k = 0; k < 3; k++)
        EXPECT_EQ(Record(k)[static_cast<std::size_t>(doc.Question(q4).fieldOffset)], k + 1);
    // Record 3 is the first unit of the second observation. Q7 was not selected, so it stays a
    // question of its own with its answer 1.
    EXPECT_EQ(Record(3)[static_cast<std::size_t>(doc.Question(FindQuestionByName(doc, "Q7")).fieldOffset)], 1);
}

TEST_F(ExplodeTest, WordsOfATextGiveOneUnitPerPiece)
{
    Observation(1, 1, {}, "Le chat, le chien.");
    Ready();
    // An empty edit gives the default separators. The typed form below reads as the same four
    // characters, space first, and its colon does not come through.
    EXPECT_EQ(ReadSeparatorEdit(""), " .;,");
    EXPECT_EQ(ReadSeparatorEdit("^b . ; , : "), " .;,");
    ExplodeSettings s;
    s.mode = ExplodeWords;
    s.question = 3;
    s.separators = " ,.";
    // ExplodeUnits lists the units without creating the copy, so it is called while doc is still
    // the source.
    const std::vector<ExplodeUnit> units = ExplodeUnits(doc, s);
    // The pieces are "Le", "chat", "le" and "chien". The comma followed by a space makes no empty
    // piece, nor does the final full stop.
    ASSERT_EQ(units.size(), 4u);
    EXPECT_EQ(units[3].rank, 4);
    EXPECT_EQ(units[2].piece, "le");
    ASSERT_TRUE(ExplodeObservations(doc, s));
    ASSERT_EQ(doc.observationCount, 4);
    // In the copy the text question holds the unit's own piece instead of the whole answer, so
    // record 1 holds the second word.
    ASSERT_GT(GetOpenAnswerText(doc, 3, 1), 0);
    EXPECT_EQ(doc.openAnswers.current, "chat");
}

// White space, tabs and line ends included, separates the words, so a comma stays attached to its
// word. Five words cut by two give groups of 2, 2 and 1. Spacing inside a group is kept, as in
// "un,  deux", but is dropped around it. An empty text or a count of 0 gives no piece.
TEST(WordCountPieces, TheTextCutEveryCountWords)
{
    const struct
    {
        const char* text;
        int count;
        std::vector<std::string> pieces;
    } cases[] = {
        {"un deux trois quatre cinq", 2, {"un deux", "trois quatre", "cinq"}},
        {"  un,  deux\r\ntrois ", 2, {"un,  deux", "trois"}},
        {"un deux", 5, {"un deux"}},
        {"un\tdeux  trois", 1, {"un", "deux", "trois"}},
        {"", 3, {}},
        {"un deux", 0, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WordCountPieces(c.text, c.count), c.pieces) << c.text << " " << c.count;
}

// The split of a text question asked by the text analysis: a survey of one
// observation a piece of the answers, each with its rank and its origin.
TEST_F(ExplodeTest, TheAnswersOfATextSplitEveryCountWordsIntoANewSurvey)
{
    Observation(1, 1, {}, "un deux trois quatre cinq");
    Observation(2, 2, {}, "six");
    Ready();
    // Question 0 is S, a closed question. The refusal must leave doc on the source, since the next
    // call splits the same document.
    ASSERT_FALSE(SplitTextAnswers(doc, 0, "", 2)) << "not a text question";
    ASSERT_TRUE(SplitTextAnswers(doc, 3, "", 2));
    EXPECT_EQ(doc.surveyFileName, Path("unites.que"));
    // Five words cut by two give three pieces and the single word "six" gives one, so two
    // observations become four.
    ASSERT_EQ(doc.observationCount, 4);
    const char* const pieces[] = {"un deux", "trois quatre", "cinq", "six"};
    const int origins[] = {1, 1, 1, 2};
    // The rank starts again at 1 with each observation, while the origin tells which observation
    // the piece came from.
    const int ranks[] = {1, 2, 3, 1};
    const int index = FindQuestionByName(doc, "INDICE");
    const int origin = FindQuestionByName(doc, "ORIGINE");
    ASSERT_GE(index, 0);
    ASSERT_GE(origin, 0);
    for (int i = 0; i < 4; i++)
    {
        ASSERT_GT(GetOpenAnswerText(doc, 3, i), 0);
        EXPECT_EQ(doc.openAnswers.current, pieces[i]);
        EXPECT_EQ(Int(i, origin), origins[i]);
        EXPECT_EQ(Int(i, index), ranks[i]);
    }
}

TEST_F(ExplodeTest, TheDialogChecksTheSelectedQuestionsAndExplodesByTheChosenMode)
{
    // S2 gets index 4. It has the type of S but three categories instead of two, which the third
    // refusal needs.
    AddQuestion({.type = 1, .name = "S2", .categories = "a;b;c", .categoryCount = 3});
    Open();
    Observation(1, 2, {}, "x");
    Ready();
    std::vector<std::string> errors;
    // Control 10 shows the reason of a refusal. Its text counts only while the control is visible;
    // otherwise an empty string is recorded.
    const auto error = [&](platform::HWND dialog) {
        char text[256] = {};
        (void)platform::GetDlgItemText(dialog, 10, text, 256);
        errors.emplace_back(platform::IsWindowVisible(platform::GetDlgItem(dialog, 10)) ? text : "");
    };
    // A selection message with index -1 clears the whole list first, so the items chosen in an
    // earlier step do not remain selected.
    const auto select = [](platform::HWND dialog, std::vector<int> items) {
        (void)platform::SendDlgItemMessage(dialog, 24, platform::LB_SETSEL, 0, -1);
        for (int item : items)
            (void)platform::SendDlgItemMessage(dialog, 24, platform::LB_SETSEL, 1, item);
    };
    // The steps are prepared here and run once the dialog is shown. A refused OK leaves it open,
    // so each following step begins by reading the message left by the one before.
    Step([&](platform::HWND dialog) {
        Click(dialog, 14);
        select(dialog, {0});
        Click(dialog, 1);
    });
    Step([&](platform::HWND dialog) {
        error(dialog);
        // S is a single choice and N a number, so the types differ.
        select(dialog, {0, 1});
        Click(dialog, 1);
    });
    Step([&](platform::HWND dialog) {
        error(dialog);
        select(dialog, {0, 4});
        Click(dialog, 1);
    });
    Step([&](platform::HWND dialog) {
        error(dialog);
        Click(dialog, 12); // the numeric value, N chosen
        (void)platform::SendDlgItemMessage(dialog, 22, platform::CB_SETCURSEL, 0, 0);
        // N is 2 for the only observation, so this accepted OK makes the two units counted at the
        // end.
        Click(dialog, 1);
    });
    EXPECT_EQ(ShowExplodeDialog(doc), 1);
    EXPECT_EQ(errors, (std::vector<std::string>{FrenchText("Deux questions au moins sont nécessaires."),
                                                FrenchText("Les questions n'ont pas le même type."),
                                                FrenchText("Les questions n'ont pas les mêmes modalités.")}));
    // The accepted choice is kept in the shared settings, which is why SetUp resets them.
    EXPECT_EQ(Explode().mode, ExplodeValue);
    EXPECT_EQ(doc.observationCount, 2);
}

TEST_F(ExplodeTest, PartsGiveOneUnitEachAndUnitsWithoutAnswerInTheBlockGo)
{
    AddQuestion({.type = 1, .name = "A1", .categories = "x;y;z", .categoryCount = 3});
    AddQuestion({.type = 6, .name = "A2"});
    AddQuestion({.type = 1, .name = "B1", .categories = "x;y;z", .categoryCount = 3});
    AddQuestion({.type = 6, .name = "B2"});
    Open();
    // A part records only its first question. It runs to the question before the next part, or to
    // the end of the survey: 4 and 5, then 6 and 7.
    doc.questionnaire.parts.resize(2);
    doc.questionnaire.parts[0].Premiere = 4;
    doc.questionnaire.parts[0].Libelle.Set("Partie A");
    doc.questionnaire.parts[1].Premiere = 6;
    // The semicolon separates categories, and the labels of the parts become the categories of
    // PARTIE_ORIGINE. It is therefore dropped, and the label becomes "Partie B".
    doc.questionnaire.parts[1].Libelle.Set("Partie; B");
    EXPECT_EQ(PartQuestions(doc, 0).count, 2);
    EXPECT_EQ(PartQuestions(doc, 1).first, 6);
    EXPECT_EQ(PartQuestions(doc, 1).count, 2);
    AppendObservation(RecordBuilder(doc).Codes(0, {1}).Codes(4, {1}).Codes(6, {2}).Fields(), "t0|a0|b0*");
    // The second observation has no code for A1 and an empty text for A2, so its unit for the
    // first part is left out: 2 * 2 - 1 = 3 units.
    AppendObservation(RecordBuilder(doc).Codes(0, {2}).Codes(6, {3}).Fields(), "t1||b1*");
    Ready();
    ExplodeSettings s;
    s.mode = ExplodeParts;
    s.parts = {0, 1};
    ASSERT_TRUE(ExplodeObservations(doc, s));
    ASSERT_EQ(doc.observationCount, 3);
    // The questions of the second part leave the copy. Their answers go into A1 and A2, which
    // stand for whichever part the unit comes from.
    EXPECT_EQ(FindQuestionByName(doc, "B1"), -1);
    const int a1 = FindQuestionByName(doc, "A1");
    const int part = FindQuestionByName(doc, "PARTIE_ORIGINE");
    const int origin = FindQuestionByName(doc, "ORIGINE");
    ASSERT_EQ(a1, 4);
    // The part variable follows the block at 6 and the origin comes at 7.
    ASSERT_EQ(part, 6);
    ASSERT_EQ(origin, 7);
    EXPECT_EQ(std::string(doc.Question(part).Modalites.Get()), "Partie A ; Partie B ;");
    // The copy holds one block of 1 + 10 bytes instead of two, then one byte for the part and four
    // for the origin, 51 in total.
    EXPECT_EQ(doc.recordSize, 16 + 1 + 4 + 4 + 10 + 1 + 10 + 1 + 4);
    const int expectedCode[3] = {1, 2, 3};
    // The first unit takes A1 of observation 1, the second B1 of the same observation, the third
    // B1 of observation 2. Parts and origins are both numbered from 1.
    const int expectedPart[3] = {1, 2, 2};
    const int expectedOrigin[3] = {1, 1, 2};
    const char* expectedText[3] = {"a0", "b0", "b1"};
    for (int i = 0; i < 3; i++)
    {
        const std::vector<unsigned char> r = Record(i);
        EXPECT_EQ(r[static_cast<std::size_t>(doc.Question(a1).fieldOffset)], expectedCode[i]) << i;
        EXPECT_EQ(r[static_cast<std::size_t>(doc.Question(part).fieldOffset)], expectedPart[i]) << i;
        EXPECT_EQ(Int(i, origin), expectedOrigin[i]) << i;
        // Question 5 is A2. For the last two units it holds the text that the source kept in B2.
        ASSERT_GT(GetOpenAnswerText(doc, 5, i), 0) << i;
        EXPECT_EQ(doc.openAnswers.current, expectedText[i]);
    }
}

TEST_F(ExplodeTest, TheDialogRefusesPartsThatCannotShareOneBlock)
{
    // Parts: {S, N}, {M, T}, {S2, N2}, {S3}, and S2 has three categories.
    AddQuestion({.type = 1, .name = "S2", .categories = "a;b;c", .categoryCount = 3});
    AddQuestion({.type = 4, .name = "N2", .numberKind = 2});
    AddQuestion({.type = 1, .name = "S3", .categories = "a;b", .categoryCount = 2});
    Open();
    doc.questionnaire.parts.resize(4);
    // First question of each part. The last part starts at 6, the last question, so it has one
    // question where the others have two.
    const int firsts[4] = {0, 2, 4, 6};
    for (int p = 0; p < 4; p++)
    {
        doc.questionnaire.parts[static_cast<std::size_t>(p)].Premiere = firsts[p];
        doc.questionnaire.parts[static_cast<std::size_t>(p)].Libelle.Set(("P" + std::to_string(p)).c_str());
    }
    Observation(1, 2, {}, "x");
    Ready();
    std::vector<std::string> errors;
    const auto tryParts = [&](std::vector<int> parts) {
        // The list of parts is captured by value because the step runs after tryParts has
        // returned. The errors can be captured by reference since they outlive the dialog.
        Step([&errors, parts](platform::HWND dialog) {
            Click(dialog, 15);
            (void)platform::SendDlgItemMessage(dialog, 25, platform::LB_SETSEL, 0, -1);
            for (int p : parts)
                (void)platform::SendDlgItemMessage(dialog, 25, platform::LB_SETSEL, 1, p);
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, 1, 0);
            // SendMessage returns once the command has been handled, so the message of this
            // attempt can be read within the same step.
            char text[256] = {};
            (void)platform::GetDlgItemText(dialog, 10, text, 256);
            errors.emplace_back(text);
        });
    };
    tryParts({0});
    // Two questions against one: the sizes differ. The next pair has equal sizes but S faces M,
    // and the last has matching types but S has two categories and S2 three.
    tryParts({0, 3});
    tryParts({0, 1});
    tryParts({0, 2});
    // The refusals leave the dialog open, so a last step closes it. It then returns 0 and the
    // survey is still the source.
    Step([](platform::HWND dialog) { Click(dialog, 2); });
    EXPECT_EQ(ShowExplodeDialog(doc), 0);
    EXPECT_EQ(errors, (std::vector<std::string>{FrenchText("Deux parties au moins sont nécessaires."),
                                                FrenchText("Les parties n'ont pas la même taille."),
                                                FrenchText("Les parties ne sont pas homogènes."),
                                                FrenchText("La question 4 n'a pas le nombre requis de modalités (2)")}));
    EXPECT_EQ(doc.surveyFileName, Path("s.que"));
}

} // namespace
