/*
 * Checks the coding of answers, from building a new coding question to writing values in the
 * answers file, and the viewer that shows the picture tied to an observation. A coding test puts
 * the value in CurrentAnswer and the target, scope and merge mode in TheCodingState; ApplyCoding
 * or a CodingPanel then writes to the file, and the test reads the record back. Both objects are
 * shared by all tests, so the fixture resets them before each one. Viewer tests use real files in
 * the survey folder.
 */
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/entry/coding/Coding.h"
#include "analysis/document/entry/coding/CodingPanel.h"
#include "analysis/document/entry/viewer/ObservationViewer.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinConstants.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "tests/analysis/document/entry/EntryTestSupport.h"

#include <filesystem>

using namespace quorin;

TEST(CodingQuestionTest, NewClosedCodings)
{
    struct Case
    {
        int answers;
        int categories;
        int type;
        int maxAnswers;
    };
    // More than one answer makes a multiple question (type 2), a single one a closed question
    // (type 1). The number of answers is held to the number of categories: 5 answers over 4
    // categories become 4.
    for (const Case& c : {Case{3, 3, 2, 3}, Case{5, 4, 2, 4}, Case{1, 4, 1, 1}})
    {
        QuestionRecord record;
        BuildNewCodingQuestion(CodingClosed, c.answers, c.categories, record);
        EXPECT_EQ(record.Type, c.type);
        EXPECT_EQ(record.MaxReponses, c.maxAnswers);
        EXPECT_EQ(record.NbModalites, c.categories);
    }
    QuestionRecord record;
    BuildNewCodingQuestion(CodingClosed, 3, 3, record);
    EXPECT_EQ(std::string(record.Modalites.Get()),
              FrenchText("Thème n° 1 ; Thème n° 2 ; Thème n° 3 ;"));
}

class CodingTest : public EntryFixture
{
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        // Target, scope and value outlive a test, so each one starts from fresh ones.
        TheCodingState() = CodingState();
        ClearCurrentAnswer();
    }
    // M multiple of 3 slots, F float, S 16-bit, D date, C closed of 12.
    void Survey()
    {
        AddQuestion({2, 3, 2, 2, 49, "M", "a;b;c;d;e", 5});
        AddQuestion({4, 1, 3, 2, 49, "F"});
        AddQuestion({4, 1, 1, 2, 49, "S"});
        AddQuestion({8, 1, 2, 2, 49, "D"});
        AddQuestion({1, 1, 2, 2, 49, "C", "a;b;c;d;e;f;g;h;i;j;k;l", 12});
        OpenSurvey();
        for (int i = 0; i < 3; i++)
        {
            // AppendObservation takes the fields without the 16 bytes that open a record, while
            // fieldOffset counts from the record's start; hence the two subtractions of 16.
            std::vector<unsigned char> fields(static_cast<std::size_t>(doc.recordSize - 16), 0);
            fields[0] = 3;
            fields[1] = 5;
            // Each observation gets its own date, so a later comparison would also notice dates
            // written to the wrong record.
            answer_layout::StoreDouble(fields.data() + doc.Question(3).fieldOffset - 16, 43000 + i);
            AppendObservation(fields);
        }
        PrepareObservations(doc);
    }
    // The pointer leads into doc.currentRecord, which the next ReadObservation fills again. Copy
    // or compare the bytes before calling Field a second time.
    const unsigned char* Field(int q, int i)
    {
        ReadObservation(doc, i);
        return doc.currentRecord.data() + doc.Question(q).fieldOffset;
    }
};

TEST_F(CodingTest, ChecksOfCategories)
{
    Survey();
    struct Case
    {
        std::vector<int> categories;
        int error;
    };
    // The same category twice gives error 2, category 0 gives 11, and four categories for three
    // slots give 13. Categories 1 and 4 are distinct, in range and fit the slots, so the result is
    // 0.
    for (const Case& c : {Case{{2, 2}, 2}, Case{{0, 3}, 11}, Case{{1, 2, 3, 4}, 13}, Case{{1, 4}, 0}})
    {
        ClearCurrentAnswer();
        for (int v : c.categories)
            CurrentAnswer().categories[static_cast<std::size_t>(CurrentAnswer().categoryCount++)] =
                static_cast<unsigned char>(v);
        EXPECT_EQ(CheckCodedValue(doc, 0), c.error) << c.categories.size();
    }
}

