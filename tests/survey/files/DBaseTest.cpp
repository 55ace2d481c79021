/*
 * Saves, opens and resaves surveys through DBase, then compares the data read back, the bytes on
 * disk and the messages shown to the user. RecordingPrompts plays the user: a test queues replies
 * with Answer and afterwards reads the questions, defaults, warnings and errors it collected. The
 * tests that touch the disk work in a TempFolder, where a survey is spread over a .que
 * questionnaire, a .rep answers file and a .lck lock file. The last test classifies sources by
 * their names alone.
 */
#include "survey/files/DBase.h"

#include "survey/answers/AnswersFile.h"
#include "tests/survey/SurveyFilesSupport.h"
#include "tests/survey/SurveyTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using surveyfiles::ReadBytes;
using surveyfiles::RecordingPrompts;
using surveyfiles::TempFolder;
using surveyfiles::WriteBytes;
using surveytest::AddQuestion;

namespace
{

// A saved survey of two questions and two observations.
void SaveSample(const std::string& path, int version)
{
    DBase db(File(path.c_str()), "s");
    // The version decides which questionnaire form is written, so it has to be set before Save.
    db.GetHeader().Version = version;
    AddQuestion(db, TypeClosed, "sexe", "Homme;Femme");
    AddQuestion(db, TypeText, "avis");
    db.SetRecordCount(2);
    // Observation 0 picks label 2, Femme, as labels count from 1. Observation 1 gets the text, and
    // the other two cells stay unanswered.
    db.GetQuestion(0)->SetClosedAnswer(0, 2, -1);
    db.GetQuestion(1)->SetText(1, "bien");
    // A fatal assertion leaves this helper but not the test that called it, so a failed save shows
    // up again in the checks that follow.
    ASSERT_TRUE(db.Save());
}

TEST(DBase, SavesAndOpensBothQuestionnaireForms)
{
    for (int version : {2000, 5000})
    {
        SCOPED_TRACE(version);
        TempFolder dir;
        std::string path = dir.File("e.que");
        SaveSample(path, version);
        RecordingPrompts prompts;
        DBase db(File(path.c_str()), "e");
        // Starts as true so that the check for false proves Open wrote to it.
        bool cancelled = true;
        ASSERT_TRUE(db.Open(1, false, &cancelled));
        EXPECT_FALSE(cancelled);
        ASSERT_EQ(db.GetQuestionCount(), 2);
        EXPECT_STREQ(db.GetQuestion(0)->GetName().GetText(), "sexe");
        EXPECT_EQ(db.GetQuestion(0)->GetModalityCount(), 2);
        ASSERT_EQ(db.GetRecordCount(), 2);
        EXPECT_EQ(db.GetQuestion(0)->GetClosedAnswer(0, -1), 2);
        EXPECT_STREQ(db.GetQuestion(1)->GetValueText(1, -1).GetText(), "bien");
        EXPECT_EQ(db.GetHeader().Version, version);
        EXPECT_EQ(ReadBytes(dir.File("e.lck")), std::string("\1\1", 2));
        EXPECT_TRUE(prompts.Errors().empty());
    }
}

TEST(DBase, OpenErrorsShowTheMessage)
{
    struct Case
    {
        // In turn: no file, a keyed version of 6000, a plain version of 999, and an empty file.
        // All four must end in the same single message and leave no questions behind.
        const char* content; // null: no questionnaire file
    } cases[] = {{nullptr}, {"Version=6000\r\n"}, {"999 0 0"}, {""}};
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(n++);
        TempFolder dir;
        std::string path = dir.File("x.que");
        if (c.content)
            WriteBytes(path, c.content);
        RecordingPrompts prompts;
        DBase db(File(path.c_str()), "x");
        bool cancelled = false;
        EXPECT_FALSE(db.Open(0, false, &cancelled));
        // A file that cannot be read is a failure, not a cancel; callers can tell the two apart by
        // this flag.
        EXPECT_FALSE(cancelled);
        ASSERT_EQ(prompts.Errors().size(), 1u);
        EXPECT_EQ(prompts.Errors()[0], "Ouverture de l'enquête \"" + path + "\" impossible.");
        EXPECT_EQ(db.GetQuestionCount(), 0);
    }
}

TEST(DBase, SharedUseQuestion)
{
    TempFolder dir;
    std::string path = dir.File("p.que");
    SaveSample(path, 5000);
    auto other = surveyfiles::LiveLockUsers(dir.File("p.lck"), std::string("\2\1", 2));
    {
        RecordingPrompts prompts;
        DBase db(File(path.c_str()), "p");
        bool cancelled = false;
        // No answer is queued, so the opening is given up and reported as a cancel.
        EXPECT_FALSE(db.Open(1, false, &cancelled));
        EXPECT_TRUE(cancelled);
        ASSERT_EQ(prompts.Questions().size(), 1u);
        ASSERT_FALSE(prompts.Defaults().empty());
        EXPECT_TRUE(prompts.Defaults()[0]);
        EXPECT_EQ(prompts.Questions()[0], "Il y a d'autres utilisateurs connectés à l'enquête \"" + path +
                                            "\".\nL'ouverture de l'enquête risque de l'endommager. "
                                            "Souhaitez-vous continuer ?");
        EXPECT_EQ(db.GetQuestionCount(), 0);
    }
    {
        RecordingPrompts prompts;
        SetServerMode(true);
        DBase db(File(path.c_str()), "p");
        // In server mode the survey in use is refused without a question. The cancel flag may be
        // null.
        EXPECT_FALSE(db.Open(1, false, nullptr));
        EXPECT_TRUE(prompts.Questions().empty());
    }
    RecordingPrompts prompts;
    prompts.Answer({true});
    DBase db(File(path.c_str()), "p");
    ASSERT_TRUE(db.Open(1, false, nullptr));
    EXPECT_EQ(prompts.Questions().size(), 1u);
    // The lock held 2 and 1 before; once the user agrees it holds the same two bytes as a survey
    // opened alone.
    EXPECT_EQ(ReadBytes(dir.File("p.lck")), std::string("\1\1", 2));
}

