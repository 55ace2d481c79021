/*
 * Shows a typed answer inside one of several frames and swaps it for a native edit box during
 * entry. Layout sizes the control from the font and the line count, and Paint draws with the same
 * margins, so the two must change together. BeginEntry fills the box and EndEntry takes its text
 * back and destroys it. The editBox handle is the shared state: while it is set, Paint leaves the
 * field to the window and draws just the drop button.
 */
#include "forms/controls/InputEdit.h"

#include "forms/controls/InputCodeDialogRunner.h"
#include "forms/controls/InputDrawing.h"
#include "forms/controls/InputWindows.h"
#include "sheets/ScannerItem.h"

#include "core/draw/ScreenUnits.h"
#include "core/Service.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "survey/Question.h"
#include "platform/gdi/GdiObjects.h"
#include "ui/draw/DC.h"
#include "ui/draw/Pen.h"

#include <algorithm>
#include <memory>

using platform::Rect;

namespace {

// The screen room a native window may take before it opens above its field.
constexpr int InputEditScreenMargin = 28;
constexpr int InputEditButtonWidth = 15;

bool IsDateSeparator(char c)
{
    return c == ' ' || c == '/' || c == ':';
}

} // namespace

// Characters and lines are raised to at least 1 because PaintComb divides by them. A comb has a
// fixed width whatever the caller asks, as its cells need a known size.
InputEdit::InputEdit(Question* question, int characters, int lines, int frameStyle, int alignment,
                     bool fixedWidth, bool buttonAllowed, Dictionary* codeList)
    : InputItem(question, nullptr, false, false), characters(std::max(1, characters)), lines(std::max(1, lines)),
      frameStyle(frameStyle), fixedWidth(fixedWidth || frameStyle == EditFrameComb),
      button(buttonAllowed && codeList != nullptr), codeList(codeList)
{
    this->alignment = alignment;
    wrap = this->lines > 1;
    // What the field shows when it is not being typed into is what was typed.
    plainText = true;
    // The base counts the categories of a closed question; a typed field offers none.
    categoryCount = 0;
}

InputEdit::~InputEdit()
{
    CloseEditBox();
}

void InputEdit::CloseEditBox()
{
    if (editBox)
        platform::DestroyWindow(editBox);
    editBox = nullptr;
}

int InputEdit::TextHeight(DC& dc)
{
    return dc.GetTextMetrics(font).height;
}

int InputEdit::GetMinimumWidth(DC& dc)
{
    // Half the text height stands for the width of one character. With a height of 16, a comb of 5
    // cells takes (8 + 6) * 5 + 1 + 2 = 73 pixels: the 1 closes the last cell and the 2 is the
    // frame's inset on both sides. Without a fixed width, room for one character is enough.
    int w = TextHeight(dc) / 2;
    if (frameStyle == EditFrameComb)
        w += 6;
    if (fixedWidth)
        w *= characters;
    w += frameStyle == EditFrameComb ? 1 : 6;
    w += 2;
    if (button)
        w += InputEditButtonWidth;
    minimumWidth = w;
    return w;
}

void InputEdit::Layout(DC& dc)
{
    // A fixed width from GetMinimumWidth already includes the button, so the rectangle is narrowed
    // here only when its width comes from the caller, and widened again at the end.
    const bool narrowed = button && !fixedWidth;
    if (narrowed)
        rect.right -= InputEditButtonWidth;
    if (fixedWidth)
        rect.right = rect.left + (minimumWidth > 0 ? minimumWidth : GetMinimumWidth(dc));
    const int h = TextHeight(dc);
    // Comb rows need one closing line and a 1-pixel inset on both sides, hence the 3; other frames
    // keep 4 pixels above and below the text, hence the 8.
    const int height = frameStyle == EditFrameComb ? (h + 6) * lines + 3 : h * lines + 8;
    rect.bottom = rect.top + height;
    if (frameStyle != EditFrameComb)
    {
        const Rect saved = rect;
        rect = InsetRect(rect, 4);
        Label::Layout(dc);
        rect = saved;
    }
    if (narrowed)
        rect.right += InputEditButtonWidth;
}

