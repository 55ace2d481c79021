/*
 * Covers two operations on whole surveys: appending the observations of another copy to the open
 * one, and splitting a survey into one set per category of a question. The append tests write a
 * second survey beside the saved one, vary its questions, answers or texts, and check either the
 * joined files or that nothing moved. The split tests build a survey in its own folder, call
 * SplitSurvey and load the resulting sets to count their observations. Both fixtures save the
 * survey before the operation, which works on real files.
 */
#include "analysis/document/DocumentFiles.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/questionnaire/QuestionnaireFiles.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/progress/WaitDialog.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tools/restructure/Append.h"
#include "analysis/tools/restructure/Split.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "tests/analysis/tools/ToolsDialogFixture.h"
#include "tests/analysis/tools/combine/CombineTestSupport.h"

#include <filesystem>

using namespace quorin;
using namespace quorin::tools;

namespace
{

namespace fs = std::filesystem;

class AppendTest : public ToolsDialogFixture
{
protected:
    // Ten single questions, a multiple one (index 10) and a text one (index 11). The three
    // observations answer 1, 2 and 3 to the first question and have the texts ici 0 to ici 2, so
    // each can be told from the others and from those of a copy.
    void SetUp() override
    {
        ToolsDialogFixture::SetUp();
        for (int q = 0; q < 10; q++)
            AddQuestion({.type = 1, .name = "Q", .categories = "a;b;c", .categoryCount = 3});
        for (int q = 0; q < 10; q++)
            doc.Question(q).Variable.Set(("Q" + std::to_string(q + 1)).c_str());
        AddQuestion({.type = 2, .name = "M", .maxAnswers = 2, .categories = "a;b", .categoryCount = 2});
        AddQuestion({.type = 6, .name = "T"});
        Open();
        for (int i = 0; i < 3; i++)
            AppendObservation(RecordBuilder(doc).Codes(0, {static_cast<unsigned char>(i + 1)}).Fields(),
                              "ici " + std::to_string(i) + "*");
        // OtherCopy starts from the files on disk, so the survey has to be saved here.
        ASSERT_EQ(SaveSurvey(doc), 1);
        PrepareObservations(doc);
    }
    // Another copy of the survey ("autre"), its questions changed by change,
    // with count records whose first answer is 3 and one text each.
    void OtherCopy(int count, const std::function<void(QuestionnaireDescription&)>& change = {})
    {
        fs::copy_file(Path("s.que"), Path("autre.que"), fs::copy_options::overwrite_existing);
        if (change)
        {
            // The copy is read, changed in memory and written again, so the differing questions
            // end up in a complete survey file.
            QuestionnaireDescription other;
            other.filePath = String(Path("autre.que").c_str());
            DescriptionLayout layout;
            ASSERT_EQ(ReadSurveyFile(other, 0, layout), SurveyFileRead);
            change(other);
            ASSERT_NE(WriteSurveyFile(other, OlderSaveFlags{}, ProgramVersionNumber()), 0);
        }
        // The first 320 bytes are the header, taken over without adjusting it to count. The
        // records added after it are zero except for the first answer.
        std::string rep = ReadFile(Path("s.rep")).substr(0, 320);
        std::string ouv;
        for (int i = 0; i < count; i++)
        {
            std::string record(static_cast<std::size_t>(doc.recordSize), '\0');
            record[static_cast<std::size_t>(doc.Question(0).fieldOffset)] = 3;
            rep += record;
            ouv += "la " + std::to_string(i) + "*";
        }
        WriteFile(Path("autre.rep"), rep);
        WriteFile(Path("autre.ouv"), ouv);
    }
    std::string before;
    std::string textsBefore;
    // To be called before the operation under test, and after any change the test itself makes to
    // the open survey's files: ExpectUnchanged compares with what is kept here.
    void Remember()
    {
        before = ReadFile(doc.answersFileName);
        textsBefore = ReadFile(doc.openAnswersFileName);
    }
    // What a refused append must leave: both files the same byte for byte, and the 3 observations
    // of SetUp still counted in the document.
    void ExpectUnchanged()
    {
        EXPECT_EQ(ReadFile(doc.answersFileName), before);
        EXPECT_EQ(ReadFile(doc.openAnswersFileName), textsBefore);
        EXPECT_EQ(doc.observationCount, 3);
    }
};

TEST_F(AppendTest, AnotherCopysObservationsAndTextsAreAppended)
{
    OtherCopy(2);
    ASSERT_TRUE(AppendObservationsFromSurvey(doc, Path("autre.rep")));
    EXPECT_EQ(doc.observationCount, 5);
    EXPECT_EQ(SizeOfFile(doc.answersFileName), 320 + 5LL * doc.recordSize);
    // The temporary string lives until the end of the full expression, so the pointer into it is
    // valid during the call.
    EXPECT_EQ(answer_layout::ReadHeaderCount(reinterpret_cast<const unsigned char*>(ReadFile(doc.answersFileName).data())), 5);
    // Index 1 is an old record and keeps its 2; index 4 is the last one of the copy and holds the
    // 3 written by OtherCopy.
    EXPECT_EQ(Record(1)[static_cast<std::size_t>(doc.Question(0).fieldOffset)], 2);
    EXPECT_EQ(Record(4)[static_cast<std::size_t>(doc.Question(0).fieldOffset)], 3);
    // Question 11 is the text one, and observation 4 is the second of the copy, hence la 1.
    ASSERT_GT(GetOpenAnswerText(doc, 11, 4), 0);
    EXPECT_EQ(doc.openAnswers.current, "la 1");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(AppendTest, TheGatheringCommandSaysWhatItAdded)
{
    OtherCopy(2);
    messages.chosenFile = Path("autre.rep");
    Step([](platform::HWND dialog) {
        Click(dialog, 3);
        Click(dialog, platform::IDOK);
    });
    // Sets the mode the dialog starts from, which would otherwise carry over from an earlier one.
    AssembleMode() = 0;
    ASSERT_EQ(ShowAssembleDialog(doc), 1);
    EXPECT_EQ(doc.observationCount, 5);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], FrenchText("Rassemblement terminé : 2 observations ajoutées, 5 en tout."));
}

