#include "tests/analysis/document/DocumentTestSupport.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/document/opening/SurveyOpeningServices.h"
#include "analysis/document/entry/Durations.h"
#include "analysis/document/exchange/SurveyTools.h"
#include "analysis/shell/messages/Messages.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "survey/answers/AnswerSet.h"

#include <filesystem>

using namespace quorin;

namespace
{

// Says no to every question, and counts them.
class RefusingPrompts : public DocumentPrompts
{
public:
    bool AskOpenLockedSurvey() override { return false; }
    bool AskYesNo(int id, const char*) override
    {
        asked.push_back(id);
        return answer;
    }
    std::vector<int> asked;
    bool answer = false;
};

// The program's side of saving: no dialog, the recent files noted.
class SavingServices : public SurveyOpeningServices
{
public:
    bool ChooseSurveyToOpen(const std::string&, std::string&, bool&) override { return false; }
    bool ChooseSaveName(SaveDialogKind, const std::string&, const std::string&, SaveChoice&) override { return false; }
    int AskYesNoCancel(const char*) override { return 0; }
    void SwitchToStage(int) override {}
    int CurrentStage() override { return 20; }
    void AddRecentFile(const std::string& path) override { recent.push_back(path); }
    std::string UserName() override { return "test"; }
    std::vector<std::string> recent;
};

class SurveyToolsTest : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        installedSaving = std::make_unique<ScopedService<SurveyOpeningServices>>(&saving);
    }
    void TearDown() override
    {
        installedSaving.reset();
        DocumentFixture::TearDown();
    }
    SavingServices saving;
    std::unique_ptr<ScopedService<SurveyOpeningServices>> installedSaving;
    // M: 4 slots, at most 2 used; R: 3 slots, all used once; N a 16-bit number after them.
    void MultipleSurvey()
    {
        AddQuestion({.type = 2, .maxAnswers = 4, .name = "M", .categories = "a;b;c;d", .categoryCount = 4});
        AddQuestion({.type = 3, .maxAnswers = 3, .name = "R", .categories = "x;y;z", .categoryCount = 3});
        AddQuestion({.type = 4, .numberKind = 1, .name = "N"});
        Open();
        AppendObservation({1, 0, 0, 0, 3, 1, 2, 7, 0});
        AppendObservation({2, 4, 0, 0, 1, 0, 0, 9, 0});
        AppendObservation({0, 0, 0, 0, 0, 0, 0, 0x10, 0});
        PrepareObservations(doc);
        ASSERT_TRUE(WriteNewSurveyQuestionnaire(doc));
    }
    std::vector<int> Field(int q, int i)
    {
        const QuestionRecord& r = doc.Question(q);
        const unsigned char* record = GetAnswerField(doc, -1, i);
        return std::vector<int>(record + r.fieldOffset, record + r.fieldOffset + r.fieldWidth);
    }
    double Number(int q, int i)
    {
        return answer_layout::LoadNumericField(GetAnswerField(doc, -1, i) + doc.Question(q).fieldOffset,
                                               doc.Question(q).TypeNombre);
    }
};

TEST_F(SurveyToolsTest, MultipleQuestionsKeepTheSlotsTheyUse)
{
    MultipleSurvey();
    const std::vector<unsigned char> header(GetAnswerField(doc, -1, 1), GetAnswerField(doc, -1, 1) + 16);
    ASSERT_EQ(1, SimplifyMultipleQuestions(doc, -1));
    EXPECT_EQ(2, doc.Question(0).MaxReponses);
    EXPECT_EQ(3, doc.Question(1).MaxReponses); // every slot used once
    EXPECT_EQ((std::vector<int>{1, 0}), Field(0, 0));
    EXPECT_EQ((std::vector<int>{2, 4}), Field(0, 1));
    EXPECT_EQ((std::vector<int>{3, 1, 2}), Field(1, 0));
    EXPECT_EQ(7, Number(2, 0));
    EXPECT_EQ(16, Number(2, 2));
    // The records keep their header bytes.
    EXPECT_EQ(header, std::vector<unsigned char>(GetAnswerField(doc, -1, 1), GetAnswerField(doc, -1, 1) + 16));
    // The questionnaire on disk has the new slot count.
    EXPECT_FALSE(doc.modified);
}

