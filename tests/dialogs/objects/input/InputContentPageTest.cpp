/*
 * Opens the content page of an input object by itself in a property sheet and checks both what the
 * page shows and what it stores. Each test adds its objects to the fixture's sheet, then hands Run
 * a step that works on the live controls while the page is open. Once Run has returned the button
 * that closed the sheet, the test reads the stored values from the objects, so a step only checks
 * controls and the code after Run only checks data. The choice of controls depends on the object:
 * one name, several names, a random draw, or two objects at once.
 */
#include "tests/dialogs/objects/input/InputPageFixture.h"

#include "dialogs/objects/input/InputContentPage.h"
#include "platform/win/Messages.h"
#include "platform/win/Input.h"
#include "platform/win/Windows.h"
#include "ui/window/ControlFunctions.h"
#include "ui/controls/IconButton.h"
#include "platform/framework/WindowBase.h"
#include "platform/win/WinConstants.h"

#include <string>

namespace {

using inputpagetest::InputPageTest;
using inputpagetest::OnePageSheet;
using Content = InputContentPage;

bool Shown(const Window& page, int id) { return platform::IsWindowVisible(page.GetItem(id).GetHandle()); }
bool Enabled(const Window& page, int id) { return platform::IsWindowEnabled(page.GetItem(id).GetHandle()); }

// Copies the texts into plain strings so that one comparison covers the order, the length and any
// repeated names.
std::vector<std::string> Names(const Strings& list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list.GetCount(); ++i)
        names.emplace_back(list[i]->GetText());
    return names;
}

// LB_SETCURSEL moves the selection without telling the parent window, so the LBN_SELCHANGE
// notification is sent by hand afterwards. Without it the page would not learn of the new entry,
// and the picker and buttons would keep the state of the old one.
void SelectEntry(Window& page, int index)
{
    (void)platform::SendMessage(page.GetItem(Content::GroupId).GetHandle(), platform::LB_SETCURSEL,
                                static_cast<platform::WPARAM>(index), 0);
    dialogtest::Driven<Dialog>::Click(page, Content::GroupId, platform::LBN_SELCHANGE);
}

class InputContentPageTest : public InputPageTest
{
protected:
    void SetUp() override
    {
        InputPageTest::SetUp();
        // The order matters: the tests use 0, 1 and 2 as the list positions of A, B and C.
        for (const char* name : {"A", "B", "C"})
            AddQuestion(TypeClosed, name, "Oui;Non");
    }
};

TEST_F(InputContentPageTest, TheGroupIsEditedOnThePageAndStoredOnOk)
{
    struct Case
    {
        // Runs inside the open page, after the checks of its first state.
        std::function<void(Window&)> edit;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {[](Window& page) {
             // Entry 2 is C; moving it up swaps it with B, which gives A, C, B.
             SelectEntry(page, 2);
             dialogtest::Driven<Dialog>::Click(page, Content::UpId);
         },
         {"A", "C", "B"}},
        {[](Window& page) {
             // The first entry is selected when the page opens, so A moves below B. Add then puts
             // another A at the end: a group may hold the same name twice.
             dialogtest::Driven<Dialog>::Click(page, Content::DownId);
             dialogtest::Driven<Dialog>::Click(page, Content::AddId);
         },
         {"B", "A", "C", "A"}},
        {[](Window& page) {
             // The first click takes out A and the second takes out B without a new selection in
             // between, so an entry must stay selected after a removal.
             dialogtest::Driven<Dialog>::Click(page, Content::RemoveId);
             dialogtest::Driven<Dialog>::Click(page, Content::RemoveId);
             EXPECT_FALSE(Enabled(page, Content::RemoveId)) << "the last name stays";
             EXPECT_FALSE(Shown(page, Content::RandomOrderId)) << "one name has no order";
         },
         {"C"}},
    };
    for (const Case& c : cases)
    {
        // Each case gets its own object, which is removed at the end of the round; otherwise the
        // next sheet would edit several objects at once and show other controls.
        InputObject* object = AddInput({"A", "B", "C"});
        OnePageSheet<Content> content(sheet);
        EXPECT_EQ(content.Run([&](Window& page) {
                      // Three names make a group, so the list takes the place of the single
                      // question box.
                      EXPECT_TRUE(Shown(page, Content::GroupId));
                      EXPECT_FALSE(Shown(page, Content::QuestionId));
                      EXPECT_FALSE(Shown(page, Content::DrawId)) << "a group draws nothing";
                      EXPECT_FALSE(Enabled(page, Content::UpId)) << "the first entry is selected";
                      c.edit(page);
                  }),
                  platform::IDOK);
        EXPECT_EQ(Names(object->names), c.expected);
        sheet.RemoveObject(object);
    }
}

