/*
 * Tests the coding of images into a closed variable, from the creation of that variable to the
 * window where categories are ticked beside each picture. The fixture writes a survey and two real
 * image files, and points ImageCoding() at the image variable and the coding variable. Model tests
 * call the box and variable functions directly. Window tests queue their steps, start
 * RunImagePostCoding, which runs them, and then read the stored bytes with Field.
 */
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/entry/viewer/ImageWindow.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tools/images/ImageCoding.h"
#include "analysis/tools/images/ImagePostCoding.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodecs.h"
#include "tests/analysis/tools/ToolsDialogFixture.h"
#include "tests/analysis/tools/combine/CombineTestSupport.h"

#include <cstdlib>
#include <filesystem>

using namespace quorin;
using namespace quorin::tools;

namespace
{

// IMG: a code variable associated with images; C: the closed variable of
// 6 categories and 3 answers that receives the coding; K a plain code.
class ImageCodingTest : public ToolsDialogFixture
{
protected:
    void SetUp() override
    {
        ToolsDialogFixture::SetUp();
        AddQuestion({.type = 7, .name = "IMG", .codeLength = 20});
        AddQuestion({.type = 2, .name = "C", .maxAnswers = 3, .categories = "a ; b ; c ; d ; e ; f ;",
                     .categoryCount = 6});
        AddQuestion({.type = 7, .name = "K", .codeLength = 8});
        // Marks IMG as associated with images; K is left without the mark so that it can serve as
        // the refused variable.
        doc.Question(0).ImageAssociee = 1;
        Open();
        // Category 4 is stored before 1 on purpose: any observation that is stored again shows it
        // by its increasing order. No file is made for absent.png.
        for (const char* name : {"rouge.png", "bleu.jpg", "absent.png"})
            AppendObservation(RecordBuilder(doc).Code(0, name).Codes(1, {4, 1, 0}).Fields());
        PrepareObservations(doc);
        ImageCoding().imageVariable = 0;
        ImageCoding().codingVariable = 1;
        std::filesystem::create_directories(folder + "/images");
        // Plain colours let a test find a picture in a screenshot by counting pixels.
        auto picture = platform::Bitmap::Create(60, 40);
        picture->Fill(0xFFCC2020u);
        ASSERT_EQ(platform::SavePng(*picture, folder + "/images/rouge.png"), platform::ImageError::None);
        picture->Fill(0xFF2040CCu);
        ASSERT_EQ(platform::SaveJpeg(*picture, folder + "/images/bleu.jpg", 90), platform::ImageError::None);
    }
    std::vector<unsigned char> Field(int i, int q)
    {
        const std::vector<unsigned char> record = Record(i);
        const auto at = record.begin() + doc.Question(q).fieldOffset;
        return {at, at + doc.Question(q).fieldWidth};
    }
    // The number of pixels of the window, painted into a PNG, near a colour.
    int PixelsNear(platform::HWND dialog, std::uint32_t colour, const std::string& name)
    {
        const std::string path = Path(name);
        // -1 means that no screenshot could be made or read, which differs from 0 pixels found.
        if (!platform::HeadlessDisplay::SaveWindowPng(dialog, path))
            return -1;
        std::shared_ptr<platform::Bitmap> shot;
        if (platform::LoadImageFile(path, shot) != platform::ImageError::None)
            return -1;
        // Compares one colour channel with a margin of 23 either way, so 0xCC, which is 204,
        // accepts 181 to 227. JPEG does not keep colours exactly.
        auto near = [](std::uint32_t a, std::uint32_t b, int shift) {
            return std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) < 24;
        };
        int count = 0;
        for (int y = 0; y < shot->Height(); y++)
            for (int x = 0; x < shot->Width(); x++)
            {
                const std::uint32_t p = shot->GetPixel(x, y);
                count += near(p, colour, 16) && near(p, colour, 8) && near(p, colour, 0) ? 1 : 0;
            }
        return count;
    }
};