TEST_F(SurveyToolsTest, OneQuestionIsSimplifiedWithoutAQuestion)
{
    MultipleSurvey();
    RefusingPrompts refusing;
    ScopedService<DocumentPrompts> installed(&refusing);
    ASSERT_EQ(1, SimplifyMultipleQuestions(doc, 0));
    EXPECT_TRUE(refusing.asked.empty());
    EXPECT_EQ(2, doc.Question(0).MaxReponses);
}

TEST_F(SurveyToolsTest, RefusedOrNothingToSimplifyChangesNothing)
{
    MultipleSurvey();
    RefusingPrompts refusing;
    ScopedService<DocumentPrompts> installed(&refusing);
    const std::string before = ReadFile(doc.answersFileName);
    EXPECT_EQ(0, SimplifyMultipleQuestions(doc, -1));
    EXPECT_EQ((std::vector<int>{12076}), refusing.asked);
    EXPECT_EQ(4, doc.Question(0).MaxReponses);
    EXPECT_EQ(before, ReadFile(doc.answersFileName));
    // R alone has no unused slot: nothing to ask, nothing changed.
    MessageBuffer().clear();
    EXPECT_EQ(0, SimplifyMultipleQuestions(doc, 1));
    ASSERT_EQ(1u, refusing.asked.size());
    EXPECT_EQ(before, ReadFile(doc.answersFileName));
}

// Nothing to shrink: the user is told so, and asked nothing.
TEST_F(SurveyToolsTest, WithoutUnusedSlotsTheUserIsToldSo)
{
    AddQuestion({.type = 2, .maxAnswers = 2, .name = "M", .categories = "a;b", .categoryCount = 2});
    Open();
    AppendObservation({1, 2});
    PrepareObservations(doc);
    RefusingPrompts refusing;
    ScopedService<DocumentPrompts> installed(&refusing);
    MessageBuffer().clear();
    EXPECT_EQ(0, SimplifyMultipleQuestions(doc, -1));
    EXPECT_TRUE(refusing.asked.empty());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ("Aucune question ferm\xE9" "e multiple ne peut \xEAtre simplifi\xE9" "e.", messages.shown[0]);
}

TEST_F(SurveyToolsTest, ANewDurationVariableIsComputedForEveryObservation)
{
    AddQuestion({.type = 8, .name = "DEBUT"});
    AddQuestion({.type = 1, .name = "S", .categories = "a;b", .categoryCount = 2});
    AddQuestion({.type = 8, .name = "FIN"});
    Open();
    const auto dates = [this](double a, int category, double b) {
        std::vector<unsigned char> fields(static_cast<std::size_t>(doc.recordSize), 0);
        answer_layout::StoreDouble(fields.data() + doc.Question(0).fieldOffset - 16, a);
        fields[static_cast<std::size_t>(doc.Question(1).fieldOffset - 16)] = static_cast<unsigned char>(category);
        answer_layout::StoreDouble(fields.data() + doc.Question(2).fieldOffset - 16, b);
        AppendObservation(fields);
    };
    dates(738000, 1, 738010);
    dates(738100, 2, 0);
    PrepareObservations(doc);
    ASSERT_TRUE(WriteNewSurveyQuestionnaire(doc));
    DurationSettings settings;
    settings.from = 0;
    settings.to = 2;
    settings.unit = DurationDays;
    settings.since = true;
    TheDurationSettings() = settings;
    SetQuestionDefaults(doc.questionTemplate);
    doc.questionTemplate.Type = 4;
    doc.questionTemplate.TypeNombre = 2;
    doc.questionTemplate.Variable.Set("DUREE");
    ASSERT_TRUE(AppendNewVariable(doc, DurationComputation));
    ASSERT_EQ(4, doc.QuestionCount());
    EXPECT_EQ(DurationBetween(738000, 738010, DurationDays, true), Number(3, 0));
    EXPECT_EQ(32767, Number(3, 1)); // no end date
    EXPECT_EQ((std::vector<int>{2}), Field(1, 1));
    EXPECT_FALSE(doc.modified);
}

