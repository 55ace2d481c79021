/*
 * Exercises the combo, the group of combos and the list through which categories of a question are
 * chosen. The tests build a question and a control on it, then lay out and paint into a recording
 * FormsDC, or open an entry in a form window, or do both. Messages go to the native box between
 * BeginEntry and EndEntry, and the stored answer is read after EndEntry. In the combos and in the
 * single-choice list, row 0 is the empty entry, so category n sits on row n.
 */
#include "FormsTestSupport.h"

#include "forms/controls/InputCombo.h"
#include "forms/controls/InputCombos.h"
#include "forms/controls/InputList.h"

#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "survey/Question.h"
#include "tests/support/SurveyAnswers.h"

#include <memory>

using namespace formstest;
using platform::SendMessage;

namespace {

class InputChoiceTest : public FormsTest
{
};

// CB_GETCURSEL answers -1 when nothing is selected, so a result of 0 means that the empty entry
// itself is selected.
int Selection(platform::HWND combo)
{
    return static_cast<int>(SendMessage(combo, platform::CB_GETCURSEL, 0, 0));
}

TEST_F(InputChoiceTest, ComboListShowsTenCategoriesAndTheEmptyEntry)
{
    platform::HWND form = MakeFormWindow();
    struct Case
    {
        int categories;
        int rows;
    };
    // The rows are the field itself, the empty entry and at most ten categories: 15 categories
    // give 1 + 1 + 10 = 12 rows, and 3 categories give 1 + 1 + 3 = 5.
    for (const Case& c : {Case{15, 12}, Case{3, 5}})
    {
        SCOPED_TRACE(c.categories);
        Question* q = AddClosed(TypeClosed, "Q", c.categories);
        InputCombo combo(q, nullptr, false, false, true, false);
        FormsDC dc;
        combo.rect = {10, 10, 0, 0};
        combo.Layout(dc);
        ASSERT_EQ(combo.rect.Height(), 21);
        const platform::Rect entry = combo.GetEntryRect(4, 6);
        EXPECT_EQ(entry.Height(), 21 * c.rows);
        EXPECT_EQ(entry.top, 4);
        EXPECT_EQ(entry.left, 6);
        combo.BeginEntry(0, form, 0, 0, false, false);
        ASSERT_NE(combo.GetComboBox(), nullptr);
        // The limit of ten concerns the height alone. With 15 categories the box still holds 16
        // entries.
        EXPECT_EQ(SendMessage(combo.GetComboBox(), platform::CB_GETCOUNT, 0, 0), c.categories + 1);
        // The window is one field high; the rest of its creation height is the list's.
        platform::Rect field;
        platform::GetWindowRect(combo.GetComboBox(), &field);
        platform::Rect list;
        SendMessage(combo.GetComboBox(), platform::CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<platform::LPARAM>(&list));
        // Both rectangles are in screen coordinates, so they compare directly: the list starts
        // exactly where the field ends.
        EXPECT_EQ(list.top, field.bottom);
        EXPECT_TRUE(combo.EndEntry());
    }
}

TEST_F(InputChoiceTest, NumberedComboDrawsTheCaptionAndStoresTheLabel)
{
    Question* q = AddClosed(TypeClosed, "Q", 12);
    InputCombo combo(q, nullptr, true, false, true, false);
    combo.SetAnswer("c3");
    FormsDC dc;
    // The rectangle starts empty, so the width checked below comes from measuring the captions and
    // not from the test.
    combo.rect = {0, 0, 0, 0};
    combo.GetMinimumWidth(dc);
    combo.Layout(dc);
    // The widest caption "12.c12" is 60 wide, plus 24 with the arrow.
    EXPECT_EQ(combo.rect.Width(), 84);
    combo.Paint(dc);
    ASSERT_EQ(dc.texts.size(), 1u);
    // Twelve categories need two digits, hence "03." for the third one. The number belongs to the
    // drawing, and the answer stays the bare label.
    EXPECT_EQ(dc.texts[0].text, "03.c3");
    EXPECT_EQ(Str(combo.GetAnswer()), "c3");
    // The drop button on the screen, none on paper.
    bool grey = false;
    for (const FormsDC::Box& box : dc.boxes)
        grey = grey || box.fill == 0xC0C0C0;
    EXPECT_TRUE(grey);
}

TEST_F(InputChoiceTest, ComboEntryReadsTheChosenCategory)
{
    platform::HWND form = MakeFormWindow();
    Question* q = AddClosed(TypeClosed, "Q", 4);
    InputCombo combo(q, nullptr, true, false, true, false);
    combo.rect = {10, 10, 110, 31};
    combo.SetAnswer("c2");
    combo.BeginEntry(0, form, 0, 0, false, false);
    // The second category is on row 2 because the empty entry takes row 0.
    EXPECT_EQ(Selection(combo.GetComboBox()), 2);
    platform::SetFocus(combo.GetComboBox());
    EXPECT_TRUE(combo.HasFocus());
    // With four categories a '4' cannot begin a longer number, so this one key makes the choice
    // without waiting for a second digit.
    EXPECT_FALSE(combo.TypeKey('4', false));
    EXPECT_EQ(Selection(combo.GetComboBox()), 4);
    ASSERT_TRUE(combo.EndEntry());
    // The combo is numbered, yet the label is stored without its number.
    EXPECT_EQ(Str(combo.GetAnswer()), "c4");
    // The empty entry stores an empty answer.
    combo.BeginEntry(0, form, 0, 0, false, false);
    SendMessage(combo.GetComboBox(), platform::CB_SETCURSEL, 0, 0);
    ASSERT_TRUE(combo.EndEntry());
    EXPECT_EQ(Str(combo.GetAnswer()), "");
}

TEST_F(InputChoiceTest, ComboForwardsEveryCharacterAndStopsNumbers)
{
    platform::HWND form = MakeFormWindow();
    Question* q = AddQuestion(TypeClosed, "Q", "pomme;poire;kiwi");
    InputCombo combo(q, nullptr, false, false, true, false);
    combo.rect = {10, 10, 110, 31};
    combo.BeginEntry(0, form, 0, 0, false, false);
    platform::HWND box = combo.GetComboBox();
    // DLGC_WANTALLKEYS keeps dialog handling from taking Tab and Enter before the box gets them,
    // which the forwarding of 9 and 13 below relies on.
    EXPECT_NE(SendMessage(box, platform::WM_GETDLGCODE, 0, 0) & platform::DLGC_WANTALLKEYS, 0);
    for (unsigned c : {unsigned('2'), 9u, 13u, 32u})
        SendMessage(box, platform::WM_CHAR, c, 0x10001);
    // The digit reached the form but did not move the selection. Choosing by number goes through
    // TypeKey, as in the test above.
    EXPECT_EQ(Selection(box), 0);
    SendMessage(box, platform::WM_CHAR, 'k', 0x10001);
    EXPECT_EQ(ForwardedCharacters(), (std::vector<unsigned>{'2', 9, 13, 32, 'k'}));
    // A letter still selects by its first letter.
    EXPECT_EQ(Selection(box), 3);
    EXPECT_TRUE(combo.EndEntry());
}

TEST_F(InputChoiceTest, CombosStoreEachCategoryOnceAndTypeIntoTheFirstFreeSlot)
{
    platform::HWND form = MakeFormWindow();
    Question* q = AddQuestion(TypeMultiple, "Q", "A;B;C", 3);
    InputCombos combos(q, nullptr, false);
    // Each slot is a complete combo on the same question, and the group takes ownership of it.
    for (int slot = 0; slot < 3; ++slot)
        combos.AddCell(0, slot, std::make_unique<InputCombo>(q, nullptr, false, false, true, false));
    ASSERT_EQ(combos.GetSlotCount(), 3);
    FormsDC dc;
    combos.rect = {0, 0, 600, 0};
    combos.Layout(dc);
    EXPECT_GT(combos.rect.Height(), 21);
    EXPECT_EQ(combos.GetSlot(1)->margins, (platform::Rect{3, 3, 3, 3}));

    combos.BeginEntry(0, form, 0, 0, false, false);
    SendMessage(combos.GetSlot(0)->GetComboBox(), platform::CB_SETCURSEL, 1, 0);
    // Slots 0 and 2 both choose row 1, which is "A", with slot 1 left empty between them. The
    // answer must hold "A" once and show no trace of the gap.
    SendMessage(combos.GetSlot(2)->GetComboBox(), platform::CB_SETCURSEL, 1, 0);
    ASSERT_TRUE(combos.EndEntry());
    EXPECT_EQ(Str(combos.GetAnswer()), "A");

    // The answer is given to the group, and its one category lands in slot 0. Slots 1 and 2 stay
    // free for the key typed below.
    combos.SetAnswer("A");
    combos.Paint(dc);
    EXPECT_EQ(Str(combos.GetSlot(0)->GetAnswer()), "A");
    combos.BeginEntry(0, form, 0, 0, false, false);
    EXPECT_EQ(Selection(combos.GetSlot(0)->GetComboBox()), 1);
    // Slot 0 is taken, so the key goes to slot 1 and selects row 2, "B". Slot 2 must remain on its
    // empty entry.
    EXPECT_FALSE(combos.TypeKey('2', false));
    EXPECT_EQ(Selection(combos.GetSlot(1)->GetComboBox()), 2);
    EXPECT_EQ(Selection(combos.GetSlot(2)->GetComboBox()), 0);
    combos.SetFocus(true);
    EXPECT_TRUE(combos.HasFocus());
    EXPECT_TRUE(combos.MoveFocus(1));
    EXPECT_TRUE(combos.GetSlot(1)->HasFocus());
    // A move of 5 leads outside the three slots and is refused.
    EXPECT_FALSE(combos.MoveFocus(5));
    ASSERT_TRUE(combos.EndEntry());
    EXPECT_EQ(Str(combos.GetAnswer()), "A ; B");

    combos.BeginEntry(0, form, 0, 0, false, false);
    // A blank empties every slot. If it cleared just one, "A" or "B" would come back from
    // EndEntry.
    combos.TypeKey(' ', false);
    ASSERT_TRUE(combos.EndEntry());
    EXPECT_EQ(Str(combos.GetAnswer()), "");
}

TEST_F(InputChoiceTest, SingleListStartsWithTheEmptyLine)
{
    Question* single = AddQuestion(TypeClosed, "Q1", "a;b");
    Question* multiple = AddQuestion(TypeMultiple, "Q2", "a;b", 2);
    InputList one(single, nullptr, true, false, false);
    InputList several(multiple, nullptr, false, false, false);
    // The empty line of the single-choice list carries no number, so the numbering still starts at
    // the first category. A multiple-choice list has no such line, since it can be left with
    // nothing selected.
    EXPECT_EQ(Str(one.GetCaptionLines()), "\r\n1.a\r\n2.b\r\n");
    EXPECT_EQ(Str(several.GetCaptionLines()), "a\r\nb\r\n");
    FormsDC dc;
    one.rect = {0, 0, 0, 0};
    one.Layout(dc);
    // Each line is 13 high, with 8 added for the whole list: 3 * 13 + 8 = 47 here, and 34 for the
    // two lines below.
    EXPECT_EQ(one.rect.Height(), 3 * 13 + 8);
    several.rect = {0, 0, 0, 0};
    several.Layout(dc);
    EXPECT_EQ(several.rect.Height(), 2 * 13 + 8);
}

TEST_F(InputChoiceTest, HighlightFollowsTheShownRows)
{
    Question* gate = AddQuestion(TypeClosed, "Q1", "oui;non");
    // Observation 0 answers 2 ("non"), so the condition "Q1 = 1" fails and the second category,
    // "b", is hidden. That leaves two rows, "a" and "c".
    studytest::SetCodes(*gate, {2, 1, 1});
    Question* q = AddQuestion(TypeMultiple, "Q2", "a;b;c", 3);
    q->GetRecord().RestrictionMod = String("2=Q1 = 1");
    InputList list(q, nullptr, false, true, false);
    list.currentObservation = 0;
    list.SetAnswer("c");
    list.colour = 0x0000FF;
    FormsDC dc;
    list.rect = {0, 0, 0, 0};
    list.Layout(dc);
    EXPECT_EQ(list.rect.Height(), 2 * 13 + 8);
    list.Paint(dc);
    // Points into dc.texts, so its checks come before the second Paint, which draws into the same
    // dc.
    const FormsDC::Text* highlight = nullptr;
    for (const FormsDC::Text& t : dc.texts)
        if (t.style & 4)
            highlight = &t;
    ASSERT_NE(highlight, nullptr);
    EXPECT_EQ(highlight->text, "c");
    EXPECT_EQ(highlight->colour, 0x0000FF);
    // "c" is the third category but the second shown row, so one row of 13 precedes it: 4 + 13 +
    // 10 = 27. Counting the hidden category would give 40.
    EXPECT_EQ(highlight->y, 4 + 13 + 10);
    EXPECT_EQ(Str(list.GetAnswer()), "c");

    // An answer naming the hidden category is cleared by the drawing.
    list.SetAnswer("b");
    list.Paint(dc);
    EXPECT_EQ(Str(list.GetAnswer()), "");
}

TEST_F(InputChoiceTest, ListEntrySelectsAndReadsBack)
{
    platform::HWND form = MakeFormWindow();
    Question* q = AddQuestion(TypeMultiple, "Q", "a;b;c", 3);
    InputList list(q, nullptr, false, false, false);
    list.rect = {10, 10, 110, 60};
    list.SetAnswer("b");
    list.BeginEntry(0, form, 0, 0, false, false);
    ASSERT_NE(list.GetListBox(), nullptr);
    EXPECT_NE(platform::GetWindowLongPtr(list.GetListBox(), platform::GWL_STYLE) & platform::LBS_MULTIPLESEL, 0);
    // In a multiple-choice list a typed number adds to the selection, so "b" stays selected beside
    // "c".
    EXPECT_FALSE(list.TypeKey('3', false));
    ASSERT_TRUE(list.EndEntry());
    EXPECT_EQ(Str(list.GetAnswer()), "b ; c");

    Question* single = AddQuestion(TypeClosed, "S", "a;b;c");
    InputList one(single, nullptr, false, false, false);
    one.rect = {10, 10, 110, 60};
    one.SetAnswer("b");
    one.BeginEntry(0, form, 0, 0, false, false);
    // Here the empty line shifts the rows, so "b" is on row 2. The blank typed next leaves an
    // empty answer.
    EXPECT_EQ(SendMessage(one.GetListBox(), platform::LB_GETCURSEL, 0, 0), 2);
    one.TypeKey(' ', false);
    ASSERT_TRUE(one.EndEntry());
    EXPECT_EQ(Str(one.GetAnswer()), "");
}

} // namespace