TEST_F(ImageCodingTest, ANewCodingVariableIsNamedAfterTheImageVariable)
{
    PrepareCodingVariable(doc, false, 0);
    const QuestionRecord& t = doc.questionTemplate;
    EXPECT_EQ(std::string(t.Variable.Get()), "IMG_C");
    EXPECT_EQ(std::string(t.Libelle.Get()), FrenchText("Post-codage de la question image codée 'IMG'"));
    EXPECT_EQ(std::string(t.Modalites.Get()), FrenchText("Thème n° 1 ; Thème n° 2 ;"));
    EXPECT_EQ(t.Type, 1);
    // 0 stands for no number typed and 300 is above the limit; both end at 255, like 255 itself.
    for (int typed : {0, 300, 255})
    {
        PrepareCodingVariable(doc, true, typed);
        EXPECT_EQ(doc.questionTemplate.MaxReponses, 255) << typed;
        EXPECT_EQ(doc.questionTemplate.NbModalites, 255);
    }
    PrepareCodingVariable(doc, true, 4);
    EXPECT_EQ(doc.questionTemplate.MaxReponses, 4);
    Pipeline().nameGiven = true;
    // The three existing questions are 0 to 2, so the new one is 3. Its field has four bytes, one
    // for each answer allowed just above.
    const int q = AppendCodingVariable(doc);
    ASSERT_EQ(q, 3);
    EXPECT_EQ(Field(0, q), (std::vector<unsigned char>{0, 0, 0, 0})) << "created empty";
}

// The name's suffix, the label and the default categories are paper texts.
TEST_F(ImageCodingTest, TheNewCodingVariableIsWrittenInThePaperLanguage)
{
    // Stays in force while it is in scope. The # in a text stands for the part filled in: the
    // variable's name or the theme's number.
    const EnglishPaperTable english(folder, {{"_C", "_D"},
                                             {FrenchText("Post-codage de la question image codée '#'"), "Coding of the image question '#'"},
                                             {FrenchText("Thème n° #"), "Theme #"}});
    PrepareCodingVariable(doc, false, 0);
    const QuestionRecord& t = doc.questionTemplate;
    EXPECT_EQ(std::string(t.Variable.Get()), "IMG_D");
    EXPECT_EQ(std::string(t.Libelle.Get()), "Coding of the image question 'IMG'");
    EXPECT_EQ(std::string(t.Modalites.Get()), "Theme 1 ; Theme 2 ;");
}

TEST_F(ImageCodingTest, CheckedBoxesAreStoredInIncreasingOrder)
{
    // The stored 4, 1 becomes ticks on the first and fourth box, so the order of the answers is
    // lost on loading.
    CategoryBoxes boxes = LoadBoxes(doc, 0);
    EXPECT_EQ(boxes.checked, (std::vector<bool>{true, false, false, true, false, false}));
    boxes.checked.assign(6, false);
    // Boxes count from 1 here while the vector counts from 0. Ticking 5 before 2 shows that
    // storing sorts them.
    ToggleBox(boxes, 5);
    ToggleBox(boxes, 2);
    ASSERT_TRUE(StoreBoxes(doc, 0, boxes));
    EXPECT_EQ(Field(0, 1), (std::vector<unsigned char>{2, 5, 0}));
    EXPECT_EQ(Field(1, 1), (std::vector<unsigned char>{4, 1, 0})) << "the others stay";
    // Too many: four checked for three answers.
    ToggleBox(boxes, 1);
    ToggleBox(boxes, 3);
    EXPECT_TRUE(boxes.TooMany());
    // With one answer allowed a second click moves the check.
    CategoryBoxes single;
    single.checked.assign(3, false);
    single.maxAnswers = 1;
    ToggleBox(single, 1);
    ToggleBox(single, 3);
    // Box 1 is cleared by the click on 3, so no excess can arise with a single answer.
    EXPECT_EQ(single.checked, (std::vector<bool>{false, false, true}));
}

TEST_F(ImageCodingTest, OnlyACodeVariableWithImagesIsAccepted)
{
    // An empty string means accepted; otherwise the result is the message to show.
    EXPECT_EQ(CheckImageVariable(doc, 0), "");
    EXPECT_EQ(CheckImageVariable(doc, 2), FrenchText("La variable 'K' n'est pas associée à des images"));
    EXPECT_EQ(ImageFileOf(doc, 1), folder + "/images/bleu.jpg");
}

