/*
 * Covers the text field in its frame styles: its size, the lines, cells and marks it draws, its
 * scanner zone, its code button and its entry through a native edit box. The drawing tests
 * measure, lay out and paint into a recording FormsDC, then compare the recorded texts, lines and
 * boxes with computed positions. The entry tests open an edit box with BeginEntry and store its
 * text with EndEntry. Answers are kept in UTF-8 but drawn and edited in the code page, so the
 * expected strings differ on the two sides.
 */
#include "FormsTestSupport.h"

#include "forms/controls/InputCodeDialogRunner.h"
#include "forms/controls/InputEdit.h"
#include "sheets/ScannerItem.h"

#include "core/Service.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "survey/files/Dictionary.h"
#include "survey/Question.h"

#include <optional>

using namespace formstest;

namespace {

class InputEditTest : public FormsTest
{
};

// The code dialog double: answers what the test set, and records what it was given.
class CodeDialogDouble : public InputCodeDialogRunner
{
public:
    // BeginEntry reaches this through the installed service. The current text is recorded so that
    // a test can check what the field handed over.
    std::optional<String> Run(Dictionary&, const String& current) override
    {
        ++runs;
        given = current;
        return answer;
    }
    // A string replaces the field's text, even when it is empty. No value leaves the text as it
    // was.
    std::optional<String> answer;
    String given;
    // Lets a test show that the dialog was not run, by comparing the count before and after.
    int runs = 0;
};

TEST_F(InputEditTest, Geometry)
{
    Question* q = AddQuestion(TypeText, "T");
    Dictionary codes(String(""), false);
    struct Case
    {
        int frameStyle;
        bool fixedWidth;
        bool withButton;
        int minimum;
        int height;
    };
    // The comb's 123 is ten cells of 12 plus 3: one closing pixel and one pixel of margin on each
    // side. The code button adds 15 to the box, 14 + 15 = 29. The ruled field of fixed width needs
    // 60 + 6 + 2 = 68.
    const Case cases[] = {
        {EditFrameComb, true, false, 123, 22},
        {EditFrameBox, false, false, 14, 21},
        {EditFrameBox, false, true, 29, 21},
        {EditFrameLines, true, false, (6 * 10) + 6 + 2, 21},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.frameStyle);
        InputEdit edit(q, 10, 1, c.frameStyle, 0, c.fixedWidth, true, c.withButton ? &codes : nullptr);
        FormsDC dc;
        EXPECT_EQ(edit.GetMinimumWidth(dc), c.minimum);
        edit.rect = {0, 0, 300, 0};
        edit.Layout(dc);
        EXPECT_EQ(edit.rect.Height(), c.height);
        // A field of fixed width shrinks to its minimum although 300 is offered. The others keep
        // the width they were given.
        EXPECT_EQ(edit.rect.right, c.fixedWidth ? c.minimum : 300);
    }
}

TEST_F(InputEditTest, OneRuledLinePerTextLine)
{
    Question* q = AddQuestion(TypeText, "T");
    for (int lines : {1, 3})
    {
        SCOPED_TRACE(lines);
        InputEdit edit(q, 10, lines, EditFrameLines, 0, false, false, nullptr);
        edit.rect = {20, 40, 220, 0};
        FormsDC dc;
        edit.Layout(dc);
        edit.Paint(dc);
        ASSERT_EQ(dc.lines.size(), static_cast<std::size_t>(lines));
        for (int i = 0; i < lines; ++i)
        {
            const FormsDC::Line& line = dc.lines[static_cast<std::size_t>(i)];
            // The first rule lies at 41 + 10 + 3 = 54, counted from one pixel inside the top edge
            // of 40. Each further text line adds 13, giving 67 and 80.
            EXPECT_EQ(line.from.y, 41 + 10 + 3 + 13 * i);
            EXPECT_EQ(line.to.y, line.from.y);
            // The rules stop one pixel inside the field, whose edges are at 20 and 220.
            EXPECT_EQ(line.from.x, 21);
            EXPECT_EQ(line.to.x, 219);
        }
    }
}

