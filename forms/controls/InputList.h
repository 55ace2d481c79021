#pragma once

#include "forms/controls/CategoryTyping.h"
#include "forms/controls/InputItem.h"

#include <vector>

// A closed question that is not ordered, shown as the list of its shown
// categories with the chosen ones underlined; a list box over it during
// entry (several selections for a multiple question).
class InputList : public InputItem
{
public:
    InputList(Question* question, const Translation* translation, bool numbered, bool dynamic, bool random);
    ~InputList() override;

    int GetMinimumWidth(DC& dc) override;
    void Layout(DC& dc) override;
    void Paint(DC& dc) override;
    bool HasFocus() override;
    bool EndEntry() override;
    void BeginEntry(int observation, platform::HWND parent, int originX, int originY, bool button,
                    bool below) override;
    bool TypeKey(char c, bool twoDigits) override;
    void SetFocus(bool first) override;

    // The captions of the shown categories in display order, each followed by
    // CR LF; a question with one answer starts with the empty line of "no answer".
    String GetCaptionLines() const;
    platform::HWND GetListBox() const { return listBox; }

    bool shadow = false;

private:
    bool IsSingle() const;
    int ShownCount() const;
    void CloseListBox();
    void PaintHighlights(DC& dc, const platform::Rect& inner);

    int minimumWidth = 0;
    std::vector<int> order;
    platform::HWND listBox = nullptr;
    CategoryTyping typing;
};
