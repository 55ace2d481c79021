/*
 * Opens the question property sheets on the headless display and checks both what their controls
 * show and what closing them writes to the question objects. A test adds questions and objects, or
 * sets up the default style, then hands a step to RunPresentation, RunStyle, RunOn or a one-page
 * sheet; the step acts on the live page, the sheet closes with a button, and the object is read
 * back. Services a test replaces are installed before the sheet opens. The remembered zone kind
 * outlives a sheet, so it is reset before each test.
 */
#include "tests/dialogs/objects/input/InputPageFixture.h"

#include "dialogs/objects/format/ObjectFormatPages.h"
#include "dialogs/objects/input/InputContent2Page.h"
#include "dialogs/objects/input/InputInputPage.h"
#include "dialogs/objects/input/InputOptionsPage.h"
#include "survey/SystemVariables.h"
#include "tests/dialogs/study/computation/FormulaDialogAnswer.h"
#include "dialogs/objects/input/InputPageTarget.h"
#include "dialogs/objects/input/InputZoneFields.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "tests/support/TestOutput.h"
#include "ui/sys/FileQuestions.h"
#include "ui/window/ControlFunctions.h"

#include <filesystem>
#include <fstream>

namespace {

using inputpagetest::InputPageTest;
using objectsheettest::SteppedPropertySheet;
using Presentation = InputContent2Page;
using Zones = InputInputPage;
using Options = InputOptionsPage;

// Shown and Enabled read the live control windows, so they are called from inside a step, while
// the sheet is open.
bool Shown(const Window& page, int id) { return platform::IsWindowVisible(page.GetItem(id).GetHandle()); }
bool Enabled(const Window& page, int id) { return platform::IsWindowEnabled(page.GetItem(id).GetHandle()); }

// Two predefined sets with pictures of different sizes.
class PictogramSheetSettings : public objectsheettest::RecordedSheetSettings
{
public:
    std::vector<SelectMenuIcon::Item> GetPictogramSets() const override
    {
        // The sizes differ so that the drawn rectangle tells which set was painted. The order
        // matters too: the icon menu test picks the second entry, Smileys, by its position.
        return {{String("Etoiles"), 0, platform::Bitmap::Create(40, 20)},
                {String("Smileys"), 0, platform::Bitmap::Create(32, 32)}};
    }
};

class InputZonePagesTest : public InputPageTest
{
protected:
    void SetUp() override
    {
        InputPageTest::SetUp();
        // The value is kept per page name, so each of the two pages with a zone kind list needs
        // its own reset. Without it, a kind chosen in one test could be the opening selection of
        // the next.
        RememberedZoneKind("Présentation") = 0;
        RememberedZoneKind("Zones") = 0;
    }
    int RunPresentation(const std::function<void(Window&)>& step)
    {
        // Closes with OK by default, so whatever the step changed is written to the objects on the
        // sheet.
        return RunQuestionPage("Présentation", step);
    }
    // The default-style sheet of the questions, its page at the index.
    int RunStyle(const char* pageName, const std::function<void(Window&)>& step)
    {
        // StyleMode makes the sheet edit the default question object instead of the questions
        // placed on the sheet, which is why these tests read their results through Style().
        SteppedPropertySheet propertySheet(sheet, KindEntry, ObjectPropertySheet::StyleMode{}, Literal(pageName));
        return RunOn(propertySheet, propertySheet.GetStartPage(), step);
    }
    // The unchecked cast relies on the question kinds being registered before the sheet makes its
    // default objects, which WithQuestionObjects takes care of.
    InputObject* Style() { return static_cast<InputObject*>(sheet.GetDefaultObject(KindEntry)); }
};

// When the objects agree on a question type, that type decides the kind; when they differ, the
// remembered kind stays. Closing with OK then remembers whichever kind was shown.
TEST_F(InputZonePagesTest, TheKindListFollowsTheQuestionTypeElseKeepsTheLastChoice)
{
    struct Case
    {
        std::vector<unsigned> types;
        int remembered;
        int expected;
    };
    // A numeric question replaces the remembered 0 with 2, and a scale question gives 0 even
    // though 4 was remembered, so 0 is a real answer and not a missing one. Numeric with text
    // keeps 4. Two numeric questions against one text keep 3: there is no majority rule.
    const Case cases[] = {
        {{TypeNumeric}, 0, 2},
        {{TypeDate}, 0, 5},
        {{TypeOrdered}, 3, 1},
        {{TypeScale}, 4, 0},
        {{TypeNumeric, TypeText}, 4, 4},
        {{TypeNumeric, TypeNumeric, TypeText}, 3, 3},
    };
    // The second argument is the fallback kind. Both results differ from it, 6 against 2 and 5
    // against 0, which shows that the type decided.
    EXPECT_EQ(ZoneKindOfType(Variant(15), 2), 6) << "a group of closed questions";
    EXPECT_EQ(ZoneKindOfType(Variant(128), 0), 5);
    // Counts on across the cases because the questions stay in the survey; only the objects are
    // removed. Each question thus gets a name of its own, V1 to V9.
    int made = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        std::vector<InputObject*> objects;
        for (unsigned type : c.types)
        {
            const std::string name = "V" + std::to_string(++made);
            // The type is a bit mask: only types sharing a bit with ClosedTypes are given
            // categories.
            AddQuestion(type, name.c_str(), (type & ClosedTypes) != 0 ? "a;b" : "");
            objects.push_back(AddInput({name.c_str()}));
        }
        // Must be set before the sheet opens, since the list takes its opening selection from it
        // when the types disagree.
        RememberedZoneKind("Présentation") = c.remembered;
        EXPECT_EQ(RunPresentation([&](Window& page) {
                      EXPECT_EQ(page.GetComboSelection(Presentation::ZoneKindId), c.expected);
                  }),
                  platform::IDOK);
        // The kind derived from the type is remembered as well, not just a kind picked by hand:
        // the first case turns 0 into 2.
        EXPECT_EQ(RememberedZoneKind("Présentation"), c.expected);
        // An object left behind would join the next case's selection and make its types disagree,
        // for example numeric with date.
        for (InputObject* object : objects)
            sheet.RemoveObject(object);
    }
}

