/*
 * Checks three operations that alter a survey's files: the repair of the open answers file, the
 * lock file of an open survey and the compaction that removes deleted observations.
 * PrepareObservations repairs the texts and leaves the length of each observation's part in
 * doc.textLengths. LockSurvey and UnlockSurvey are matched through doc.lockWritten, which tells
 * whether this document wrote the lock. CompactAnswers takes deletedFlags and deletedCount, which
 * must agree, and has to replace both answer files or neither, even when the process dies between
 * the two.
 */
#include "tests/analysis/document/DocumentTestSupport.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/DocumentFiles.h"
#include "survey/answers/AnswerSet.h"
#include "survey/answers/LockFileRoutines.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quorin;

class OpenAnswersRepairTest : public DocumentFixture
{
protected:
    // Makes an answers file of zeros, header included, so the number of observations can come only
    // from its size. The open answers file is left to each test, which writes it before calling
    // PrepareObservations.
    void TwoTextQuestions(int observations)
    {
        AddQuestion({.type = 6, .name = "T1"});
        AddQuestion({.type = 6, .name = "T2"});
        Open();
        WriteFile(doc.answersFileName,
                  std::string(320 + static_cast<std::size_t>(observations) * static_cast<std::size_t>(doc.recordSize), '\0'));
        CheckAnswersFile(doc, 0);
    }
};

