// The files the picture, shape and media insertions store: relative inside
// the study's folder, so that a moved study keeps its pictures.
#include "tests/shell/view/commands/ViewCommandsTestSupport.h"

#include "core/text/StdString.h"
#include "objects/media/Media.h"
#include "objects/media/MediaObject.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodecs.h"
#include "platform/display/Clipboard.h"
#include "platform/display/ClipboardPictures.h"
#include "platform/win/MessageBox.h"
#include "shell/settings/Setup.h"
#include "shell/settings/SetupStudySettings.h"
#include "shell/view/ViewStoredFile.h"
#include "study/Study.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

using namespace viewcmdtest;

namespace
{

namespace fs = std::filesystem;

void WriteInsertedPicture(const fs::path& path)
{
    fs::create_directories(path.parent_path());
    auto bitmap = platform::Bitmap::Create(40, 30);
    ASSERT_TRUE(bitmap);
    ASSERT_EQ(platform::SavePng(*bitmap, path.string()), platform::ImageError::None);
}

// A study in its own folder, with the program's own study settings, shown
// in a view whose insertion dialogs are the recording doubles.
class ViewInsertMediaPathsTest : public ViewCommandsTest
{
protected:
    void SetUp() override
    {
        ViewCommandsTest::SetUp();
        // A folder of each case's own: ctest runs the cases of this binary in
        // parallel parts, and a shared folder would be removed under another.
        root = fs::path(SUITE_OUTPUT_DIR) / "view-insert-media" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root);
        fs::create_directories(root / "etude");
        study.path = File((root / "etude" / "Etude.hyp").string().c_str());
        studySheet = std::make_unique<Sheet>(&study);
        studyView = std::make_unique<View>(*studySheet);
        const platform::Rect area{0, 0, 800, 600};
        ASSERT_TRUE(studyView->CreateEx(0, nullptr, "", platform::WS_POPUP | platform::WS_VISIBLE, area, nullptr));
        studyView->UpdateScrollSizes();
    }
    void TearDown() override
    {
        studyView.reset();
        studySheet.reset();
        ViewCommandsTest::TearDown();
    }

    // Runs the insertion command with the file chosen; the media object it added.
    MediaObject* Insert(unsigned id, const fs::path& chosen)
    {
        const String file(chosen.string().c_str());
        insertDialogs.imageFile = insertDialogs.shapeFile = insertDialogs.mediaFile = file;
        const std::size_t before = studySheet->GetObjects().size();
        EXPECT_TRUE(RunViewCommand(*studyView, id)) << id;
        if (studySheet->GetObjects().size() != before + 1)
            return nullptr;
        return dynamic_cast<MediaObject*>(studySheet->GetObjects().back().get());
    }
    static bool Loads(MediaObject& object)
    {
        object.BuildChildren();
        return object.media != nullptr && object.media->IsLoaded();
    }

    ::Setup setup;
    SetupStudySettings programSettings{setup};
    ScopedService<StudySettings> programSettingsService{&programSettings};
    fs::path root;
    Study study;
    std::unique_ptr<Sheet> studySheet;
    std::unique_ptr<View> studyView;
};

constexpr unsigned MediaInsertionCommands[] = {35147, 35152, 35151}; // picture, other shape, sound or video

TEST_F(ViewInsertMediaPathsTest, AFileInsideTheStudysFolderIsStoredRelativeAndFoundAfterTheStudyMoves)
{
    WriteInsertedPicture(root / "etude" / "images" / "photo.png");
    std::vector<MediaObject*> inserted;
    for (unsigned id : MediaInsertionCommands)
    {
        MediaObject* object = Insert(id, root / "etude" / "images" / "photo.png");
        ASSERT_NE(object, nullptr) << id;
        EXPECT_EQ(ToStdString(object->file), "images/photo.png") << id;
        EXPECT_TRUE(Loads(*object)) << id;
        inserted.push_back(object);
    }

    // The study's folder moved elsewhere: the old place is gone.
    fs::create_directories(root / "ailleurs");
    fs::rename(root / "etude", root / "ailleurs" / "etude");
    study.path = File((root / "ailleurs" / "etude" / "Etude.hyp").string().c_str());
    for (std::size_t i = 0; i < inserted.size(); ++i)
        EXPECT_TRUE(Loads(*inserted[i])) << MediaInsertionCommands[i];
}

