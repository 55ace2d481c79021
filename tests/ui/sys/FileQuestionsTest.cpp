/*
 * Tests the open and save questions without a dialog, using a chooser that records what it was
 * asked and returns a prepared answer. AskOpenFileName and AskSaveFileName call it through the
 * FileChooser service, so the tests can check the question passed in, the folder current at that
 * moment and the path made from the answer. Each question has to leave the current directory as it
 * found it.
 */
#include "ui/sys/FileQuestions.h"

#include "core/io/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{

// Answers with a fixed name (relative to the folder current while asking) or cancels.
class ScriptedChooser : public FileChooser
{
public:
    bool Choose(const FileQuestion& question, File* chosen) override
    {
        asked = question;
        // Recorded during the call because the folder is switched only while the question is open;
        // afterwards it is back to the old one.
        folderWhileAsking = File::GetCurrentDirectory();
        // An empty answer plays the cancel, and the caller's file is left untouched.
        if (answer.IsEmpty())
            return false;
        *chosen = answer;
        return true;
    }
    File answer;
    FileQuestion asked;
    File folderWhileAsking;
};

class FileQuestionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = std::string(GetRunTempFolder().GetText()) + "/questions";
        std::filesystem::create_directories(root + "/start");
        std::filesystem::create_directories(root + "/other");
        before = File::GetCurrentDirectory();
        Service<FileChooser>::Install(&chooser);
    }
    void TearDown() override
    {
        // The service points at a member of this fixture, so it is withdrawn before that member is
        // destroyed.
        Service<FileChooser>::Install(nullptr);
        (void)before.SetCurrentDirectory();
    }
    std::string root;
    File before;
    ScriptedChooser chooser;
};

TEST_F(FileQuestionsTest, OpenKeepsTheCurrentFolderAndMovesTheStartFolder)
{
    for (bool confirm : {true, false})
    {
        SCOPED_TRACE(confirm);
        // The confirmed file lies outside the start folder, which makes a move of that folder
        // visible.
        chooser.answer = confirm ? File((root + "/other/a.que").c_str()) : File();
        File start((root + "/start").c_str());
        const File chosen = AskOpenFileName(0, 0, &start);
        EXPECT_EQ(File::GetCurrentDirectory(), before);
        EXPECT_EQ(std::string(chooser.folderWhileAsking.GetText()), root + "/start");
        EXPECT_TRUE(chooser.asked.fileMustExist);
        EXPECT_FALSE(chooser.asked.save);
        if (confirm)
        {
            EXPECT_EQ(std::string(chosen.GetText()), root + "/other/a.que");
            // Confirming moves start to the folder of the chosen file, from root/start to
            // root/other; a cancel keeps it.
            EXPECT_EQ(std::string(start.GetText()), root + "/other");
        }
        else
        {
            EXPECT_TRUE(chosen.IsEmpty());
            EXPECT_EQ(std::string(start.GetText()), root + "/start");
        }
    }
}

TEST_F(FileQuestionsTest, RelativeAnswerIsTakenInTheStartFolder)
{
    // A bare name is completed with the folder current while asking, so "b.que" becomes
    // root/start/b.que.
    chooser.answer = "b.que";
    File start((root + "/start").c_str());
    EXPECT_EQ(std::string(AskOpenFileName(0, 0, &start).GetText()), root + "/start/b.que");
    EXPECT_EQ(File::GetCurrentDirectory(), before);
}

TEST_F(FileQuestionsTest, SaveProposesTheNameAndAddsTheExtension)
{
    // Has no extension, so "csv" is added. The folder and the proposed name both come from the
    // file passed in: root/start and "old.txt".
    chooser.answer = "result";
    const File chosen = AskSaveFileName(0, 0, File((root + "/start/old.txt").c_str()), "csv");
    EXPECT_TRUE(chooser.asked.save);
    EXPECT_TRUE(chooser.asked.overwritePrompt);
    EXPECT_EQ(chooser.asked.proposedName, "old.txt");
    EXPECT_EQ(std::string(chosen.GetText()), root + "/start/result.csv");
    EXPECT_EQ(File::GetCurrentDirectory(), before);

    // A name with its own extension keeps it, and "csv" is not added.
    chooser.answer = "kept.txt";
    EXPECT_EQ(std::string(AskSaveFileName(0, 0, File((root + "/start/x").c_str()), "csv").GetText()),
              root + "/start/kept.txt");
    chooser.answer = File();
    EXPECT_TRUE(AskSaveFileName(0, 0, File(), "csv").IsEmpty());
}

TEST_F(FileQuestionsTest, WithoutChooserEveryQuestionIsCancelled)
{
    // Removes the chooser that SetUp installed. A question nobody can answer counts as cancelled:
    // the result is empty and start does not move.
    Service<FileChooser>::Install(nullptr);
    File start((root + "/start").c_str());
    EXPECT_TRUE(AskOpenFileName(0, 0, &start).IsEmpty());
    EXPECT_EQ(std::string(start.GetText()), root + "/start");
    EXPECT_TRUE(AskSaveFileName(0, 0, File(), nullptr).IsEmpty());
}

} // namespace
