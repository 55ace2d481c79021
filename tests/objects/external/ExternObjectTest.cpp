#include "objects/external/ExternObject.h"

#include "objects/external/ExternLibrary.h"
#include "objects/media/Media.h"

#include "tests/objects/ObjectTestSupport.h"
#include "tests/support/TestOutput.h"

#include "platform/image/Bitmap.h"
#include "platform/sys/KnownFolders.h"
#include "platform/win/MessageBox.h"
#include "ui/draw/DC.h"
#include "ui/draw/Images.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
// A study whose media list is the test's.
class MediaStudy : public FakeStudy
{
public:
    Medias* GetMedias() const override { return &list; }
    mutable Medias list;
};

struct Modules
{
    Modules()
    {
        const auto folder = testsupport::PerTestOutput("extern-object-program");
        std::filesystem::create_directories(folder / "Modules");
        std::filesystem::copy_file(TEST_EXTERN_PLUGIN, folder / "Modules" / "Carte.so",
                                   std::filesystem::copy_options::overwrite_existing);
        platform::SetProgramFolder(folder.string());
    }
    ~Modules() { platform::SetProgramFolder(""); }
};
} // namespace

TEST(ExternObject, RecomputingTakesTheLibrarysPictureAndDropsItsListEntry)
{
    Modules modules;
    FakeSheet sheet;
    MediaStudy study;
    ExternObject object(&sheet, "Carte.dll");
    object.study = &study;
    Media stale("out.png", &study.list, true);
    ASSERT_NE(study.list.Find("out.png"), nullptr);
    object.Recompute();
    EXPECT_EQ(object.resultFile, "out.png");
    EXPECT_EQ(object.options, "selection=");
    EXPECT_EQ(study.list.Find("out.png"), nullptr);
}

TEST(ExternObject, ALibraryThatDoesNotLoadChangesNothingSilently)
{
    Modules modules;
    FakeSheet sheet;
    const std::string outside = testsupport::PerTestOutput("extern-unapproved").string() + ".so";
    std::filesystem::copy_file(TEST_EXTERN_PLUGIN, outside, std::filesystem::copy_options::overwrite_existing);
    for (const char* library : {"Missing.dll", outside.c_str()})
    {
        SCOPED_TRACE(library);
        ExternObject object(&sheet, library);
        object.options = "o";
        object.resultFile = "before.png";
        platform::ClearMessageBoxLog();
        object.Recompute();
        EXPECT_EQ(object.options, "o");
        EXPECT_EQ(object.resultFile, "before.png");
        EXPECT_TRUE(platform::GetMessageBoxLog().empty());
    }
}

TEST(ExternObject, LayoutAndTitleRow)
{
    FakeSheet sheet;
    auto bitmap = platform::Bitmap::Create(120, 40);
    bitmap->Fill(0xFF000000);
    const std::string picture = testsupport::PerTestOutput("extern-picture").string() + ".png";
    ASSERT_EQ(SavePng(bitmap.get(), picture), platform::ImageError::None);
    ExternObject object(&sheet, "Carte.dll");
    object.resultFile = picture.c_str();
    object.BuildChildren();
    ASSERT_NE(object.media, nullptr);
    EXPECT_EQ(object.media->row, 0);
    object.rect = {10, 10, 10, 60};
    DC dc(10, 10);
    object.Layout(dc);
    EXPECT_GE(object.rect.right - object.rect.left, 120);

    object.SetProperty(18, Variant(1));
    EXPECT_EQ(object.GetProperty(18).ToInt(), 1);
    object.BuildChildren();
    EXPECT_EQ(object.media->row, 1);
}