TEST_F(ImageCodingTest, TheBoxesLayOutInColumnsAndAnswerClicks)
{
    // Three rows fit the height, so boxes 1 to 3 fill the first column and 4 and 5 the second,
    // each column taking 100 of the 200 pixels.
    const std::vector<platform::Rect> boxes = LayoutCategoryBoxes(5, {0, 0, 200, 3 * BoxRowHeight});
    ASSERT_EQ(boxes.size(), 5u);
    EXPECT_EQ(boxes[3].left, 100) << "a second column";
    EXPECT_EQ(CategoryBoxAt(boxes, 110, BoxRowHeight + 2), 5);
    // The third row of the second column holds no box, and 0 says so.
    EXPECT_EQ(CategoryBoxAt(boxes, 110, 2 * BoxRowHeight + 2), 0);
    // ">>" on the last observation wraps to the first.
    EXPECT_EQ(NextCodingObservation(doc, 2, true), 0);
    EXPECT_EQ(NextCodingObservation(doc, 0, false), 2);
}

TEST_F(ImageCodingTest, ThePostCodingWindowShowsThePicturesAndStoresTheClicks)
{
    int red = -1;
    int blue = -1;
    Step([&](platform::HWND dialog) {
        const PostCodingView& view = CurrentPostCoding();
        EXPECT_GT(GetImageWindowContent(view.image).width, 0);
        // The picture is searched for in a screenshot of the whole window, which covers the
        // drawing as well as the loading.
        red = PixelsNear(dialog, 0xCC2020u, "png.png");
        // A click on box 2 of observation 1, then ">>".
        platform::Rect area;
        platform::GetClientRect(view.boxes, &area);
        // The window's own layout is computed again from the client area of the boxes, so the
        // click lands right whatever the size; index 1 is box 2.
        const auto layout = LayoutCategoryBoxes(6, area);
        platform::HeadlessDisplay::ClickWindow(view.boxes, {layout[1].left + 5, layout[1].top + 5});
    });
    Step([&](platform::HWND dialog) { Click(dialog, 8); });
    Step([&](platform::HWND dialog) {
        const PostCodingView& view = CurrentPostCoding();
        EXPECT_EQ(view.observation, 1);
        EXPECT_GT(GetImageWindowContent(view.image).width, 0);
        blue = PixelsNear(dialog, 0x2040CCu, "jpeg.png");
        Click(dialog, 1);
    });
    EXPECT_EQ(RunImagePostCoding(doc), 1);
    // At least 60 * 40 = 2400 pixels must match, so a cropped or shrunken picture fails.
    EXPECT_GE(red, 60 * 40) << "the whole picture";
    EXPECT_GE(blue, 60 * 40);
    EXPECT_EQ(Field(0, 1), (std::vector<unsigned char>{1, 2, 4}));
    // Leaving an observation stores it even without a click: the same two categories, but 4, 1 has
    // become 1, 4.
    EXPECT_EQ(Field(1, 1), (std::vector<unsigned char>{1, 4, 0})) << "stored as it was loaded";
}

TEST_F(ImageCodingTest, TooManyCheckedBoxesKeepTheObservation)
{
    Step([&](platform::HWND) {
        const PostCodingView& view = CurrentPostCoding();
        platform::Rect area;
        platform::GetClientRect(view.boxes, &area);
        const auto layout = LayoutCategoryBoxes(6, area);
        // Indexes 1 and 2 are boxes 2 and 3. With 1 and 4 ticked from the start, that makes four.
        for (int k : {1, 2})
            platform::HeadlessDisplay::ClickWindow(view.boxes, {layout[static_cast<std::size_t>(k)].left + 5,
                                                               layout[static_cast<std::size_t>(k)].top + 5});
    });
    // The move to the next observation has to be refused, since storing would not fit the three
    // answers of the field.
    Step([&](platform::HWND dialog) { Click(dialog, 8); });
    Step([&](platform::HWND dialog) {
        EXPECT_EQ(CurrentPostCoding().observation, 0) << "four boxes for three answers";
        std::string error;
        (void)GetDlgItemString(dialog, 99, &error, 256);
        EXPECT_EQ(error, FrenchText("Il y a trop de modalités cochées !"));
        // This point lies in the first box. Removing that tick leaves 2, 3 and 4, which fit, so
        // button 1 can store them and close the window.
        platform::HeadlessDisplay::ClickWindow(CurrentPostCoding().boxes, {5, 5}); // a unchecked
    });
    Step([&](platform::HWND dialog) { Click(dialog, 1); });
    EXPECT_EQ(RunImagePostCoding(doc), 1);
    EXPECT_EQ(Field(0, 1), (std::vector<unsigned char>{2, 3, 4}));
}

} // namespace
