/*
 * Checks a single media, the list that shares loaded entries between medias, and the reader for
 * the size of a Flash movie. Pictures are real PNG files written by the tests, while sounds and
 * videos are files of dummy bytes played by fake devices, whose log shows the order of the calls.
 * Tests clear that log after building a media, so that only the step under test is compared. A
 * list is declared before the medias that use it and so outlives them.
 */
#include "objects/media/FlashMovie.h"
#include "objects/media/Media.h"
#include "objects/media/MediaPlayers.h"

#include "FakeMediaDevice.h"

#include "core/ServerMode.h"
#include "platform/image/Bitmap.h"
#include "ui/draw/DC.h"
#include "ui/draw/Images.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{
std::string Folder()
{
    const auto folder = std::filesystem::path(SUITE_OUTPUT_DIR) / "media";
    std::filesystem::create_directories(folder);
    return folder.string();
}

// A picture of that size saved by our own PNG saver.
File MakePicture(const char* name, int width, int height)
{
    auto bitmap = platform::Bitmap::Create(width, height);
    bitmap->Fill(0xFF3366CC);
    const std::string path = Folder() + "/" + name;
    EXPECT_EQ(SavePng(bitmap.get(), path), platform::ImageError::None);
    return File(path.c_str());
}

File MakeFile(const char* name, const char* content = "bytes")
{
    const std::string path = Folder() + "/" + name;
    std::ofstream(path, std::ios::binary) << content;
    return File(path.c_str());
}
} // namespace

// The prefix is compared with its case and needs the colon and both slashes, so "https:x.png"
// stays a file name. The constructor sets isURL by the same rule, even when it is told not to
// load.
TEST(Media, OnlyLowerCaseWebSchemesAreAddresses)
{
    struct Case
    {
        const char* name;
        bool address;
    };
    const Case cases[] = {
        {"http://a/b.png", true}, {"https://a/b.png", true}, {"HTTP://a/b.png", false},
        {"httpd.png", false},     {"https:x.png", false},    {"", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsMediaAddress(c.name), c.address);
        EXPECT_EQ(Media(c.name, nullptr, false).isURL, c.address);
    }
}

TEST(Media, CropDropsOnlyTheMarginsThatLeaveTooLittle)
{
    // 96 pixels per inch: 254 tenths of a millimetre are 96 pixels.
    Media media("x.png", nullptr, false);
    // Set by hand, because nothing was loaded. Each axis is judged by itself: the width loses both
    // its margins while the height keeps its own.
    media.width = 100;
    media.height = 100;
    media.SetCrop(127, 26, 127, 26); // 48 + 48 leaves 4 pixels of width; 9 + 9 leaves 82 of height
    EXPECT_EQ(media.crop.left, 0);
    EXPECT_EQ(media.crop.right, 0);
    EXPECT_GT(media.crop.top, 0);
    EXPECT_EQ(media.crop.top, media.crop.bottom);
}

// Rotation 1 turns the 400 by 300 picture into a 300 by 400 source. Layout keeps the box width of
// 150 and works out the height from the turned sides: 150 * 400 / 300 = 200.
TEST(Media, QuarterTurnSwapsTheSourceRectangleAndTheLayoutFollows)
{
    const File file = MakePicture("wide.png", 400, 300);
    Media media(file, nullptr, true);
    ASSERT_TRUE(media.image);
    EXPECT_EQ(media.width, 400);
    media.rotation = 1;
    EXPECT_EQ(media.GetSourceRect(), (platform::Rect{0, 0, 300, 400}));
    DC dc(10, 10);
    media.rect = {0, 0, 150, 0};
    media.Layout(dc);
    EXPECT_EQ(media.rect.bottom, 200);
    EXPECT_EQ(media.GetPreferredWidth(dc), 300);
}

TEST(Media, NaturalSizesByKind)
{
    FakeMedia fake;
    struct Case
    {
        File file;
        int width, height;
        bool loaded;
    };
    // The size follows the kind of file even when the content cannot give one. The absent sound
    // has the size of a sound but is not loaded, the unreadable movie falls back to 320 by 260 and
    // still counts as loaded, and an unknown kind gets 32 by 32.
    const Case cases[] = {
        {MakeFile("clip.avi"), 300, 200, true},
        {MakeFile("tone.wav"), 194, 20, true},
        {File((Folder() + "/absent.wav").c_str()), 194, 20, false},
        {MakeFile("movie.swf", "not a movie"), 320, 260, true},
        // Flash video is a video: the media player plays it.
        {MakeFile("clip.flv"), 300, 200, true},
        {MakeFile("notes.txt"), 32, 32, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file.GetText());
        Media media(c.file, nullptr, true);
        EXPECT_EQ(media.width, c.width);
        EXPECT_EQ(media.height, c.height);
        EXPECT_EQ(media.IsLoaded(), c.loaded);
    }
}

