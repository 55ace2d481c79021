/*
 * Checks how a date question's format decides which native boxes an entry opens, and how their
 * values return as the answer text. Each test sets the format on the question, builds an InputDate
 * on it, then runs BeginEntry and EndEntry against a form window. The fifth argument of BeginEntry
 * chooses between the pickers (true) and a plain edit box (false). The boxes are inspected while
 * the entry is open, and the answer is read once EndEntry has stored it.
 */
#include "FormsTestSupport.h"

#include "forms/controls/InputDate.h"

#include "core/time/DateTime.h"
#include "core/time/SystemTime.h"
#include "platform/controls/DateTimePicker.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "survey/Question.h"

using namespace formstest;

namespace {

class InputDateTest : public FormsTest
{
protected:
    // The format is stored before the question is returned, so it is in place when InputDate is
    // constructed. The length passed leaves out the terminating zero.
    Question* AddDate(const char* format)
    {
        Question* q = AddQuestion(TypeDate, "D");
        q->GetRecord().Format.Set(format, static_cast<int>(std::char_traits<char>::length(format)));
        return q;
    }
};

// Reads at most 63 characters, because the buffer also holds the terminating zero. It starts
// zeroed, so a window without text gives an empty string.
std::string WindowText(platform::HWND hwnd)
{
    char text[64] = {};
    platform::GetWindowText(hwnd, text, sizeof text);
    return text;
}

TEST_F(InputDateTest, TimeOnlyFormatOpensTheTimeBoxOverTheWholeWidth)
{
    platform::HWND form = MakeFormWindow();
    InputDate date(AddDate("hh:mm"), 5, 1, EditFrameBox, 0, false, true);
    EXPECT_TRUE(date.HasButton());
    // The picker needs capital H for the 24-hour clock. With "hh" it would show 14:30 as 02:30.
    EXPECT_EQ(Str(date.GetTimeBoxFormat()), "HH:mm");
    date.rect = {20, 30, 120, 51};
    date.SetAnswer("14:30");
    date.BeginEntry(0, form, 0, 0, true, false);
    EXPECT_EQ(date.GetDateBox(), nullptr);
    ASSERT_NE(date.GetTimeBox(), nullptr);
    // The box reaches one pixel past the field on the left and on the right: 20 - 1 = 19 and 120 +
    // 1 = 121. Top and bottom are unchanged.
    EXPECT_EQ(ChildRect(date.GetTimeBox()), (platform::Rect{19, 30, 121, 51}));
    EXPECT_EQ(WindowText(date.GetTimeBox()), "14:30");
    EXPECT_EQ(platform::GetDlgCtrlID(date.GetTimeBox()), 2);
    ASSERT_TRUE(date.EndEntry());
    EXPECT_EQ(Str(date.GetAnswer()), "14:30");
    EXPECT_EQ(date.GetTimeBox(), nullptr);
}

TEST_F(InputDateTest, DateAndTimeShareTheFieldAndJoinWithOneBlank)
{
    platform::HWND form = MakeFormWindow();
    InputDate date(AddDate("jj/mm/aaaa hh:mm"), 16, 1, EditFrameBox, 0, false, true);
    date.rect = {0, 0, 200, 21};
    date.SetAnswer("03/04/2025 10:20");
    date.BeginEntry(0, form, 0, 0, true, false);
    ASSERT_NE(date.GetDateBox(), nullptr);
    ASSERT_NE(date.GetTimeBox(), nullptr);
    // The two boxes meet without a gap or an overlap.
    EXPECT_EQ(ChildRect(date.GetDateBox()).right, ChildRect(date.GetTimeBox()).left);
    EXPECT_EQ(WindowText(date.GetDateBox()), "03/04/2025");
    ASSERT_TRUE(date.EndEntry());
    EXPECT_EQ(Str(date.GetAnswer()), "03/04/2025 10:20");
}

TEST_F(InputDateTest, EmptyAndUnreadableAnswers)
{
    platform::HWND form = MakeFormWindow();
    InputDate date(AddDate("jj/mm/aaaa"), 10, 1, EditFrameBox, 0, false, true);
    date.rect = {0, 0, 200, 21};
    // No answer: the picker holds no value and gives an empty answer back.
    date.BeginEntry(0, form, 0, 0, true, false);
    ASSERT_NE(date.GetDateBox(), nullptr);
    // GDT_NONE is the picker's state without a date, which lets an unanswered question stay empty
    // after the entry closes.
    EXPECT_EQ(platform::SendMessage(date.GetDateBox(), platform::DTM_GETSYSTEMTIME, 0, 0), platform::GDT_NONE);
    ASSERT_TRUE(date.EndEntry());
    EXPECT_EQ(Str(date.GetAnswer()), "");
    // An answer that does not parse opens at the current date.
    date.SetAnswer("bientôt");
    date.BeginEntry(0, form, 0, 0, true, false);
    SYSTEMTIME shown;
    ASSERT_EQ(platform::SendMessage(date.GetDateBox(), platform::DTM_GETSYSTEMTIME, 0,
                                    reinterpret_cast<platform::LPARAM>(&shown)),
              platform::GDT_VALID);
    const DateTime now;
    EXPECT_EQ(shown.wYear, now.year);
    EXPECT_EQ(shown.wMonth, now.month);
    EXPECT_EQ(shown.wDay, now.day);
    ASSERT_TRUE(date.EndEntry());
    // Closing the entry replaces the unreadable text by the date that was shown, even though
    // nobody changed the picker.
    EXPECT_EQ(Str(date.GetAnswer()), Str(now.Format("dd/mm/yyyy")));
}

TEST_F(InputDateTest, WithoutTheButtonTheFieldIsAnEditBox)
{
    platform::HWND form = MakeFormWindow();
    InputDate date(AddDate("jj/mm/aaaa"), 10, 1, EditFrameBox, 0, false, true);
    date.rect = {0, 0, 200, 21};
    date.SetAnswer("01/02/2020");
    date.BeginEntry(0, form, 0, 0, false, false);
    EXPECT_EQ(date.GetDateBox(), nullptr);
    ASSERT_NE(date.GetEditBox(), nullptr);
    EXPECT_EQ(WindowText(date.GetEditBox()), "01/02/2020");
    ASSERT_TRUE(date.EndEntry());
    // Pickers forward Tab and Enter to the form.
    date.BeginEntry(0, form, 0, 0, true, false);
    // Emptied so that the comparison below sees just the two characters sent here.
    ForwardedCharacters().clear();
    platform::SendMessage(date.GetDateBox(), platform::WM_CHAR, 9, 1);
    platform::SendMessage(date.GetDateBox(), platform::WM_CHAR, 13, 1);
    EXPECT_EQ(ForwardedCharacters(), (std::vector<unsigned>{9, 13}));
    EXPECT_TRUE(date.EndEntry());
    // A format with the year alone offers no button, although the other arguments match those of
    // the full date above, apart from the length.
    InputDate plain(AddDate("aaaa"), 4, 1, EditFrameBox, 0, false, true);
    EXPECT_FALSE(plain.HasButton());
}

} // namespace
