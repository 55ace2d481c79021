/*
 * Tests how scanned pages become survey answers, using a scripted engine, form and prompts but
 * real files in a folder for each test. A test first sets the codes and darkness that the engine
 * will report, then reads a page, or a whole run, and checks the records, the page list, the image
 * names and the journal. The last tests follow a batch to its end: deleting an observation,
 * refusing everything or accepting it. The engine is one shared object, so SetUp resets it and
 * loops clear the parts that a row depends on.
 */
#include "FakeScanEngine.h"
#include "FormsTestSupport.h"

#include "core/io/InputStream.h"
#include "forms/scanner/ScannerModels.h"
#include "forms/scanner/ScannerPageReader.h"
#include "survey/Question.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

using namespace formstest;

namespace
{

// Code boxes of the test form, told apart by their left edge.
constexpr int ObservationBoxLeft = 1000, FormBoxLeft = 2000, PageBoxLeft = 3000;

// A form of three pages. The layout is filled by the fixture, and refreshed keeps the observations
// that the reader asked to redraw.
class ScannerTestForm : public ScannerReadingForm
{
public:
    int GetRecognitionKind(const Question&, String&) const override { return 0; }
    String GetStudyPath() const override { return studyPath; }
    int GetFormNumber() const override { return 128; }
    ScanRect GetReadingFrame() const override { return {10, 10, 700, 1000}; }
    // Codes 1, 2 and 3 are the observation, form and page boxes. Each has its own left edge, which
    // is the key under which the test stores the engine's reading.
    ScanRect GetCodeBox(int code) const override
    {
        if (code == 1 && withObservationBox)
            return {ObservationBoxLeft, 990, ObservationBoxLeft + 192, 998};
        if (code == 2)
            return {FormBoxLeft, 990, FormBoxLeft + 128, 998};
        if (code == 3)
            return {PageBoxLeft, 990, PageBoxLeft + 64, 998};
        // An empty rectangle means that the form has no such box. Without an observation box the
        // reader numbers the observations itself.
        return {};
    }
    int GetPageCount() const override { return 3; }
    ScanPoint GetPageSize() const override { return {794, 1123}; }
    int GetOrientation() const override { return 1; }
    int GetObservationNumber(int observation) const override { return observation; }
    String GetObservationCaption(int observation) const override
    {
        return Literal("Observation n°") + std::to_string(observation + 1).c_str();
    }
    bool ChecksEntries() const override { return false; }
    void RefreshObservation(int observation) override { refreshed.push_back(observation); }
    String GetSurveyName() const override { return "enquete"; }
    const ScannerItems& GetLayout() const override { return layout; }