void InputEdit::Paint(DC& dc)
{
    if (!editBox)
    {
        const Rect saved = rect;
        if (button)
            rect.right -= InputEditButtonWidth;
        if (frameStyle != EditFrameComb)
        {
            // The text is laid out again for the room left beside the button, and painted after
            // the frame so that the fill does not cover it.
            const Rect kept = rect;
            rect = InsetRect(rect, 4);
            Label::Layout(dc);
            rect = kept;
        }
        const Rect frame = InsetRect(rect, 1);
        if (shadow && frameStyle == EditFrameBox && lineColour != -1)
            DrawShadowLine(dc, frame, lineColour);
        PaintFrame(dc, frame);
        if (frameStyle != EditFrameComb)
        {
            const Rect kept = rect;
            rect = InsetRect(rect, 4);
            Label::Paint(dc);
            rect = kept;
        }
        rect = saved;
    }
    if (button)
        DrawDropButton(dc);
}

void InputEdit::PaintFrame(DC& dc, const Rect& frame)
{
    switch (frameStyle)
    {
    case EditFrameLines: PaintRuledLines(dc, frame); break;
    case EditFrameBox:
        if (fillColour != -1)
            dc.FillRectangle(frame, fillColour);
        if (lineColour != -1)
        {
            Pen pen(lineColour, 0, 1);
            dc.DrawRectangle(frame, pen);
        }
        break;
    case EditFrameComb: PaintComb(dc, frame); break;
    case EditFrameCorners: PaintCorners(dc, frame); break;
    default: break;
    }
}

void InputEdit::PaintRuledLines(DC& dc, const Rect& frame)
{
    if (lineColour == -1)
        return;
    const platform::TextMetrics metrics = dc.GetTextMetrics(font);
    Pen pen(lineColour, 0, 1);
    for (int i = 0; i < lines; ++i)
    {
        // The frame is inset by 1 and the text by 4, so the 3 leads to the top of the text and the
        // ascent from there to the baseline.
        const int y = frame.top + metrics.ascent + 3 + i * metrics.height;
        dc.MoveTo(frame.left, y);
        dc.LineTo(frame.right, y, pen);
    }
}

void InputEdit::PaintComb(DC& dc, const Rect& frame)
{
    const String answer = GetAnswer();
    const bool empty = answer.IsEmpty();
    // One cell per character: the UTF-8 answer is spread in the code page,
    // so that an accented letter takes one cell, not one per byte.
    const String shown = empty ? pattern : answer.FromUTF8();
    const bool isDate = question && question->GetType() == TypeDate;
    const platform::TextMetrics metrics = dc.GetTextMetrics(font);
    const int capHeight = metrics.ascent - metrics.internalLeading;
    const int cw = (frame.Width() - 1) / characters;
    const int ch = (frame.Height() - 1) / lines;
    Pen pen(lineColour, 0, 1);
    int position = 0;
    for (int row = 0; row < lines; ++row)
    {
        // Free cells before the rest of the text in this row: 8 cells and 5 characters give 3 when
        // right-aligned and 1 when centred. Text that fills the row or more starts at the first
        // cell.
        int lead = characters + position - shown.GetLength();
        if (lead < 0 || alignment == 0)
            lead = 0;
        else if (alignment == 1)
            lead /= 2;
        for (int c = 0; c < characters; ++c)
        {
            // A cell is one pixel larger than the step, so that neighbours share a border: with a
            // step of 14 they span 0 to 15 and 14 to 29.
            const Rect cell{frame.left + c * cw, frame.top + row * ch, frame.left + c * cw + cw + 1,
                            frame.top + row * ch + ch + 1};
            char character = 0;
            if (c >= lead && position < shown.GetLength())
                character = shown[position++];
            const bool separator = isDate && character != 0 && IsDateSeparator(character);
            // An empty date answer shows the pattern's separators alone; its letters still use up
            // a position and leave a blank cell.
            if (empty && !separator)
                character = 0;
            if (!separator)
            {
                if (fillColour != -1)
                    dc.FillRectangle(cell, fillColour);
                if (lineColour != -1)
                    dc.DrawRectangle(cell, pen);
            }
            if (character == 0)
                continue;
            const String text(character, 1);
            const int width = dc.MeasureTextWidth(font, text);
            dc.DrawText(font, colour, text, cell.left + (cell.Width() - width) / 2,
                        (capHeight + cell.bottom + cell.top) / 2);
        }
    }
}

