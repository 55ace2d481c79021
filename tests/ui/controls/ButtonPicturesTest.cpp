/*
 * Checks the button pictures from two sides: the images LoadButtonImages takes from the resources,
 * and the files in the source tree, both compared pixel by pixel with what MakePictures draws. The
 * loaded images are shared by the whole program, so the fixture frees them after each test. One
 * environment variable turns the file test into a writer that then reads its own output back.
 */
#include "ui/controls/LoadButtonImages.h"

#include "ButtonPictures.h"
#include "PickerTestSupport.h"

#include "platform/image/ImageCodecs.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{

using namespace platform;
using pickertest::PickerTest;

// Sizes are compared first, so the loops never ask b for a pixel outside its bounds.
bool SamePixels(const Bitmap& a, const Bitmap& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y))
                return false;
    return true;
}

class ButtonPicturesTest : public PickerTest
{
protected:
    // The images outlive a test unless freed here; the next test would otherwise start with the
    // pictures of this one.
    void TearDown() override
    {
        FreeButtonImages();
        PickerTest::TearDown();
    }
};

TEST_F(ButtonPicturesTest, EightPicturesLoadInTheirOrder)
{
    ASSERT_TRUE(LoadButtonImages(DefaultButtonImageIds));
    const std::vector<pickertest::Picture> pictures = pickertest::MakePictures();
    // Numbers run from 1 while the list runs from 0 with two frames in front: button 1 is entry 2,
    // button 8 is entry 9.
    for (int number = 1; number <= ButtonImageCount; ++number)
    {
        SCOPED_TRACE(number);
        auto image = GetButtonImage(number);
        ASSERT_NE(image, nullptr);
        // The generator lists the two frames first, then the buttons in order.
        EXPECT_TRUE(SamePixels(*image, *pictures[static_cast<size_t>(number + 1)].image));
    }
    // Numbers on either side of 1 to 8 give null.
    EXPECT_EQ(GetButtonImage(0), nullptr);
    EXPECT_EQ(GetButtonImage(9), nullptr);
}

TEST_F(ButtonPicturesTest, MissingResourceLeavesOnlyThatPictureOut)
{
    // A copy is changed, because the default ids are shared with the other tests.
    unsigned ids[ButtonImageCount];
    std::copy(std::begin(DefaultButtonImageIds), std::end(DefaultButtonImageIds), ids);
    // Index 4 holds the id of picture 5, which is why 5 is the number missing below.
    ids[4] = 1; // no such PNG
    // The result is false as soon as one picture is missing, yet its neighbours on both sides are
    // loaded.
    EXPECT_FALSE(LoadButtonImages(ids));
    EXPECT_EQ(GetButtonImage(5), nullptr);
    EXPECT_NE(GetButtonImage(4), nullptr);
    EXPECT_NE(GetButtonImage(6), nullptr);
}

// The program's resource files are the generator's pictures. With
// SUITE_WRITE_PICTURES=1 the test writes them first.
TEST_F(ButtonPicturesTest, ResourceFilesAreTheGeneratedPictures)
{
    const std::string folder = std::string(SUITE_SOURCE_DIR) + "/resources/images/pickers";
    // The variable counts by being set, whatever its value: even 0 makes the test write.
    const bool write = std::getenv("SUITE_WRITE_PICTURES") != nullptr;
    if (write)
        std::filesystem::create_directories(folder);
    for (const pickertest::Picture& p : pickertest::MakePictures())
    {
        SCOPED_TRACE(p.file);
        const std::string path = folder + "/" + p.file;
        if (write)
        {
            const std::vector<std::uint8_t> bytes = pickertest::Encode(p);
            // Stops before a failed encoding could replace a stored picture with an empty file.
            ASSERT_FALSE(bytes.empty());
            ASSERT_EQ(WriteImageBytes(path, bytes), ImageError::None);
        }
        std::shared_ptr<Bitmap> stored;
        // Runs in both modes, so a freshly written file is also decoded again. Pixels are compared
        // and not bytes, so another encoding of the same picture passes.
        ASSERT_EQ(LoadImageFile(path, stored), ImageError::None);
        ASSERT_TRUE(stored);
        EXPECT_TRUE(SamePixels(*stored, *p.image));
    }
}

} // namespace