TEST_F(InputZonePagesTest, TheLastChoiceOfTheRunStaysForDisagreeingObjects)
{
    AddQuestion(TypeNumeric, "N1");
    AddQuestion(TypeText, "T1");
    InputObject* numeric = AddInput({"N1"});
    // The lone numeric question would open on kind 2, so the 4 remembered here can only come from
    // the choice made in the step.
    EXPECT_EQ(RunPresentation([&](Window& page) { Choose(page, Presentation::ZoneKindId, 4); }), platform::IDOK);
    EXPECT_EQ(RememberedZoneKind("Présentation"), 4);
    // Adding a text question makes the types disagree, so the second opening has to fall back on
    // the remembered 4.
    AddInput({"T1"});
    EXPECT_EQ(RunPresentation([&](Window& page) {
                  EXPECT_EQ(page.GetComboSelection(Presentation::ZoneKindId), 4);
                  EXPECT_TRUE(Shown(page, Presentation::CharactersId)) << "the code controls";
              }),
              platform::IDOK);
    (void)numeric;
}

TEST_F(InputZonePagesTest, FormatAndNumberOfCharactersExcludeEachOther)
{
    Question* code = AddQuestion(TypeCode, "CODE");
    // A format made only of # signs is shown as a number of characters: four signs give "4" in the
    // characters field, and the format box stays unticked.
    code->GetRecord().Format.Set("####");
    AddInput({"CODE"});
    EXPECT_EQ(RunPresentation([&](Window& page) {
                  EXPECT_EQ(page.GetComboSelection(Presentation::ZoneKindId), 4);
                  EXPECT_TRUE(page.IsItemChecked(Presentation::CharactersId));
                  EXPECT_STREQ(page.GetItemText(Presentation::CharactersEditId).GetText(), "4");
                  EXPECT_FALSE(page.IsItemChecked(Presentation::FormatId));
                  EXPECT_FALSE(Enabled(page, Presentation::FormatEditId));
                  // Ticking one box must untick the other and swap which of the two fields can be
                  // edited.
                  Tick(page, Presentation::FormatId, true);
                  EXPECT_FALSE(page.IsItemChecked(Presentation::CharactersId));
                  EXPECT_TRUE(Enabled(page, Presentation::FormatEditId));
                  EXPECT_FALSE(Enabled(page, Presentation::CharactersEditId));
                  page.SetItemText(Presentation::FormatEditId, "AA-99");
                  // Typed into the field that is now disabled. The 9 must be ignored on OK,
                  // otherwise it would compete with AA-99 for the same stored format.
                  page.SetItemText(Presentation::CharactersEditId, "9");
              }),
              platform::IDOK);
    EXPECT_STREQ(code->GetRecord().Format.ToString().GetText(), "AA-99") << "77 written, 76 left alone";
    // Unticking the format does not bring the number of characters back. With neither box ticked,
    // OK clears the AA-99 stored by the first run.
    EXPECT_EQ(RunPresentation([&](Window& page) { Tick(page, Presentation::FormatId, false); }), platform::IDOK);
    EXPECT_STREQ(code->GetRecord().Format.ToString().GetText(), "") << "neither box: the empty format";
}

