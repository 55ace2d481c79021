/*
 * Checks which picture stands for a table style: a built-in one when no style is named, another
 * for an unknown name, and the style's own image file when it has one. The settings class answers
 * a single file name and counts the requests, so the test can tell a kept picture from one loaded
 * again.
 */
#include "objects/results/cells/Cells.h"
#include "objects/results/formats/TableStyle.h"
#include "tests/objects/results/ResultsTestSupport.h"
#include "tests/support/TestOutput.h"

#include "SuiteResources.h"
#include "core/text/Variant.h"
#include "platform/image/Bitmap.h"
#include "ui/draw/Images.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Finds the styles' pictures in one folder and counts the look-ups.
class PictureSettings : public resultstest::FakeResultSettings
{
public:
    String FindMediaFile(const String& name) const override
    {
        ++lookups;
        return name == "grid.png" ? String(picture.c_str()) : String();
    }
    std::string picture;
    // Mutable because the look-up it counts is a const method.
    mutable int lookups = 0;
};
} // namespace

TEST(TableStylePicture, BuiltInPicturesForNoStyleAndUnknownStyleAndTheStylesOwnOnce)
{
    // Has to come before the resource pictures are loaded below.
    resources::RegisterSuiteResources();
    PictureSettings settings;
    ScopedService<ResultSettings> installed(&settings);
    // An uneven size, so the checks on width and height tell this picture from others and notice
    // swapped sides.
    auto bitmap = platform::Bitmap::Create(12, 7);
    bitmap->Fill(0xFF204080);
    settings.picture = testsupport::PerTestOutput("grid").string() + ".png";
    ASSERT_EQ(SavePng(bitmap.get(), settings.picture), platform::ImageError::None);
    TableStyle grid;
    grid.id = "Grille";
    grid.img = "grid.png";
    settings.styles.push_back(grid);

    const auto none = Cells::TableStylePicture(Variant(String()));
    const auto unknown = Cells::TableStylePicture(Variant(String("Absent")));
    ASSERT_NE(none, nullptr);
    ASSERT_NE(unknown, nullptr);
    const auto expectedNone = LoadPngResource(33033);
    ASSERT_NE(expectedNone, nullptr);
    EXPECT_EQ(none->Width(), expectedNone->Width());
    EXPECT_EQ(unknown->Width(), LoadPngResource(33025)->Width());

    // A style's own picture is looked up once, the case of its name aside.
    const auto first = Cells::TableStylePicture(Variant(String("grille")));
    const auto again = Cells::TableStylePicture(Variant(String("Grille")));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Width(), 12);
    EXPECT_EQ(first->Height(), 7);
    // The same object and not just an equal picture: the second call reuses the first one's
    // result.
    EXPECT_EQ(first, again);
    // One request in total, so the calls for no style and for an unknown style did not ask for a
    // file either.
    EXPECT_EQ(settings.lookups, 1);
}