TEST(DBase, DuplicateNamesWarn)
{
    TempFolder dir;
    std::string path = dir.File("d.que");
    {
        DBase db(File(path.c_str()), "d");
        AddQuestion(db, TypeClosed, "q", "a");
        AddQuestion(db, TypeClosed, "q", "b");
        ASSERT_TRUE(db.Save());
    }
    RecordingPrompts prompts;
    DBase db(File(path.c_str()), "d");
    // Duplicate names do not block saving or opening. The recorder is created after the save, so
    // the one warning it holds comes from Open.
    ASSERT_TRUE(db.Open(0, false, nullptr));
    ASSERT_EQ(prompts.Warnings().size(), 1u);
    EXPECT_EQ(prompts.Warnings()[0], "L'enquête \"" + path +
                                       "\" contient des identificateurs de variable dupliqués.\n"
                                       "Cette situation risque de provoquer des dysfonctionnements.");
}

TEST(DBase, SaveRetriesWhileTheUserSaysYes)
{
    TempFolder dir;
    // A folder where the questionnaire should go: no file can be written there.
    std::string path = dir.File("r.que");
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    RecordingPrompts prompts;
    // Two replies of yes and one of no: the first attempt and two retries fail, which makes three
    // questions before Save returns false.
    prompts.Answer({true, true, false});
    DBase db(File(path.c_str()), "r");
    AddQuestion(db, TypeClosed, "q", "a");
    EXPECT_FALSE(db.Save());
    ASSERT_EQ(prompts.Questions().size(), 3u);
    ASSERT_FALSE(prompts.Defaults().empty());
    EXPECT_FALSE(prompts.Defaults()[0]);
    EXPECT_EQ(prompts.Questions()[0], "Enregistrement de l'enquête \"" + path + "\" impossible. Essayer encore ?");
    db.SetRecordCount(1);
    prompts.Clear();
    EXPECT_FALSE(db.SaveRecord(0, false, false));
    ASSERT_EQ(prompts.Questions().size(), 1u);
    EXPECT_EQ(prompts.Questions()[0], "Enregistrement de l'observation impossible. Essayer encore ?");
    // In server mode the failed save returns at once instead of asking whether to retry.
    SetServerMode(true);
    prompts.Clear();
    EXPECT_FALSE(db.Save());
    EXPECT_TRUE(prompts.Questions().empty());
}

TEST(DBase, UnreadAnswersAreReplacedOnlyWhenTheUserAgrees)
{
    TempFolder dir;
    std::string path = dir.File("u.que");
    SaveSample(path, 5000);
    std::string damaged(320, '\0');
    // The version is stored low byte first: 0x1B * 256 + 0x70 = 6912 + 112 = 7024.
    damaged[308] = static_cast<char>(0x70); // 7024: a version from the future
    damaged[309] = static_cast<char>(0x1B);
    WriteBytes(dir.File("u.rep"), damaged);
    RecordingPrompts prompts;
    DBase db(File(path.c_str()), "u");
    // Answers that cannot be read do not stop the opening; the survey just has no observations.
    // The first Save then asks, gets no agreement and must leave the answers file byte for byte as
    // it was.
    ASSERT_TRUE(db.Open(0, false, nullptr));
    EXPECT_EQ(db.GetRecordCount(), 0);
    EXPECT_FALSE(db.Save());
    EXPECT_EQ(ReadBytes(dir.File("u.rep")), damaged);
    ASSERT_EQ(prompts.Questions().size(), 1u);
    prompts.Answer({true});
    EXPECT_TRUE(db.Save());
    // Once the user agrees the old answers are removed, and with no observations no new file takes
    // their place.
    EXPECT_FALSE(File(dir.File("u.rep").c_str()).Exists());
}

TEST(DBase, SourceKinds)
{
    struct Case
    {
        const char* source;
        const char* name;
        bool external, web, questionnaire;
    } cases[] = {{"/a/b.mdb", "b", true, false, false},
                 {"/a/b.NET", "links", false, true, false},
                 {"/a/b.que", "b", false, false, true},
                 {"/a/b.qvn", "b", false, false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.source);
        DBase db(File(c.source), c.name);
        EXPECT_EQ(db.IsExternalDatabase(), c.external);
        EXPECT_EQ(db.IsWebSource(), c.web);
        EXPECT_EQ(db.IsQuestionnaireFile(), c.questionnaire);
        // Native is what remains when the three other kinds are ruled out, as for .qvn. The .NET
        // case shows that the case of the extension does not matter.
        EXPECT_EQ(db.IsNativeDatabase(), !c.external && !c.web && !c.questionnaire);
    }
    // The digit at the end of links2 does not keep it from counting as a links source, and the
    // file name becomes Liens instead of b.
    DBase web(File("/a/b.net"), "links2");
    EXPECT_TRUE(web.IsWebSource("links"));
    EXPECT_FALSE(web.IsWebSource("search"));
    EXPECT_STREQ(web.GetFile().GetName().GetText(), "Liens");
    DBase plain(File("/a/etude.qvn"), "etude");
    EXPECT_STREQ(plain.GetName().GetText(), "etude");
}

} // namespace