TEST_F(AppendTest, ACopyWithoutObservationsRewritesTheHeaderOnly)
{
    OtherCopy(0);
    Remember();
    ASSERT_TRUE(AppendObservationsFromSurvey(doc, Path("autre.rep")));
    EXPECT_EQ(doc.observationCount, 3);
    // The header is left out of the comparison because it is written again; the records after it
    // must be the same.
    EXPECT_EQ(ReadFile(doc.answersFileName).substr(320), before.substr(320));
}

TEST_F(AppendTest, DifferingQuestionsAreListedAndMultipleAgainstOrderedIsAccepted)
{
    OtherCopy(2, [](QuestionnaireDescription& other) {
        // Indexes 1, 4 and 8 are questions 2, 5 and 9 in the message, which counts from 1.
        // Question 11 changes type too but must not be listed.
        for (int q : {1, 4, 8})
            other.questions[static_cast<std::size_t>(q)]->Type = 4;
        other.questions[10]->Type = 3; // ordered, as many answers
    });
    Remember();
    EXPECT_FALSE(AppendObservationsFromSurvey(doc, Path("autre.rep")));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].find(FrenchText("Les questions 2, 5, 9 sont différentes par le type ,")), std::string::npos)
        << messages.shown[0];
    ExpectUnchanged();

    // With the ordered question as the only difference, the append goes through without a message.
    messages.shown.clear();
    OtherCopy(2, [](QuestionnaireDescription& other) { other.questions[10]->Type = 3; });
    EXPECT_TRUE(AppendObservationsFromSurvey(doc, Path("autre.rep")));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(AppendTest, TheOpenFileThroughALinkAndAnIncompleteFileAreRefused)
{
    Remember();
    // The link has another name but leads to the same file, so comparing the two paths as texts
    // would not be enough.
    fs::create_symlink(doc.answersFileName, Path("lien.rep"));
    EXPECT_FALSE(AppendObservationsFromSurvey(doc, Path("lien.rep")));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], FrenchText("Il n'est pas possible de rassembler un fichier sur lui-même."));
    ExpectUnchanged();

    OtherCopy(2);
    // Seven bytes are less than one record, whose ten single answers alone take more, so the file
    // no longer ends where a record does.
    WriteFile(Path("autre.rep"), ReadFile(Path("autre.rep")) + "1234567");
    EXPECT_FALSE(AppendObservationsFromSurvey(doc, Path("autre.rep")));
    EXPECT_EQ(messages.shown.back(), FillPlaceholders(FrenchText("Le fichier des réponses '#' est incomplet."), {Path("autre.rep")}));
    ExpectUnchanged();

    // A different question count.
    OtherCopy(1, [](QuestionnaireDescription& other) { other.questions.pop_back(); });
    EXPECT_FALSE(AppendObservationsFromSurvey(doc, Path("autre.rep")));
    // The earlier refusals are still in the list, so the last message is the one to look at.
    EXPECT_NE(messages.shown.back().find(FrenchText("Le nombre de questions est différent.")), std::string::npos);
    ExpectUnchanged();
}