TEST_F(InputZonePagesTest, PresentationShowsThePartsOfTheChosenKindAndWritesOnlyWhatIsKnown)
{
    AddQuestion(TypeClosed, "Q", "a;b;c");
    InputObject* object = AddInput({"Q"});
    // A recognisable colour: its control gets hidden during the step, and the value must come
    // through OK unchanged.
    object->lineColor = 0x123456;
    // Zero columns and a zero box size stand for automatic, and the fields show "(auto)" instead
    // of 0.
    object->columns = 0;
    object->boxSize = 0;
    EXPECT_EQ(RunPresentation([&](Window& page) {
                  EXPECT_STREQ(page.GetItemText(Presentation::ColumnsId).GetText(), "(auto)");
                  EXPECT_STREQ(page.GetItemText(Presentation::SizeId).GetText(), "(auto)");
                  EXPECT_TRUE(Shown(page, Presentation::TextPositionId));
                  Choose(page, Presentation::PresentationId, 3);
                  EXPECT_FALSE(Shown(page, Presentation::TextPositionId)) << "a drop-down menu";
                  EXPECT_FALSE(Shown(page, Presentation::LineColourId));
                  // Unticking the title disables the label box, but that box must keep its stored
                  // value instead of being written as unticked.
                  Tick(page, Presentation::TitleId, false);
                  EXPECT_FALSE(Enabled(page, Presentation::LabelId));
                  // A number typed over "(auto)" replaces the automatic setting, so columns goes
                  // from 0 to 3.
                  page.SetItemText(Presentation::ColumnsId, "3");
              }),
              platform::IDOK);
    EXPECT_EQ(object->presentation, 3);
    EXPECT_EQ(object->columns, 3);
    EXPECT_EQ(object->showTitle, 0);
    EXPECT_EQ(object->labelMode, 1) << "a disabled box keeps its value";
    EXPECT_EQ(object->lineColor, 0x123456);
}

// The file dialog's answer.
class ChosenFile : public FileChooser
{
public:
    // Answers at once with the prepared file, as if the user had accepted it, and keeps the title
    // so that the test can check which question was asked.
    bool Choose(const FileQuestion& question, File* chosen) override
    {
        title = question.title;
        *chosen = file;
        return true;
    }
    File file;
    String title;
};