    String studyPath;
    bool withObservationBox = true;
    ScannerItems layout;
    std::vector<int> refreshed;
};

// Answers the reader's questions from fields set by the test, so that no window opens.
class ScannerTestPrompts : public ScannerReadingPrompts
{
public:
    bool AskUsePrescanned() override { return usePrescanned; }
    String PickImage(String& folder) override
    {
        // Keeps the folder that the reader proposed, so a test can check where the user would
        // start looking.
        pickedIn = folder;
        return picked;
    }
    bool AskViewScanned() override
    {
        // The count separates "never asked" from "asked and answered no", which both return false
        // to the test.
        ++viewAsked;
        return viewScanned;
    }
    bool usePrescanned = false;
    bool viewScanned = false;
    int viewAsked = 0;
    String picked;
    String pickedIn;
};

class ScannerPageReaderTest : public FormsTest
{
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        FakeScanEngine::Get().Reset();
        // The folder is named after the test and emptied first, so image files from an earlier run
        // can't satisfy or upset the checks for existing files.
        folder = std::filesystem::path(SUITE_OUTPUT_DIR) / "scanner-reader" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // A file inside the folder: the images then go to "Scanner" beside it, the place that
        // Image() below builds.
        form.studyPath = (folder / "etude.qst").string().c_str();
        settings.journalFile = (folder / "Journal.txt").string().c_str();
        q = AddClosed(TypeClosed, "Q", 2);
        form.layout.Add(std::make_unique<ScannerItem>(0, q, 0, platform::Rect{100, 10, 120, 30}, ScannerBox, false));
        form.layout.Add(std::make_unique<ScannerItem>(0, q, 1, platform::Rect{200, 10, 220, 30}, ScannerBox, false));
        // Keyed by the left edges of the two zones above. The zone at 100 is dark and the one at
        // 200 is not, so a page read with these values gives category 1.
        FakeScanEngine::Get().darkness = {{100, 50}, {200, 0}};
    }
    std::unique_ptr<ScannerPageReader> MakeReader()
    {
        // Callers change the settings and the record count they need before this call; the reader
        // takes its start count from the survey at that moment.
        engine = FakeScanEngine::Get().Binding();
        auto reader = std::make_unique<ScannerPageReader>(survey, form, engine, prompts, settings);
        // A fixed clock, because names and journal contain the time. tm_mon counts from 0 and
        // tm_year from 1900, so this is 3 May 2026, 09:05:07, which gives "~09.05.07.bmp" and
        // "03/05/2026 09:05".
        reader->now = [] {
            std::tm t{};
            t.tm_mday = 3, t.tm_mon = 4, t.tm_year = 126, t.tm_hour = 9, t.tm_min = 5, t.tm_sec = 7;
            return t;
        };
        return reader;
    }
    // Marks all three boxes as readable. A test that wants a failing box has to change it after
    // this call.
    void SetCodes(int observationNumber, int formNumber, int pageNumber)
    {
        FakeScanEngine::Get().codes[ObservationBoxLeft] = {true, observationNumber, 0};
        FakeScanEngine::Get().codes[FormBoxLeft] = {true, formNumber, 0};
        FakeScanEngine::Get().codes[PageBoxLeft] = {true, pageNumber, 0};
    }
    // One page from a pre-scanned image file.
    bool ReadOne(ScannerPageReader& reader, String& stop, String& image, int& page)
    {
        bool prescanned = true;
        String source = (folder / "scan01.tif").string().c_str();
        // Only scan02 can be loaded although the source is scan01: the source names the last image
        // handled, and the reader moves to the next number before loading. Since source is local,
        // each call reads scan02 again.
        FakeScanEngine::Get().loadable = {(folder / "scan02.tif").string()};
        return reader.ReadNextPage(prescanned, source, stop, image, page);
    }
    std::string Image(const char* name) const { return (folder / "Scanner" / name).string(); }

    std::filesystem::path folder;
    ScannerTestForm form;
    ScannerTestPrompts prompts;
    ScannerRunSettings settings;
    ScannerBinding engine;
    Question* q = nullptr;
};