// The picker follows the selected entry: it shows that entry's question and is
// enabled only when the name is one of the survey's; a choice replaces the entry.
TEST_F(InputContentPageTest, ThePickerShowsAndReplacesTheSelectedEntry)
{
    // The survey only has A, B and C, so "Zed" stands for a name without a question.
    InputObject* object = AddInput({"A", "Zed", "C"});
    OnePageSheet<Content> content(sheet);
    EXPECT_EQ(content.Run([&](Window& page) {
                  EXPECT_EQ(page.GetComboSelection(Content::PickerId), 0);
                  EXPECT_TRUE(Enabled(page, Content::PickerId));
                  SelectEntry(page, 1);
                  // A selection of -1 means that no item is chosen. The picker must not keep
                  // showing A, the question of the entry selected before.
                  EXPECT_EQ(page.GetComboSelection(Content::PickerId), -1);
                  EXPECT_FALSE(Enabled(page, Content::PickerId)) << "a name that is no question";
                  // Entry 1 of three has a neighbour on both sides, so it can move either way even
                  // though its name is unknown.
                  EXPECT_TRUE(Enabled(page, Content::UpId));
                  EXPECT_TRUE(Enabled(page, Content::DownId));
                  SelectEntry(page, 2);
                  EXPECT_EQ(page.GetComboSelection(Content::PickerId), 2);
                  EXPECT_FALSE(Enabled(page, Content::DownId)) << "the last entry is selected";
                  // Picker item 1 is B and list entry 2 is selected, so C becomes B. "Zed" stays
                  // in the list, because only the selected entry is replaced.
                  Choose(page, Content::PickerId, 1);
              }),
              platform::IDOK);
    EXPECT_EQ(Names(object->names), (std::vector<std::string>{"A", "Zed", "B"}));
}

// The group list's four buttons show their pictures (up, down, plus, cross):
// owner-drawn buttons whose picture a drawn item fills, still sending their commands.
TEST_F(InputContentPageTest, TheListButtonsShowTheirPictures)
{
    InputObject* object = AddInput({"A", "B"});
    OnePageSheet<Content> content(sheet);
    EXPECT_EQ(content.Run([&](Window& page) {
                  for (int id : {Content::UpId, Content::DownId, Content::AddId, Content::RemoveId})
                  {
                      // The button type is a value in the low bits of the style, not a single
                      // flag, so it has to be masked out and compared as a whole.
                      const auto style = static_cast<platform::DWORD>(
                          platform::GetWindowLong(page.GetItem(id).GetHandle(), platform::GWL_STYLE));
                      EXPECT_EQ(style & platform::BS_TYPEMASK, static_cast<platform::DWORD>(platform::BS_OWNERDRAW))
                          << id;
                      // The cast gives null when the control is not an IconButton. The assertion
                      // below then leaves the step before the pointer is used; it ends only this
                      // lambda, and the checks after Run still take place.
                      const auto* button = dynamic_cast<const IconButton*>(
                          platform::WindowBase::FromHandle(page.GetItem(id).GetHandle()));
                      ASSERT_NE(button, nullptr) << id;
                      EXPECT_NE(button->GetImage(), nullptr) << id << " has no picture";
                  }
                  // The stored names end with a second A only if the owner-drawn button still
                  // sends its command.
                  dialogtest::Driven<Dialog>::Click(page, Content::AddId);
              }),
              platform::IDOK);
    EXPECT_EQ(Names(object->names), (std::vector<std::string>{"A", "B", "A"}));
}

// Ticking the draw swaps the visible controls at once, while the name the object already has is
// kept next to the draw list.
TEST_F(InputContentPageTest, ARandomDrawHidesTheQuestionChoiceAndIsStoredAsTyped)
{
    InputObject* object = AddInput({"B"});
    OnePageSheet<Content> content(sheet);
    EXPECT_EQ(content.Run([&](Window& page) {
                  // A single name is shown in the question box, and B is the second question,
                  // hence 1.
                  EXPECT_EQ(page.GetComboSelection(Content::QuestionId), 1);
                  EXPECT_FALSE(Shown(page, Content::DrawListId));
                  Tick(page, Content::DrawId, true);
                  EXPECT_FALSE(Shown(page, Content::QuestionId));
                  EXPECT_FALSE(Shown(page, Content::GroupId));
                  EXPECT_TRUE(Shown(page, Content::DrawHintId));
                  page.SetItemText(Content::DrawListId, "A;C");
              }),
              platform::IDOK);
    EXPECT_STREQ(object->randomDraw.GetText(), "A;C");
    EXPECT_EQ(Names(object->names), (std::vector<std::string>{"B"}));
}

