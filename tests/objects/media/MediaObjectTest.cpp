/*
 * Exercises a media object through geometry, HTML export, painting and both stored forms, keyed
 * and XML. Most tests put an object on a fake sheet, call BuildChildren so that its media exists,
 * and then lay out, paint or write it. WriteHtml gathers the markup in memory, while the exported
 * pictures and clips land as page files in one output folder that these tests share. Server mode
 * is global state, so the tests that switch it on switch it off again before their checks.
 */
#include "objects/media/MediaObject.h"

#include "objects/ObjectFactory.h"
#include "objects/media/Media.h"
#include "objects/media/MediaObjectKinds.h"

#include "FakeMediaDevice.h"
#include "tests/support/SurveyAnswers.h"
#include "survey/Survey.h"
#include "tests/objects/ObjectTestSupport.h"

#include "core/ServerMode.h"
#include "core/io/InputStream.h"
#include "core/io/OutputStream.h"
#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "platform/image/Bitmap.h"
#include "ui/draw/DC.h"
#include "ui/draw/Images.h"
#include "html/HTMLOutputStream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace
{
std::string ObjectsFolder()
{
    const auto folder = std::filesystem::path(SUITE_OUTPUT_DIR) / "media-objects";
    std::filesystem::create_directories(folder);
    return folder.string();
}

File MakeObjectPicture(const char* name, int width, int height)
{
    auto bitmap = platform::Bitmap::Create(width, height);
    bitmap->Fill(0xFF808000);
    const std::string path = ObjectsFolder() + "/" + name;
    EXPECT_EQ(SavePng(bitmap.get(), path), platform::ImageError::None);
    return File(path.c_str());
}

File MakeObjectFile(const char* name)
{
    const std::string path = ObjectsFolder() + "/" + name;
    // The temporary stream closes at the end of this statement, so the four bytes are on disk
    // before the File is returned. The content is no real clip; the extension alone has to make it
    // a video.
    std::ofstream(path, std::ios::binary) << "clip";
    return File(path.c_str());
}

std::string WriteHtml(MediaObject& object, Strings& files, int& counter)
{
    String bytes;
    BufferOutputStream output(bytes);
    HTMLOutputStream html(output);
    // The object builds its page file names from this prefix and the counter, so counter 2 gives
    // page_2 plus an extension. Both counter and files are references, and the tests check what
    // the object did to them.
    object.WriteHTML(html, nullptr, "", 0, 0, false, (ObjectsFolder() + "/page_").c_str(), counter, files);
    return bytes.GetText();
}
} // namespace

// The box is 200 by 100 round the point (200, 100). Turned, it is 100 by 200 round the same point,
// which gives 150 to 250 across and 0 to 200 down. The out-of-range 120 and -5 are clamped to 100
// and 0.
TEST(MediaObject, AQuarterTurnTurnsTheBoxRoundItsCentre)
{
    FakeSheet sheet;
    MediaObject object(&sheet, "");
    object.rect = {100, 50, 300, 150};
    object.SetAdjustments(50, 120, -5, 1);
    EXPECT_EQ(object.rect, (platform::Rect{150, 0, 250, 200}));
    EXPECT_EQ(object.rotation, 1);
    EXPECT_EQ(object.lightness, 100);
    EXPECT_EQ(object.contrast, 0);
    // A half turn more keeps the box.
    object.SetAdjustments(50, 50, 50, 3);
    EXPECT_EQ(object.rect, (platform::Rect{150, 0, 250, 200}));
    // Rotation counts quarter turns modulo four, so 6 is kept as 2.
    object.SetAdjustments(50, 50, 50, 6);
    EXPECT_EQ(object.rotation, 2);
}