TEST_F(ScannerPageReaderTest, PageFailuresStopWithTheirReason)
{
    struct Case
    {
        const char* name;
        bool frame;
        int background, error;
        int observationNumber, formNumber, pageNumber;
        bool pageBoxFails;
        std::string reason;
        bool keepsImage;
    };
    // The first three rows have no frame, and the engine's error or the blank background decides
    // the reason. The next three read numbers that don't fit: observation 9 with 3 records, form
    // 127 for 128, page 4 of 3. In the last row the error 3 is a position counted from 0, reported
    // as box 4.
    const Case cases[] = {
        {"corner", false, 40, 3, 1, 128, 1, false, Str(Literal("coin inférieur gauche absent")), true},
        {"deformed", false, 40, 5, 1, 128, 1, false, Str(Literal("cadre de page déformé")), true},
        {"blank", false, 0, 0, 1, 128, 1, false, Str(Literal("le chargeur est vide ou bien la page est à l'envers")), false},
        {"observation", true, 0, 0, 9, 128, 1, false, Str(Literal("numéro d'observation incorrect")), true},
        {"form", true, 0, 0, 1, 127, 1, false, Str(Literal("numéro de questionnaire attendu : 128")), true},
        {"page", true, 0, 0, 1, 128, 4, false, Str(Literal("numéro de page incorrect")), true},
        {"page box", true, 0, 3, 1, 128, 1, true, Str(Literal("lecture de la case 4 du numéro de page impossible")), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FakeScanEngine& fake = FakeScanEngine::Get();
        // The engine keeps its state between rows, so names saved by the row before must go before
        // saved is compared.
        fake.saved.clear();
        fake.frameFound = c.frame;
        fake.background = c.background;
        fake.error = c.error;
        SetCodes(c.observationNumber, c.formNumber, c.pageNumber);
        // Comes after SetCodes, which would mark the page box as readable again.
        if (c.pageBoxFails)
            fake.codes[PageBoxLeft] = {false, 0, 3};
        auto reader = MakeReader();
        String stop, image;
        int page = 0;
        // A page that can't be analysed still counts as a page: the call returns true and the
        // reason is in stop. False is for the end of the pages.
        ASSERT_TRUE(ReadOne(*reader, stop, image, page));
        EXPECT_EQ(Str(stop), Str(Literal("Arrêt de la lecture. La dernière page lue ne peut être analysée (")) +
                                 c.reason + ").");
        // A failed page leaves nothing behind in the page list or the survey.
        EXPECT_TRUE(reader->GetPages().empty());
        EXPECT_EQ(survey.GetRecordCount(), 3);
        // The failed image is kept under a name made from the time, since its observation and page
        // aren't reliable. A blank page has nothing worth keeping.
        if (c.keepsImage)
        {
            EXPECT_EQ(Str(image), Image("~09.05.07.bmp"));
            EXPECT_EQ(fake.saved, std::vector<std::string>{Image("~09.05.07.bmp")});
        }
        else
        {
            EXPECT_TRUE(image.IsEmpty());
            EXPECT_TRUE(fake.saved.empty());
        }
    }
}

TEST_F(ScannerPageReaderTest, BlankBackOfATwoSidedSheetIsSkipped)
{
    // In a two-sided run a page without frame and with a blank background is taken for an unused
    // back, so it gives neither a reason to stop nor an image nor a page.
    settings.twoSided = true;
    FakeScanEngine::Get().frameFound = false;
    FakeScanEngine::Get().background = 100;
    FakeScanEngine::Get().nativeSize = 1;
    auto reader = MakeReader();
    String stop, image;
    int page = 0;
    ASSERT_TRUE(ReadOne(*reader, stop, image, page));
    EXPECT_TRUE(stop.IsEmpty());
    EXPECT_TRUE(image.IsEmpty());
    EXPECT_TRUE(reader->GetPages().empty());
    EXPECT_TRUE(FakeScanEngine::Get().saved.empty());
}

TEST_F(ScannerPageReaderTest, NoErrorCodeGivesAbsentFrameAndUnknownBox)
{
    // The engine reports no error code here, so the messages fall back to a general text: "absent"
    // for the frame and "?" for the box, even though the box below is given error 2.
    FakeScanEngine::Get().exposeError = false;
    FakeScanEngine::Get().frameFound = false;
    auto reader = MakeReader();
    String stop, image;
    int page = 0;
    ASSERT_TRUE(ReadOne(*reader, stop, image, page));
    EXPECT_NE(Str(stop).find("(cadre de page absent)"), std::string::npos);
    FakeScanEngine::Get().frameFound = true;
    SetCodes(1, 128, 1);
    // Follows SetCodes so that only the form box fails while the other two can be read.
    FakeScanEngine::Get().codes[FormBoxLeft] = {false, 0, 2};
    ASSERT_TRUE(ReadOne(*reader, stop, image, page));
    EXPECT_NE(Str(stop).find(Str(Literal("lecture de la case ? du numéro d'identification impossible"))),
              std::string::npos);
}

TEST_F(ScannerPageReaderTest, TwoUnreadableZonesFailThePage)
{
    // With an empty map neither of the question's two zones has a darkness, and the whole page
    // fails with the number of the question.
    FakeScanEngine::Get().darkness.clear();
    SetCodes(1, 128, 1);
    auto reader = MakeReader();
    String stop, image;
    int page = 0;
    ASSERT_TRUE(ReadOne(*reader, stop, image, page));
    EXPECT_NE(Str(stop).find(Str(Literal("lecture de la question n°1 impossible"))), std::string::npos);
}

TEST_F(ScannerPageReaderTest, PageReadIsRecordedWithItsImageAndJournal)
{
    SetCodes(5, 128, 2); // observation number 5 names observation 4
    // Raises the count from 3 so that observation 5 exists; otherwise its number would be refused.
    survey.SetRecordCount(12);
    auto reader = MakeReader();
    String stop, image;
    int page = 0;
    ASSERT_TRUE(ReadOne(*reader, stop, image, page));
    EXPECT_TRUE(stop.IsEmpty()) << Str(stop);
    // Page code 2 is index 1, while the image name keeps the printed numbers: form 128,
    // observation 5, page 2.
    EXPECT_EQ(page, 1);
    EXPECT_EQ(Str(image), Image("128.5.2.bmp"));
    ASSERT_EQ(reader->GetPages().size(), 1u);
    EXPECT_EQ(reader->GetPages()[0].observation, 4);
    EXPECT_EQ(reader->GetPages()[0].colour, ScannedPageBlue);
    EXPECT_EQ(form.refreshed, std::vector<int>{4});
    String journal;
    // Reading the page creates the journal: a dated heading with the survey and the expected form
    // number, then one line for the page.
    ASSERT_TRUE(ReadFileBytes(settings.journalFile, journal));
    EXPECT_EQ(Str(journal), Str(Literal("\r\n03/05/2026 09:05 - Etude \"enquete\" - Numéro de questionnaire attendu : "
                                        "128\r\nObservation n°5 - Page 2\r\n")));
}

TEST_F(ScannerPageReaderTest, WithoutObservationBoxPagesFillOneObservationUntilAPageRepeats)
{
    form.withObservationBox = false;
    auto reader = MakeReader();
    // Pages 1, 2 and 3 fill observation 3, the first after the existing 0 to 2. The second page 1
    // is already present there, so it opens observation 4 and the count goes from 3 to 5.
    const int pagesInOrder[] = {1, 2, 3, 1};
    for (int number : pagesInOrder)
    {
        SetCodes(0, 128, number);
        String stop, image;
        int page = 0;
        ASSERT_TRUE(ReadOne(*reader, stop, image, page));
        EXPECT_TRUE(stop.IsEmpty()) << Str(stop);
    }
    const auto& pages = reader->GetPages();
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(pages[0].observation, 3);
    EXPECT_EQ(pages[1].observation, 3);
    EXPECT_EQ(pages[2].observation, 3);
    EXPECT_EQ(pages[3].observation, 4);
    EXPECT_EQ(survey.GetRecordCount(), 5);
    // The start count stays at 3 while records are added. It is the border between older
    // observations and those made by this batch.
    EXPECT_EQ(reader->GetStartCount(), 3);
    // The first zone is the dark one, hence category 1 in the new record.
    EXPECT_EQ(q->GetClosedAnswer(3, 0), 1);
}

TEST_F(ScannerPageReaderTest, PrescannedImagesFollowTheirNumbersAndEndQuietly)
{
    SetCodes(1, 128, 1);
    const std::string first = (folder / "Scanner" / "p07.bmp").string();
    prompts.picked = first.c_str();
    FakeScanEngine::Get().loadable = {first, (folder / "Scanner" / "p08.bmp").string()};
    auto reader = MakeReader();
    bool prescanned = true;
    // An empty source makes the reader ask for the first image, which is then read itself without
    // moving to the next number.
    String source, stop, image;
    int page = 0, read = 0;
    // p07 and p08 load. p09 doesn't, which ends the loop with false after two pages and leaves the
    // name that was tried in source.
    while (reader->ReadNextPage(prescanned, source, stop, image, page))
        ++read;
    EXPECT_EQ(read, 2);
    EXPECT_EQ(Str(prompts.pickedIn), (folder / "Scanner").string());
    EXPECT_EQ(Str(source), (folder / "Scanner" / "p09.bmp").string());
}

TEST_F(ScannerPageReaderTest, ScannerAcquisitionEndsTheRunWhenNoPageComes)
{
    auto reader = MakeReader();
    bool prescanned = false;
    String source, stop, image;
    int page = 0;
    EXPECT_FALSE(reader->ReadNextPage(prescanned, source, stop, image, page));
    const auto& log = FakeScanEngine::Get().log;
    // Protects the size() - 2 index below, which would wrap round for a shorter log.
    ASSERT_GE(log.size(), 2u);
    // The settings must be forced directly before the acquisition, and nothing may follow it when
    // no page arrives.
    EXPECT_EQ(log[log.size() - 2], "ScanSetForceSettings");
    EXPECT_EQ(log.back(), "ScanAcquire");
}

} // namespace

