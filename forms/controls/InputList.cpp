/*
 * Presents a question's categories as a column of captions and, during entry, as a native list
 * box. The order built in the constructor serves measuring, painting and entry alike, so a
 * shuffled list keeps its order between them. The label text holds the answer; measuring and
 * painting lend it to the captions for a moment and then put the answer back. BeginEntry ties each
 * category's list entry to its index, which EndEntry uses to turn the selection back into labels.
 */
#include "forms/controls/InputList.h"

#include "forms/controls/InputDrawing.h"
#include "forms/controls/InputWindows.h"

#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "survey/Question.h"
#include "platform/gdi/GdiObjects.h"
#include "ui/draw/DC.h"
#include "ui/draw/Pen.h"

using platform::Rect;

InputList::InputList(Question* question, const Translation* translation, bool numbered, bool dynamic, bool random)
    : InputItem(question, translation, numbered, dynamic)
{
    if (question)
        BuildCategoryOrder(*question, random, order);
}

InputList::~InputList()
{
    CloseListBox();
}

void InputList::CloseListBox()
{
    if (listBox)
        platform::DestroyWindow(listBox);
    listBox = nullptr;
}

bool InputList::IsSingle() const
{
    return !question || !question->HasSeveralPositions();
}

int InputList::ShownCount() const
{
    int n = 0;
    for (int i : order)
        n += IsCategoryShown(currentObservation, i);
    return n;
}

String InputList::GetCaptionLines() const
{
    String lines;
    // A single choice starts with a blank row that stands for no answer; Layout, PaintHighlights
    // and the list box count the same row.
    if (IsSingle())
        lines += "\r\n";
    for (int i : order)
        if (IsCategoryShown(currentObservation, i))
        {
            lines += GetCaption(i);
            lines += "\r\n";
        }
    return lines;
}

int InputList::GetMinimumWidth(DC& dc)
{
    const String answer = GetAnswer();
    // Label measures its own text, so the captions take the answer's place for the call. The 8 is
    // the 4-pixel margin on both sides.
    SetText(GetCaptionLines(), nullptr);
    minimumWidth = Label::GetMinimumWidth(dc) + 8;
    SetAnswer(answer);
    return minimumWidth;
}

void InputList::Layout(DC& dc)
{
    // Three shown categories of a single choice make 4 rows; with a text height of 16 the control
    // is 4 * 16 + 8 = 72 pixels high.
    const int rows = ShownCount() + (IsSingle() ? 1 : 0);
    rect.right = rect.left + (minimumWidth > 0 ? minimumWidth : GetMinimumWidth(dc));
    rect.bottom = rect.top + rows * dc.GetTextMetrics(font).height + 8;
    const String answer = GetAnswer();
    const Rect saved = rect;
    SetText(GetCaptionLines(), nullptr);
    rect = InsetRect(rect, 4);
    Label::Layout(dc);
    rect = saved;
    SetAnswer(answer);
}

void InputList::Paint(DC& dc)
{
    if (listBox)
        return;
    const String answer = GetAnswer();
    const Rect saved = rect;
    const Rect frame = InsetRect(rect, 1);
    if (shadow)
        DrawShadowLine(dc, frame, 0);
    Pen outline(0);
    dc.FillDrawRectangle(frame, 0xFFFFFF, outline);
    const Rect inner = InsetRect(rect, 4);
    // The captions are drawn in colour 0. The answer and its colour must be back before
    // PaintHighlights, which reads the one and draws in the other.
    const int answerColour = colour;
    SetText(GetCaptionLines(), nullptr);
    colour = 0;
    rect = inner;
    Label::Layout(dc);
    Label::Paint(dc);
    rect = saved;
    colour = answerColour;
    SetAnswer(answer);
    PaintHighlights(dc, inner);
}

void InputList::PaintHighlights(DC& dc, const Rect& inner)
{
    if (!question)
        return;
    const platform::TextMetrics metrics = dc.GetTextMetrics(font);
    int rowTop = inner.top + (IsSingle() ? metrics.height : 0);
    const Strings chosen = SplitDistinctTokens(GetAnswer());
    const Strings labels = GetCategoryLabels(*question);
    Font underlined(font);
    underlined.style |= 4;
    for (int i : order)
    {
        // Hidden categories do not move rowTop, so that a chosen caption lands on its plain copy.
        if (!IsCategoryShown(currentObservation, i))
            continue;
        // The answer holds the question's own labels, so these are compared and not the captions,
        // which may be numbered or translated.
        if (chosen.IndexOf(labels.GetAt(i), true) >= 0)
            dc.DrawText(underlined, colour, GetCaption(i), inner.left, rowTop + metrics.ascent);
        rowTop += metrics.height;
    }
    // A chosen category that is no longer shown empties the whole answer, other choices included.
    // This comes after the drawing, so the highlights go at the next paint.
    for (int k = 0; k < chosen.GetCount(); ++k)
    {
        const int index = labels.IndexOf(chosen.GetAt(k), true);
        if (index >= 0 && !IsCategoryShown(currentObservation, index))
        {
            SetAnswer(String());
            return;
        }
    }
}