// A box whose edges coincide takes the media's own size at Layout: the picture's pixels, or 300 by
// 200 for a video. The picture also becomes proportional and the video does not.
TEST(MediaObject, NaturalSizeFillsAnEmptyBox)
{
    // Declared before the objects, so the log outlives the devices that write to it.
    FakeMedia fake;
    FakeSheet sheet;
    struct Case
    {
        File file;
        int width, height, proportional;
    };
    const Case cases[] = {
        {MakeObjectPicture("big.png", 640, 480), 640, 480, 1},
        {MakeObjectFile("clip.avi"), 300, 200, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file.GetText());
        MediaObject object(&sheet, c.file);
        object.rect = {10, 10, 10, 10};
        object.BuildChildren();
        DC dc(10, 10);
        object.Layout(dc);
        EXPECT_EQ(object.rect.right - object.rect.left, c.width);
        EXPECT_EQ(object.rect.bottom - object.rect.top, c.height);
        EXPECT_EQ(object.proportional, c.proportional);
    }
}

// Half of 301 is 150.5, and the box gets 150 whole pixels. GetZoom is worked out again from that
// box, so it answers about 49.83 and not the 50 that was set.
TEST(MediaObject, ZoomIsTakenFromTheSourceWidth)
{
    FakeSheet sheet;
    MediaObject object(&sheet, MakeObjectPicture("zoom.png", 301, 100));
    object.BuildChildren();
    object.rect = {0, 0, 301, 100};
    object.SetZoom(50);
    EXPECT_EQ(object.rect.right, 150);
    EXPECT_EQ(object.proportional, 1);
    EXPECT_NEAR(object.GetZoom(), 100.0 * 150 / 301, 1e-9);
}