namespace
{

TEST_F(ScannerPageReaderTest, RunsEndOnTheirOwnTerms)
{
    SetCodes(1, 128, 1);
    struct Case
    {
        const char* name;
        bool prescannedSetting, control, shift, stopOnError, formFails;
        int pages;
        bool acquired;
        std::string message;
    };
    const std::string noted = Str(Literal("Des erreurs ont été détectées, consulter le journal."));
    // Control limits the run to one page, and together with shift it reads image files although
    // the setting says scanner. With formFails every page is refused: the run stops after one if
    // stopOnError is set, otherwise it handles all three and ends by pointing to the journal.
    const Case cases[] = {
        {"all images", true, false, false, true, false, 3, false, ""},
        {"one sheet", true, true, false, true, false, 1, false, ""},
        {"control and shift", false, true, true, true, false, 1, false, ""},
        {"scanner", false, false, false, true, false, 0, true, ""},
        {"stop at the first error", true, false, false, true, true, 1, false, "Arr"},
        {"errors journalled", true, false, false, false, true, 3, false, noted},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FakeScanEngine::Get().log.clear();
        // Only the number changes, since SetCodes has already marked the box as readable; 127
        // differs from the expected 128.
        FakeScanEngine::Get().codes[FormBoxLeft].number = c.formFails ? 127 : 128;
        const std::string first = (folder / "Scanner" / "s1.bmp").string();
        prompts.picked = first.c_str();
        FakeScanEngine::Get().loadable = {first, (folder / "Scanner" / "s2.bmp").string(),
                                          (folder / "Scanner" / "s3.bmp").string()};
        settings.prescanned = c.prescannedSetting;
        settings.stopOnError = c.stopOnError;
        auto reader = MakeReader();
        ScannerModels models;
        const ScannerRunOutcome outcome = reader->Run(c.control, c.shift, models, false);
        EXPECT_EQ(outcome.pagesHandled, c.pages);
        // Compares the beginning only, so "Arr" is enough for a message whose end depends on the
        // reason.
        EXPECT_EQ(Str(outcome.message).substr(0, c.message.size()), c.message);
        const auto& log = FakeScanEngine::Get().log;
        EXPECT_EQ(std::count(log.begin(), log.end(), "ScanAcquire") > 0, c.acquired);
        ASSERT_FALSE(log.empty());
        // The engine is cleared at the start and at the end of every run, also when an error stops
        // it.
        EXPECT_EQ(log.front(), "ScanClearAll");
        EXPECT_EQ(log.back(), "ScanClearAll");
    }
}

} // namespace