TEST_F(CodingTest, CompletingAndScopes)
{
    Survey();
    TheCodingState().target = 0;
    TheCodingState().panelOpen = true;
    // In this mode new categories join those already stored. Coding 5 changes nothing in {3, 5,
    // 0}, yet the observation still counts as coded; coding 5 and 2 then puts only 2 in the free
    // slot.
    TheCodingState().mergeMode = 1;
    TheCodingState().scope = 1;
    TheCodingState().currentObservation = 1;
    for (auto [value, expected] : std::vector<std::pair<std::vector<int>, std::vector<int>>>{
             {{5}, {3, 5, 0}}, {{5, 2}, {3, 5, 2}}})
    {
        ClearCurrentAnswer();
        for (int v : value)
            CurrentAnswer().categories[static_cast<std::size_t>(CurrentAnswer().categoryCount++)] =
                static_cast<unsigned char>(v);
        EXPECT_EQ(ApplyCoding(doc), 1);
        const unsigned char* field = Field(0, 1);
        EXPECT_EQ(std::vector<int>(field, field + 3), expected);
    }
    // Only the current observation, and only when selected.
    const unsigned char* other = Field(0, 0);
    EXPECT_EQ(std::vector<int>(other, other + 3), (std::vector<int>{3, 5, 0}));
    doc.selection.filterActive = true;
    // With the filter on and no observation in the mask, the current one is left out too and the
    // count is 0.
    doc.filterMask.assign(3, 0);
    EXPECT_EQ(ApplyCoding(doc), 0);
}

TEST_F(CodingTest, NumbersByStorageAndDatesUntouched)
{
    Survey();
    std::string datesBefore;
    // The dates are kept as raw bytes, so that any change at all shows up in the comparison.
    for (int i = 0; i < 3; i++)
        datesBefore += std::string(reinterpret_cast<const char*>(Field(3, i)), 8);
    // Scope 2 reaches all three observations, which is why each call returns 3.
    TheCodingState().scope = 2;
    for (int q : {1, 2})
    {
        TheCodingState().target = q;
        ClearCurrentAnswer();
        // Every numeric form of the value is filled in; the target's storage decides which one is
        // written, 3.9 for the float question and 3 for the 16-bit one.
        CurrentAnswer().doubleValue = 3.9;
        CurrentAnswer().floatValue = 3.9f;
        CurrentAnswer().longValue = CurrentAnswer().shortValue = 3;
        EXPECT_EQ(ApplyCoding(doc), 3);
    }
    EXPECT_FLOAT_EQ(answer_layout::LoadFloat(Field(1, 2)), 3.9f);
    EXPECT_EQ(answer_layout::LoadInt16(Field(2, 2)), 3);
    TheCodingState().target = 3;
    CurrentAnswer().dateValue = 1;
    ApplyCoding(doc);
    std::string datesAfter;
    for (int i = 0; i < 3; i++)
        datesAfter += std::string(reinterpret_cast<const char*>(Field(3, i)), 8);
    EXPECT_EQ(datesAfter, datesBefore);
    // Unreadable answers: nothing written, the failure reported.
    TheCodingState().target = 1;
    std::string before = ReadFile(doc.answersFileName);
    // The count now promises 50 observations where the file holds 3, so reading fails on the way.
    // The three readable ones must stay unwritten as well, hence the comparison of the whole file.
    doc.observationCount = 50;
    EXPECT_EQ(ApplyCoding(doc), -1);
    doc.observationCount = 3;
    EXPECT_EQ(ReadFile(doc.answersFileName), before);
}