TEST(Media, AMissingSoundPaintsTheGreyBoxWithoutPlayButton)
{
    FakeMedia fake;
    Media media(File((Folder() + "/gone.mp3").c_str()), nullptr, true);
    EXPECT_EQ(media.width, 194);
    EXPECT_EQ(media.height, 20);
    media.rect = {0, 0, 194, 20};
    DC dc(194, 20);
    // Black first, so the grey found below can only come from Paint.
    dc.FillRectangle({0, 0, 194, 20}, 0x000000);
    media.Paint(dc);
    // The centre, where a play button would be, is the placeholder's grey.
    EXPECT_EQ(dc.GetBitmap()->GetPixel(97, 10), 0xFFEEEEEEu);
    EXPECT_EQ(dc.GetBitmap()->GetPixel(190, 18), 0xFFEEEEEEu);
    EXPECT_FALSE(media.HitPlayButton(97, 10));
}

// Two medias of one file get the same picture from a single list entry. Neither owns it, so
// destroying the first must leave the second able to paint.
TEST(Media, CopiesOfAListEntryShareOnePicture)
{
    const File file = MakePicture("shared.png", 40, 30);
    Medias list;
    auto first = std::make_unique<Media>(file, &list, true);
    auto second = std::make_unique<Media>(file, &list, true);
    EXPECT_EQ(list.GetCount(), 1);
    ASSERT_TRUE(first->image);
    EXPECT_EQ(first->image, second->image);
    EXPECT_FALSE(first->owns);
    first.reset();
    ASSERT_TRUE(second->image);
    EXPECT_EQ(second->image->Width(), 40);
    DC dc(40, 30);
    second->rect = {0, 0, 40, 30};
    second->Paint(dc);
    EXPECT_EQ(dc.GetBitmap()->GetPixel(20, 15), 0xFF3366CCu);
    // Removing the entry makes the next media read the file again.
    list.Remove(file);
    EXPECT_EQ(list.GetCount(), 0);
    Media third(file, &list, true);
    EXPECT_EQ(list.GetCount(), 1);
}

// A crop is only a smaller source rectangle, so painting needs no second picture. A turn does, and
// Paint then fills adjusted.
TEST(Media, ACropAloneDrawsFromThePictureWithoutCache)
{
    const File file = MakePicture("cropped.png", 100, 100);
    Media media(file, nullptr, true);
    media.SetCrop(26, 26, 26, 26);
    DC dc(50, 50);
    media.rect = {0, 0, 50, 50};
    media.Paint(dc);
    EXPECT_FALSE(media.adjusted);
    media.rotation = 2;
    media.Paint(dc);
    EXPECT_TRUE(media.adjusted);
}

// The box lies at (200, 150) on the page, but the exported picture is only 40 by 30 with its own
// origin at 0. Drawn at page coordinates the media would miss it altogether, and the white
// background would show instead.
TEST(Media, AnAdjustedPictureAwayFromThePageCornerExportsItsOwnPixels)
{
    const File file = MakePicture("placed.png", 40, 30);
    Media media(file, nullptr, true);
    // Turned: the picture is drawn again rather than copied.
    media.rotation = 2;
    media.rect = {200, 150, 240, 180};
    const String written = media.ExportImage(String((Folder() + "/placed-export").c_str()), 0xFFFFFF, false, 4, 0);
    ASSERT_FALSE(written.IsEmpty());
    const auto picture = LoadImageFile(written.GetText());
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->Width(), 40);
    ASSERT_EQ(picture->Height(), 30);
    // Points near two opposite corners and in the middle, so a shifted drawing shows as well as an
    // absent one.
    for (const auto& [x, y] : {std::pair{1, 1}, std::pair{20, 15}, std::pair{38, 28}})
    {
        SCOPED_TRACE(x);
        EXPECT_EQ(picture->GetPixel(x, y) & 0xFFFFFF, 0x3366CCu);
    }
}

