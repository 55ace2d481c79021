// The survey handed to the real companion library, as a real run of the
// analysis program loads it from the Modules folder beside the program: the
// main program's script computation opens the survey, computes its formula
// questions, saves it, and the analysis program reads the result back.
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/shell/app/CompanionBridge.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/companions/CompanionPrograms.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "analysis/tools/varlist/VariableListTools.h"
#include "core/que/QuestionnaireRecords.h"
#include "core/text/StdString.h"
#include "platform/sys/KnownFolders.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "tests/analysis/tools/ToolsTestSupport.h"

#include <filesystem>
#include <memory>

using namespace quorin;

namespace
{

// Questions: A and B entered, D = [A] * 2, E = [A] + [B], T a text.
class FormulaBridgeModuleTest : public ToolsFixture
{
protected:
    void SetUp() override
    {
        ToolsFixture::SetUp();
        AddQuestion({.type = 4, .name = "A", .numberKind = 2});
        AddQuestion({.type = 4, .name = "B", .numberKind = 2});
        AddQuestion({.type = 4, .name = "D", .numberKind = 2});
        AddQuestion({.type = 4, .name = "E", .numberKind = 2});
        AddQuestion({.type = 6, .name = "T"});
        // The formulas name their operands by variable name in brackets. They are set before the
        // survey is saved because the library is handed a file path, not this document.
        doc.Question(2).Basic = String("[A] * 2");
        doc.Question(3).Basic = String("[A] + [B]");
        Open();
        const std::int32_t a[] = {5, 9, 20}, b[] = {1, 2, 3};
        for (int i = 0; i < 3; i++)
        {
            // Four 32-bit fields, A, B, D and E, at bytes 0, 4, 8 and 12. D and E start at -1, so
            // a formula that was not computed can be told from one that was.
            std::vector<unsigned char> fields(16, 0);
            answer_layout::StoreInt32(fields.data(), a[i]);
            answer_layout::StoreInt32(fields.data() + 4, b[i]);
            answer_layout::StoreInt32(fields.data() + 8, -1);
            answer_layout::StoreInt32(fields.data() + 12, -1);
            AppendObservation(fields, "texte " + std::to_string(i) + "*");
        }
        // Puts the questionnaire on disk with its formulas; without this the library would have
        // nothing current to open.
        ASSERT_EQ(SaveSurvey(doc), 1);
        PrepareObservations(doc);
        doc.surveyOpen = true;
        // A copy of the open answers before any computation, compared afterwards to show that
        // rewriting the survey left the texts untouched.
        texts = ReadFile(doc.openAnswersFileName);
        // The program folder of the built analysis program, where the build
        // installs the library.
        platform::SetProgramFolder(QUORIN_PROGRAM_FOLDER);
        // The handlers and hooks are shared by the whole program, so the previous ones are kept
        // here and put back in TearDown.
        saved = Handlers().survey;
        savedCompanions = Companions();
        Companions().questionnairePath = [this] { return doc.surveyFileName; };
        Companions().isSurveyOpen = [this] { return doc.surveyOpen; };
        // The zero-based index of E, which the computation of a single formula works on.
        Companions().editedFormulaQuestion = [] { return 3; };
        // Closing just lowers the flag. The document keeps its file names and records, which the
        // tests go on using after the run.
        Handlers().survey.closeSurvey = [this] {
            doc.surveyOpen = false;
            return 1;
        };
        // The file is loaded into a second document, so the tests can see what the library really
        // saved instead of what doc still holds in memory. The survey counts as open again only if
        // that load succeeds.
        Handlers().survey.openSurvey = [this](const std::string& path) {
            reopened = std::make_unique<SurveyDocument>();
            doc.surveyOpen = LoadSurvey(*reopened, path) == 1;
            return doc.surveyOpen ? 1 : 0;
        };
        Handlers().survey.isSurveyOpen = [this] { return doc.surveyOpen; };
    }
    void TearDown() override
    {
        // The library is unloaded before the hooks are restored. The hooks must not outlive the
        // fixture either, since their lambdas hold its address.
        UnloadCompanionBridge();
        Handlers().survey = saved;
        Companions() = savedCompanions;
        platform::SetProgramFolder("");
        ToolsFixture::TearDown();
    }
    // Question q's values, read back by the analysis program's own reader of
    // the survey the library saved, in the question's number form.
    std::vector<double> Numbers(int q)
    {
        // A fresh document is loaded on each call, so the layout comes from the saved
        // questionnaire and not from doc, whose question list may differ.
        SurveyDocument back;
        if (LoadSurvey(back, doc.surveyFileName) != 1 || q >= back.QuestionCount())
            return {};
        RefreshSurveyState(back);
        const std::string bytes = ReadFile(doc.answersFileName);
        if (back.recordSize <= 0 || bytes.size() < answer_layout::HeaderSize)
            return {};
        // The number of observations follows from the file size: what remains after the header,
        // divided by the record size. The check above keeps the divisor positive and the
        // subtraction from wrapping round.
        const std::size_t count = (bytes.size() - answer_layout::HeaderSize) / static_cast<std::size_t>(back.recordSize);
        std::vector<double> values;
        for (std::size_t i = 0; i < count; i++)
        {
            // Header, then i whole records, then the question's offset within its record. A field
            // that would run past the end of the file gives an empty list, which then fails the
            // comparison in the test.
            const std::size_t at = answer_layout::HeaderSize + i * static_cast<std::size_t>(back.recordSize) +
                                   static_cast<std::size_t>(back.Question(q).fieldOffset);
            if (at + static_cast<std::size_t>(back.Question(q).fieldWidth) > bytes.size())
                return {};
            values.push_back(answer_layout::LoadNumericField(reinterpret_cast<const unsigned char*>(bytes.data()) + at,
                                                             back.Question(q).TypeNombre));
        }
        return values;
    }
    // Drops any fraction, which suits A, B, D and E. A result such as 15.5 has to be read with
    // Numbers.
    std::vector<std::int32_t> Values(int q)
    {
        std::vector<std::int32_t> values;
        for (double value : Numbers(q))
            values.push_back(static_cast<std::int32_t>(value));
        return values;
    }