TEST_F(CodingTest, PanelButtonsAndCommands)
{
    Survey();
    TheCodingState().target = 4;
    EXPECT_TRUE(OffersButtonsOrList(doc, 4));
    // The answer changes with the number of categories: 12 give true and 10 give false. The count
    // is put back because the panel below works on the same question.
    doc.Question(4).NbModalites = 10;
    EXPECT_FALSE(OffersButtonsOrList(doc, 4));
    doc.Question(4).NbModalites = 12;

    // The height leaves room for eight rows of 30, and buttons fill a column downwards before
    // starting the next: 0 to 7, 8 to 15, then 16 to 19.
    std::vector<EntryRect> buttons = LayoutCategoryButtons({0, 0, 310, 8 * 30 + 5}, 20, 20);
    ASSERT_EQ(buttons.size(), 20u);
    EXPECT_EQ(buttons[7].left, buttons[0].left);
    EXPECT_GT(buttons[7].top, buttons[6].top);
    EXPECT_GT(buttons[8].left, buttons[7].left);
    EXPECT_EQ(buttons[8].top, buttons[0].top);
    EXPECT_EQ(buttons[19].left, buttons[16].left);
    EXPECT_EQ(buttons[16].top, buttons[0].top);

    CodingPanel panel(doc, true);
    panel.ClickButton(4);
    EXPECT_EQ(panel.CheckedButtons(), std::vector<int>{4});
    // A second click on the same button takes the choice back.
    panel.ClickButton(4);
    EXPECT_TRUE(panel.CheckedButtons().empty());

    // "Coder tout" answered no: nothing written, every mark cleared.
    std::string before = ReadFile(doc.answersFileName);
    doc.entryMarks.assign(3, 1);
    panel.ClickButton(2);
    // The answer is queued beforehand because CodeAll asks its question and returns within one
    // call.
    platform::QueueMessageBoxAnswer(platform::IDNO);
    EXPECT_FALSE(panel.CodeAll());
    EXPECT_EQ(ReadFile(doc.answersFileName), before);
    EXPECT_EQ(doc.entryMarks, (std::vector<std::int32_t>{0, 0, 0}));

    // Closing with an edited value writes it.
    TheCodingState().target = 1;
    TheCodingState().scope = 1;
    TheCodingState().currentObservation = 0;
    panel.Revert();
    // The comma is read as the decimal sign. 12.5 has an exact float form, so storing it in F
    // loses nothing.
    panel.EditNumber("12,5");
    EXPECT_DOUBLE_EQ(CurrentAnswer().doubleValue, 12.5);
    panel.Close();
    EXPECT_FLOAT_EQ(answer_layout::LoadFloat(Field(1, 0)), 12.5f);
}

TEST_F(CodingTest, ANumberTypedInThePanelIsStoredAsTheTargetStoresIt)
{
    Survey();
    TheCodingState().scope = 1;
    TheCodingState().currentObservation = 2;
    struct Case
    {
        int q;
        const char* typed;
        double stored;
    };
    // The 16-bit question drops the decimals towards zero, so -3,9 becomes -3 and not -4. An empty
    // entry is stored as 32767, the no-answer value, in both storages.
    const Case cases[] = {
        {1, "3,9", 3.9}, {2, "3,9", 3}, {2, "-3,9", -3}, {1, "", 32767}, {2, "", 32767},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.q) + " " + c.typed);
        // The target is set before the panel is built, and each case gets a panel of its own.
        TheCodingState().target = c.q;
        CodingPanel panel(doc, false);
        panel.EditNumber(c.typed);
        ASSERT_TRUE(panel.Code());
        const unsigned char* field = Field(c.q, 2);
        const double stored = c.q == 1 ? answer_layout::LoadFloat(field) : answer_layout::LoadInt16(field);
        EXPECT_FLOAT_EQ(static_cast<float>(stored), static_cast<float>(c.stored));
        // The neighbouring observation was written with zeros in both fields, so reading two bytes
        // as an integer works for the float question too.
        EXPECT_EQ(answer_layout::LoadInt16(Field(c.q, 1)), 0) << "only the current observation";
    }
}

class ViewerTest : public EntryFixture
{
protected:
    // Question 0 is an ordinary closed question; picture questions start at index 1 and are marked
    // by ImageAssociee. Pictures are looked for under doc.surveyFolder, which is therefore pointed
    // at the test's folder.
    void PictureSurvey(int pictureQuestions)
    {
        AddQuestion({1, 1, 2, 2, 49, "A", "a;b", 2});
        for (int k = 0; k < pictureQuestions; k++)
        {
            AddQuestion({7, 1, 2, 2, 40, "P"});
            doc.Question(k + 1).ImageAssociee = 1;
        }
        OpenSurvey();
        doc.surveyFolder = folder;
    }
    void Answer(const std::string& text)
    {
        std::vector<unsigned char> fields(static_cast<std::size_t>(doc.recordSize - 16), 0);
        // Byte 0 belongs to question A, so the name starts at byte 1, in the first picture
        // question. The copy does not check the length: the text must fit that field.
        std::copy(text.begin(), text.end(), fields.begin() + 1);
        AppendObservation(fields);
    }
};

