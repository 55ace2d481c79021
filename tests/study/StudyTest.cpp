/*
 * Checks a study's life: its default fields, its identifier, the writing of pending answers, its
 * search by path and its closing. A study enters the list of GetStudies when built and leaves it
 * when destroyed, so the tests make no call to add one. Changed answers are marked by a nonzero
 * answersModifiedTick, which FlushAnswers sets back to 0 once they are written.
 */
#include "study/Study.h"

#include "core/Service.h"
#include "core/io/DebugLog.h"
#include "core/text/StdString.h"
#include "survey/files/DBase.h"
#include "tests/study/StudyTestSupport.h"
#include "ui/sys/MessageBoxes.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace studytest;

namespace
{

class StudyTest : public ::testing::Test
{
protected:
    StudyEnvironment environment;
};

// A study whose closing the user may refuse.
class AskingStudy : public Study
{
public:
    explicit AskingStudy(std::vector<int>* asked, int number, bool refuses)
        : asked(asked), number(number), refuses(refuses)
    {
    }
    // The number is noted before the choice, so a refusal is recorded too. Accepting deletes the
    // object, which must therefore come from new, and no member may be touched after that.
    bool CloseIfAllowed() override
    {
        asked->push_back(number);
        if (refuses)
            return false;
        delete this;
        return true;
    }

private:
    std::vector<int>* asked;
    int number;
    bool refuses;
};

} // namespace

TEST_F(StudyTest, NewStudyHasTheDefaults)
{
    Study study;
    EXPECT_EQ(study.afterSaveType, 1);
    EXPECT_EQ(study.afterSaveParam1, -1);
    EXPECT_EQ(study.accessMask, -1);
    EXPECT_EQ(study.autoShortcuts, 1);
    EXPECT_EQ(study.compatible, 1);
    EXPECT_TRUE(study.id.IsEmpty());
    EXPECT_EQ(study.decimals, 2);
    EXPECT_EQ(study.percentDecimals, 1);
    EXPECT_EQ(study.messages.GetCount(), 6);
    EXPECT_NE(study.openedTick, 0u);
    EXPECT_EQ(study.answersModifiedTick, 0u);
    EXPECT_FALSE(study.database);
    EXPECT_FALSE(study.version.IsEmpty());
    EXPECT_EQ(study.reports.selected, -1);
}

TEST_F(StudyTest, ClearPutsEveryFieldBack)
{
    Study study;
    study.SetDatabase(MakeDatabase("/tmp/clear.que"));
    // The fields get values other than their defaults, otherwise the checks below would pass even
    // if Clear did nothing.
    study.compatible = 0;
    study.accessMask = 3;
    study.afterSaveType = 4;
    study.publishUrl = "http://x";
    study.quota.variables.Add("Q1");
    study.profiles.Add(new Profile());
    study.answersModifiedTick = 5;
    study.Clear();
    EXPECT_EQ(study.compatible, 1);
    EXPECT_EQ(study.accessMask, -1);
    EXPECT_EQ(study.afterSaveType, 1);
    EXPECT_TRUE(study.publishUrl.IsEmpty());
    EXPECT_EQ(study.quota.variables.GetCount(), 0);
    EXPECT_EQ(study.profiles.GetCount(), 0);
    EXPECT_EQ(study.answersModifiedTick, 0u);
    EXPECT_FALSE(study.database);
}