TEST_F(AppendTest, WithoutTheOtherTextsTheUserIsAskedAndNoStopsIt)
{
    OtherCopy(2);
    std::remove(Path("autre.ouv").c_str());
    Remember();
    // One refusal is queued and the first call uses it up. The second call finds none and counts
    // as agreed, so the same copy is appended without its texts.
    prompts.answers = {false};
    EXPECT_FALSE(AppendObservationsFromSurvey(doc, Path("autre.rep")));
    ASSERT_EQ(prompts.asked.size(), 1u);
    ExpectUnchanged();
    EXPECT_TRUE(AppendObservationsFromSurvey(doc, Path("autre.rep")));
    EXPECT_EQ(doc.observationCount, 5);
}

// ---- splitting

class SplitTest : public ToolsDialogFixture
{
protected:
    void SetUp() override
    {
        ToolsDialogFixture::SetUp();
        // The split settings are shared between tests too, so each one starts from the defaults.
        Split() = SplitSettings();
        fs::create_directories(Path("enq"));
    }
    // Stands in for Open in this fixture, as each test brings its own categories. The paths are
    // set before anything is written, so that the survey's files land in enq, where the sets get
    // their folders. An answer of 0 is a non-response.
    void Survey(const char* categories, int count, const std::vector<int>& answers)
    {
        AddQuestion({.type = 1, .name = "SEXE", .categories = categories, .categoryCount = count});
        AddQuestion({.type = 6, .name = "T"});
        doc.surveyFileName = Path("enq/Sat.que");
        doc.surveyName = "Sat";
        doc.surveyFolder = Path("enq");
        doc.answersFileName = Path("enq/Sat.rep");
        doc.openAnswersFileName = Path("enq/Sat.ouv");
        RefreshSurveyState(doc);
        WriteFile(doc.surveyFileName, "");
        for (std::size_t i = 0; i < answers.size(); i++)
            AppendObservation({static_cast<unsigned char>(answers[i])}, "obs " + std::to_string(i) + "*");
        ASSERT_EQ(SaveSurvey(doc), 1);
        PrepareObservations(doc);
    }
    // Loads the set into a document of its own, which leaves doc alone, and takes the count from
    // the answers file. -1 means that the set does not load, as opposed to one with no
    // observations.
    int Count(const std::string& set)
    {
        SurveyDocument copy;
        const std::string que = Path("enq/" + set + "/" + set + ".que");
        if (LoadSurvey(copy, que) != 1)
            return -1;
        return static_cast<int>(ObservationCountOfFile(copy, WithExtension(que, ".rep")));
    }
};

TEST_F(SplitTest, EachCategoryGetsAFolderWithTheSurveysFilesAndItsObservations)
{
    Survey("Homme;Femme;Autre", 3, {1, 2, 1, 0, 2, 1});
    WriteFile(Path("enq/Sat.hyp"), "etude");
    const std::string que = ReadFile(Path("enq/Sat.que"));
    const std::string rep = ReadFile(Path("enq/Sat.rep"));
    const std::string ouv = ReadFile(Path("enq/Sat.ouv"));
    // Answers 1 2 1 0 2 1 give three observations to Homme and two to Femme, and the 0 goes to no
    // set. The result counts the sets, the empty one included: 3.
    EXPECT_EQ(SplitSurvey(doc, 0, false), 3);
    for (const char* set : {"Sat-Homme", "Sat-Femme"})
        for (const char* extension : {".que", ".rep", ".ouv", ".hyp"})
            EXPECT_TRUE(PathExists(Path("enq/" + std::string(set) + "/" + set + extension))) << set << extension;
    EXPECT_EQ(Count("Sat-Homme"), 3);
    EXPECT_EQ(Count("Sat-Femme"), 2);
    // Nobody answered "Autre": its set has no answers files.
    EXPECT_TRUE(PathExists(Path("enq/Sat-Autre/Sat-Autre.que")));
    EXPECT_FALSE(PathExists(Path("enq/Sat-Autre/Sat-Autre.rep")));
    EXPECT_FALSE(PathExists(Path("enq/Sat-Autre/Sat-Autre.ouv")));
    // The open survey is as it was.
    EXPECT_EQ(doc.surveyFileName, Path("enq/Sat.que"));
    EXPECT_EQ(ReadFile(Path("enq/Sat.que")), que);
    EXPECT_EQ(ReadFile(Path("enq/Sat.rep")), rep);
    EXPECT_EQ(ReadFile(Path("enq/Sat.ouv")), ouv);
    EXPECT_EQ(doc.observationCount, 6);
}

