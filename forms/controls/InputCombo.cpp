/*
 * Draws one answer as a field and, during entry, puts a drop-down list window over it. BeginEntry
 * fills the list and selects the current answer; EndEntry reads the selection back into the answer
 * and destroys the window. The label's text doubles as the answer, so measuring and painting,
 * which put captions into it, must put the answer back afterwards.
 */
#include "forms/controls/InputCombo.h"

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

#include <algorithm>

using platform::Rect;

namespace {

constexpr int InputComboArrowWidth = 16;
// The open list shows this many categories at most, with the empty entry.
constexpr int InputComboShownRows = 10;

} // namespace

InputCombo::InputCombo(Question* question, const Translation* translation, bool numbered, bool dynamic,
                       bool arrow, bool random)
    : InputItem(question, translation, numbered, dynamic), arrow(arrow)
{
    if (question)
        BuildCategoryOrder(*question, random, order);
}

InputCombo::~InputCombo()
{
    CloseComboBox();
}

void InputCombo::CloseComboBox()
{
    // Clearing the handle lets this be called again, or with no list open, without effect; the
    // other methods take a null handle as "not in entry".
    if (comboBox)
        platform::DestroyWindow(comboBox);
    comboBox = nullptr;
}

int InputCombo::GetMinimumWidth(DC& dc)
{
    const String answer = GetAnswer();
    int widest = 0;
    for (int i = 0; i < categoryCount; ++i)
    {
        SetText(GetCaption(i), nullptr);
        widest = std::max(widest, Label::GetMinimumWidth(dc));
    }
    SetAnswer(answer);
    // The captions of all categories count, hidden ones too, so the width does not depend on the
    // observation. 8 is the inset of 4 on both sides and 24 adds the 16 of the arrow: a widest
    // caption of 60 gives 84 with the arrow, 68 without.
    minimumWidth = widest + (arrow ? 24 : 8);
    return minimumWidth;
}

void InputCombo::Layout(DC& dc)
{
    rect.right = rect.left + (minimumWidth > 0 ? minimumWidth : GetMinimumWidth(dc));
    rect.bottom = rect.top + dc.GetTextMetrics(font).height + 8;
    const Rect saved = rect;
    // The rectangle is narrowed only while the label lays out its caption, then the whole field is
    // restored.
    rect = InsetRect(rect, 4);
    if (arrow)
        rect.right -= InputComboArrowWidth;
    Label::Layout(dc);
    rect = saved;
}

String InputCombo::DrawnText()
{
    const String answer = GetAnswer();
    if (!question || question->GetType() == TypeCode)
        return answer;
    const int index = GetCategoryLabels(*question).IndexOf(answer, true);
    if (index < 0)
        return answer;
    // A drawing call that can change the answer: a category no longer shown for this observation
    // loses it here.
    if (!IsCategoryShown(currentObservation, index))
    {
        SetAnswer(String());
        return String();
    }
    return GetCaption(index);
}

void InputCombo::Paint(DC& dc)
{
    if (comboBox)
        return;
    const Rect saved = rect;
    const String shown = DrawnText();
    // Must be read after DrawnText, which may have emptied the answer; an earlier copy would bring
    // the hidden category's answer back at the end of the painting.
    const String answer = GetAnswer();
    const Rect frame = InsetRect(rect, 1);
    if (shadow)
        DrawShadowLine(dc, frame, 0);
    Pen outline(0);
    dc.FillDrawRectangle(frame, 0xFFFFFF, outline);
    if (arrow)
        DrawDropButton(dc);
    SetText(shown, nullptr);
    rect = InsetRect(rect, 4);
    if (arrow)
        rect.right -= InputComboArrowWidth;
    Label::Layout(dc);
    Label::Paint(dc);
    rect = saved;
    SetAnswer(answer);
}

void InputCombo::BeginEntry(int observation, platform::HWND parent, int originX, int originY, bool, bool)
{
    using namespace platform;
    const Rect box = GetEntryRect(originX, originY);
    CloseComboBox();
    comboBox = CreateInputComboBox(parent, WS_CHILD | WS_VISIBLE | WS_DLGFRAME | WS_VSCROLL | CBS_DROPDOWNLIST, box,
                                   1, font);
    typing.Reset();
    if (!comboBox)
        return;
    // The empty entry is row 0 and selected at first, so it stays selected when no category
    // matches the answer.
    SendMessage(comboBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(""));
    SendMessage(comboBox, CB_SETCURSEL, 0, 0);
    const String answer = GetAnswer();
    const Strings labels = question ? GetCategoryLabels(*question) : Strings();
    for (int i : order)
    {
        if (!IsCategoryShown(observation, i))
            continue;
        const String caption = GetCaption(i);
        const auto entry = SendMessage(comboBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(caption.GetText()));
        // The row differs from the category index once the order is random or categories are
        // hidden, so each row carries its index. With order 2, 0, 1 and category 0 hidden, rows 1
        // and 2 carry 2 and 1.
        SendMessage(comboBox, CB_SETITEMDATA, static_cast<WPARAM>(entry), i);
        if (labels.GetAt(i).Compare(answer, true) == 0 && !answer.IsEmpty())
            SendMessage(comboBox, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    }
}

bool InputCombo::EndEntry()
{
    using namespace platform;
    if (!comboBox)
        return false;
    const auto selected = static_cast<int>(SendMessage(comboBox, CB_GETCURSEL, 0, 0));
    String answer;
    // Row 0, and the -1 Windows returns for no selection, both leave the answer empty.
    if (selected >= 1 && question)
    {
        const auto index = static_cast<int>(SendMessage(comboBox, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0));
        answer = GetCategoryLabels(*question).GetAt(index);
    }
    SetAnswer(answer);
    CloseComboBox();
    return true;
}

Rect InputCombo::GetEntryRect(int originX, int originY) const
{
    Rect box = rect;
    // The height covers the field and the opened list: a field 20 high with 4 categories gives 20
    // + 20 * 5 = 120, and with 25 categories 20 + 20 * 11 = 240.
    box.bottom += rect.Height() * (std::min(categoryCount, InputComboShownRows) + 1);
    box.Offset(-originX, -originY);
    return box;
}

bool InputCombo::ShowsEmptyEntry() const
{
    return comboBox && platform::SendMessage(comboBox, platform::CB_GETCURSEL, 0, 0) == 0;
}

bool InputCombo::TypeInList(char c, bool twoDigits)
{
    using namespace platform;
    if (!comboBox)
        return false;
    int choice = 0;
    const CategoryTyping::Result result = typing.Type(c, twoDigits, categoryCount, choice);
    if (result == CategoryTyping::Result::Cleared)
        SendMessage(comboBox, CB_SETCURSEL, 0, 0);
    else if (result == CategoryTyping::Result::Chosen)
    {
        const auto count = static_cast<int>(SendMessage(comboBox, CB_GETCOUNT, 0, 0));
        // The choice counts from 0 and picks a row of the list as shown, after the empty row 0:
        // choice 2 selects row 3. A choice past the last row changes nothing.
        if (choice + 1 < count)
            SendMessage(comboBox, CB_SETCURSEL, static_cast<WPARAM>(choice + 1), 0);
    }
    return true;
}

bool InputCombo::TypeKey(char c, bool twoDigits)
{
    if (HasFocus())
        TypeInList(c, twoDigits);
    // The answer is read when the entry ends.
    return false;
}

bool InputCombo::HasFocus()
{
    return comboBox && platform::GetFocus() == comboBox;
}

void InputCombo::SetFocus(bool)
{
    if (comboBox)
        platform::SetFocus(comboBox);
}