TEST_F(StudyTest, StudyIdJoinsSerialAndSecondsInHexadecimal)
{
    // The two numbers are written one after the other without padding: 1700000000 is 6553F100, and
    // a serial of 0 puts a single 0 before it. The sign is dropped, so 0xF and -255 give F and FF.
    struct Case
    {
        std::uint32_t serial;
        std::int64_t seconds;
        const char* id;
    } cases[] = {{0x1234ABCD, 1700000000, "1234ABCD6553F100"}, {0, 1700000000, "06553F100"}, {0xF, -255, "FFF"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        Study study;
        Sheet sheet("S", false);
        Sheets(study).sheets = {&sheet};
        study.MakeStudyIdFrom(c.serial, c.seconds);
        EXPECT_EQ(ToStdString(study.id), c.id);
    }
}

TEST_F(StudyTest, ExistingIdAndModifiedFlagsStayAlone)
{
    Study study;
    Sheet sheet("S", false);
    // A sheet in the list lets the test see whether keeping the existing identifier marks anything
    // as modified.
    Sheets(study).sheets = {&sheet};
    study.id = "ABC";
    study.MakeStudyIdFrom(0x1234ABCD, 1700000000);
    study.MakeStudyId();
    EXPECT_EQ(ToStdString(study.id), "ABC");
    EXPECT_FALSE(sheet.modified);
    Study fresh;
    fresh.MakeStudyId();
    // Two digits at least, since each of the two numbers gives one even when it is 0.
    EXPECT_GE(fresh.id.GetLength(), 2);
    EXPECT_EQ(ToStdString(fresh.id).find_first_not_of("0123456789ABCDEF"), std::string::npos);
}

TEST_F(StudyTest, DeferredChangesKeepTheirFirstTick)
{
    Study study;
    study.AnswersChanged(true);
    const std::uint32_t first = study.answersModifiedTick;
    EXPECT_NE(first, 0u);
    study.AnswersChanged(true);
    EXPECT_EQ(study.answersModifiedTick, first);
}

TEST_F(StudyTest, FlushWritesOnlyWhatIsPendingAndKeepsAFailureMarked)
{
    const std::string folder = TestFolder("flush");
    const std::string questionnaire = folder + "/survey.que";
    const std::string answers = folder + "/survey.rep";
    Study study;
    study.SetDatabase(MakeDatabase(questionnaire.c_str()));

    // Nothing is pending, so the flush succeeds without making the answers file.
    EXPECT_TRUE(study.FlushAnswers(false));
    EXPECT_FALSE(std::filesystem::exists(answers));

    study.AnswersChanged(true);
    EXPECT_TRUE(study.FlushAnswers(false));
    EXPECT_TRUE(std::filesystem::exists(answers));
    EXPECT_EQ(study.answersModifiedTick, 0u);

    // Nobody can be asked in server mode: the failure stays pending.
    study.database->SetDatabaseFile(File((folder + "/missing/folder/survey.que").c_str()));
    SetDebugLogPath((folder + "/debug.log").c_str());
    SetServerMode(true);
    // The questionnaire's path now names a folder that does not exist, so the write must fail. The
    // tick taken next shows that the failed flush leaves the mark untouched.
    study.AnswersChanged(true);
    const std::uint32_t tick = study.answersModifiedTick;
    EXPECT_FALSE(study.FlushAnswers(false));
    // Server mode and the log path belong to the whole process and are put back here. The check
    // above is an EXPECT, which lets the test go on to these lines even when it fails.
    SetServerMode(false);
    SetDebugLogPath("");
    EXPECT_EQ(study.answersModifiedTick, tick);
    EXPECT_TRUE(std::filesystem::exists(folder + "/debug.log"));
}

TEST_F(StudyTest, CloseAllStopsAtTheStudyWhoseUserCancels)
{
    // The list must start empty, as CloseAll would also ask a study left in it.
    ASSERT_EQ(GetStudies().GetCount(), 0);
    std::vector<int> asked;
    new AskingStudy(&asked, 1, false);
    auto* second = new AskingStudy(&asked, 2, true);
    auto* third = new AskingStudy(&asked, 3, false);
    EXPECT_FALSE(GetStudies().CloseAll());
    // The first accepted and was deleted, the second refused and the third was not asked, so the
    // last two remain in the list.
    EXPECT_EQ(asked, (std::vector<int>{1, 2}));
    ASSERT_EQ(GetStudies().GetCount(), 2);
    EXPECT_EQ(GetStudies()[0], second);
    EXPECT_EQ(GetStudies()[1], third);
    delete second;
    EXPECT_TRUE(GetStudies().CloseAll());
    EXPECT_EQ(asked, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(GetStudies().GetCount(), 0);
}

TEST_F(StudyTest, StudiesFindsByStudyOrQuestionnairePath)
{
    Study study;
    study.path = "/data/Etude.hyp";
    study.SetDatabase(MakeDatabase("/data/Survey.que"));
    // Letter case does not count. The next search matches the questionnaire's path instead of the
    // study's.
    EXPECT_EQ(GetStudies().FindByPath("/DATA/etude.hyp"), &study);
    EXPECT_EQ(GetStudies().FindByPath("/data/survey.que"), &study);
    EXPECT_EQ(GetStudies().FindByPath("/data/other.que"), nullptr);
    EXPECT_EQ(ToStdString(study.GetName()), "Etude");
    // With no online name set, the study's name in small letters serves.
    EXPECT_EQ(ToStdString(study.GetOnlineName()), "etude");
}

TEST_F(StudyTest, XMLFormatBySettingOrExtension)
{
    Study study;
    study.path = "/d/a.hyp";
    EXPECT_FALSE(study.UsesXMLFormat());
    // The extension is enough, whatever its case; further down the setting does the same for a
    // .hyp path.
    study.path = "/d/a.QVNX";
    EXPECT_TRUE(study.UsesXMLFormat());
    study.path = "/d/a.hyp";
    environment.settings.xmlFormat = true;
    EXPECT_TRUE(study.UsesXMLFormat());
}
