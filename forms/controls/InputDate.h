#pragma once

#include "forms/controls/InputEdit.h"

// The answer control of date questions: an edit field whose drop button
// opens a date picker and a time picker, as the question's date format asks.
class InputDate : public InputEdit
{
public:
    InputDate(Question* question, int characters, int lines, int frameStyle, int alignment, bool fixedWidth,
              bool buttonAllowed);
    ~InputDate() override;

    bool EndEntry() override;
    void BeginEntry(int observation, platform::HWND parent, int originX, int originY, bool button,
                    bool below) override;
    void SetFocus(bool first) override;

    platform::HWND GetDateBox() const { return dateBox; }
    platform::HWND GetTimeBox() const { return timeBox; }
    // The display format of the time box: the time part of the date format,
    // hours on 24.
    String GetTimeBoxFormat() const;

private:
    void ClosePickers();

    bool hasDate;
    bool hasTime;
    platform::HWND dateBox = nullptr;
    platform::HWND timeBox = nullptr;
};