// Away from its entry box a field shows what was typed: tags as letters in
// the field's own font, accented letters as one character each.
TEST_F(InputEditTest, AnUnfocusedFieldShowsTheTextAsTyped)
{
    Question* q = AddQuestion(TypeText, "T");
    struct Case
    {
        const char* answer; // UTF-8, as stored
        const char* shown;  // the code page, as drawn
    };
    const Case cases[] = {
        {"<b>gras</b>", "<b>gras</b>"},
        {"a <i>b</i> \xC3\xA9t\xC3\xA9", "a <i>b</i> \xE9t\xE9"},
        {"<font color=red>x</font>", "<font color=red>x</font>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.shown);
        InputEdit edit(q, 40, 1, EditFrameBox, 0, false, false, nullptr);
        edit.rect = {0, 0, 600, 0};
        edit.SetAnswer(String(c.answer));
        FormsDC dc;
        edit.Layout(dc);
        edit.Paint(dc);
        std::string drawn;
        for (const FormsDC::Text& text : dc.texts)
        {
            // The pieces are joined, so the check holds however many texts the drawing is split
            // into.
            drawn += text.text;
            // A style other than 0 would mean that a tag had been applied as formatting instead of
            // being shown as letters.
            EXPECT_EQ(text.style, 0);
        }
        EXPECT_EQ(drawn, c.shown);
        EXPECT_EQ(Str(edit.GetAnswer()), c.answer) << "the stored text keeps its tags";
    }
}

// An outline of -1 stands for a box without one. Such boxes are left out, so fills and backgrounds
// do not count as cells.
int CountOutlinedCells(const FormsDC& dc)
{
    int n = 0;
    for (const FormsDC::Box& box : dc.boxes)
        n += box.outline != -1;
    return n;
}

TEST_F(InputEditTest, CombPlacesTheAnswerByItsAlignment)
{
    Question* q = AddQuestion(TypeNumeric, "N");
    struct Case
    {
        int alignment;
        int firstCell;
    };
    // Three digits in ten cells leave seven free. Alignment 2 puts all seven in front, alignment 1
    // puts 7 / 2 = 3 in front, and alignment 0 puts none.
    for (const Case& c : {Case{2, 7}, Case{1, 3}, Case{0, 0}})
    {
        SCOPED_TRACE(c.alignment);
        InputEdit edit(q, 10, 1, EditFrameComb, c.alignment, true, false, nullptr);
        edit.SetAnswer("123");
        FormsDC dc;
        edit.GetMinimumWidth(dc);
        edit.rect = {0, 0, 0, 0};
        edit.Layout(dc);
        edit.Paint(dc);
        // Empty cells are outlined too, while the text count below shows that nothing is written
        // in them.
        EXPECT_EQ(CountOutlinedCells(dc), 10);
        const platform::Rect frame{1, 1, edit.rect.right - 1, edit.rect.bottom - 1};
        // The same inner frame and cell width as the drawing uses. At the minimum width of 123 the
        // frame is 121 wide, so a cell is (121 - 1) / 10 = 12.
        const int cw = (frame.Width() - 1) / 10;
        ASSERT_EQ(dc.texts.size(), 3u);
        for (int k = 0; k < 3; ++k)
        {
            const FormsDC::Text& t = dc.texts[static_cast<std::size_t>(k)];
            EXPECT_EQ(t.text, std::string(1, static_cast<char>('1' + k)));
            const int cell = c.firstCell + k;
            // Centres a character 10 wide in a cell of cw + 1 pixels, both borders included. With
            // alignment 2 the first digit is at 1 + 7 * 12 + 1 = 86.
            EXPECT_EQ(t.x, frame.left + cell * cw + (cw + 1 - 10) / 2);
            // Base line at (cap height + cell bottom + cell top) / 2, cap height 10 - 3.
            const int ch = frame.Height() - 1;
            EXPECT_EQ(t.y, (7 + frame.top + ch + 1 + frame.top) / 2);
        }
    }
}

TEST_F(InputEditTest, CombGivesAnAccentedLetterOneCell)
{
    Question* q = AddQuestion(TypeText, "T");
    InputEdit edit(q, 4, 1, EditFrameComb, 2, true, false, nullptr);
    // Five bytes but three characters. Counting bytes would overflow the four cells and split each
    // accented letter in two.
    edit.SetAnswer(String("\xC3\xA9t\xC3\xA9"));
    FormsDC dc;
    edit.GetMinimumWidth(dc);
    edit.rect = {0, 0, 0, 0};
    edit.Layout(dc);
    edit.Paint(dc);
    ASSERT_EQ(dc.texts.size(), 3u);
    EXPECT_EQ(dc.texts[0].text, "\xE9");
    EXPECT_EQ(dc.texts[1].text, "t");
    EXPECT_EQ(dc.texts[2].text, "\xE9");
    const int cw = (edit.rect.Width() - 2 - 1) / 4;
    // Three characters aligned to the right in four cells leave the first cell empty, so the text
    // starts one cell width in.
    EXPECT_EQ(dc.texts[0].x, 1 + cw + (cw + 1 - 10) / 2);
}

TEST_F(InputEditTest, DatePatternShowsItsSeparatorsWithoutCells)
{
    Question* q = AddQuestion(TypeDate, "D");
    InputEdit edit(q, 10, 1, EditFrameComb, 0, true, false, nullptr);
    // Set before measuring and painting. The two slashes take up two of the ten positions, which
    // leaves eight cells.
    edit.pattern = "jj/mm/aaaa";
    FormsDC dc;
    edit.GetMinimumWidth(dc);
    edit.rect = {0, 0, 0, 0};
    edit.Layout(dc);
    edit.Paint(dc);
    EXPECT_EQ(CountOutlinedCells(dc), 8);
    // No answer was given, so the separators are the only texts drawn.
    ASSERT_EQ(dc.texts.size(), 2u);
    EXPECT_EQ(dc.texts[0].text, "/");
    EXPECT_EQ(dc.texts[1].text, "/");
    EXPECT_LT(dc.texts[0].x, dc.texts[1].x);
}

// The corner marks' arms are 1.5 millimetres on the screen the form is shown on.
TEST_F(InputEditTest, CornerMarksFollowTheScreensPixelsPerInch)
{
    Question* q = AddQuestion(TypeText, "T");
    const ScreenPixelsPerInchX screen;
    // An arm is the resolution times 1.5 / 25.4, rounded to the nearest pixel: 96 gives 5.67, so
    // 6; 120 gives 7.09, so 7; 144 gives 8.50, so 9.
    const struct
    {
        int perInch;
        int arm;
    } cases[] = {{96, 6}, {120, 7}, {144, 9}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.perInch);
        screen.Set(c.perInch);
        InputEdit edit(q, 5, 1, EditFrameCorners, 0, false, false, nullptr);
        edit.lineColour = 0;
        edit.rect = {20, 40, 220, 0};
        FormsDC dc;
        edit.Layout(dc);
        edit.Paint(dc);
        // Four corners with two arms each.
        ASSERT_EQ(dc.lines.size(), 8u);
        // The top-left mark: down the left side, then along the top.
        EXPECT_EQ(dc.lines[0].from.y - dc.lines[0].to.y, c.arm);
        EXPECT_EQ(dc.lines[1].to.x - dc.lines[1].from.x, c.arm);
    }
}