TEST(MediaObject, AnswersCannotLeadADynamicNameOutOfItsFolder)
{
    const std::map<std::string, std::string> answers = {
        {"[Q1]", "../x"}, {"[Q2]", "photo7"}, {"[Q3]", "/etc/passwd"}, {"[Q4]", "c:x"}, {"[Q5]", "a\\b"}};
    // Plays the part of the survey's field expansion: it puts the answers into the text and
    // returns whether it replaced anything.
    const FieldExpander expand = [&](const String& text, String& result) {
        std::string out = text.GetText();
        bool any = false;
        // The search restarts at the beginning after each replacement, and the loop's step sets
        // any. It ends only because no answer contains its own field.
        for (const auto& [field, value] : answers)
            for (std::size_t at; (at = out.find(field)) != std::string::npos; any = true)
                out.replace(at, field.size(), value);
        result = out.c_str();
        return any;
    };
    struct Case
    {
        const char* text;
        bool accepted;
        const char* result;
    };
    // An answer may supply a plain name but no path. The refused ones bring in a parent folder, a
    // rooted path, a colon and a backslash; the slashes in the accepted case come from the text
    // around the field.
    const Case cases[] = {
        {"[Q1].png", false, ""},
        {"/pictures/[Q2].png", true, "/pictures/photo7.png"}, // the author's own folder stands
        {"pics/[Q3]", false, ""},
        {"[Q4].png", false, ""},
        {"[Q5].png", false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        String result;
        EXPECT_EQ(ExpandDynamicFileName(c.text, expand, result), c.accepted);
        if (c.accepted)
        {
            EXPECT_EQ(result, c.result);
        }
    }
}

// The address goes into the markup as it stands and nothing joins the page files, yet the counter
// still moves from 3 to 4.
TEST(MediaObject, AnAddressIsTheImageSourceAndNoPageFile)
{
    SetServerMode(true); // nothing is fetched
    FakeSheet sheet;
    MediaObject object(&sheet, "https://example.invalid/logo.png");
    object.rect = {0, 0, 80, 40};
    object.BuildChildren();
    Strings files;
    int counter = 3;
    const std::string html = WriteHtml(object, files, counter);
    SetServerMode(false);
    EXPECT_NE(html.find("src=\"https://example.invalid/logo.png\""), std::string::npos) << html;
    EXPECT_EQ(files.GetCount(), 0);
    EXPECT_EQ(counter, 4);
}

// The script call carries the page file's bare name, numbered from the counter, and the size of
// the box. The clip itself must be on disk under the path added to files, since the page refers to
// it.
TEST(MediaObject, AVideoWritesThePlayerCallAndJoinsThePageFiles)
{
    FakeMedia fake;
    FakeSheet sheet;
    MediaObject object(&sheet, MakeObjectFile("film.avi"));
    object.rect = {0, 0, 300, 200};
    object.BuildChildren();
    Strings files;
    int counter = 2;
    const std::string html = WriteHtml(object, files, counter);
    EXPECT_NE(html.find("<script type=\"text/javascript\">AC_RunContent('page_2.avi', 300, 200, true, '');"),
              std::string::npos)
        << html;
    ASSERT_EQ(files.GetCount(), 1);
    EXPECT_TRUE(File(*files[0]).Exists());
}

// In server mode a second write of an unchanged picture uses the file of the first one again.
TEST(MediaObject, ServerExportsAnUnchangedPictureOnce)
{
    FakeSheet sheet;
    MediaObject object(&sheet, MakeObjectPicture("once.png", 20, 10));
    object.rect = {0, 0, 20, 10};
    object.BuildChildren();
    Strings files;
    int counter = 0;
    SetServerMode(true);
    WriteHtml(object, files, counter);
    // Copied here, because the next write could replace exportedFile.
    const File first = object.exportedFile;
    WriteHtml(object, files, counter);
    SetServerMode(false);
    EXPECT_FALSE(first.IsEmpty());
    EXPECT_EQ(object.exportedFile, first);
    // The first write took number 0, so a second export would have appeared as page_1.png. The
    // other tests that write pages start from 0, 2 or 3 and write once per counter, so they do not
    // create that file.
    EXPECT_FALSE(File((ObjectsFolder() + "/page_1.png").c_str()).Exists());
}

// Writes an object as keyed lines and reads them into a fresh one. The four crop sides all differ,
// so two sides swapped between writer and reader would show.
TEST(MediaObject, KeyedBlockReadsBack)
{
    FakeSheet sheet;
    MediaObject object(&sheet, "pics\\a.png");
    object.id = "M1";
    object.dynamic = true;
    object.dynamicFile = "pics\\[Q1].png";
    object.proportional = 0;
    object.crop = {10, 20, 30, 40};
    object.saturation = 70;
    object.rotation = 3;
    object.autoPlay = 0;
    String bytes;
    {
        // The inner scope ends both streams before bytes is read.
        BufferOutputStream output(bytes);
        PropertyOutputStream stream(output);
        object.WriteProperties(stream, Literal("Multimédia"), false, false);
    }
    // WriteProperties writes only the object's own block, so the version line that ReadVersion
    // expects is put in front by hand.
    const std::string text = std::string("Version=5.1.0.0\r\n") + bytes.GetText();
    String source = String::FromBytes(text.data(), static_cast<int>(text.size()));
    BufferInputStream input(source);
    PropertyInputStream stream(input);
    String version;
    ASSERT_TRUE(stream.ReadVersion(version));
    // Moves on from the version line, so that ReadProperties starts at the object's block.
    stream.NextLine();
    MediaObject read(&sheet, "");
    read.ReadProperties(stream);
    EXPECT_EQ(read.id, "M1");
    EXPECT_EQ(read.file, "pics\\a.png");
    EXPECT_TRUE(read.dynamic);
    EXPECT_EQ(read.dynamicFile, "pics\\[Q1].png");
    EXPECT_EQ(read.proportional, 0);
    EXPECT_EQ(read.crop, (platform::Rect{10, 20, 30, 40}));
    EXPECT_EQ(read.saturation, 70);
    EXPECT_EQ(read.rotation, 3);
    EXPECT_EQ(read.autoPlay, 0);
}

TEST(MediaObject, KindsAreRegistered)
{
    RegisterMediaObjectKinds();
    FakeSheet sheet;
    // The object returned by MakeObject lives until the end of this statement, so the raw pointer
    // is compared while it is still valid.
    EXPECT_NE(dynamic_cast<MediaObject*>(MakeObject(KindMedia, &sheet).get()), nullptr);
    EXPECT_NE(MakeObject(KindOLE, &sheet), nullptr);
}

namespace
{
// Records that a page asked for the player script.
class PlayerScriptSheet : public FakeSheet
{
public:
    // A count and not a flag, so that a player asking twice would fail the test as well.
    void SetNeedsActiveContentScript() override { ++playerScripts; }
    int playerScripts = 0;
};
} // namespace

TEST(MediaObject, OnlyPlayersAskThePageForThePlayerScript)
{
    FakeMedia fake;
    struct Case
    {
        File file;
        int expected;
    };
    const Case cases[] = {{MakeObjectFile("clip.avi"), 1}, {MakeObjectPicture("still.png", 20, 10), 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file.GetText());
        // A new sheet for each case keeps the count of the video out of the picture's.
        PlayerScriptSheet sheet;
        MediaObject object(&sheet, c.file);
        object.rect = {0, 0, 300, 200};
        object.BuildChildren();
        Strings files;
        int counter = 0;
        WriteHtml(object, files, counter);
        EXPECT_EQ(sheet.playerScripts, c.expected);
    }
}

// The button sets Q1 to item 2. Record 0 holds code 2 and record 1 holds code 1, so only record 0
// shows the button as chosen.
TEST(MediaObject, AChosenPictureButtonIsOutlined)
{
    FakeSheet sheet;
    Survey survey;
    survey.SetRecordCount(2);
    Question* q1 = studytest::AddQuestion(survey, 1, "Q1", "a;b");
    studytest::SetCodes(*q1, {2, 1});
    MediaObject object(&sheet, MakeObjectPicture("button.png", 40, 40));
    object.survey = &survey;
    object.action = ActionSetItem;
    object.param1 = "Q1";
    object.param2 = "2";
    object.border.color = 0x0000FF;
    object.border.style = 1;
    object.rect = {10, 10, 50, 50};
    object.BuildChildren();
    for (int record : {0, 1})
    {
        SCOPED_TRACE(record);
        DC dc(60, 60);
        // Painted white first, so any other colour left of the box must come from the outline.
        dc.FillRectangle({0, 0, 60, 60}, 0xFFFFFF);
        object.PaintFor(dc, record);
        // The outline is two pixels wider than the frame: it reaches outside the box.
        bool outside = false;
        // The box starts at x = 10. One coloured pixel among 6 to 9 at half height is enough, so
        // the test does not depend on the exact width; the mask leaves out alpha.
        for (int x = 6; x < 10; ++x)
            outside = outside || (dc.GetBitmap()->GetPixel(x, 30) & 0xFFFFFF) != 0xFFFFFF;
        EXPECT_EQ(outside, record == 0);
    }
}

// The XML form is read through a prototype: ReadXML is called on one object and may hand back
// another, which then holds the values read.
TEST(MediaObject, XmlBlockReadsBackWithItsEmptyElements)
{
    FakeSheet sheet;
    MediaObject object(&sheet, "pics\\a.png");
    object.id = "M2";
    object.dynamic = true;
    object.dynamicFile = "pics\\[Q1].png";
    object.crop = {10, 20, 30, 40};
    object.saturation = 70;
    object.autoPlay = 0;
    object.rect = {5, 6, 105, 86};
    String bytes;
    {
        BufferOutputStream output(bytes);
        XMLPropertyWriter writer(output, false);
        object.WriteXML(writer, false, false);
    }
    String source = bytes;
    BufferInputStream input(source);
    XMLPropertyReader reader(input);
    MediaObject prototype(&sheet, "");
    std::unique_ptr<Object> made;
    // ReadXML may return null, a new object or the prototype itself. The prototype lives on the
    // stack and must not go into the unique_ptr, which would delete it; in that case made stays
    // empty and the loop reads on.
    while (reader.ReadNode() && !made)
        if (Object* read = prototype.ReadXML(reader, true))
            made.reset(read == &prototype ? nullptr : read);
    auto* read = dynamic_cast<MediaObject*>(made.get());
    ASSERT_NE(read, nullptr) << bytes.GetText();
    EXPECT_EQ(read->id, "M2");
    EXPECT_TRUE(read->dynamic);
    EXPECT_EQ(read->dynamicFile, "pics\\[Q1].png");
    EXPECT_EQ(read->crop, (platform::Rect{10, 20, 30, 40}));
    // The elements after the empty ones are still read.
    EXPECT_EQ(read->saturation, 70);
    EXPECT_EQ(read->autoPlay, 0);
    EXPECT_EQ(read->rect, object.rect) << bytes.GetText();
}