namespace
{

TEST_F(ScannerPageReaderTest, ARunEndedWithAMessageOffersItsLastImage)
{
    const std::string image = (folder / "Scanner" / "last.bmp").string();
    struct Case
    {
        const char* name;
        const char* message;
        std::string lastImage;
        bool loadable, answer;
        int asked;
        bool shown;
    };
    // The image is offered only if the run has a message, the image has a name and it loads. The
    // rows that mustn't ask have a "yes" ready, so a needless question would show in both results.
    const Case cases[] = {
        {"asked, yes", "Arrêt de la lecture.", image, true, true, 1, true},
        {"asked, no", "Arrêt de la lecture.", image, true, false, 1, false},
        {"the image does not load", "Arrêt de la lecture.", image, false, true, 0, false},
        {"no image left", "Arrêt de la lecture.", "", true, true, 0, false},
        {"no message", "", image, true, true, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FakeScanEngine::Get().log.clear();
        FakeScanEngine::Get().loadable = c.loadable ? std::vector<std::string>{image} : std::vector<std::string>{};
        prompts.viewScanned = c.answer;
        prompts.viewAsked = 0;
        auto reader = MakeReader();
        ScannerRunOutcome outcome;
        outcome.message = Literal(c.message);
        outcome.lastImage = String(c.lastImage.c_str());
        EXPECT_EQ(reader->OffersLastImage(outcome), c.shown);
        EXPECT_EQ(prompts.viewAsked, c.asked);
        const auto& log = FakeScanEngine::Get().log;
        // Loading comes before the question. It is therefore expected in the log even in the row
        // where it fails and nobody is asked.
        const bool loaded = std::find(log.begin(), log.end(), "ScanLoadImage " + image) != log.end();
        EXPECT_EQ(loaded, !c.lastImage.empty() && *c.message != 0);
    }
}

// Writes the file's own path as its content, so that after a rename the content still tells where
// the file came from.
void ScannerPageReaderTouch(const std::string& path)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs(path.c_str(), file);
    std::fclose(file);
}

TEST_F(ScannerPageReaderTest, DeletingAnObservationMovesTheLaterImagesDown)
{
    survey.SetRecordCount(13);
    q->SetClosedAnswer(12, 2, 0);
    auto reader = MakeReader();
    // Two pages for each of observations 10, 11 and 12, each with an image on disk, so there are
    // neighbours on both sides of the deleted one.
    for (int observation : {10, 11, 12})
        for (int page : {0, 1})
        {
            reader->GetPages().push_back({observation, page, "", "", "", ScannedPageBlue});
            ScannerPageReaderTouch(Str(reader->ImageFileName(observation, page)));
        }
    ASSERT_EQ(Str(reader->ImageFileName(12, 0)), Image("128.13.1.bmp"));
    // Both pages of 11 and their images go. Observation 12 becomes 11, and its images change from
    // 128.13.x to 128.12.x, while those of 10 keep their names.
    reader->DeleteObservation(11);
    EXPECT_EQ(survey.GetRecordCount(), 12);
    EXPECT_EQ(q->GetClosedAnswer(11, 0), 2); // observation 12 moved down
    const auto& pages = reader->GetPages();
    ASSERT_EQ(pages.size(), 4u);
    // Entries 0 and 1 belong to observation 10, so entry 2 is the first page of the former 12.
    EXPECT_EQ(pages[2].observation, 11);
    EXPECT_TRUE(std::filesystem::exists(Image("128.11.1.bmp")));
    EXPECT_TRUE(std::filesystem::exists(Image("128.12.1.bmp")));
    EXPECT_TRUE(std::filesystem::exists(Image("128.12.2.bmp")));
    EXPECT_FALSE(std::filesystem::exists(Image("128.13.1.bmp")));
    // The moved image is observation 12's, not a left-over of 11.
    String moved;
    ASSERT_TRUE(ReadFileBytes(Image("128.12.1.bmp").c_str(), moved));
    EXPECT_EQ(Str(moved), Image("128.13.1.bmp"));
}

TEST_F(ScannerPageReaderTest, RefusingDropsTheNewObservationsAndImages)
{
    form.withObservationBox = false;
    SetCodes(0, 128, 1);
    auto reader = MakeReader();
    String stop, image;
    int page = 0;
    ASSERT_TRUE(ReadOne(*reader, stop, image, page));
    // Puts a file under the recorded name so that Refuse has something to delete.
    ScannerPageReaderTouch(Str(image));
    EXPECT_EQ(survey.GetRecordCount(), 4);
    // The only page went into a new record, so nothing that existed before the batch was changed.
    EXPECT_FALSE(reader->TouchedOlderObservation());
    reader->Refuse();
    // Back to the start count: refusing removes record 3, which the page had added.
    EXPECT_EQ(survey.GetRecordCount(), 3);
    EXPECT_TRUE(reader->GetPages().empty());
    EXPECT_FALSE(std::filesystem::exists(Str(image)));
    String journal;
    ASSERT_TRUE(ReadFileBytes(settings.journalFile, journal));
    EXPECT_NE(Str(journal).find("\r\nRefuser\r\n"), std::string::npos);
}

} // namespace