TEST_F(InputEditTest, ScannerZoneHasABorderForTheBox)
{
    Question* q = AddQuestion(TypeText, "T");
    for (int style : {EditFrameNone, EditFrameLines, EditFrameBox, EditFrameComb, EditFrameCorners})
    {
        SCOPED_TRACE(style);
        InputEdit edit(q, 5, 1, style, 0, false, false, nullptr);
        edit.rect = {10, 10, 60, 31};
        ScannerItems items;
        edit.AddScannerZones(items, 0, 0, 0);
        ASSERT_EQ(items.GetCount(), 1);
        // The border flag is set for the box style alone, not for the comb, although the comb also
        // draws outlines.
        EXPECT_EQ(items.GetAt(0).border, style == EditFrameBox);
        EXPECT_EQ(items.GetAt(0).rect, edit.rect);
    }
}

TEST_F(InputEditTest, ButtonOnlyWithACodeListAndItsRightmostPixels)
{
    Question* q = AddQuestion(TypeCode, "C");
    Dictionary codes(String(""), false);
    InputEdit without(q, 5, 1, EditFrameBox, 0, false, true, nullptr);
    // Has the code list, but the argument before it turns the button off. The button needs both.
    InputEdit refused(q, 5, 1, EditFrameBox, 0, false, false, &codes);
    InputEdit with(q, 5, 1, EditFrameBox, 0, false, true, &codes);
    for (InputEdit* edit : {&without, &refused, &with})
        edit->rect = {0, 0, 100, 21};
    EXPECT_FALSE(without.HitButton({90, 5}));
    EXPECT_FALSE(refused.HitButton({90, 5}));
    // In a field 100 wide the button covers x from 84 to 99, which is 16 pixels. 83 is the first
    // miss.
    EXPECT_TRUE(with.HitButton({84, 5}));
    EXPECT_TRUE(with.HitButton({99, 20}));
    EXPECT_FALSE(with.HitButton({83, 5}));
}

