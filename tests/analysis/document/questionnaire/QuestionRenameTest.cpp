// A question renamed by a change of case alone keeps that name through the
// checks a name goes through and the study file that names it.
#include "tests/analysis/document/DocumentTestSupport.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/shell/messages/Messages.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/MessageBox.h"

#include <gtest/gtest.h>

using namespace quorin;

namespace
{

class QuestionRenameTest : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        AddQuestion({.type = 4, .name = "age"});
        AddQuestion({.type = 4, .name = "Q1"});
        Open();
    }
};

struct RenameCase
{
    const char* typed;
    const char* kept; // by the question renamed
    const char* madeForANewOne; // by a new question given the typed name
};

const RenameCase renames[] = {
    {"AGE", "AGE", "AGE1"}, {"Age", "Age", "Age1"}, {"age", "age", "age1"}, {"q1", "q2", "q2"}, {"REVENU", "REVENU", "REVENU"},
};

} // namespace

// The uniqueness check never counts the question's own name as a clash;
// another question's, in any case, is one.
TEST_F(QuestionRenameTest, TheUniqueNameOfARenamedQuestionIsTheTypedOneWhenOnlyItsCaseChanged)
{
    for (const RenameCase& c : renames)
    {
        SCOPED_TRACE(c.typed);
        doc.Question(0).Variable.Set("age");
        doc.Question(0).Variable.Set(c.typed);
        MakeQuestionNameUnique(doc, doc.Question(0));
        EXPECT_STREQ(doc.Question(0).Variable.Get(), c.kept);
        auto fresh = InitQuestion();
        fresh->Variable.Set(c.typed);
        doc.Question(0).Variable.Set("age");
        MakeQuestionNameUnique(doc, *fresh);
        EXPECT_STREQ(fresh->Variable.Get(), c.madeForANewOne);
    }
}

// The study file beside the survey names its variables: a rename, of the case
// alone too, is written there at the save.
TEST_F(QuestionRenameTest, TheStudyFileFollowsARenameOfTheCaseAlone)
{
    for (const RenameCase& c : renames)
    {
        SCOPED_TRACE(c.typed);
        const std::string study = Path("s.hyp");
        WriteFile(study, "[age]\r\nVariable=age\r\n<variable>age</variable>\r\nVariable=Q1\r\n");
        doc.Runtime(0).loadedVariable = "age";
        doc.Runtime(1).loadedVariable = "Q1";
        doc.Question(0).Variable.Set(c.kept);
        RenameVariablesInStudy(doc);
        const std::string k = c.kept;
        EXPECT_EQ(ReadFile(study), "[" + k + "]\r\nVariable=" + k + "\r\n<variable>" + k + "</variable>\r\nVariable=Q1\r\n");
        EXPECT_EQ(doc.Runtime(0).loadedVariable, k) << "the names the file now holds";
    }
}

// In the debugging mode the save says how many names it replaced, and where.
TEST_F(QuestionRenameTest, TheDebuggingModeCountsTheReplacementsInTheStudyFile)
{
    platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
    platform::SetMessageBoxEcho(false);
    const std::string study = Path("s.hyp");
    struct Case
    {
        bool debugging;
        const char* renamed;
        std::vector<std::string> told;
    };
    const Case cases[] = {
        {true, "AGE", {"3 remplacements dans " + study}},
        {false, "AGE", {}},
        {true, "age", {}}, // nothing renamed: nothing said
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.renamed) + (c.debugging ? " debugging" : ""));
        platform::ClearMessageBoxLog();
        WriteFile(study, "[age]\r\nVariable=age\r\n<variable>age</variable>\r\n");
        doc.Runtime(0).loadedVariable = "age";
        doc.Runtime(1).loadedVariable = "Q1";
        doc.Question(0).Variable.Set(c.renamed);
        Messages().debugMode = c.debugging;
        RenameVariablesInStudy(doc);
        Messages().debugMode = false;
        std::vector<std::string> told;
        for (const platform::MessageBoxRecord& r : platform::GetMessageBoxLog())
            told.push_back(r.text);
        EXPECT_EQ(told, c.told);
    }
    platform::SetMessageBoxEcho(true);
}
