#pragma once

#include "forms/controls/CategoryTyping.h"
#include "forms/controls/InputItem.h"

#include <vector>

// One answer of a closed question as a drop-down field; a drop-down list
// over it during entry. Its answer text is one category label or empty.
class InputCombo : public InputItem
{
public:
    // arrow: a screen form, where the drop button is drawn; random: the
    // categories are listed in a random order fixed for the control's life.
    InputCombo(Question* question, const Translation* translation, bool numbered, bool dynamic, bool arrow,
               bool random);
    ~InputCombo() override;

    int GetMinimumWidth(DC& dc) override;
    void Layout(DC& dc) override;
    void Paint(DC& dc) override;
    bool HasFocus() override;
    bool EndEntry() override;
    void BeginEntry(int observation, platform::HWND parent, int originX, int originY, bool button,
                    bool below) override;
    bool TypeKey(char c, bool twoDigits) override;
    void SetFocus(bool first) override;

    // Typing into the open list whether or not it has the focus; false when no list is open.
    bool TypeInList(char c, bool twoDigits);
    // The open list shows its empty entry (no answer chosen yet).
    bool ShowsEmptyEntry() const;
    // The rectangle the drop-down list is created with: the field and, below
    // it, room for up to 10 categories and the empty entry.
    platform::Rect GetEntryRect(int originX, int originY) const;
    platform::HWND GetComboBox() const { return comboBox; }
    const std::vector<int>& GetOrder() const { return order; }

    bool shadow = false;

private:
    void CloseComboBox();
    // The text drawn for the answer; clears the answer of a hidden category.
    String DrawnText();

    bool arrow;
    int minimumWidth = 0;
    std::vector<int> order;
    platform::HWND comboBox = nullptr;
    CategoryTyping typing;
};