TEST_F(ViewInsertMediaPathsTest, AFileOutsideTheStudysFolderKeepsItsFullPathAndStillLoads)
{
    // As a study saved with full paths is read again: the full path is found where it lies.
    const fs::path outside = root / "images" / "logo.png";
    WriteInsertedPicture(outside);
    for (unsigned id : MediaInsertionCommands)
    {
        MediaObject* object = Insert(id, outside);
        ASSERT_NE(object, nullptr) << id;
        EXPECT_EQ(ToStdString(object->file), outside.string()) << id;
        EXPECT_TRUE(Loads(*object)) << id;
    }
    study.path = File((root / "ailleurs" / "etude" / "Etude.hyp").string().c_str());
    for (unsigned id : MediaInsertionCommands)
    {
        MediaObject* object = Insert(id, outside);
        ASSERT_NE(object, nullptr) << id;
        EXPECT_EQ(ToStdString(object->file), outside.string()) << id;
        EXPECT_TRUE(Loads(*object)) << "a study elsewhere finds it too: " << id;
    }
}

// The one rule for every file a media object is given.
TEST_F(ViewInsertMediaPathsTest, AStoredFileIsRelativeOnlyInsideTheStudysFolders)
{
    const std::string inside = (root / "etude" / "images" / "photo.png").string();
    const std::string multimedia = (root / "etude" / "multimedia" / "Image1.jpg").string();
    const std::string beside = (root / "autre" / "logo.png").string();
    const struct
    {
        const Study* study;
        std::string given;
        std::string stored;
    } cases[] = {
        {&study, inside, "images/photo.png"},
        {&study, multimedia, "Image1.jpg"},
        {&study, beside, beside}, // never "../autre/logo.png", lost when the study moves
        {&study, "images/photo.png", "images/photo.png"},
        {&study, "", ""},
        {nullptr, inside, inside},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToStdString(StudyStoredFile(c.study, String(c.given.c_str()))), c.stored) << c.given;
}

// A pasted picture is written into the study's multimedia folder and kept as
// a chosen file is: found again once the study moved.
TEST_F(ViewInsertMediaPathsTest, APastedPictureIsStoredRelativeAndFoundAfterTheStudyMoves)
{
    auto picture = platform::Bitmap::Create(20, 10);
    ASSERT_TRUE(picture);
    std::vector<std::uint8_t> png;
    ASSERT_EQ(platform::EncodePng(*picture, png), platform::ImageError::None);
    platform::Clipboard::Empty();
    ASSERT_TRUE(platform::SetClipboardPicture(platform::ClipboardPicture::Png,
                                              std::string(reinterpret_cast<const char*>(png.data()), png.size())));
    platform::QueueMessageBoxAnswer(platform::IDYES);
    ASSERT_TRUE(studyView->Paste());
    platform::Clipboard::Empty();
    ASSERT_FALSE(studySheet->GetObjects().empty());
    auto* object = dynamic_cast<MediaObject*>(studySheet->GetObjects().back().get());
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(fs::exists(root / "etude" / "multimedia" / "Image1.jpg"));
    EXPECT_EQ(ToStdString(object->file), "Image1.jpg");
    EXPECT_TRUE(Loads(*object));

    fs::create_directories(root / "ailleurs");
    fs::rename(root / "etude", root / "ailleurs" / "etude");
    study.path = File((root / "ailleurs" / "etude" / "Etude.hyp").string().c_str());
    EXPECT_TRUE(Loads(*object)) << "found beside the moved study";
}

} // namespace