TEST_F(ViewerTest, WithoutPictureQuestionTheAnswersShow)
{
    PictureSurvey(0);
    Answer("");
    ViewerState s;
    // The viewer opens even with no picture question and falls back to display mode 0, with the
    // image choice disabled. A single observation leaves nowhere to step, so both arrows are off.
    ASSERT_TRUE(OpenObservationViewer(doc, s, 0, 0, 1));
    EXPECT_EQ(s.displayMode, 0);
    ViewerControls c = UpdateViewerControls(doc, s);
    EXPECT_FALSE(c.imagesEnabled);
    EXPECT_FALSE(c.previousEnabled);
    EXPECT_FALSE(c.nextEnabled);
    EXPECT_EQ(c.countText, FrenchText("1 obs. concernée"));
}

TEST_F(ViewerTest, PictureNamesStayInTheSurveysFolders)
{
    PictureSurvey(2);
    Answer("photo12.jpg");
    Answer("../../x/photo.jpg");
    Answer("absent.png");
    ViewerState s;
    ASSERT_TRUE(OpenObservationViewer(doc, s, 0, 1, 1));
    EXPECT_EQ(s.status, ImageMissing);
    // Without an Images folder the path points to the survey folder itself, and the extension of
    // the answer is replaced by BMP.
    EXPECT_EQ(s.picturePath, folder + "/photo12.BMP");
    std::filesystem::create_directories(folder + "/Images");
    // The lower-case extension is deliberate: the file has to be found and its path returned as it
    // is spelled on disk.
    WriteFile(folder + "/Images/photo12.bmp", "BM");
    WriteFile(folder + "/Images/photo.BMP", "BM");
    WriteFile(folder + "/photo.BMP", "BM");
    // The files were made after the viewer opened, so the path has to be worked out again to see
    // them.
    ASSERT_TRUE(BuildImagePath(doc, s, ""));
    EXPECT_EQ(s.picturePath, folder + "/Images/photo12.bmp");
    ViewerStep(doc, s, true, false);
    ASSERT_EQ(s.status, ImageFound);
    // Only the file name of "../../x/photo.jpg" is used, and the Images folder wins over the
    // survey folder, where a photo.BMP exists too.
    EXPECT_EQ(s.picturePath, folder + "/Images/photo.BMP");
    ViewerStep(doc, s, true, false);
    EXPECT_EQ(s.status, ImageMissing);
    EXPECT_EQ(GetImageStatusText(s), "Le fichier '" + folder + "/Images/absent.BMP' n'existe pas");
    ViewerControls c = UpdateViewerControls(doc, s);
    EXPECT_TRUE(c.arrowsShown);
    EXPECT_TRUE(c.previousEnabled);
    // The third observation is the last, so only the way back stays open, although its picture is
    // missing.
    EXPECT_FALSE(c.nextEnabled);
}

TEST(ImagePlacementTest, SmallPicturesFramedWidePicturesScaled)
{
    // A picture smaller than the area keeps its size, is framed and centred: (400 - 100) / 2 =
    // 150.
    ImagePlacement small = PlaceImage(100, 50, 400, 300, ZoomFit);
    EXPECT_TRUE(small.framed);
    EXPECT_EQ(small.rect.right - small.rect.left, 100);
    EXPECT_EQ(small.rect.left, 150);
    // A width of 1200 in 400 gives a scale of one third, which also brings the height from 300 to
    // 100.
    ImagePlacement wide = PlaceImage(1200, 300, 400, 300, ZoomFit);
    EXPECT_FALSE(wide.framed);
    EXPECT_EQ(wide.rect.right - wide.rect.left, 400);
    EXPECT_EQ(wide.rect.bottom - wide.rect.top, 100);
    // Natural zoom keeps the full 1200 and lets the picture run past the area; the horizontal
    // position 2 moves it 40 to the left.
    ImagePlacement natural = PlaceImage(1200, 300, 400, 300, ZoomNatural, 2, 0);
    EXPECT_EQ(natural.rect.left, -40);
    EXPECT_EQ(natural.rect.right - natural.rect.left, 1200);
}