// The copies are made under the computing wait text.
TEST_F(SplitTest, TheCopiesAreMadeUnderTheComputingWaitText)
{
    Survey("Homme;Femme", 2, {1, 2});
    // With another text in the message buffer and the wait text emptied, the text found afterwards
    // must have been set by SplitSurvey.
    MessageBuffer() = "a message of another job";
    SetWaitText("");
    EXPECT_EQ(SplitSurvey(doc, 0, false), 2);
    EXPECT_EQ(WaitDialog().text, FrenchText("Calcul en cours..."));
}

TEST_F(SplitTest, LabelsBecomeSafeDistinctSuffixes)
{
    Survey(FrenchText("A/B: oui?;Une modalité de trente lettres;A/B: oui?;x\x01y\"z|w;A?B: oui/").c_str(), 5, {1});
    const std::vector<std::string> suffixes = SplitSuffixes(doc, 0);
    ASSERT_EQ(suffixes.size(), 5u);
    // Slash, colon, question mark, quote, bar and control characters turn into underscores, while
    // the space stays.
    EXPECT_EQ(suffixes[0], "A_B_ oui_");
    // Cut to 20 characters: 3 + 8 + 2 + 4 letters and three spaces.
    EXPECT_EQ(suffixes[1], FrenchText("Une modalité de tren"));
    EXPECT_EQ(suffixes[2], "A_B_ oui__2");
    EXPECT_EQ(suffixes[3], "x_y_z_w");
    // This label differs from the first but gives the same text once converted. Duplicates are
    // looked for after the conversion, so it takes _3, behind the _2 of the third label.
    EXPECT_EQ(suffixes[4], "A_B_ oui__3");
    EXPECT_EQ(SplitSurvey(doc, 0, false), 5);
    EXPECT_EQ(Count("Sat-A_B_ oui_"), 1);
    EXPECT_TRUE(PathExists(Path("enq/Sat-A_B_ oui__2/Sat-A_B_ oui__2.que")));
}

TEST_F(SplitTest, CopyingTheFolderKeepsItsFilesAndMakesTheSetToo)
{
    Survey("Homme;Femme", 2, {1, 2});
    WriteFile(Path("enq/notes.txt"), "notes");
    // With true each set's folder receives the files of enq under their own names, such as Sat.que
    // and notes.txt, along with the renamed files of the set.
    EXPECT_EQ(SplitSurvey(doc, 0, true), 2);
    EXPECT_EQ(ReadFile(Path("enq/Sat-Homme/notes.txt")), "notes");
    EXPECT_TRUE(PathExists(Path("enq/Sat-Homme/Sat.que")));
    EXPECT_EQ(Count("Sat-Homme"), 1);
}

TEST_F(SplitTest, NoSetIsLeftLockedAndTheOpenSurveysLockStaysItsOwn)
{
    Survey("Homme;Femme", 2, {1, 2, 1});
    // The lock is a file in the survey's folder, so a copy of the whole folder could carry it into
    // the sets.
    ASSERT_TRUE(LockSurvey(doc, true));
    ASSERT_TRUE(PathExists(Path("enq/Sat.lck")));
    // The second round writes into the folders left by the first, and Homme must still count 2
    // observations, not 4.
    for (bool copyFolder : {false, true})
    {
        SCOPED_TRACE(copyFolder);
        ASSERT_EQ(SplitSurvey(doc, 0, copyFolder), 2);
        for (const char* set : {"Sat-Homme", "Sat-Femme"})
            for (const auto& entry : fs::directory_iterator(Path(std::string("enq/") + set)))
                EXPECT_NE(entry.path().extension(), ".lck") << entry.path();
        EXPECT_EQ(Count("Sat-Homme"), 2);
    }
    EXPECT_TRUE(PathExists(Path("enq/Sat.lck")));
    UnlockSurvey(doc);
}

} // namespace