TEST_F(InputZonePagesTest, TheMediaButtonStoresAFileOfTheStudysFolderByItsBareName)
{
    const std::filesystem::path folder = testsupport::PerTestOutput("question-media") / "etude";
    // Removes the whole output folder of the test first, so files from an earlier run cannot
    // affect the result.
    std::filesystem::remove_all(folder.parent_path());
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "photo.png") << "png";
    // Only the folder of this path matters; the .qst file itself is not created.
    // FolderStudySettings removes that folder from a path below it, so the chosen
    // .../etude/photo.png is stored as photo.png.
    before.study.path = File((folder / "enquete.qst").string().c_str());
    ChosenFile chooser;
    chooser.file = File((folder / "photo.png").string().c_str());
    // Declared after the chooser, so it is destroyed first and the service does not outlast the
    // object it points to.
    ScopedService<FileChooser> chooserService{&chooser};
    AddQuestion(TypeClosed, "Q", "a;b");
    InputObject* object = AddInput({"Q"});
    EXPECT_EQ(RunPresentation([&](Window& page) {
                  EXPECT_FALSE(Shown(page, Presentation::MediaFileId)) << "no media shown";
                  // The file field and its button belong to the media option, so the box has to be
                  // ticked before the button is used.
                  Tick(page, Presentation::MediaId, true);
                  EXPECT_TRUE(Shown(page, Presentation::MediaFileId));
                  dialogtest::Driven<Dialog>::Click(page, Presentation::MediaButtonId);
              }),
              platform::IDOK);
    EXPECT_STREQ(chooser.title.GetText(), Literal("Ouvrir un composant multimédia").GetText());
    EXPECT_STREQ(object->mediaFile.GetText(), "photo.png");
    EXPECT_EQ(object->showMedia, 1);
}

// Two objects with different line colours leave the picker without a colour. OK must take that as
// "no change" and not write one value to both.
TEST_F(InputZonePagesTest, AColourPickerOnNoColourWritesNothing)
{
    AddQuestion(TypeClosed, "Q1", "a;b");
    AddQuestion(TypeClosed, "Q2", "a;b");
    InputObject* first = AddInput({"Q1"});
    InputObject* second = AddInput({"Q2"});
    first->lineColor = 0x0000FF;
    second->lineColor = 0x00FF00;
    SteppedPropertySheet propertySheet(sheet, KindEntry, Literal("Présentation"));
    // Page 2 has to be the presentation page, because the cast below is unchecked. The sheet is
    // built here and not through RunPresentation because the page object is still needed after
    // closing.
    EXPECT_EQ(RunOn(propertySheet, 2, [&](Window&) {}), platform::IDOK);
    auto& page = static_cast<Presentation&>(propertySheet.GetPage(2));
    EXPECT_TRUE(ObjectPage::GetColor(page.GetLineColour()).IsEmpty());
    EXPECT_EQ(first->lineColor, 0x0000FF);
    EXPECT_EQ(second->lineColor, 0x00FF00);
}

TEST_F(InputZonePagesTest, ADropDownMenuHidesTheTextSizeAndColours)
{
    EXPECT_EQ(RunStyle("Zones",
                       [&](Window& page) {
                           EXPECT_EQ(page.GetComboSelection(Zones::ZoneKindId), 0);
                           for (int id : {Zones::TextPositionId, Zones::SizeId, Zones::LineColourId,
                                          Zones::BackgroundColourId})
                               EXPECT_TRUE(Shown(page, id)) << id;
                           // Presentation 3 is the drop-down menu, which has no use for the text
                           // position, size or colours.
                           Choose(page, Zones::PresentationId, 3);
                           for (int id : {Zones::TextPositionId, Zones::SizeId, Zones::LineColourId,
                                          Zones::BackgroundColourId})
                               EXPECT_FALSE(Shown(page, id)) << id;
                           // The presentation is still 3 at this point, so the line colour shows
                           // again because of the kind alone. The check after closing confirms
                           // that changing the kind did not reset the presentation.
                           Choose(page, Zones::ZoneKindId, 2);
                           EXPECT_TRUE(Shown(page, Zones::LineColourId)) << "numeric zones always show colours";
                       }),
              platform::IDOK);
    EXPECT_EQ(Style()->presentation, 3);
}