// Flash video is played by the media player, as the other videos are;
// a Flash movie has no player here and opens no device.
TEST(Media, FlashVideoPlaysThroughTheMediaPlayer)
{
    FakeMedia fake;
    auto& log = fake.factory.log;
    Media video(MakeFile("trailer.flv"), nullptr, true);
    EXPECT_TRUE(video.IsVideo());
    EXPECT_FALSE(video.IsFlash());
    ASSERT_TRUE(video.video);
    log.clear();
    // The handle is an arbitrary number, which is enough because the fake device ignores it. Play
    // only opens a closed video; starting it is left to the next paint, so "open" is the sole
    // entry.
    video.Play(reinterpret_cast<platform::HWND>(0x42), 0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"open MPEGVideo"}));

    Media movie(MakeFile("intro.swf", "not a movie"), nullptr, true);
    EXPECT_TRUE(movie.IsFlash());
    EXPECT_FALSE(movie.IsVideo());
    log.clear();
    movie.Play(nullptr, 0, 0);
    EXPECT_TRUE(log.empty());
}

// A picture exported into an area fills it whole, over the background at
// the opacity asked; a player gives no picture.
TEST(Media, APictureExportedIntoAnAreaFillsItAtItsOpacity)
{
    const File file = MakePicture("area.png", 40, 30);
    Media media(file, nullptr, true);
    media.rect = {5, 5, 45, 35};
    struct Case
    {
        double opacity;
        unsigned red;
    };
    // At full opacity the red is the picture's own 0x33. At one half it lies midway to the white
    // background: (51 + 255) / 2 = 153, which is 0x99.
    for (const Case& c : {Case{1.0, 0x33}, Case{0.5, 0x99}})
    {
        SCOPED_TRACE(c.opacity);
        // The area is 80 by 60, twice the media's box, and lies elsewhere on the page. The result
        // must have the size of the area and not of the box.
        const String written = media.ExportImageInRect(String((Folder() + "/area-export").c_str()),
                                                       {100, 100, 180, 160}, 0xFFFFFF, 4, 0, c.opacity);
        ASSERT_FALSE(written.IsEmpty());
        const auto picture = LoadImageFile(written.GetText());
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->Width(), 80);
        EXPECT_EQ(picture->Height(), 60);
        for (const auto& [x, y] : {std::pair{2, 2}, std::pair{40, 30}, std::pair{77, 57}})
        {
            const unsigned red = (picture->GetPixel(x, y) >> 16) & 0xFF;
            // Two levels of slack allow for rounding in the blending and scaling.
            EXPECT_NEAR(static_cast<int>(red), static_cast<int>(c.red), 2) << x << "," << y;
        }
    }
    EXPECT_EQ(media.rect, (platform::Rect{5, 5, 45, 35})) << "the component's place is put back";

    FakeMedia fake;
    Media sound(MakeFile("area.wav"), nullptr, true);
    EXPECT_TRUE(sound.ExportImageInRect(String((Folder() + "/area-sound").c_str()), {0, 0, 10, 10}, 0, 4, 0, 1)
                    .IsEmpty());
}

// Follows one video from opening to closing while a second media shares its list entry. The
// entry's player is the media that started the video, and only that one can stop it.
TEST(Media, PlayingAVideoThroughTheSharedEntry)
{
    FakeMedia fake;
    const File file = MakeFile("loop.avi");
    Medias list;
    Media playing(file, &list, true);
    Media other(file, &list, true);
    auto& log = fake.factory.log;
    // Building the medias may already have used a device, so the log starts afresh here.
    log.clear();
    const auto view = reinterpret_cast<platform::HWND>(0x1234);

    // Not open yet: opened, and the next paint places and starts it.
    playing.Play(view, 0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"open AVIVideo"}));
    DC dc(300, 200);
    playing.rect = {0, 0, 300, 200};
    log.clear();
    playing.Paint(dc);
    EXPECT_EQ(log, (std::vector<std::string>{"place", "play in view"}));

    // The end notification starts it again from its start.
    log.clear();
    // The notification names the video only by its device id, and that id exists only while the
    // device is open. Code 1 rewinds and plays again; code 2 further down changes nothing.
    Video::OnNotify(view, 1, playing.video->GetId());
    EXPECT_EQ(log, (std::vector<std::string>{"seek", "play in view"}));
    log.clear();
    Video::OnNotify(view, 2, playing.video->GetId());
    EXPECT_TRUE(log.empty());

    // A second media of the same file does not start it twice, nor stop it.
    other.Play(view, 0, 0);
    other.Stop();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(playing.video->IsOpen());

    // The player itself closes the device and leaves the entry without a player.
    playing.Stop();
    EXPECT_EQ(log, (std::vector<std::string>{"close"}));
    EXPECT_EQ(list.Find(file)->player, nullptr);
}