TEST_F(InputEditTest, EnterGoesToTheFormWithoutLineBreaks)
{
    Question* q = AddQuestion(TypeText, "T");
    for (bool noBreaks : {true, false})
    {
        SCOPED_TRACE(noBreaks);
        platform::HWND form = MakeFormWindow();
        InputEdit edit(q, 20, 3, EditFrameBox, 0, false, false, nullptr);
        edit.noCarriageReturn = noBreaks;
        edit.rect = {10, 10, 210, 60};
        edit.SetAnswer("ab");
        edit.BeginEntry(0, form, 0, 0, false, false);
        ASSERT_NE(edit.GetEditBox(), nullptr);
        EXPECT_NE(platform::SendMessage(edit.GetEditBox(), platform::WM_GETDLGCODE, 0, 0) & platform::DLGC_WANTALLKEYS, 0);
        platform::SendMessage(edit.GetEditBox(), platform::WM_CHAR, 13, 1);
        platform::SendMessage(edit.GetEditBox(), platform::WM_CHAR, 9, 1);
        // Tab goes to the form in both cases. Enter goes there when line breaks are off; otherwise
        // the edit box keeps it and inserts a break.
        EXPECT_EQ(ForwardedCharacters(), noBreaks ? (std::vector<unsigned>{13, 9}) : (std::vector<unsigned>{9}));
        ASSERT_TRUE(edit.EndEntry());
        // The break lands after "ab", so the entry opened with the caret at the end and nothing
        // selected. Selected text would have been replaced.
        EXPECT_EQ(Str(edit.GetAnswer()), noBreaks ? "ab" : "ab\r\n");
        EXPECT_EQ(edit.GetEditBox(), nullptr);
        // Once the box is gone there is nothing to read, and a second call reports failure.
        EXPECT_FALSE(edit.EndEntry());
    }
}

