// A save of the answers killed between its renames opens as one whole
// version. The renames of this test program go through the wrapper below,
// which a child process arms to end itself at the rename it is told.
#include "survey/answers/AnswersFile.h"

#include "survey/answers/AnswerSet.h"

#include "survey/answers/AnswersFingerprint.h"

#include "survey/Survey.h"
#include "tests/survey/SurveyFilesSupport.h"
#include "tests/survey/SurveyTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
// -1: renames pass; n >= 0: the process ends at the rename after n more.
int renamesBeforeKill = -1;
} // namespace

extern "C" int rename(const char* from, const char* to)
{
    if (renamesBeforeKill == 0)
        raise(SIGKILL);
    if (renamesBeforeKill > 0)
        renamesBeforeKill--;
    return static_cast<int>(syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 0));
}

namespace
{

using surveyfiles::TempFolder;

struct AnswersVersion
{
    std::vector<double> numbers;
    std::vector<std::string> texts;
    bool operator==(const AnswersVersion&) const = default;
};

void Build(Survey& s, const AnswersVersion& v)
{
    s.GetHeader().Version = 5000;
    Question* n = surveytest::AddQuestion(s, TypeNumeric, "n");
    n->GetRecord().TypeNombre = 4;
    surveytest::AddQuestion(s, TypeText, "t");
    s.SetRecordCount(static_cast<int>(v.numbers.size()));
    for (int o = 0; o < static_cast<int>(v.numbers.size()); o++)
    {
        s.GetQuestion(0)->SetNumericValue(o, v.numbers[static_cast<std::size_t>(o)], -1);
        s.GetQuestion(1)->SetValueText(o, v.texts[static_cast<std::size_t>(o)].c_str(), -1);
    }
}

AnswersVersion Opened(const File& file, SurveyReadResult& result)
{
    Survey s;
    Build(s, AnswersVersion{});
    result = s.ReadDataFile(file, false);
    AnswersVersion v;
    for (int o = 0; o < s.GetRecordCount(); o++)
    {
        v.numbers.push_back(s.GetQuestion(0)->GetNumericValue(o, -1));
        v.texts.push_back(s.GetQuestion(1)->GetValueText(o, -1).GetText());
    }
    return v;
}

TEST(AnswerSetKill, ASaveKilledAtEachRenameOpensOneWholeVersion)
{
    const AnswersVersion older{{1, 2, 3}, {"un", "deux", "trois"}};
    const AnswersVersion newer{{10, 20, 30, 40}, {"dix", "vingt", "trente", "quarante"}};
    for (int kill = 0; kill <= 2; kill++)
    {
        SCOPED_TRACE(kill);
        TempFolder dir;
        File file(dir.File("s.que").c_str());
        {
            Survey first;
            Build(first, older);
            ASSERT_TRUE(first.WriteDataFile(file));
        }
        pid_t child = fork();
        if (child == 0)
        {
            Survey second;
            Build(second, newer);
            renamesBeforeKill = kill;
            _exit(second.WriteDataFile(file) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Two renames: killed before the first, between them, or not at all.
        EXPECT_EQ(WIFSIGNALED(status), kill < 2);
        surveyfiles::RecordingPrompts prompts;
        SurveyReadResult result = SurveyReadResult::Missing;
        const AnswersVersion opened = Opened(file, result);
        EXPECT_EQ(result, SurveyReadResult::Read);
        EXPECT_EQ(opened, kill < 2 ? older : newer);
        EXPECT_EQ(prompts.Warnings().size(), kill == 1 ? 1u : 0u) << "a word when the older set is taken back";
        EXPECT_FALSE(File(dir.File("s.ouv.old").c_str()).Exists()) << "nothing kept once a whole set is read";
        // And the set taken back opens the same again, without a word.
        surveyfiles::RecordingPrompts again;
        EXPECT_EQ(Opened(file, result), opened);
        EXPECT_TRUE(again.Warnings().empty());
    }
}

// Killed after the last rename, before the kept file went: the new set is whole.
TEST(AnswerSetKill, AKeptFileBesideAWholeSetIsDropped)
{
    const AnswersVersion newer{{10, 20}, {"dix", "vingt"}};
    TempFolder dir;
    File file(dir.File("k.que").c_str());
    Survey s;
    Build(s, newer);
    ASSERT_TRUE(s.WriteDataFile(file));
    surveyfiles::WriteBytes(dir.File("k.ouv.old"), "ancien*texte*");
    surveyfiles::RecordingPrompts prompts;
    SurveyReadResult result = SurveyReadResult::Missing;
    EXPECT_EQ(Opened(file, result), newer);
    EXPECT_EQ(result, SurveyReadResult::Read);
    EXPECT_TRUE(prompts.Warnings().empty());
    EXPECT_FALSE(File(dir.File("k.ouv.old").c_str()).Exists());
}

// A set the analysis program replaced (its signature in front of the header)
// and a kill left with new open answers beside the old answers file.
TEST(AnswerSetKill, ASignedSetHalfReplacedTakesTheOlderTextsBack)
{
    const AnswersVersion older{{1, 2, 3}, {"un", "deux", "trois"}};
    const AnswersVersion renamed{{1, 2, 3}, {"UN", "DEUX", "TROIS"}};
    for (const bool answersReplaced : {false, true})
    {
        SCOPED_TRACE(answersReplaced);
        TempFolder dir;
        File file(dir.File("a.que").c_str());
        Survey s;
        Build(s, older);
        ASSERT_TRUE(s.WriteDataFile(file));
        const std::string oldTexts = surveyfiles::ReadBytes(dir.File("a.ouv"));
        std::string newTexts = oldTexts;
        for (const char* word : {"un", "deux", "trois"})
        {
            const std::size_t at = newTexts.find(word);
            ASSERT_NE(at, std::string::npos);
            for (std::size_t k = 0; word[k] != 0; k++)
                newTexts[at + k] = static_cast<char>(word[k] - 'a' + 'A');
        }
        std::string answers = surveyfiles::ReadBytes(dir.File("a.rep"));
        ASSERT_GE(answers.size(), 320u);
        answers[0] = 'S';
        AnswersFingerprint fingerprint(3);
        const std::string& written = answersReplaced ? newTexts : oldTexts;
        fingerprint.Add(written.data(), written.size());
        const std::uint64_t value = fingerprint.Get();
        std::memcpy(answers.data() + AnswersFingerprintOffset, &value, sizeof value);
        surveyfiles::WriteBytes(dir.File("a.rep"), answers);
        surveyfiles::WriteBytes(dir.File("a.ouv.old"), oldTexts);
        surveyfiles::WriteBytes(dir.File("a.ouv"), newTexts);
        surveyfiles::RecordingPrompts prompts;
        SurveyReadResult result = SurveyReadResult::Missing;
        EXPECT_EQ(Opened(file, result), answersReplaced ? renamed : older);
        EXPECT_EQ(result, SurveyReadResult::Read);
        EXPECT_EQ(prompts.Warnings().size(), answersReplaced ? 0u : 1u);
        EXPECT_FALSE(File(dir.File("a.ouv.old").c_str()).Exists());
    }
}

} // namespace

namespace
{

// Where a child saving one observation ends itself: at a rename (the kept
// record's file, then the open answers), or at a step of the rewrite.
struct RecordKill
{
    const char* name;
    int rename;
    answer_set::Step step;
    bool saved;     // the new version opens
    bool takenBack; // a save cut short was taken back, with a word
};

void KillAtStep(answer_set::Step step)
{
    answer_set::SetStepHook([step](answer_set::Step reached) {
        if (reached == step)
            raise(SIGKILL);
    });
}

} // namespace

// One observation saved on its own (an edit in place, an append counted from
// the file) killed between any two of its writes: the answers open as the
// version before it, whole, until the save has put its kept record away.
TEST(AnswerSetKill, AnObservationsSaveKilledAtEachStepOpensOneWholeVersion)
{
    const AnswersVersion older{{1, 2, 3}, {"un", "deux", "trois"}};
    const AnswersVersion edited{{1, 20, 3}, {"un", "vingt et un", "trois"}};
    const AnswersVersion appended{{1, 2, 3, 4}, {"un", "deux", "trois", "quatre"}};
    const RecordKill kills[] = {
        {"at the kept record's rename", 0, answer_set::Step{}, false, false},
        {"at the open answers' rename", 1, answer_set::Step{}, false, true},
        {"once the open answers are in place", -1, answer_set::Step::OpenAnswersPlaced, false, true},
        {"once the record and its header are written", -1, answer_set::Step::RecordWritten, false, true},
        {"once the kept record is gone", -1, answer_set::Step::AnswersPlaced, true, false},
    };
    for (const bool append : {false, true})
    for (const RecordKill& kill : kills)
    {
        SCOPED_TRACE(std::string(kill.name) + (append ? ", an append" : ", an edit"));
        TempFolder dir;
        File file(dir.File("r.que").c_str());
        {
            Survey first;
            Build(first, older);
            ASSERT_TRUE(first.WriteQuestionnaireFile(file, true));
        }
        const AnswersVersion& newer = append ? appended : edited;
        pid_t child = fork();
        if (child == 0)
        {
            Survey second;
            Build(second, newer);
            if (kill.rename >= 0)
                renamesBeforeKill = kill.rename;
            else
                KillAtStep(kill.step);
            _exit(second.SaveRecord(file, append ? 3 : 1, append, append) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        surveyfiles::RecordingPrompts prompts;
        SurveyReadResult result = SurveyReadResult::Missing;
        EXPECT_EQ(Opened(file, result), kill.saved ? newer : older);
        EXPECT_EQ(result, SurveyReadResult::Read);
        EXPECT_EQ(prompts.Warnings().size(), kill.takenBack ? 1u : 0u) << "a word when a save is taken back";
        EXPECT_FALSE(File(dir.File("r.rep.undo").c_str()).Exists());
        EXPECT_FALSE(File(dir.File("r.ouv.old").c_str()).Exists());
        EXPECT_FALSE(File(dir.File("r.ouv.undo").c_str()).Exists());
        // The save taken back is made again from the version opened.
        if (kill.saved)
            continue;
        Survey third;
        Build(third, newer);
        ASSERT_TRUE(third.SaveRecord(file, append ? 3 : 1, append, append));
        EXPECT_EQ(Opened(file, result), newer);
    }
}

namespace
{

// What a save of the questionnaire with its answers left when it was killed,
// and what opening makes of the questionnaire it kept.
struct KeptQuestionnaireCase
{
    const char* left;
    bool questionnaireReplaced;
    bool answersBefore;   // an answers file existed when the set was kept
    bool answersReplaced; // the answers file in place is not the one kept
    answer_set::KeptQuestionnaire judged;
};

TEST(AnswerSetKill, AKeptQuestionnaireIsWantedExactlyWhileTheAnswersAreTheOnesBefore)
{
    using answer_set::KeptQuestionnaire;
    const KeptQuestionnaireCase cases[] = {
        {"killed once both were kept", false, true, false, KeptQuestionnaire::Dropped},
        {"the new questionnaire over the answers before", true, true, false, KeptQuestionnaire::Wanted},
        {"the new questionnaire with its answers", true, true, true, KeptQuestionnaire::Dropped},
        {"no answers before, none made yet", true, false, false, KeptQuestionnaire::Wanted},
        {"no answers before, the new ones made", true, false, true, KeptQuestionnaire::Dropped},
    };
    for (const KeptQuestionnaireCase& c : cases)
    {
        SCOPED_TRACE(c.left);
        TempFolder dir;
        const File questionnaire(dir.File("j.que").c_str());
        const File answers(dir.File("j.rep").c_str());
        surveyfiles::WriteBytes(dir.File("j.que"), "questionnaire d'avant");
        if (c.answersBefore)
            surveyfiles::WriteBytes(dir.File("j.rep"), "r\xE9ponses d'avant");
        answer_set::KeepQuestionnaireAside(questionnaire, answers);
        // The save's renames: a new file in place of each it replaced.
        const auto replace = [&dir](const char* name, const std::string& bytes) {
            const std::string target = dir.File(name);
            surveyfiles::WriteBytes(target + ".new", bytes);
            return rename((target + ".new").c_str(), target.c_str()) == 0;
        };
        if (c.questionnaireReplaced)
        {
            ASSERT_TRUE(replace("j.que", "nouveau questionnaire"));
        }
        if (c.answersReplaced)
        {
            ASSERT_TRUE(replace("j.rep", "nouvelles r\xE9ponses"));
        }
        EXPECT_EQ(answer_set::JudgeKeptQuestionnaire(questionnaire, answers), c.judged);
        if (c.judged == KeptQuestionnaire::Wanted)
        {
            ASSERT_TRUE(answer_set::PutKeptQuestionnaireBack(questionnaire, answers));
            EXPECT_EQ(surveyfiles::ReadBytes(dir.File("j.que")), "questionnaire d'avant");
        }
        else
            EXPECT_EQ(surveyfiles::ReadBytes(dir.File("j.que")),
                      c.questionnaireReplaced ? "nouveau questionnaire" : "questionnaire d'avant");
        EXPECT_FALSE(File(dir.File("j.que.old").c_str()).Exists());
        EXPECT_FALSE(File(dir.File("j.rep.old").c_str()).Exists());
        EXPECT_EQ(answer_set::JudgeKeptQuestionnaire(questionnaire, answers), KeptQuestionnaire::None)
            << "settled once";
    }
}

} // namespace