// "Numéroter les modalités" belongs to framed categories alone, in every closed zone kind.
TEST_F(InputZonePagesTest, NumberingShowsForFramedCategoriesOnly)
{
    struct Case
    {
        int kind;
        int presentation;
        bool numbering;
    };
    // Only presentation 1 shows the numbering, for kinds 0, 1 and 6 alike. The cases run in one
    // open sheet, so the neighbours also test the changes: {0, 1} must show the box and {0, 2}
    // must hide it again.
    const Case cases[] = {
        {0, 0, false}, {0, 1, true}, {0, 2, false}, {0, 3, false}, {0, 5, false},
        {1, 0, false}, {1, 1, true}, {1, 6, false}, {6, 0, false}, {6, 1, true},
    };
    EXPECT_EQ(RunStyle("Zones",
                       [&](Window& page) {
                           for (const Case& c : cases)
                           {
                               // The kind is chosen before the presentation, because the box
                               // depends on both and is only checked once the pair is complete.
                               Choose(page, Zones::ZoneKindId, c.kind);
                               Choose(page, Zones::PresentationId, c.presentation);
                               EXPECT_EQ(Shown(page, Zones::NumberingId), c.numbering)
                                   << c.kind << " " << c.presentation;
                           }
                       }),
              platform::IDOK);
}

TEST_F(InputZonePagesTest, ChoosingPersonaliseWritesTheEmptySetAndTheTypedFiles)
{
    // A named set makes the pictogram kind list open on 0, the predefined sets. Choosing 1 swaps
    // the set button for the field of file names.
    Style()->pictogramSet = "Smileys";
    Style()->presentation = PresentPictograms;
    EXPECT_EQ(RunStyle("Zones",
                       [&](Window& page) {
                           EXPECT_EQ(page.GetComboSelection(Zones::PictogramKindId), 0);
                           EXPECT_TRUE(Shown(page, Zones::PictogramSetId));
                           EXPECT_FALSE(Shown(page, Zones::PictogramFilesId));
                           Choose(page, Zones::PictogramKindId, 1);
                           EXPECT_FALSE(Shown(page, Zones::PictogramSetId));
                           EXPECT_TRUE(Shown(page, Zones::PictogramFilesId));
                           page.SetItemText(Zones::PictogramFilesId, "a.png;b.png");
                       }),
              platform::IDOK);
    // The set name has to be emptied along with storing the files; if "Smileys" stayed, the next
    // opening would show the predefined set again.
    EXPECT_STREQ(Style()->pictogramSet.GetText(), "");
    EXPECT_STREQ(Style()->pictograms.GetText(), "a.png;b.png");
}

