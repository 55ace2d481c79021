/*
 * Checks what the view command dialogs do with the path a file chooser returns, without opening a
 * real one. The fixture points the program folder at a scratch directory and registers a chooser
 * that answers with a preset path and keeps the question. A test sets the answer, calls a dialog
 * method, then looks at the returned path, the recorded question and the message box log.
 */
#include "dialogs/ViewCommandDialogs.h"

#include "core/Service.h"
#include "platform/sys/KnownFolders.h"
#include "platform/win/MessageBox.h"
#include "shell/settings/Setup.h"
#include "core/text/StdString.h"
#include "ui/sys/FileQuestions.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

// Answers every question with one path, and keeps the question asked.
class OnePathChooser : public FileChooser
{
public:
    bool Choose(const FileQuestion& question, File* chosen) override
    {
        asked = question;
        // An empty answer plays the cancelled question: false comes back and the caller's File is
        // left as it was.
        if (answer.empty())
            return false;
        *chosen = File(answer.c_str());
        return true;
    }
    std::string answer;
    FileQuestion asked;
};

class ViewCommandDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        program = std::filesystem::path(SUITE_OUTPUT_DIR) / "viewcommanddialogs";
        std::filesystem::create_directories(program / "Modules");
        platform::SetProgramFolder(program.string());
        platform::SetMessageBoxEcho(false);
        platform::ClearMessageBoxLog();
    }
    void TearDown() override
    {
        platform::SetProgramFolder("");
        platform::SetMessageBoxEcho(true);
    }

    std::filesystem::path program;
    OnePathChooser chooser;
    // Takes the address of chooser, so chooser has to be declared before it and outlives it.
    ScopedService<FileChooser> chooserService{&chooser};
    ::Setup setup;
    StudyViewInsertDialogs dialogs{setup};
};

} // namespace

TEST_F(ViewCommandDialogsTest, AnExternalLibraryComesOnlyFromTheModulesFolder)
{
    chooser.answer = (program / "Modules" / "Carte.so").string();
    EXPECT_EQ(std::string(dialogs.ChooseExternLibrary().GetText()), chooser.answer);
    EXPECT_EQ(ToStdString(chooser.asked.initialFolder), platform::GetModulesFolder());
    EXPECT_TRUE(platform::GetMessageBoxLog().empty());

    // The second path begins with the Modules folder's own text but climbs out through "..", so
    // comparing prefixes without resolving the path would accept it. The log is cleared before
    // each path, hence exactly one message per refusal.
    for (const std::filesystem::path& outside :
         {program / "Carte.so", program / "Modules" / ".." / "Carte.so", std::filesystem::path("/tmp/Carte.so")})
    {
        platform::ClearMessageBoxLog();
        chooser.answer = outside.string();
        EXPECT_TRUE(dialogs.ChooseExternLibrary().IsEmpty()) << outside;
        EXPECT_EQ(platform::GetMessageBoxLog().size(), 1u) << "the refusal is told";
    }
    chooser.answer.clear();
    EXPECT_TRUE(dialogs.ChooseExternLibrary().IsEmpty()) << "cancelled";
}

TEST_F(ViewCommandDialogsTest, PicturesAndMediaAreExistingFilesOfTheChooser)
{
    chooser.answer = "/images/logo.png";
    EXPECT_STREQ(dialogs.AskImageFile(String()).GetText(), "/images/logo.png");
    EXPECT_TRUE(chooser.asked.fileMustExist);
    EXPECT_FALSE(chooser.asked.save);
    EXPECT_FALSE(chooser.asked.title.IsEmpty()) << "a default title";
    EXPECT_STREQ(dialogs.AskMediaFile(Literal("Ouvrir un son"), "Sons (*.wav)|*.wav||").GetText(), "/images/logo.png");
    EXPECT_STREQ(chooser.asked.filter.GetText(), "Sons (*.wav)|*.wav||");
    chooser.answer.clear();
    EXPECT_TRUE(dialogs.AskImageFile(String()).IsEmpty());
}