TEST(Media, PlayingOpenVideoSeeksToStartAndPlaysInTheView)
{
    FakeMedia fake;
    const File file = MakeFile("open.avi");
    Medias list;
    Media media(file, &list, true);
    const auto view = reinterpret_cast<platform::HWND>(0x99);
    // Opening the device directly and setting view by hand gives the state of a video that is
    // already open in its window. Play then rewinds and starts at once, with no second "open" and
    // no wait for a paint.
    ASSERT_TRUE(media.video->Open(file));
    media.view = view;
    auto& log = fake.factory.log;
    log.clear();
    media.Play(view, 0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"seek", "play in view"}));
}

// The fake device refuses this file by its name. The media still has its video object, and Play
// must put up with the failed open and a null window.
TEST(Media, AVideoThatDoesNotOpenStaysSilent)
{
    FakeMedia fake;
    Media media(MakeFile("broken.avi"), nullptr, true);
    EXPECT_TRUE(media.video);
    media.Play(nullptr, 0, 0);
    EXPECT_FALSE(media.video->IsOpen());
}

TEST(Media, AddressesAreNotFetchedInServerMode)
{
    SetServerMode(true);
    // Server mode matters while the constructor decides whether to load, so it can be switched off
    // right after.
    Media media("http://example.invalid/x.png", nullptr, true);
    SetServerMode(false);
    EXPECT_FALSE(media.IsLoaded());
    // The address itself comes back in place of a written file's path.
    EXPECT_EQ(media.ExportImage("/tmp/none", 0xFFFFFF, true, 0, 75), String("http://example.invalid/x.png"));
}

TEST(FlashMovie, FrameSizeFromThePlainHeader)
{
    // Field size 15 bits: 0..11000 twips by 0..8000 twips, 550 x 400 pixels.
    std::vector<std::uint8_t> bytes = {'F', 'W', 'S', 6, 0, 0, 0, 0};
    const std::int64_t fields[] = {0, 11000, 0, 8000};
    // The five bits 01111 say 15: the width of each of the four fields that follow, highest bit
    // first. The order is left, right, top, bottom, and 20 twips make a pixel, so 11000 gives 550
    // and 8000 gives 400.
    std::vector<int> bits = {0, 1, 1, 1, 1};
    for (std::int64_t f : fields)
        for (int i = 14; i >= 0; --i)
            bits.push_back(static_cast<int>((f >> i) & 1));
    // 5 + 4 * 15 = 65 bits fill eight bytes and one bit of a ninth; the rest of that byte is
    // padded with zeros.
    for (std::size_t i = 0; i < bits.size(); i += 8)
    {
        std::uint8_t byte = 0;
        for (std::size_t j = 0; j < 8; ++j)
            byte = static_cast<std::uint8_t>(byte << 1 | (i + j < bits.size() ? bits[i + j] : 0));
        bytes.push_back(byte);
    }
    int width = 0, height = 0;
    ASSERT_TRUE(ReadFlashMovieSize(bytes, width, height));
    EXPECT_EQ(width, 550);
    EXPECT_EQ(height, 400);
    // The same rectangle compressed gives the same size; cut inside the
    // compressed rectangle, no size.
    std::vector<std::uint8_t> packed(compressBound(static_cast<uLong>(bytes.size() - 8)));
    // Holds the room available on the way in and the bytes really written on the way out, so only
    // that many are copied below.
    uLongf packedSize = static_cast<uLongf>(packed.size());
    ASSERT_EQ(compress(packed.data(), &packedSize, bytes.data() + 8, static_cast<uLong>(bytes.size() - 8)), Z_OK);
    // In the compressed form the first eight bytes stay plain, and only what follows them is
    // packed.
    std::vector<std::uint8_t> compressed = {'C', 'W', 'S', 6, 0, 0, 0, 0};
    compressed.insert(compressed.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packedSize));
    // Cleared, so the sizes of the first read cannot pass for those of the second.
    width = height = 0;
    ASSERT_TRUE(ReadFlashMovieSize(compressed, width, height));
    EXPECT_EQ(width, 550);
    EXPECT_EQ(height, 400);
    // Leaves three bytes of packed data after the header, too few to unpack the whole rectangle.
    compressed.resize(11);
    EXPECT_FALSE(ReadFlashMovieSize(compressed, width, height));
    // Cut or not a movie.
    bytes.resize(10);
    // Two bytes after the header hold 16 of the 65 bits needed.
    EXPECT_FALSE(ReadFlashMovieSize(bytes, width, height));
    const std::vector<std::uint8_t> other = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0};
    EXPECT_FALSE(ReadFlashMovieSize(other, width, height));
}