TEST_F(InputContentPageTest, TheBackgroundPositionShowsOpacityInsteadOfTheFixedWidth)
{
    // The media is switched on and the opacity starts at 100, so the 40 found at the end can only
    // come from the page.
    InputObject* object = AddInput({"A"});
    object->showMedia = 1;
    object->opacity = 100;
    OnePageSheet<Content> content(sheet);
    EXPECT_EQ(content.Run([&](Window& page) {
                  EXPECT_TRUE(Shown(page, Content::FixedMediaWidthId));
                  EXPECT_FALSE(Shown(page, Content::OpacityId));
                  // The list index is also the stored value: item 2 ends up as mediaPosition 2.
                  Choose(page, Content::PositionId, 2);
                  EXPECT_FALSE(Shown(page, Content::FixedMediaWidthId));
                  EXPECT_TRUE(Shown(page, Content::OpacityId));
                  EXPECT_TRUE(Shown(page, Content::BackgroundModeId));
                  // The percent sign typed after the number does not disturb the reading; 40 is
                  // stored.
                  page.SetItemText(Content::OpacityId, "40 %");
              }),
              platform::IDOK);
    EXPECT_EQ(object->mediaPosition, 2);
    EXPECT_EQ(object->opacity, 40);
}

TEST_F(InputContentPageTest, TwoObjectsShareTheShownBoxesButNotTheirQuestions)
{
    InputObject* first = AddInput({"A"});
    InputObject* second = AddInput({"B"});
    // The two objects differ in this one setting, which is what makes box 7 indeterminate below.
    first->showNumber = 0;
    second->showNumber = 1;
    OnePageSheet<Content> content(sheet);
    EXPECT_EQ(content.Run([&](Window& page) {
                  EXPECT_EQ(page.GetCheckState(7), static_cast<int>(platform::BST_INDETERMINATE));
                  for (int id : {Content::MediaFileId, Content::QuestionId, Content::DrawId})
                      EXPECT_FALSE(Enabled(page, id)) << id;
                  // The text is put into a disabled box on purpose: OK must not copy it into the
                  // objects, and the first one's media file is still empty afterwards.
                  page.SetItemText(Content::MediaFileId, "photo.png");
                  // A box with a definite state is written to both objects, whereas box 7, left
                  // indeterminate, lets each keep its own value.
                  Tick(page, 6, true);
              }),
              platform::IDOK);
    EXPECT_EQ(first->showVariable, 1);
    EXPECT_EQ(second->showVariable, 1);
    EXPECT_EQ(first->showNumber, 0);
    EXPECT_EQ(second->showNumber, 1);
    EXPECT_STREQ(first->mediaFile.GetText(), "");
}

} // namespace

namespace
{

TEST_F(InputContentPageTest, TheQuestionButtonRenamesTheChosenQuestionThroughTheStudy)
{
    InputObject* object = AddInput({"B"});
    OnePageSheet<Content> content(sheet);
    EXPECT_EQ(content.Run([&](Window& page) {
                  ASSERT_TRUE(Enabled(page, Content::QuestionButtonId));
                  // The step is queued before the click because the click opens a modal dialog and
                  // returns only when that has closed. The queued step runs in the meantime, with
                  // the question dialog as the active window, and closes it with OK.
                  static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()).QueueStep([] {
                      Window question(platform::GetActiveWindow());
                      EXPECT_STREQ(question.GetItemText(4).GetText(), "B");
                      question.SetItemText(4, "SATISF");
                      dialogtest::Driven<Dialog>::Click(question, platform::IDOK);
                  });
                  dialogtest::Driven<Dialog>::Click(page, Content::QuestionButtonId);
                  // Back on the page, the box must already offer the new name, before the sheet
                  // itself is accepted.
                  EXPECT_STREQ(GetComboBoxText(page.GetItem(Content::QuestionId).GetHandle(),
                                               page.GetComboSelection(Content::QuestionId))
                                   .GetText(),
                               "SATISF");
              }),
              platform::IDOK);
    // The rename has to reach both sides: the object refers to its question by name, so an old
    // name left here would no longer lead to the question in the survey.
    ASSERT_EQ(object->names.GetCount(), 1);
    EXPECT_STREQ(object->names.GetAt(0).GetText(), "SATISF");
    EXPECT_NE(survey->FindQuestion("SATISF"), nullptr);
}

} // namespace

namespace {

TEST_F(InputContentPageTest, TheZoneLayoutRadiosCarryTheirLabel)
{
    struct Case
    {
        int id;
        const char* text;
    };
    const Case cases[] = {
        {Content::ZoneLayoutLabelId, "Disposition des zones de saisie :"},
        {22, "En vis à vis du libellé"},
        {23, "Sous le libellé"},
    };
    AddInput({"A"});
    OnePageSheet<Content> content(sheet);
    EXPECT_EQ(content.Run([&](Window& page) {
                  for (const Case& c : cases)
                  {
                      // The page's text is converted to UTF-8 before the comparison because the
                      // expected labels contain accented letters.
                      EXPECT_STREQ(page.GetItemText(c.id).ToUTF8().GetText(), c.text) << c.id;
                      EXPECT_TRUE(Shown(page, c.id)) << c.id;
                  }
              }),
              platform::IDOK);
}

} // namespace