    std::string texts;
    // Null until the openSurvey handler has run, so it also shows whether the survey was reopened
    // at all.
    std::unique_ptr<SurveyDocument> reopened;
    SurveyOperations saved;
    CompanionHooks savedCompanions;
};

using Whole = std::vector<std::int32_t>;

TEST_F(FormulaBridgeModuleTest, TheInstalledLibraryExportsTheScriptComputationTheTranslationsAndTheStages)
{
    // Checked before loading, so a library that was not installed is reported as such and not as a
    // failed load.
    ASSERT_TRUE(std::filesystem::exists(std::string(QUORIN_PROGRAM_FOLDER) + "/Modules/talvek.so"));
    ASSERT_EQ(LoadCompanionBridge(), 1);
    EXPECT_EQ(CountBoundEntryPoints(), 4)
        << "Quorin2TalvekBasic, the two translation exchanges and the main program's stages: the others answer 0 "
           "as without it";
    EXPECT_EQ(IsCompanionEntryBound("Quorin2TalvekGetTranslations"), 1);
    EXPECT_EQ(IsCompanionEntryBound("Quorin2TalvekSetTranslations"), 1);
    EXPECT_EQ(IsCompanionEntryBound("Quorin2TalvekStages"), 1);
}

// The installed stages entry, through quorin's own wrapper: a questionnaire
// that is not there starts nothing and answers 0, the slot left as it was.
TEST_F(FormulaBridgeModuleTest, TheInstalledStagesEntryStartsNothingWithoutTheQuestionnaire)
{
    // The bridge must be loaded first, otherwise a 0 from the wrapper could simply mean that no
    // entry is bound.
    ASSERT_EQ(LoadCompanionBridge(), 1);
    const std::string missing = Path("absente.que");
    std::string slot = missing;
    EXPECT_EQ(Quorin2TalvekStages(missing, "235", 0, nullptr, slot, 1), 0);
    EXPECT_EQ(slot, missing);
}

TEST_F(FormulaBridgeModuleTest, RecalculatingComputesEveryFormulaAndTheSurveyIsReopened)
{
    // The whole questionnaire file is compared byte for byte, because the library saves the survey
    // as well as computing it.
    const std::string queBefore = ReadFile(doc.surveyFileName);
    ASSERT_EQ(LoadCompanionBridge(), 1);
    EXPECT_EQ(tools::RunFormulaComputation(doc), 1);
    EXPECT_EQ(ReadFile(doc.surveyFileName), queBefore) << "the questionnaire comes back as the analysis program wrote it";
    ASSERT_TRUE(reopened) << "the survey is opened again after the library";
    EXPECT_TRUE(doc.surveyOpen);
    EXPECT_EQ(Values(0), (Whole{5, 9, 20})) << "the entered answers stay";
    EXPECT_EQ(Values(1), (Whole{1, 2, 3}));
    // Twice A: 5, 9 and 20 give 10, 18 and 40. E below adds B to A: 5 + 1, 9 + 2 and 20 + 3.
    EXPECT_EQ(Values(2), (Whole{10, 18, 40}));
    EXPECT_EQ(Values(3), (Whole{6, 11, 23}));
    EXPECT_EQ(ReadFile(doc.openAnswersFileName), texts) << "the texts are kept as they were";
    // The count, the formula and the last question's name are read from the reopened document, so
    // they show what survived the trip through the file.
    ASSERT_EQ(reopened->QuestionCount(), 5);
    ASSERT_TRUE(reopened->Question(2).Basic.has_value());
    EXPECT_EQ(ToStdString(*reopened->Question(2).Basic), "[A] * 2") << "the formula stays with its question";
    EXPECT_STREQ(reopened->Question(4).Variable.Get(), "T");
}

// "Calculer une nouvelle variable...": the formula typed for the new
// variable, its name given, then the variable is appended and computed with
// the others; given up at its formula, nothing is added or computed.
TEST_F(FormulaBridgeModuleTest, ANewVariableIsAppendedWithItsFormulaAndComputed)
{
    ASSERT_EQ(LoadCompanionBridge(), 1);
    const std::string que = ReadFile(doc.surveyFileName), rep = ReadFile(doc.answersFileName);
    int asked = 0;
    // The first call returns false, which gives the formula up. A second call would return true,
    // so a run that asked again after the refusal would not stay hidden from the checks below.
    tools::NewVariableFormula() = [&](SurveyDocument& survey, QuestionRecord& variable) {
        EXPECT_EQ(&survey, &doc);
        EXPECT_EQ(variable.Type, 4) << "a numeric variable";
        return ++asked > 1;
    };
    EXPECT_EQ(tools::RunFormulaComputation(doc), 0) << "the formula given up";
    EXPECT_EQ(doc.QuestionCount(), 5);
    EXPECT_EQ(ReadFile(doc.surveyFileName), que);
    EXPECT_EQ(ReadFile(doc.answersFileName), rep);

    // The callback fills in the record itself, formula, name and label, in place of the user.
    // Returning true lets the variable be appended.
    tools::NewVariableFormula() = [](SurveyDocument&, QuestionRecord& variable) {
        variable.Basic = String("[A] * 3 + [B] / 2");
        variable.Variable.Set("F");
        variable.Libelle.Set("Trois A et demi B");
        return true;
    };
    // The name is already in the record, so the flag is raised for this run and lowered straight
    // after it.
    Pipeline().nameGiven = true;
    // The result is kept until the flag and the callback are reset. A failing assertion below then
    // cannot leave either of them set for the following tests.
    const int done = tools::RunFormulaComputation(doc);
    Pipeline().nameGiven = false;
    tools::NewVariableFormula() = nullptr;
    EXPECT_EQ(done, 1);
    ASSERT_TRUE(reopened) << "the survey is opened again after the library";
    ASSERT_EQ(reopened->QuestionCount(), 6);
    const QuestionRecord& created = reopened->Question(5);
    EXPECT_STREQ(created.Variable.Get(), "F");
    EXPECT_STREQ(created.Libelle.Get(), "Trois A et demi B");
    EXPECT_EQ(created.Type, 4);
    ASSERT_TRUE(created.Basic.has_value());
    EXPECT_EQ(ToStdString(*created.Basic), "[A] * 3 + [B] / 2");
    // With A and B as 5 and 1, 9 and 2, 20 and 3: 15 + 0.5, 27 + 1 and 60 + 1.5. The halves also
    // show that the new variable does not store its values as whole numbers.
    EXPECT_EQ(Numbers(5), (std::vector<double>{15.5, 28.0, 61.5})) << "the new variable's values";
    EXPECT_EQ(Values(0), (Whole{5, 9, 20})) << "the entered answers stay";
    EXPECT_EQ(Values(2), (Whole{10, 18, 40})) << "the other formulas computed with it";
    EXPECT_EQ(ReadFile(doc.openAnswersFileName), texts) << "the texts are kept as they were";
}

TEST_F(FormulaBridgeModuleTest, OnlyTheCurrentStratumIsComputedWhenAsked)
{
    doc.selection.strata.push_back(std::make_unique<FilterRecord>());
    doc.selection.currentStratum = 1;
    // One mark per observation: the first lies outside the stratum, the other two inside.
    doc.stratumMask = {0, 1, 1};
    // The reply that limits the computation to the current stratum.
    prompts.answers = {true};
    ASSERT_EQ(LoadCompanionBridge(), 1);
    EXPECT_EQ(tools::RunFormulaComputation(doc), 1);
    // The first observation keeps its starting -1 in both formula variables, while the other two
    // get the same values as in a full run.
    EXPECT_EQ(Values(2), (Whole{-1, 18, 40}));
    EXPECT_EQ(Values(3), (Whole{-1, 11, 23}));
    // The selection file serves a single run; left behind, it would still describe this stratum
    // after another had been chosen.
    EXPECT_FALSE(std::filesystem::exists(tools::SelectionFilePath(doc)));
}

TEST_F(FormulaBridgeModuleTest, TheEditedFormulaAloneIsComputed)
{
    ASSERT_EQ(LoadCompanionBridge(), 1);
    // Goes through the companion action, which takes the question from the editedFormulaQuestion
    // hook, here index 3.
    EXPECT_EQ(RunCompanionAction(102), 1);
    EXPECT_EQ(Values(2), (Whole{-1, -1, -1})) << "D's formula was not the one edited";
    EXPECT_EQ(Values(3), (Whole{6, 11, 23}));
}

TEST_F(FormulaBridgeModuleTest, AFailingFormulaKeepsItsAnswersAndTheOthersAreComputed)
{
    // The broken formula is put in D, ahead of E, so E's values show that the computation went on
    // after the failure. The survey is saved again because the library reads the file.
    doc.Question(2).Basic = String("V = [A] +* (");
    ASSERT_EQ(SaveSurvey(doc), 1);
    ASSERT_EQ(LoadCompanionBridge(), 1);
    // A result of 0 therefore does not mean that nothing was computed: D keeps its -1 values, yet
    // E is filled in and saved.
    EXPECT_EQ(Quorin2TalvekBasic(doc.surveyFileName, 4, 0), 0) << "a formula failed";
    EXPECT_EQ(Values(2), (Whole{-1, -1, -1}));
    EXPECT_EQ(Values(3), (Whole{6, 11, 23}));
}

TEST_F(FormulaBridgeModuleTest, WhatCannotBeComputedLeavesTheFilesAsTheyAre)
{
    // Taken before the refused calls and compared after the last of them, so a write by any one of
    // the calls would show.
    const std::string que = ReadFile(doc.surveyFileName), rep = ReadFile(doc.answersFileName);
    ASSERT_EQ(LoadCompanionBridge(), 1);
    EXPECT_EQ(Quorin2TalvekBasic(doc.surveyFileName, 3, 0), 0) << "no such mode";
    EXPECT_EQ(Quorin2TalvekBasic(doc.surveyFileName, 2, 1), 0) << "A has no formula";
    EXPECT_EQ(Quorin2TalvekBasic(doc.surveyFileName, 2, 9), 0) << "no ninth question";
    EXPECT_EQ(Quorin2TalvekBasic(Path("absente.que"), 0, 0), 0);
    // Opening a survey that does not exist must not create empty files under its name.
    EXPECT_FALSE(std::filesystem::exists(Path("absente.que")));
    EXPECT_FALSE(std::filesystem::exists(Path("absente.rep")));
    EXPECT_EQ(ReadFile(doc.surveyFileName), que);
    EXPECT_EQ(ReadFile(doc.answersFileName), rep);
}

} // namespace