TEST_F(InputZonePagesTest, TheSetButtonOpensTheIconMenuAndShowsTheChosenSetScaledIntoIt)
{
    PictogramSheetSettings sets;
    // Installed before the sheet is built, so the page finds these two sets and their pictures.
    ScopedService<ObjectSheetSettings> setsService{&sets};
    Style()->pictogramSet = "Etoiles";
    Style()->presentation = PresentPictograms;
    SteppedPropertySheet propertySheet(sheet, KindEntry, ObjectPropertySheet::StyleMode{}, Literal("Zones"));
    platform::Rect drawnBefore{}, drawnAfter{}, button{};
    EXPECT_EQ(RunOn(propertySheet, 1,
                    [&](Window& page) {
                        auto& zones = static_cast<Zones&>(propertySheet.GetPage(1));
                        Window setButton = page.GetItem(Zones::PictogramSetId);
                        (void)platform::GetClientRect(setButton.GetHandle(), &button);
                        // Forces the button to paint now, since GetDrawnPicture reports the
                        // rectangle of the last painting. The same is needed after the new choice.
                        platform::UpdateWindow(setButton.GetHandle());
                        drawnBefore = zones.GetDrawnPicture();
                        // The second set, in the second cell of the grid's first row.
                        static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()).QueueStep([] {
                            // When this queued step runs, the open icon menu is the active window,
                            // so the mouse messages go to it and not to the page.
                            const platform::HWND menu = platform::GetActiveWindow();
                            (void)platform::SendMessage(menu, platform::WM_MOUSEMOVE, 0,
                                                        platform::MAKELPARAM(48, 10));
                            (void)platform::SendMessage(menu, platform::WM_LBUTTONUP, 0,
                                                        platform::MAKELPARAM(48, 10));
                        });
                        // The menu is handled inside this click, which is why the mouse step had
                        // to be queued beforehand; the checks below run once the menu has closed.
                        dialogtest::Driven<Dialog>::Click(page, Zones::PictogramSetId);
                        platform::UpdateWindow(setButton.GetHandle());
                        drawnAfter = zones.GetDrawnPicture();
                        EXPECT_STREQ(zones.GetPictogramSet().GetText(), "Smileys");
                        // The pictogram service returns six names for Smileys, but the field
                        // receives only the five numbered ones, without Smileysnc.png.
                        EXPECT_STREQ(page.GetItemText(Zones::PictogramFilesId).GetText(),
                                     "Smileys1.png;Smileys2.png;Smileys3.png;Smileys4.png;Smileys5.png");
                    }),
              platform::IDOK);
    EXPECT_STREQ(Style()->pictogramSet.GetText(), "Smileys");
    // Each picture fits the button less its inset, proportions kept.
    const int side = std::min(button.Width(), button.Height()) - 6;
    // Etoiles is 40 by 20, twice as wide as high, so the width is its limit. In a button 32 by 32
    // it would be drawn 26 wide and 13 high. Pictures are shrunk but not enlarged, hence the cap
    // of 40.
    EXPECT_EQ(drawnBefore.Width(), std::min(40, button.Width() - 6));
    // Smileys is square, so the shorter side of the button limits it: the same 32 by 32 button
    // would give 26 by 26.
    EXPECT_EQ(drawnAfter.Width(), std::min(32, side));
    EXPECT_EQ(drawnAfter.Height(), drawnAfter.Width());
}

TEST_F(InputZonePagesTest, AnUntouchedSetListOnDisagreeingObjectsWritesNothing)
{
    AddQuestion(TypeClosed, "Q1", "a;b");
    AddQuestion(TypeClosed, "Q2", "a;b");
    InputObject* first = AddInput({"Q1"});
    InputObject* second = AddInput({"Q2"});
    first->pictogramSet = "Smileys";
    second->pictogramSet = "Etoiles";
    inputpagetest::OnePageSheet<Zones> zones(sheet);
    // Both objects name a predefined set, yet the list has no selection (-1) because the names
    // differ. OK must leave both alone; writing the selection would give them the same set.
    EXPECT_EQ(zones.Run([](Window& page) { EXPECT_EQ(page.GetComboSelection(Zones::PictogramKindId), -1); }),
              platform::IDOK);
    EXPECT_STREQ(first->pictogramSet.GetText(), "Smileys");
    EXPECT_STREQ(second->pictogramSet.GetText(), "Etoiles");
}

TEST_F(InputZonePagesTest, WithoutOpticalReadingItsControlsAreHiddenAndNothingOfThemIsWritten)
{
    // Values that differ from what the step enters, so any writing from the hidden controls would
    // be noticed.
    Style()->ocrMode = 3;
    Style()->ocrFormat = "AAA";
    EXPECT_EQ(RunStyle("Fonctionnement",
                       [&](Window& page) {
                           for (int id : {Options::ReadingId, Options::ReadingModeId, Options::SpecialFormatId})
                               EXPECT_FALSE(Shown(page, id)) << id;
                           // Changes the hidden controls directly, which a user could not do, to
                           // show that OK skips them even when their contents differ from the
                           // stored values.
                           page.CheckItem(Options::ReadingId, false);
                           page.SetItemText(Options::SpecialFormatId, "");
                           // A real change on a visible control, so that the page has something to
                           // write when it closes.
                           Tick(page, Options::MandatoryId, true);
                       }),
              platform::IDOK);
    EXPECT_EQ(Style()->ocrMode, 3);
    EXPECT_STREQ(Style()->ocrFormat.GetText(), "AAA");
}

