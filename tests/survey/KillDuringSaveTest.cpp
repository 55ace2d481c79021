// A writer killed at random moments must leave files that read back as the
// complete old content, the complete new content, or a refusal; never as a
// set that reads as valid and wrong.
#include "survey/answers/AnswersFile.h"

#include "core/io/File.h"
#include "survey/Survey.h"
#include "tests/survey/SurveyFilesSupport.h"
#include "tests/survey/SurveyTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <set>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using surveyfiles::TempFolder;
using surveyfiles::WriteBytes;
using surveytest::AddQuestion;

namespace
{

constexpr int Trials = 60;

// Version v of the survey: its count and every value depend on v, so that
// two versions never share a record.
void BuildVersion(Survey& s, int v)
{
    s.GetHeader().Version = 5000;
    AddQuestion(s, TypeClosed, "c", "a;b;c");
    Question* n = AddQuestion(s, TypeNumeric, "n");
    n->GetRecord().TypeNombre = 4;
    AddQuestion(s, TypeText, "t");
    AddQuestion(s, TypeText, "u");
    int count = 300 + 40 * v;
    s.SetRecordCount(count);
    for (int o = 0; o < count; o++)
    {
        s.GetQuestion(0)->SetClosedAnswer(o, 1 + (o + v) % 3, -1);
        s.GetQuestion(1)->SetNumericValue(o, v * 100000.0 + o, -1);
        std::string text = "v" + std::to_string(v) + " o" + std::to_string(o) + std::string(o % 40, 'x');
        s.GetQuestion(2)->SetValueText(o, text.c_str(), -1);
        s.GetQuestion(3)->SetValueText(o, ("u" + std::to_string(v)).c_str(), -1);
    }
}

std::string Content(const Survey& s)
{
    std::string all = std::to_string(s.GetRecordCount()) + "\n";
    for (int o = 0; o < s.GetRecordCount(); o++)
        all += std::string(s.GetRecordText(o).GetText()) + "\n";
    return all;
}

// The writer: saves versions 0 and 1 in turn until it is killed.
[[noreturn]] void SaveForever(const File& file, bool indexed)
{
    Survey versions[2];
    BuildVersion(versions[0], 0);
    BuildVersion(versions[1], 1);
    for (int i = 0;; i++)
    {
        Survey& s = versions[i % 2];
        bool saved = indexed ? s.WriteIndexedDataFile(file) : s.WriteQuestionnaireFile(file, true);
        if (!saved)
            _exit(3);
    }
}

struct Outcome
{
    int old = 0, fresh = 0, refused = 0;
};

void KillRepeatedly(bool indexed, Outcome& outcome)
{
    TempFolder dir;
    File file(dir.File("kill.que").c_str());
    if (indexed)
        WriteBytes(dir.File("kill.qvnx"), "<study/>");
    std::string expected[2];
    for (int v = 0; v < 2; v++)
    {
        Survey s;
        BuildVersion(s, v);
        expected[v] = Content(s);
    }
    {
        Survey first;
        BuildVersion(first, 0);
        ASSERT_TRUE(indexed ? first.WriteIndexedDataFile(file) : first.WriteQuestionnaireFile(file, true));
    }
    // A mixed pair taken back as the former set says so.
    surveyfiles::RecordingPrompts prompts;
    std::mt19937 random(12345);
    for (int trial = 0; trial < Trials; trial++)
    {
        SCOPED_TRACE(trial);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            SaveForever(file, indexed);
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 25000));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed on its own";

        Survey r;
        SurveyReadResult code = SurveyReadResult::Read;
        if (indexed)
        {
            BuildVersion(r, 0);
            r.SetRecordCount(0);
            code = r.ReadIndexedDataFile(file, true);
        }
        else
            code = r.ReadQuestionnaireFile(file, 0, false);
        if (r.answersRefused)
        {
            EXPECT_TRUE(r.answersUnread);
            outcome.refused++;
            continue;
        }
        ASSERT_EQ(code, SurveyReadResult::Read);
        std::string got = Content(r);
        if (got == expected[0])
            outcome.old++;
        else if (got == expected[1])
            outcome.fresh++;
        else
            ADD_FAILURE() << "the files read as valid and wrong: " << got.substr(0, 200);
    }
}

TEST(KillDuringSave, AnswersFilesAreOldNewOrRefused)
{
    Outcome outcome;
    KillRepeatedly(false, outcome);
    EXPECT_EQ(outcome.old + outcome.fresh + outcome.refused, Trials);
    // Both contents show up: the kills really fall between saves.
    EXPECT_GT(outcome.old + outcome.fresh, 0);
}

TEST(KillDuringSave, IndexedFileIsOldOrNew)
{
    Outcome outcome;
    KillRepeatedly(true, outcome);
    // One file replaced by a rename is never seen half written.
    EXPECT_EQ(outcome.refused, 0);
    EXPECT_EQ(outcome.old + outcome.fresh, Trials);
}

// Single observations appended in place: after a kill the file holds the
// first k of them, each whole.
TEST(KillDuringSave, IndexedAppendsKeepAWholePrefix)
{
    TempFolder dir;
    File file(dir.File("append.que").c_str());
    WriteBytes(dir.File("append.qvnx"), "<study/>");
    auto build = [](Survey& s) {
        AddQuestion(s, TypeText, "t");
        Question* n = AddQuestion(s, TypeNumeric, "n");
        n->GetRecord().TypeNombre = 4;
    };
    std::mt19937 random(777);
    for (int trial = 0; trial < Trials / 3; trial++)
    {
        SCOPED_TRACE(trial);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            Survey s;
            build(s);
            if (s.ReadIndexedDataFile(file, true) != SurveyReadResult::Read)
                _exit(3);
            for (;;)
            {
                int o = s.InsertRecord(s.GetRecordCount());
                s.GetQuestion(0)->SetValueText(o, ("obs " + std::to_string(o)).c_str(), -1);
                s.GetQuestion(1)->SetNumericValue(o, o, -1);
                if (!s.WriteIndexedRecord(file, o, true, false))
                    _exit(4);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(1000 + random() % 8000));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed on its own";
        Survey r;
        build(r);
        ASSERT_EQ(r.ReadIndexedDataFile(file, true), SurveyReadResult::Read);
        for (int o = 0; o < r.GetRecordCount(); o++)
        {
            ASSERT_STREQ(r.GetQuestion(0)->GetValueText(o, -1).GetText(), ("obs " + std::to_string(o)).c_str());
            ASSERT_EQ(r.GetQuestion(1)->GetNumericValue(o, -1), o);
        }
    }
}

} // namespace