void InputList::BeginEntry(int observation, platform::HWND parent, int originX, int originY, bool, bool)
{
    using namespace platform;
    Rect box = rect;
    box.Offset(-originX, -originY);
    box.Inflate(1, 0);
    box.top += 1;
    box.bottom -= 1;
    DWORD style = WS_CHILD | WS_VISIBLE | WS_DLGFRAME | WS_VSCROLL;
    if (!IsSingle())
        style |= LBS_MULTIPLESEL;
    CloseListBox();
    listBox = CreateInputListBox(parent, style, box, 1, font);
    // Digits typed in an earlier entry must not join those of this one.
    typing.Reset();
    if (!listBox)
        return;
    if (IsSingle())
    {
        SendMessage(listBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(""));
        SendMessage(listBox, LB_SETCURSEL, 0, 0);
    }
    const Strings chosen = SplitDistinctTokens(GetAnswer());
    const Strings labels = question ? GetCategoryLabels(*question) : Strings();
    for (int i : order)
    {
        if (!IsCategoryShown(observation, i))
            continue;
        const String caption = GetCaption(i);
        const auto entry = SendMessage(listBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(caption.GetText()));
        // Hidden or shuffled categories make list positions differ from category indexes, so the
        // index is kept with the entry.
        SendMessage(listBox, LB_SETITEMDATA, static_cast<WPARAM>(entry), i);
        if (chosen.IndexOf(labels.GetAt(i), true) < 0)
            continue;
        if (IsSingle())
            SendMessage(listBox, LB_SETCURSEL, static_cast<WPARAM>(entry), 0);
        else
            SendMessage(listBox, LB_SETSEL, 1, entry);
    }
}

bool InputList::EndEntry()
{
    using namespace platform;
    if (!listBox)
        return false;
    const Strings labels = question ? GetCategoryLabels(*question) : Strings();
    Strings answers;
    const auto labelOf = [&](int entry) {
        const auto index = static_cast<int>(SendMessage(listBox, LB_GETITEMDATA, static_cast<WPARAM>(entry), 0));
        return labels.GetAt(index);
    };
    if (IsSingle())
    {
        const auto selected = static_cast<int>(SendMessage(listBox, LB_GETCURSEL, 0, 0));
        // Entry 0 is the blank row and a list without a selection gives -1; both leave the answer
        // empty.
        if (selected >= 1)
            answers.AddString(labelOf(selected));
    }
    else
    {
        const auto count = static_cast<int>(SendMessage(listBox, LB_GETCOUNT, 0, 0));
        // Choices are collected in display order, so the stored answer follows a shuffled order
        // too.
        for (int entry = 0; entry < count; ++entry)
            if (SendMessage(listBox, LB_GETSEL, static_cast<WPARAM>(entry), 0) > 0)
                answers.AddString(labelOf(entry));
    }
    SetAnswer(JoinStrings(answers));
    CloseListBox();
    return true;
}

bool InputList::TypeKey(char c, bool twoDigits)
{
    using namespace platform;
    if (!listBox)
        return false;
    int choice = 0;
    const CategoryTyping::Result result = typing.Type(c, twoDigits, categoryCount, choice);
    if (result == CategoryTyping::Result::Cleared)
    {
        // Clearing selects the blank row, or with -1 deselects every entry at once.
        if (IsSingle())
            SendMessage(listBox, LB_SETCURSEL, 0, 0);
        else
            SendMessage(listBox, LB_SETSEL, 0, -1);
    }
    else if (result == CategoryTyping::Result::Chosen)
    {
        const auto count = static_cast<int>(SendMessage(listBox, LB_GETCOUNT, 0, 0));
        // The blank row shifts a single choice by one: choice 0 is entry 1 there and entry 0 in a
        // multiple list.
        const int entry = IsSingle() ? choice + 1 : choice;
        if (entry < count)
        {
            if (IsSingle())
                SendMessage(listBox, LB_SETCURSEL, static_cast<WPARAM>(entry), 0);
            else
                SendMessage(listBox, LB_SETSEL, 1, entry);
        }
    }
    // The answer text stays unchanged until EndEntry reads the list, so even a new selection
    // reports false.
    return false;
}

bool InputList::HasFocus()
{
    return listBox && platform::GetFocus() == listBox;
}

void InputList::SetFocus(bool)
{
    if (listBox)
        platform::SetFocus(listBox);
}