void InputEdit::PaintCorners(DC& dc, const Rect& frame)
{
    if (lineColour == -1)
        return;
    const int arm = ScreenMmTenthsToPixelsX(15);
    const int l = frame.left;
    const int t = frame.top;
    const int r = frame.right - 1;
    const int b = frame.bottom - 1;
    Pen pen(lineColour, 0, 1);
    const auto mark = [&](int x0, int y0, int x1, int y1, int x2, int y2) {
        dc.MoveTo(x0, y0);
        dc.LineTo(x1, y1, pen);
        dc.LineTo(x2, y2, pen);
    };
    mark(l, t + arm, l, t, l + arm, t);
    mark(r - arm, t, r, t, r, t + arm);
    mark(l, b - arm, l, b, l + arm, b);
    mark(r - arm, b, r, b, r, b - arm);
}

bool InputEdit::HasFocus()
{
    // GetFocus can return null, which would equal a null editBox without the first test.
    return editBox && platform::GetFocus() == editBox;
}

void InputEdit::SetFocus(bool)
{
    if (editBox)
        platform::SetFocus(editBox);
}

void InputEdit::AddScannerZones(ScannerItems& items, int page, int originX, int originY)
{
    Rect zone = rect;
    zone.Offset(-originX, -originY);
    items.Add(std::make_unique<ScannerItem>(page, question, 0, zone, ScannerBox, frameStyle == EditFrameBox));
}

bool InputEdit::HitButton(platform::Point point)
{
    if (!button)
        return false;
    const Rect zone{rect.right - 16, rect.top, rect.right, rect.bottom};
    return zone.Contains(point);
}

void InputEdit::PlaceBelow(Rect& box)
{
    const int height = box.Height();
    box.Offset(0, height);
    const int screen = platform::GetSystemMetrics(platform::SM_CYSCREEN);
    // Two heights up from below is one height above the field: a 25-high box at 1020 on a
    // 1080-high screen would end at 1070, past the limit of 1052, and so opens at 995.
    if (box.bottom > screen - InputEditScreenMargin)
        box.Offset(0, -2 * height);
}

void InputEdit::BeginEntry(int, platform::HWND parent, int originX, int originY, bool fromButton, bool below)
{
    using namespace platform;
    // When the dialog returns no code the answer stays as it is. The edit box opens afterwards in
    // either case.
    if (fromButton && codeList)
    {
        if (std::optional<String> code = Service<InputCodeDialogRunner>::Get().Run(*codeList, GetAnswer()))
            SetAnswer(*code);
    }
    DWORD style = WS_CHILD | WS_VISIBLE | WS_DLGFRAME;
    if (lines == 1)
        style |= ES_AUTOHSCROLL;
    else
        style |= ES_MULTILINE | ES_AUTOVSCROLL | (noCarriageReturn ? 0u : ES_WANTRETURN);
    Rect box = rect;
    if (button)
        box.right -= InputEditButtonWidth;
    box.Offset(-originX, -originY);
    box.Inflate(3, 0);
    if (below)
        PlaceBelow(box);
    CloseEditBox();
    editBox = CreateInputEditBox(parent, style, box, 1, font);
    if (!editBox)
        return;
    // A refused text comes back fully selected, so that typing replaces it; otherwise the caret
    // goes to the end of the answer.
    const bool again = !rejectedText.IsEmpty();
    const String shown = (again ? rejectedText : GetAnswer()).FromUTF8();
    SetWindowText(editBox, shown.GetText());
    if (again)
        SendMessage(editBox, EM_SETSEL, 0, -1);
    else
        SendMessage(editBox, EM_SETSEL, static_cast<WPARAM>(shown.GetLength()), shown.GetLength());
    SendMessage(editBox, EM_SCROLLCARET, 0, 0);
}

bool InputEdit::EndEntry()
{
    if (!editBox)
        return false;
    // The text must be read before the window is destroyed. With the refused text cleared, the
    // next entry starts from the answer unless a new refusal is set.
    SetAnswer(GetInputWindowText(editBox).ToUTF8());
    CloseEditBox();
    rejectedText.Clear();
    return true;
}