TEST_F(InputZonePagesTest, TheOptionsTickNotEnterableWithTheAutomaticComputation)
{
    EXPECT_EQ(RunStyle("Fonctionnement",
                       [&](Window& page) {
                           EXPECT_FALSE(Enabled(page, Options::AutomaticId)) << "no question in the style";
                           EXPECT_FALSE(Shown(page, ObjectVisibilityPage::ConditionalId)) << "no visibility in a style";
                           Tick(page, Options::NotEnterableId, true);
                       }),
              platform::IDOK);
    EXPECT_EQ(Style()->locked, 1);
}

TEST_F(InputZonePagesTest, TheOptionsEditTheAutomaticFormulaOfTheQuestion)
{
    // AGE has no object on the sheet; it exists so that the formulas can refer to it. The page
    // therefore edits TOTAL alone.
    AddQuestion(TypeNumeric, "AGE");
    Question* total = AddQuestion(TypeNumeric, "TOTAL");
    total->SetSystemKind(SystemKindBasic);
    AddInput({"TOTAL"});
    // Declared outside the step so that what each dialog recorded can be checked after the sheet
    // has closed.
    std::shared_ptr<formulatest::FormulaDialogSeen> cancelled;
    std::shared_ptr<formulatest::FormulaDialogSeen> accepted;
    inputpagetest::OnePageSheet<Options> options(sheet);
    EXPECT_EQ(options.Run([&](Window& page) {
                                  ASSERT_TRUE(Enabled(page, Options::FormulaButtonId));
                                  Choose(page, Options::AutomaticKindId, 1);
                                  EXPECT_FALSE(Enabled(page, Options::FormulaButtonId)) << "only for \"Calcul Basic\"";
                                  Choose(page, Options::AutomaticKindId, 0);
                                  // The answer has to be prepared before the click, because the
                                  // click opens the dialog and does not return until it is closed.
                                  // Cancelling must leave "[AGE] * 3" out of the question.
                                  cancelled = formulatest::AnswerFormulaDialog("[AGE] * 3", platform::IDCANCEL);
                                  dialogtest::Driven<Dialog>::Click(page, Options::FormulaButtonId);
                                  accepted = formulatest::AnswerFormulaDialog("[AGE] + 1");
                                  dialogtest::Driven<Dialog>::Click(page, Options::FormulaButtonId);
                                  // Accepting a formula leaves the automatic computation ticked,
                                  // without a separate click on its box.
                                  EXPECT_TRUE(page.IsItemChecked(Options::AutomaticId));
                              }),
              platform::IDOK);
    ASSERT_TRUE(cancelled->opened);
    EXPECT_EQ(cancelled->text, "") << "a question without formula opens on an empty text";
    ASSERT_TRUE(accepted->closed);
    EXPECT_EQ(total->GetRecord().Basic.value_or(String()), String("[AGE] + 1"));
    EXPECT_EQ(total->GetSystemKind(), SystemKindBasic);
}

} // namespace

// The border style is chosen among the drawn frames (the cell grid with them),
// never typed as a number, on a question as on the questions' style.
TEST_F(InputZonePagesTest, TheDisplayPageChoosesTheBorderAmongTheDrawnStyles)
{
    struct Case
    {
        // Selects the object under test: the questions' default style when true, otherwise the
        // question Q1.
        bool style;
        int stored;
        int chosen;
    };
    const Case cases[] = {{false, 1, 6}, {false, 6, 0}, {false, 0, 4}, {true, 1, 2}, {true, 5, 6}};
    AddQuestion(TypeClosed, "Q1", "a;b");
    InputObject* input = AddInput({"Q1"});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.style << " " << c.stored);
        Object* target = c.style ? static_cast<Object*>(Style()) : input;
        // Property 0 holds the border style. It is set afresh for each case, because Q1 and the
        // style are reused and still hold the previous choice.
        target->SetProperty(0, Variant(c.stored));
        const auto step = [&](Window& page) {
            // A failed ASSERT returns from this lambda only; the comparison after the sheet closes
            // is still made.
            ASSERT_EQ(static_cast<int>(platform::SendMessage(page.GetItem(ObjectFormatPage::StyleId).GetHandle(),
                                                             platform::CB_GETCOUNT, 0, 0)),
                      7);
            // The stored number is used directly as the list index, 0 to 6 for the seven entries,
            // so a change in the order of the list would change the meaning of stored values.
            EXPECT_EQ(page.GetComboSelection(ObjectFormatPage::StyleId), c.stored);
            Choose(page, ObjectFormatPage::StyleId, c.chosen);
        };
        EXPECT_EQ(c.style ? RunStyle("Affichage", step) : RunQuestionPage("Affichage", step), platform::IDOK);
        EXPECT_EQ(target->GetProperty(0).ToInt(), c.chosen);
    }
}