namespace
{

TEST_F(ScannerPageReaderTest, AcceptingSavesEachObservationOnceAndKeepsImagesWhenAsked)
{
    // Set before the reader is made, so its start count is 5. The later rise to 7 then makes 5 and
    // 6 new.
    survey.SetRecordCount(5);
    auto reader = MakeReader();
    // Observation 4 occurs twice but must be saved once, in the order of first appearance: 4, 1,
    // 6.
    const int observations[] = {4, 1, 4, 6};
    survey.SetRecordCount(7); // 5 and 6 made by the batch
    for (int observation : observations)
    {
        reader->GetPages().push_back({observation, 0, "", "", "", ScannedPageBlue});
        ScannerPageReaderTouch(Str(reader->ImageFileName(observation, 0)));
    }
    // Observations 4 and 1 lie below the start count of 5.
    EXPECT_TRUE(reader->TouchedOlderObservation());
    std::vector<std::pair<int, bool>> saves;
    // The callback's flag tells whether the batch created the record, which is true only for 6
    // here. The final true asks to keep the images.
    const std::vector<int> saved = reader->Accept([&](int o, bool created) { saves.emplace_back(o, created); }, true);
    EXPECT_EQ(saved, (std::vector<int>{4, 1, 6}));
    EXPECT_EQ(saves, (std::vector<std::pair<int, bool>>{{4, false}, {1, false}, {6, true}}));
    // The start count moves up to 7, so the accepted records count as older ones for the next
    // batch.
    EXPECT_EQ(reader->GetStartCount(), 7);
    EXPECT_TRUE(reader->GetPages().empty());
    EXPECT_TRUE(std::filesystem::exists(Image("128.5.1.bmp"))); // "SauverImages" on
}

} // namespace
