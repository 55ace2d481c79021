/*
 * Lets a date answer be typed in the inherited edit box or picked in one or two native pickers.
 * The separators in the question's format decide at construction which pickers exist. BeginEntry
 * opens pickers when entry starts from the drop button and hands other entries to InputEdit;
 * EndEntry then looks at the picker handles to know which way the entry went.
 */
#include "forms/controls/InputDate.h"

#include "forms/controls/InputWindows.h"

#include "core/time/DateTime.h"
#include "core/time/SystemTime.h"
#include "platform/controls/DateTimePicker.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "survey/Question.h"

using platform::Rect;

namespace {

String DateFormatOf(const Question* question)
{
    return question ? question->GetRecord().Format.ToString() : String();
}

bool InputDateHasChar(const String& text, char c)
{
    return text.FindChar(c) >= 0;
}

bool PickerHoldsValue(platform::HWND picker)
{
    // The time filled in is dropped and the return value alone counts, since EndEntry takes the
    // answer from the picker's text.
    SYSTEMTIME time;
    return platform::SendMessage(picker, platform::DTM_GETSYSTEMTIME, 0, reinterpret_cast<platform::LPARAM>(&time)) ==
           platform::GDT_VALID;
}

void SetPickerValue(platform::HWND picker, const DateTime* value)
{
    if (!value)
    {
        platform::SendMessage(picker, platform::DTM_SETSYSTEMTIME, static_cast<platform::WPARAM>(platform::GDT_NONE), 0);
        return;
    }
    SYSTEMTIME time;
    value->ToSystemTime(time);
    platform::SendMessage(picker, platform::DTM_SETSYSTEMTIME, static_cast<platform::WPARAM>(platform::GDT_VALID),
                          reinterpret_cast<platform::LPARAM>(&time));
}

} // namespace

InputDate::InputDate(Question* question, int characters, int lines, int frameStyle, int alignment,
                     bool fixedWidth, bool buttonAllowed)
    : InputEdit(question, characters, lines, frameStyle, alignment, fixedWidth, false, nullptr)
{
    // The base is given neither a button nor a code list, so the button is decided here. The
    // format dd/mm/yyyy hh:mm brings both pickers; dd-mm-yyyy has neither separator, so it gets no
    // button and no picker.
    const String format = DateFormatOf(question);
    hasDate = InputDateHasChar(format, '/');
    hasTime = InputDateHasChar(format, ':');
    button = buttonAllowed && (hasDate || hasTime);
}

InputDate::~InputDate()
{
    ClosePickers();
}

void InputDate::ClosePickers()
{
    if (dateBox)
        platform::DestroyWindow(dateBox);
    if (timeBox)
        platform::DestroyWindow(timeBox);
    // Null handles tell EndEntry and SetFocus that no picker is open, and keep a second call from
    // destroying a window twice.
    dateBox = nullptr;
    timeBox = nullptr;
}

String InputDate::GetTimeBoxFormat() const
{
    // Writing a date in the question's format and parsing it back makes the parser report the time
    // part of that format; a failed parse gives an empty one.
    const String written = DateTime().Format(DateFormatOf(question).GetText());
    DateTime parsed;
    String timeFormat;
    if (!parsed.Parse(written.GetText(), nullptr, nullptr, &timeFormat))
        timeFormat.Clear();
    String result;
    // In a picker format h counts to 12 and H to 24, so hh:mm becomes HH:mm.
    for (int i = 0; i < timeFormat.GetLength(); ++i)
        result.AppendChar(timeFormat[i] == 'h' ? 'H' : timeFormat[i]);
    return result;
}

void InputDate::BeginEntry(int observation, platform::HWND parent, int originX, int originY, bool fromButton,
                           bool below)
{
    using namespace platform;
    if (!fromButton || (!hasDate && !hasTime))
    {
        InputEdit::BeginEntry(observation, parent, originX, originY, fromButton, below);
        return;
    }
    const String answer = GetAnswer();
    DateTime value;
    // An answer that does not parse leaves the value at the current date and time.
    if (!answer.IsEmpty() && !value.Parse(answer.GetText()))
        value.SetNow();
    // An empty answer opens the pickers without a value instead of offering the current date as an
    // answer.
    const DateTime* shown = answer.IsEmpty() ? nullptr : &value;
    Rect box = rect;
    box.Offset(-originX, -originY);
    box.Inflate(1, 0);
    if (below)
        PlaceBelow(box);
    Rect dateRect = box;
    Rect timeRect = box;
    if (hasDate && hasTime)
    {
        // The halves share one edge: a box from 10 to 130 gives the date 10 to 70 and the time 70
        // to 130.
        dateRect.right = box.left + box.Width() / 2;
        timeRect.left = dateRect.right;
    }
    ClosePickers();
    if (hasDate)
    {
        dateBox = CreateInputDateBox(parent, WS_CHILD | WS_VISIBLE, dateRect, 1, font);
        if (dateBox)
            SetPickerValue(dateBox, shown);
    }
    if (hasTime)
    {
        timeBox = CreateInputDateBox(parent, WS_CHILD | WS_VISIBLE | DTS_TIMEFORMAT, timeRect, 2, font);
        if (timeBox)
        {
            const String format = GetTimeBoxFormat();
            SendMessage(timeBox, DTM_SETFORMAT, 0, reinterpret_cast<LPARAM>(format.GetText()));
            SetPickerValue(timeBox, shown);
        }
    }
}

bool InputDate::EndEntry()
{
    if (!dateBox && !timeBox)
        return InputEdit::EndEntry();
    // A picker without a value adds nothing, so the answer becomes empty when none holds one. The
    // space goes in only between a date and a time.
    String answer;
    if (dateBox && PickerHoldsValue(dateBox))
        answer = GetInputWindowText(dateBox);
    if (timeBox && PickerHoldsValue(timeBox))
    {
        if (!answer.IsEmpty())
            answer.AppendChar(' ');
        answer += GetInputWindowText(timeBox);
    }
    ClosePickers();
    SetAnswer(answer);
    return true;
}

void InputDate::SetFocus(bool first)
{
    if (dateBox)
        platform::SetFocus(dateBox);
    else if (timeBox)
        platform::SetFocus(timeBox);
    else
        InputEdit::SetFocus(first);
}