TEST_F(OpenAnswersRepairTest, RepairsByTheRules)
{
    const std::string prefix = "Le fichier des r\xE9ponses ouvertes a \xE9t\xE9 corrig\xE9 ";
    struct Case
    {
        int observations;
        std::string file;
        std::string repaired;
        // Bytes of each observation's part, separators and final '*' included: "abc|def*" counts
        // 8.
        std::vector<std::int32_t> lengths;
        std::string message; // empty: repaired silently
    };
    // With two text questions an observation has one '|' and one '*'. In "a|b|c*" the third text
    // is dropped, and in "x *" the missing separator is added, giving "x |*". "x|y*" for three
    // observations gains two empty ones of "|*", hence the lengths 4, 2 and 2. A lone line feed
    // becomes a carriage return and a line feed, so "a\nb|c*" grows from 6 to 7 bytes. A missing
    // last '*' and blanks or line ends around the separators are put right without a message.
    const Case cases[] = {
        {1, "abc|def", "abc|def*", {8}, ""},
        {1, "a|b|c*", "a|b*", {4}, "(r\xE9ponses trop longues)."},
        {1, "a|b|*", "a|b*", {4}, "(fichier incorrect)."},
        {3, "x|y*", "x|y*|*|*", {4, 2, 2}, "(fichier incomplet)."},
        {1, "x *", "x |*", {4}, "(fichier incorrect)."},
        {1, "a | b\r\n*", "a|b*", {4}, ""},
        {1, "a\nb|c*", "a\r\nb|c*", {7}, "(caract\xE8res incorrects)."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        // TwoTextQuestions adds to the questions already there: without this the second case would
        // run with four texts per observation.
        doc.questions.clear();
        doc.runtime.clear();
        messages.shown.clear();
        TwoTextQuestions(c.observations);
        WriteFile(doc.openAnswersFileName, c.file);
        PrepareObservations(doc);
        EXPECT_EQ(ReadFile(doc.openAnswersFileName), c.repaired);
        EXPECT_EQ(doc.textLengths, c.lengths);
        if (c.message.empty())
            EXPECT_TRUE(messages.shown.empty());
        else
            EXPECT_EQ(messages.shown, std::vector<std::string>{prefix + c.message});
    }
}

TEST_F(OpenAnswersRepairTest, ControlBytesAloneRewriteNothing)
{
    TwoTextQuestions(1);
    // Byte 5 stays in the file and becomes '_' only in the text handed out, so reading must not
    // count as a reason to rewrite.
    WriteFile(doc.openAnswersFileName, std::string("a\x05|b*"));
    PrepareObservations(doc);
    EXPECT_EQ(ReadFile(doc.openAnswersFileName), std::string("a\x05|b*"));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(GetOpenAnswerText(doc, 0, 0), 2);
    EXPECT_EQ(doc.openAnswers.current, "a_");
}

TEST_F(OpenAnswersRepairTest, Utf8FileIsReadAndWrittenBackInItsForm)
{
    TwoTextQuestions(1);
    // The literal is split after the byte-order mark because the letters "caf" are hexadecimal
    // digits and would be taken into the escape before them.
    WriteFile(doc.openAnswersFileName, "\xEF\xBB\xBF" "caf\xC3\xA9|th\xC3\xA9");
    PrepareObservations(doc);
    // Four characters, not the five bytes of the file: the accented letter is a single byte in the
    // program's character set.
    EXPECT_EQ(GetOpenAnswerText(doc, 0, 0), 4);
    EXPECT_EQ(doc.openAnswers.current, "caf\xE9");
    // The repair adds the missing '*' and keeps both the mark and the UTF-8 form.
    EXPECT_EQ(ReadFile(doc.openAnswersFileName), "\xEF\xBB\xBF" "caf\xC3\xA9|th\xC3\xA9*");
}

TEST_F(OpenAnswersRepairTest, RepairThatCannotWriteLeavesTheOldFile)
{
    TwoTextQuestions(1);
    WriteFile(doc.openAnswersFileName, "a|b|c*");
    // Refuses the replacement of the file, so the repair can succeed in memory only.
    doc.replacementCheck = [] { return false; };
    PrepareObservations(doc);
    EXPECT_EQ(ReadFile(doc.openAnswersFileName), "a|b|c*");
    EXPECT_EQ(GetOpenAnswerText(doc, 1, 0), 1) << "the repaired copy is what is read";
    EXPECT_EQ(doc.openAnswers.current, "b");
}

TEST_F(OpenAnswersRepairTest, AFileFoundCleanServesTheNextPreparationOnlyWhileItIsTheSame)
{
    TwoTextQuestions(2);
    struct Case
    {
        const char* what;
        std::string file;
        bool replaced;      // through a new file, as the program rewrites it; else in place
        bool afterTheReuse; // a preparation already kept the lengths once
        std::vector<std::int32_t> lengths;
        const char* secondText; // the second observation's second text
    };
    const Case cases[] = {
        {"unchanged", "ab|c*d|e*", true, false, {5, 4}, "e"},
        {"another size", "abc|de*f|g*", true, false, {7, 4}, "g"},
        {"the same size, another file", "a|bcd*ef|g*", true, false, {6, 5}, "g"},
        {"the same size in place, after the reuse", "a|bcd*e|fg*", false, true, {6, 5}, "fg"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(ReplaceFileDurably(doc.openAnswersFileName, "ab|c*d|e*"));
        PrepareObservations(doc);
        ASSERT_EQ(doc.textLengths, (std::vector<std::int32_t>{5, 4}));
        // A second preparation of the unchanged file goes through the reuse of the lengths, so the
        // change that follows must be noticed even after it.
        if (c.afterTheReuse)
            PrepareObservations(doc);
        if (c.file != "ab|c*d|e*" && c.replaced)
            ASSERT_TRUE(ReplaceFileDurably(doc.openAnswersFileName, c.file));
        else if (!c.replaced)
        {
            // "r+b" writes over the existing file without replacing or emptying it: it remains the
            // same file on disk, which a comparison of file identity alone would take for
            // unchanged.
            FILE* f = std::fopen(doc.openAnswersFileName.c_str(), "r+b");
            ASSERT_NE(f, nullptr);
            ASSERT_EQ(std::fwrite(c.file.data(), 1, c.file.size(), f), c.file.size());
            std::fclose(f);
        }
        PrepareObservations(doc);
        EXPECT_EQ(doc.textLengths, c.lengths);
        // Lengths kept by mistake would show here. With the old 5 and 4, the second part of
        // "a|bcd*ef|g*" would start at byte 5, on the '*' that ends the first, instead of at byte
        // 6.
        EXPECT_EQ(GetOpenAnswerText(doc, 1, 1), static_cast<int>(std::strlen(c.secondText)));
        EXPECT_EQ(doc.openAnswers.current, c.secondText);
        EXPECT_TRUE(messages.shown.empty());
    }
}

class LockTest : public DocumentFixture
{
protected:
    // The lock stands beside the survey and bears its name.
    std::string LockPath() const { return Path("s.lck"); }
    // The bytes of other users, each of them live (holding a mark).
    void WriteLiveLock(const std::string& bytes)
    {
        // The second byte is the number of users, so as many holders are taken on the file:
        // "\x01\x05" needs five. The bytes must therefore be at least two.
        WriteFile(LockPath(), bytes);
        for (int n = static_cast<unsigned char>(bytes[1]); n > 0; n--)
        {
            others.push_back(std::make_unique<lock_file::Holder>());
            ASSERT_TRUE(others.back()->Take(File(LockPath().c_str())));
        }
    }
    // Keeps the marks held until the test ends. A holder destroyed at the end of the loop would
    // leave a lock with no live user behind it.
    std::vector<std::unique_ptr<lock_file::Holder>> others;
};

TEST_F(LockTest, ExclusiveLockRefusesUnlessOpenedAnyway)
{
    Open();
    WriteLiveLock(std::string("\x02\x01", 2));
    EXPECT_EQ(LockSurvey(doc, true), 0);
    EXPECT_EQ(prompts.asked, 1);
    // The refusal leaves the other user's lock untouched, and the question was put once.
    EXPECT_EQ(ReadFile(LockPath()), std::string("\x02\x01", 2));
    EXPECT_FALSE(doc.lockWritten);

    prompts.openAnyway = true;
    EXPECT_EQ(LockSurvey(doc, true), 1);
    // The bytes are the same as before, so lockWritten is what shows that the lock now counts as
    // this document's.
    EXPECT_TRUE(doc.lockWritten);
    EXPECT_EQ(ReadFile(LockPath()), std::string("\x02\x01", 2));
}

TEST_F(LockTest, SharedLockOfTheMainProgramStaysAsItIs)
{
    Open();
    WriteLiveLock(std::string("\x01\x05", 2));
    EXPECT_EQ(LockSurvey(doc, true), 1);
    EXPECT_EQ(prompts.asked, 0);
    EXPECT_FALSE(doc.lockWritten);
    EXPECT_EQ(ReadFile(LockPath()), std::string("\x01\x05", 2));
    // As nothing was written when the survey was opened, closing it must not take away the lock of
    // the five others.
    UnlockSurvey(doc);
    EXPECT_EQ(ReadFile(LockPath()), std::string("\x01\x05", 2));
}

TEST_F(LockTest, CloseDeletesOnlyTheLockThisProgramWrote)
{
    Open();
    EXPECT_EQ(LockSurvey(doc, true), 1);
    EXPECT_EQ(ReadFile(LockPath()), std::string("\x02\x01", 2));
    UnlockSurvey(doc);
    EXPECT_FALSE(PathExists(LockPath()));

    EXPECT_EQ(LockSurvey(doc, true), 1);
    // Another user deleted it and wrote their own.
    unlink(LockPath().c_str());
    WriteFile(LockPath(), std::string("\x02\x01", 2));
    // The new file has the very bytes this program wrote, so comparing contents can't tell them
    // apart: the one to delete has to be recognised in another way.
    UnlockSurvey(doc);
    EXPECT_EQ(ReadFile(LockPath()), std::string("\x02\x01", 2));
}

TEST_F(LockTest, TwoProcessesOpeningAtOnceNeverBothWrite)
{
    Open();
    for (int round = 0; round < 5; round++)
    {
        // The children leave without unlocking, so each round has to remove the lock of the one
        // before.
        unlink(LockPath().c_str());
        // Both stay open until both have decided: a program gone no longer holds.
        int decided[2], release[2];
        ASSERT_EQ(pipe(decided), 0);
        ASSERT_EQ(pipe(release), 0);
        pid_t children[2];
        for (pid_t& child : children)
        {
            child = fork();
            if (child == 0)
            {
                // The child must give up its own copy of the write end: while one is open, the
                // read below never sees the end of the pipe and the child would wait for ever.
                close(release[1]);
                // A fresh document that knows only the survey's name, as in a separate program:
                // the two can meet only through the lock file.
                SurveyDocument other;
                other.surveyFileName = doc.surveyFileName;
                int granted = LockSurvey(other, true);
                (void)!write(decided[1], "x", 1);
                char end = 0;
                (void)!read(release[0], &end, 1);
                // Leaves at once, without running the exit handlers of the test program copied by
                // the fork. Status 0 means granted and written.
                _exit(granted == 1 && other.lockWritten ? 0 : 1);
            }
        }
        close(release[0]);
        char both[2];
        // The two bytes may come in one read or in two, and a failed read counts as nothing, so
        // the loop goes on until both children have decided.
        for (int got = 0; got < 2;)
            got += static_cast<int>(std::max<ssize_t>(0, read(decided[0], both + got, 2 - got)));
        // Closing the last write end is the signal: both reads return and the children exit.
        close(release[1]);
        close(decided[0]);
        close(decided[1]);
        int writers = 0;
        for (pid_t child : children)
        {
            int status = 0;
            waitpid(child, &status, 0);
            writers += WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 1 : 0;
        }
        // Two would mean that both saw no lock, none that each gave way to the other.
        EXPECT_EQ(writers, 1);
        EXPECT_EQ(ReadFile(LockPath()), std::string("\x02\x01", 2));
    }
}

class CompactionTest : public DocumentFixture
{
protected:
    // Observation i has the answer i + 1 and the text "t" followed by i, so what remains after a
    // compaction can be named. PrepareObservations comes last because the tests index deletedFlags
    // by observation straight away.
    void FiveObservations()
    {
        AddQuestion({.type = 1, .name = "C"});
        AddQuestion({.type = 6, .name = "T"});
        Open();
        for (int i = 0; i < 5; i++)
            AppendObservation({static_cast<unsigned char>(i + 1)}, "t" + std::to_string(i) + "*");
        PrepareObservations(doc);
    }
};

TEST_F(CompactionTest, DeletedObservationsGoAndTheRestKeepsItsOrder)
{
    FiveObservations();
    // The flags and their count are separate fields, and a test that marks observations has to set
    // both.
    doc.deletedFlags[1] = doc.deletedFlags[3] = 1;
    doc.deletedCount = 2;
    ASSERT_TRUE(CompactAnswers(doc));
    std::string rep = ReadFile(doc.answersFileName);
    ASSERT_EQ(rep.size(), 320u + 3u * static_cast<std::size_t>(doc.recordSize));
    // Observations 0, 2 and 4 remain, with the answers 1, 3 and 5: for k = 2 the expected byte is
    // 2 * 2 + 1 = 5, found after the 320-byte file header and the 16-byte record header.
    for (int k = 0; k < 3; k++)
        EXPECT_EQ(rep[320 + static_cast<std::size_t>(k * doc.recordSize) + 16], static_cast<char>(2 * k + 1));
    // The count in the file header must follow too: two bytes at offset 300, the low one first.
    EXPECT_EQ(rep.substr(300, 2), std::string("\x03\x00", 2));
    EXPECT_EQ(ReadFile(doc.openAnswersFileName), "t0*t2*t4*");
    EXPECT_EQ(doc.observationCount, 3);
    EXPECT_EQ(doc.deletedCount, 0);
}

TEST_F(CompactionTest, ASurveyInAFolderWithAnAccentedNameIsCompactedInPlace)
{
    // The document's paths are in the program's character set ("\xE9" for
    // the accented e), the folder on disk in the system's (UTF-8).
    const std::string native = folder + "/r\xC3\xA9sultats";
    ASSERT_TRUE(std::filesystem::create_directory(native));
    const std::string kept = folder;
    // Changed only while the survey is set up, so that its paths are built under the accented
    // folder, then restored because the fixture shares this field with its other helpers.
    folder += "/r\xE9sultats";
    FiveObservations();
    folder = kept;
    doc.deletedFlags[0] = 1;
    doc.deletedCount = 1;
    ASSERT_TRUE(CompactAnswers(doc));
    EXPECT_EQ(ReadFile(native + "/s.rep").size(), 320u + 4u * static_cast<std::size_t>(doc.recordSize));
    EXPECT_EQ(ReadFile(native + "/s.ouv"), "t1*t2*t3*t4*");
    // Two entries, the answers and the texts: no temporary or kept copy stays behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(native), std::filesystem::directory_iterator()), 2);
}

// Rewritten texts are already in the open answers file: with nothing
// deleted, a compaction leaves both files as they are.
TEST_F(CompactionTest, OnlyRewrittenTextsLeaveTheAnswersFileAlone)
{
    FiveObservations();
    // Taken before the text is rewritten, so the comparison below covers both the write of the
    // observation and the compaction.
    std::string rep = ReadFile(doc.answersFileName);
    ASSERT_TRUE(ReadObservation(doc, 2));
    doc.currentTexts = "NEW*";
    doc.currentTextsChanged = true;
    ASSERT_TRUE(WriteObservation(doc, 2));
    ASSERT_EQ(ReadFile(doc.openAnswersFileName), "t0*t1*NEW*t3*t4*");
    ASSERT_TRUE(CompactAnswers(doc));
    EXPECT_EQ(ReadFile(doc.answersFileName), rep);
    EXPECT_EQ(ReadFile(doc.openAnswersFileName), "t0*t1*NEW*t3*t4*");
    ASSERT_TRUE(ReadObservation(doc, 2));
    EXPECT_EQ(doc.currentTexts, "NEW*");
}

TEST_F(CompactionTest, ACompactionKilledBetweenItsRenamesOpensWithTheOldOrTheNewObservations)
{
    FiveObservations();
    const std::string rep = ReadFile(doc.answersFileName);
    const std::string ouv = ReadFile(doc.openAnswersFileName);
    // The new texts are put in place before the new answers. A kill after the first must end with
    // the old pair, a kill after the second with the new one. Texts of four observations beside
    // five records would give answers to the wrong people.
    const struct
    {
        answer_set::Step stop;
        bool compacted;
    } cases[] = {{answer_set::Step::OpenAnswersPlaced, false}, {answer_set::Step::AnswersPlaced, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.stop));
        // Each case starts from the original pair, since the one before leaves its own result. The
        // preparation then matches the document to those files again.
        WriteFile(doc.answersFileName, rep);
        WriteFile(doc.openAnswersFileName, ouv);
        PrepareObservations(doc);
        doc.deletedFlags[1] = 1;
        doc.deletedCount = 1;
        // Only the child compacts and dies, so the parent's document still describes five
        // observations when it checks the files.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            // SIGKILL can't be caught: no destructor or cleanup runs in the child, and the files
            // stay as they were at that step.
            answer_set::SetStepHook([&c](answer_set::Step step) {
                if (step == c.stop)
                    raise(SIGKILL);
            });
            (void)CompactAnswers(doc);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Proves that the step was reached. Had it never come, the child would exit normally and
        // the checks below would say nothing about a kill.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        (void)CheckAnswersFile(doc, 0);
        // The check of the answers file has settled the pair by now. Observation 1 was marked, so
        // the new texts lack "t1*" and the answers have 4 records instead of 5.
        EXPECT_EQ(ReadFile(doc.openAnswersFileName), c.compacted ? "t0*t2*t3*t4*" : ouv);
        EXPECT_EQ(ReadFile(doc.answersFileName).size(),
                  320u + (c.compacted ? 4u : 5u) * static_cast<std::size_t>(doc.recordSize));
        EXPECT_FALSE(PathExists(doc.openAnswersFileName + ".old"));
    }
}

TEST_F(CompactionTest, EverythingDeletedRemovesBothFiles)
{
    FiveObservations();
    doc.deletedFlags.assign(5, 1);
    doc.deletedCount = 5;
    ASSERT_TRUE(CompactAnswers(doc));
    // With nobody left the files go altogether, rather than staying with a header and no records.
    EXPECT_FALSE(PathExists(doc.answersFileName));
    EXPECT_FALSE(PathExists(doc.openAnswersFileName));
    EXPECT_EQ(doc.observationCount, 0);
}

TEST_F(CompactionTest, FailureAfterTheNewFilesLeavesBothAsTheyWere)
{
    FiveObservations();
    std::string rep = ReadFile(doc.answersFileName);
    std::string ouv = ReadFile(doc.openAnswersFileName);
    doc.deletedFlags[0] = 1;
    doc.deletedCount = 1;
    // Makes the replacement fail after the new files have been prepared. The result must be false,
    // with the files and the count in memory unchanged.
    doc.replacementCheck = [] { return false; };
    EXPECT_FALSE(CompactAnswers(doc));
    EXPECT_EQ(ReadFile(doc.answersFileName), rep);
    EXPECT_EQ(ReadFile(doc.openAnswersFileName), ouv);
    EXPECT_EQ(doc.observationCount, 5);

    // Not enough room for the new files: message 20, nothing changes.
    doc.replacementCheck = nullptr;
    // Five bytes free can't hold the new files. The other check was lifted first, so the lack of
    // room is the only cause of this second failure.
    doc.freeSpace = [](const std::string&) { return 5LL; };
    EXPECT_FALSE(CompactAnswers(doc));
    ASSERT_FALSE(messages.shown.empty());
    // rfind from position 0 finds the text only at the very start, so this compares the beginning
    // of the message and leaves the rest free.
    EXPECT_EQ(messages.shown.back().rfind("Il n'y a pas assez de place sur le disque", 0), 0u);
    EXPECT_EQ(ReadFile(doc.answersFileName), rep);
}
