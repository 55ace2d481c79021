/*
 * Checks what is stored when a user picks a media file for a study. A file already in the study's
 * folder is stored by its relative name. For a file elsewhere the user is asked whether to copy it
 * beside the study, and the result is either the copy's relative path or the original full path.
 * The tests use real files in a folder of their own and queue the answer before the call, since
 * the question is asked during it.
 */
#include <gtest/gtest.h>

#include "core/Service.h"
#include "core/io/FileSystem.h"
#include "dialogs/study/insertion/MediaFileChoice.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinConstants.h"
#include "study/Study.h"
#include "tests/support/PlainStudySettings.h"
#include "tests/support/TestOutput.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A study saved in its own folder; the settings shorten paths below it.
class StudyFolderSettings : public PlainStudySettings
{
public:
    // The slash added to the base keeps a folder whose name merely starts the same from matching:
    // with base "etude", "etude/logo.png" gives "logo.png" but "etude2/logo.png" comes back whole.
    String MakeRelativePath(const String& path, const String& base) const override
    {
        const std::string text = path.GetText();
        const std::string folder = std::string(base.GetText()) + "/";
        return text.rfind(folder, 0) == 0 ? String(text.substr(folder.size()).c_str()) : path;
    }
};

// Lets a test place the study in a folder by setting a path, with no need to save it first.
class FileStudy : public Study
{
public:
    File GetFilePath() const override { return path; }
    File path;
};

class MediaFileChoiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = testsupport::PerTestOutput("media-choice");
        // Emptied first, because some tests check that a file or folder does not exist.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "etude");
        std::filesystem::create_directories(root / "data" / "x");
        study.path = File((root / "etude" / "enquete.qst").string().c_str());
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        platform::SetMessageBoxEcho(false);
        platform::ClearMessageBoxLog();
    }
    void TearDown() override
    {
        platform::SetMessageBoxEcho(true);
    }
    // A file of the folder (a code-page name), with these bytes.
    File Write(const std::filesystem::path& folder, const char* name, const std::string& bytes)
    {
        File file = File((folder.string() + "/").c_str());
        file.Append(Literal(name), '/');
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before its name is returned.
        std::ofstream(ToNativePath(file), std::ios::binary) << bytes;
        return file;
    }
    static std::string Read(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path root;
    StudyFolderSettings settings;
    ScopedService<StudySettings> settingsService{&settings};
    FileStudy study;
};

TEST_F(MediaFileChoiceTest, AFileInsideTheStudysFolderIsItsBareNameWithoutAQuestion)
{
    // No answer is queued, and the empty log confirms that no question was asked.
    const File inside = Write(root / "etude", "logo.png", "png");
    EXPECT_STREQ(StoreChosenMediaFile(study, inside).GetText(), "logo.png");
    EXPECT_TRUE(platform::GetMessageBoxLog().empty());
}

TEST_F(MediaFileChoiceTest, AFileOutsideIsCopiedBesideTheStudyWhenTheUserAgrees)
{
    const File outside = Write(root / "data" / "x", "Été 2009.JPG", "photo");
    platform::QueueMessageBoxAnswer(platform::IDYES);
    // The copy gets a simplified name: accents and the space are removed and capitals become
    // small, so "Été 2009.JPG" turns into "ete2009.jpg".
    EXPECT_STREQ(StoreChosenMediaFile(study, outside).GetText(), "multimedia/ete2009.jpg");
    ASSERT_EQ(platform::GetMessageBoxLog().size(), 1u);
    EXPECT_EQ(platform::GetMessageBoxLog()[0].text,
              Literal("Recopier l'image à côté de l'enquête sous \"multimedia/ete2009.jpg\" ?").GetText());
    EXPECT_EQ(Read(root / "etude" / "multimedia" / "ete2009.jpg"), "photo");
}

TEST_F(MediaFileChoiceTest, NoKeepsTheFullPathAndCopiesNothing)
{
    const File outside = Write(root / "data" / "x", "Été 2009.JPG", "photo");
    platform::QueueMessageBoxAnswer(platform::IDNO);
    EXPECT_EQ(StoreChosenMediaFile(study, outside), outside);
    // The folder for copies must not appear unless the user agrees.
    EXPECT_FALSE(std::filesystem::exists(root / "etude" / "multimedia"));
}

TEST_F(MediaFileChoiceTest, ADifferentFileAlreadyBesideTheStudyIsNotOverwritten)
{
    std::filesystem::create_directories(root / "etude" / "multimedia");
    // Takes the name the copy would get, with different content, so that an overwrite would show.
    std::ofstream(root / "etude" / "multimedia" / "ete2009.jpg") << "autre";
    const File outside = Write(root / "data" / "x", "Été 2009.JPG", "photo");
    platform::QueueMessageBoxAnswer(platform::IDYES);
    const File stored = StoreChosenMediaFile(study, outside);
    // The replacement name is left open. It has to differ from the taken one and still lie under
    // "multimedia/", which the search at position 0 checks as a prefix.
    EXPECT_STRNE(stored.GetText(), "multimedia/ete2009.jpg");
    EXPECT_EQ(std::string(stored.GetText()).rfind("multimedia/", 0), 0u) << stored.GetText();
    EXPECT_EQ(Read(root / "etude" / "multimedia" / "ete2009.jpg"), "autre");
    EXPECT_EQ(Read(root / "etude" / std::string(stored.GetText())), "photo");
}

TEST_F(MediaFileChoiceTest, AFailedCopyIsToldAndKeepsTheOriginal)
{
    // The study's folder holds a file where the copy's folder would go.
    std::ofstream(root / "etude" / "multimedia") << "not a folder";
    const File outside = Write(root / "data" / "x", "photo.png", "photo");
    // The user agrees, so the copy is really attempted and fails on the plain file that blocks the
    // folder. The full original path is stored instead, so the choice is not lost.
    platform::QueueMessageBoxAnswer(platform::IDYES);
    EXPECT_EQ(StoreChosenMediaFile(study, outside), outside);
    EXPECT_EQ(platform::GetMessageBoxLog().size(), 2u) << "the question, then the error";
}

} // namespace