// The category presentations are the seven of the list, whatever the shape
// and the question type: a shape changes the marks drawn, not their names.
TEST_F(InputZonePagesTest, TheCategoryPresentationsKeepTheirNamesWhateverTheShape)
{
    std::vector<std::string> listed;
    for (const char* text : {"Cases à cocher", "Modalités encadrées", "Pictogrammes", "Menu déroulant", "Liste",
                             "Echelle graduée", "Curseur animé"})
        listed.push_back(String(Literal(text)).GetText());
    // Reads the entries from the control itself, in list order, so the comparison catches a
    // renamed, missing or moved entry.
    auto names = [](const Window& page, int id) {
        std::vector<std::string> texts;
        const platform::HWND list = page.GetItem(id).GetHandle();
        const int count = static_cast<int>(platform::SendMessage(list, platform::CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i)
            texts.push_back(GetComboBoxText(list, i).GetText());
        return texts;
    };
    struct Case
    {
        bool style;
        unsigned type;
        int shape;
        int chosenShape;
    };
    // Covers three closed question types as well as the style, with shapes changing in both
    // directions, such as 1 to 2 and 3 to 1.
    const Case cases[] = {{false, TypeClosed, 1, 2},   {false, TypeMultiple, 1, 3}, {false, TypeOrdered, 1, 0},
                          {false, TypeClosed, 3, 1},   {false, TypeClosed, 0, 3},   {true, TypeClosed, 3, 1},
                          {true, TypeClosed, 1, 3}};
    int made = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.style ? "Zones " : "Présentation ") << c.type << " " << c.shape);
        const std::string name = "Q" + std::to_string(++made);
        AddQuestion(c.type, name.c_str(), "a;b;c");
        InputObject* input = AddInput({name.c_str()});
        InputObject* edited = c.style ? Style() : input;
        // Property 53 holds the shape and 49 the presentation. Both are set before opening, since
        // the style keeps the values of an earlier case.
        edited->SetProperty(53, Variant(c.shape));
        edited->SetProperty(49, Variant(0));
        const int presentations = c.style ? Zones::PresentationId : Presentation::PresentationId;
        // The control number of the shape list, which differs between the zones page and the
        // presentation page.
        const int shapes = c.style ? 15 : 25;
        const auto step = [&](Window& page) {
            EXPECT_EQ(names(page, presentations), listed);
            EXPECT_EQ(page.GetComboSelection(presentations), 0);
            Choose(page, shapes, c.chosenShape);
            // Checked again after the shape change: refilling the list for the new shape could
            // alter the names or lose the selection.
            EXPECT_EQ(names(page, presentations), listed);
            EXPECT_EQ(page.GetComboSelection(presentations), 0);
        };
        EXPECT_EQ(c.style ? RunStyle("Zones", step) : RunPresentation(step), platform::IDOK);
        EXPECT_EQ(edited->GetProperty(53).ToInt(), c.chosenShape);
        EXPECT_EQ(edited->GetProperty(49).ToInt(), 0);
        // Style cases add a question object too, although they do not edit it, so the removal
        // applies to both kinds of case.
        sheet.RemoveObject(input);
    }
}