TEST_F(InputEditTest, AccentedTextsComeBackUnchanged)
{
    Question* q = AddQuestion(TypeText, "T");
    platform::HWND form = MakeFormWindow();
    InputEdit edit(q, 20, 1, EditFrameBox, 0, false, false, nullptr);
    edit.rect = {10, 10, 210, 31};
    const String utf8("\xC3\xA9t\xC3\xA9");
    edit.SetAnswer(utf8);
    edit.BeginEntry(0, form, 0, 0, false, false);
    char shown[16] = {};
    platform::GetWindowText(edit.GetEditBox(), shown, sizeof shown);
    // The edit box holds three code page characters for the five stored bytes. EndEntry must
    // convert them back.
    EXPECT_EQ(std::string(shown), "\xE9t\xE9");
    ASSERT_TRUE(edit.EndEntry());
    EXPECT_EQ(Str(edit.GetAnswer()), Str(utf8));

    // Refused once: shown again wholly selected, and read back the same.
    edit.SetRejectedText(String("\xC3\xA0 refaire"));
    edit.BeginEntry(0, form, 0, 0, false, false);
    platform::GetWindowText(edit.GetEditBox(), shown, sizeof shown);
    EXPECT_EQ(std::string(shown), "\xE0 refaire");
    platform::DWORD start = 0, end = 0;
    platform::SendMessage(edit.GetEditBox(), platform::EM_GETSEL, reinterpret_cast<platform::WPARAM>(&start),
                          reinterpret_cast<platform::LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    // Nine characters as the edit box counts them. The same text is ten bytes in UTF-8.
    EXPECT_EQ(end, 9u);
    ASSERT_TRUE(edit.EndEntry());
    EXPECT_EQ(Str(edit.GetAnswer()), "\xC3\xA0 refaire");
    EXPECT_TRUE(edit.GetRejectedText().IsEmpty());
}

TEST_F(InputEditTest, BelowFlagOpensAboveNearTheBottomOfTheScreen)
{
    Question* q = AddQuestion(TypeText, "T");
    platform::HWND form = MakeFormWindow();
    struct Case
    {
        int top;
        int expectedTop;
    };
    // The control is 21 high: the box goes below it, unless it would pass 1024 - 28.
    for (const Case& c : {Case{100, 121}, Case{1000, 979}})
    {
        SCOPED_TRACE(c.top);
        InputEdit edit(q, 20, 1, EditFrameBox, 0, false, false, nullptr);
        edit.rect = {10, c.top, 210, c.top + 21};
        edit.BeginEntry(0, form, 0, 0, false, true);
        ASSERT_NE(edit.GetEditBox(), nullptr);
        const platform::Rect box = ChildRect(edit.GetEditBox());
        EXPECT_EQ(box.top, c.expectedTop);
        // The box is three pixels wider than the field on either side: 10 - 3 = 7 and 210 + 3 =
        // 213.
        EXPECT_EQ(box.left, 7);
        EXPECT_EQ(box.right, 213);
        EXPECT_TRUE(edit.EndEntry());
    }
}

TEST_F(InputEditTest, CodeFieldButtonRunsTheCodeDialog)
{
    Question* q = AddQuestion(TypeCode, "C");
    Dictionary codes(String(""), false);
    CodeDialogDouble dialog;
    // Declared after the dialog, so it is destroyed first and the service does not outlast the
    // object it points to.
    ScopedService<InputCodeDialogRunner> installed(&dialog);
    platform::HWND form = MakeFormWindow();
    struct Case
    {
        std::optional<String> answer;
        const char* expected;
    };
    // The three outcomes of the dialog: a chosen code, an emptied field, and no value, which keeps
    // "old".
    const Case cases[] = {{String("A12"), "A12"}, {String(""), ""}, {std::nullopt, "old"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        InputEdit edit(q, 5, 1, EditFrameBox, 0, false, true, &codes);
        edit.rect = {0, 0, 100, 21};
        edit.SetAnswer("old");
        // Set before BeginEntry, because the dialog runs inside that call and its result is
        // already in the box when the call returns.
        dialog.answer = c.answer;
        edit.BeginEntry(0, form, 0, 0, true, false);
        EXPECT_EQ(Str(dialog.given), "old");
        char shown[16] = {};
        platform::GetWindowText(edit.GetEditBox(), shown, sizeof shown);
        EXPECT_EQ(std::string(shown), c.expected);
        ASSERT_TRUE(edit.EndEntry());
        EXPECT_EQ(Str(edit.GetAnswer()), c.expected);
    }
    // Without the button flag the dialog stays closed.
    const int runs = dialog.runs;
    InputEdit edit(q, 5, 1, EditFrameBox, 0, false, true, &codes);
    edit.rect = {0, 0, 100, 21};
    edit.BeginEntry(0, form, 0, 0, false, false);
    EXPECT_EQ(dialog.runs, runs);
    EXPECT_TRUE(edit.EndEntry());
}

} // namespace
