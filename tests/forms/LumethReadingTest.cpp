/*
 * Runs the scanner engine, loaded as a real module, on page images drawn by the tests. One test
 * takes the whole path: a filled form is drawn and saved, the page reader loads it, finds
 * observation and page from the codes, writes the answers into the survey and keeps a copy of the
 * image. The other calls the engine binding directly to see that pages without a readable frame
 * are told apart. The module must be loaded before its binding is used, and each test works in its
 * own folder.
 */
#include "FormPageFixture.h"
#include "FormsTestSupport.h"

#include "forms/scanner/ScannerPageReader.h"
#include "platform/sys/KnownFolders.h"
#include "script/study/ScannerLibrary.h"
#include "survey/Question.h"

#include <filesystem>
#include <memory>

using namespace formstest;

namespace
{

// Converts the rectangle type of the drawing code into the one the reader and engine take, with
// coordinates unchanged.
ScanRect LumethRect(const platform::ScanRectangle& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

// The test form of the engine tests as the reader sees it.
class LumethTestForm : public ScannerReadingForm
{
public:
    int GetRecognitionKind(const Question&, String&) const override { return 0; }
    String GetStudyPath() const override { return studyPath; }
    int GetFormNumber() const override { return 128; }
    ScanRect GetReadingFrame() const override { return LumethRect(layout.frame); }
    // Code 1 is the observation and 2 the form; any other value gives the page box.
    ScanRect GetCodeBox(int code) const override
    {
        return LumethRect(code == 1 ? layout.observationBox : code == 2 ? layout.formBox : layout.pageBox);
    }
    int GetPageCount() const override { return 2; }
    // An A4 page in tenths of a millimetre, the scale in which the layout's rectangles are given.
    ScanPoint GetPageSize() const override { return {2100, 2970}; }
    int GetOrientation() const override { return 1; }
    int GetObservationNumber(int observation) const override { return observation; }
    String GetObservationCaption(int observation) const override
    {
        // Observations count from 0 inside and from 1 for the user: index 11 gives \"Observation
        // 12\".
        return String("Observation ") + std::to_string(observation + 1).c_str();
    }
    bool ChecksEntries() const override { return false; }
    void RefreshObservation(int) override {}
    String GetSurveyName() const override { return "enquete"; }
    const ScannerItems& GetLayout() const override { return items; }

    scantest::TestForm layout;
    ScannerItems items;
    String studyPath;
};

// Answers the reader's questions without a user: both offers are declined and the picked image is
// the one the test stored beforehand.
class LumethPrompts : public ScannerReadingPrompts
{
public:
    bool AskUsePrescanned() override { return false; }
    String PickImage(String&) override { return image; }
    bool AskViewScanned() override { return false; }
    String image;
};

// The engine module as the program loads it: from the Modules folder beside the program.
class LumethReadingTest : public FormsTest
{
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        const std::filesystem::path module(LUMETH_MODULE);
        // Goes up two levels, from the module file to its Modules folder and on to the program
        // folder, where the loader starts its search.
        platform::SetProgramFolder(module.parent_path().parent_path().string());
        folder = std::filesystem::path(SUITE_OUTPUT_DIR) / "lumeth" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clears what an earlier run left, so that a file found later was written by this test.
        // The folder is kept afterwards for inspection.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        // The library is unloaded while the program folder still points to it.
        UnloadScannerLibrary();
        platform::SetProgramFolder("");
        FormsTest::TearDown();
    }
    std::filesystem::path folder;
};

TEST_F(LumethReadingTest, ModuleReadsAScannedPageIntoAnObservation)
{
    ASSERT_TRUE(LoadScannerLibrary(ScannerLibraryName));
    LumethTestForm form;
    form.studyPath = (folder / "etude.qst").string().c_str();
    Question* boxes = AddClosed(TypeMultiple, "Cases", 6, 6);
    Question* scale = AddClosed(TypeScale, "Echelle", 5);
    for (int i = 0; i < 6; ++i)
    {
        const platform::ScanRectangle& r = form.layout.boxes[i];
        // The first argument is the page counted from 0, so these zones belong to the second page,
        // the one drawn below as page 2.
        form.items.Add(std::make_unique<ScannerItem>(1, boxes, i, platform::Rect{r.left, r.top, r.right, r.bottom},
                                                     ScannerBox, false));
    }
    const platform::ScanRectangle& s = form.layout.scale;
    // The scale has one zone for all its steps, where the boxes above have one per category.
    form.items.Add(std::make_unique<ScannerItem>(1, scale, 0, platform::Rect{s.left, s.top, s.right, s.bottom},
                                                 ScannerLine, false));
    // The page carries observation 12, which is record 11, so at least 12 records must exist to
    // receive it.
    survey.SetRecordCount(12);
    const std::string image = (folder / "page01.tif").string();
    ASSERT_TRUE(platform::SaveGreyPage(form.layout.Draw(12, 128, 2).Scan(200, 0.8, 40, 40, 0.002, 5), image));

    LumethPrompts prompts;
    prompts.image = image.c_str();
    ScannerRunSettings settings;
    settings.journal = false;
    ScannerPageReader reader(survey, form, GetScannerBinding(), prompts, settings);
    bool prescanned = true;
    String source, stop, imageFile;
    // Starts at a value no page has, so the expected 1 must come from the reader.
    int page = -1;
    ASSERT_TRUE(reader.ReadNextPage(prescanned, source, stop, imageFile, page));
    EXPECT_TRUE(stop.IsEmpty()) << Str(stop);
    EXPECT_EQ(page, 1);
    ASSERT_EQ(reader.GetPages().size(), 1u);
    EXPECT_EQ(reader.GetPages()[0].observation, 11);
    const Array<int> codes = boxes->GetAnswerCodes(11);
    // The test sets no answers itself; these codes and the scale's 4 come from the marks on the
    // drawn page.
    EXPECT_EQ(std::vector<int>(codes.begin(), codes.end()), (std::vector<int>{2, 4, 5}));
    EXPECT_EQ(scale->GetClosedAnswer(11, 0), 4);
    // The copy is named form, observation, page, with the numbers as printed, counted from 1, and
    // lies in a Scanner folder beside the study.
    EXPECT_EQ(Str(imageFile), (folder / "Scanner" / "128.12.2.bmp").string());
    EXPECT_TRUE(std::filesystem::exists((folder / "Scanner" / "128.12.2.bmp")));
    // The next image, page02.tif, does not exist: the run ends.
    EXPECT_FALSE(reader.ReadNextPage(prescanned, source, stop, imageFile, page));
}

TEST_F(LumethReadingTest, UpsideDownAndBlankPagesAreBlank)
{
    ASSERT_TRUE(LoadScannerLibrary(ScannerLibraryName));
    const ScannerBinding& engine = GetScannerBinding();
    const scantest::TestForm layout;
    platform::GreyPage turned = layout.Draw(1, 128, 1).Scan(200, 0.2, 5, 5, 0.001, 2);
    platform::TurnGreyPage(turned);
    platform::GreyPage blank;
    // A white A4 page at 200 pixels per inch: 210 / 25.4 * 200 is about 1654.
    blank.Reset(1654, 2339, 255);
    const struct
    {
        const char* name;
        const platform::GreyPage* page;
        // Neither page yields a frame, so the background value is what tells them apart. The cases
        // point to the local pages, which must outlive the loop.
        int background;
    } cases[] = {{"upside down", &turned, 100}, {"blank", &blank, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = (folder / (std::string(c.name) + ".bmp")).string();
        ASSERT_TRUE(platform::SaveGreyPage(*c.page, path));
        // Loading makes this the engine's current page, on which the two calls below work.
        ASSERT_TRUE(engine.ScanLoadImage(path.c_str(), 200));
        const ScanRect frame = LumethRect(layout.frame);
        EXPECT_FALSE(engine.ScanFindFrame(&frame, 1));
        EXPECT_EQ(engine.ScanGetBackground(), c.background);
    }
}

} // namespace