// A new open text variable: each observation's texts keep their place and its
// new text follows them (separators and tabs made blanks, no blank at its
// ends, which would stand beside a separator); the two answer
// files are one signed set, read back whole by another opening.
class NewTextVariableTest : public SurveyToolsTest
{
protected:
    void AddTextVariable(bool withText, const std::string& expectedFile)
    {
        if (withText)
            AddQuestion({.type = 6, .name = "T"});
        AddQuestion({.type = 1, .name = "S", .categories = "a;b", .categoryCount = 2});
        Open();
        const int s = doc.QuestionCount() - 1;
        const int fieldAt = doc.Question(s).fieldOffset - 16;
        const int categories[] = {1, 2, 1};
        const char* const texts[] = {"un*", "deux*", "*"};
        for (int i = 0; i < 3; i++)
        {
            std::vector<unsigned char> fields(static_cast<std::size_t>(fieldAt + 1), 0);
            fields[static_cast<std::size_t>(fieldAt)] = static_cast<unsigned char>(categories[i]);
            AppendObservation(fields, withText ? texts[i] : "");
        }
        PrepareObservations(doc);
        ASSERT_TRUE(WriteNewSurveyQuestionnaire(doc));
        SetQuestionDefaults(doc.questionTemplate);
        doc.questionTemplate.Type = 6;
        doc.questionTemplate.Variable.Set("T2");
        const std::vector<std::string> given = {" a|b ", "", "c*d\te"};
        ASSERT_TRUE(AppendNewVariable(doc, 0, NewVariableText([&given](int i) {
                                          return given[static_cast<std::size_t>(i)];
                                      })));
        const int added = doc.QuestionCount() - 1;
        EXPECT_EQ(doc.Question(added).Type, 6);
        EXPECT_EQ(ReadFile(Path("s.ouv")), expectedFile);
        EXPECT_TRUE(answer_set::IsWholeSignedSet(File(Path("s.rep").c_str()), File(Path("s.ouv").c_str()),
                                                 doc.recordSize));
        const std::vector<std::string> stored = {"a b", "", "c d e"};
        const std::vector<std::string> old = {"un", "deux", ""};
        SurveyDocument again;
        again.surveyFileName = Path("s.que");
        OpenSurvey(again, OpenNamed);
        ASSERT_EQ(again.QuestionCount(), doc.QuestionCount());
        for (SurveyDocument* read : {&doc, &again})
            for (int i = 0; i < 3; i++)
            {
                (void)GetOpenAnswerText(*read, added, i);
                EXPECT_EQ(read->openAnswers.current, stored[static_cast<std::size_t>(i)]) << i;
                if (withText)
                {
                    (void)GetOpenAnswerText(*read, 0, i);
                    EXPECT_EQ(read->openAnswers.current, old[static_cast<std::size_t>(i)]) << i;
                }
                const unsigned char* record = GetAnswerField(*read, -1, i);
                ASSERT_NE(record, nullptr);
                EXPECT_EQ(record[read->Question(s).fieldOffset], categories[i]) << i;
            }
        EXPECT_TRUE(messages.shown.empty()) << "no repair of the open answers: " << messages.shown.front();
        (void)CloseSurvey(again);
    }
};

TEST_F(NewTextVariableTest, AfterTheTextsOfAnotherQuestion) { AddTextVariable(true, "un|a b*deux|*|c d e*"); }

TEST_F(NewTextVariableTest, AsTheSurveysFirstText) { AddTextVariable(false, "a b**c d e*"); }

} // namespace
