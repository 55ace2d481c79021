#pragma once

#include "forms/controls/InputItem.h"
#include "objects/layout/Container.h"

#include <memory>
#include <vector>

class InputCombo;

// A multiple or ordered closed question answered with one drop-down per
// answer slot, laid out on a grid. The control and its grid share one
// rectangle, one layout and one paint: the grid is held inside.
class InputCombos : public InputItem
{
public:
    InputCombos(Question* question, const Translation* translation, bool numbered);
    ~InputCombos() override;

    void Layout(DC& dc) override;
    int GetPreferredWidth(DC& dc) override;
    int GetMaximumWidth(DC& dc) override;
    int GetMinimumWidth(DC& dc) override;
    void Offset(int dx, int dy) override;
    void Paint(DC& dc) override;
    bool HasFocus() override;
    bool MoveFocus(int step) override;
    bool EndEntry() override;
    void BeginEntry(int observation, platform::HWND parent, int originX, int originY, bool button,
                    bool below) override;
    bool TypeKey(char c, bool twoDigits) override;
    void SetFocus(bool first) override;

    // Places a child (a slot's combo or a filler label) with margins of 3
    // pixels and takes it over.
    Component* AddCell(int row, int column, std::unique_ptr<Component> child);
    int GetSlotCount() const { return static_cast<int>(combos.size()); }
    InputCombo* GetSlot(int index) const { return combos[static_cast<std::size_t>(index)]; }
    Container& GetGrid() { return grid; }

private:
    int FocusedSlot();

    Container grid;
    std::vector<InputCombo*> combos; // the slots among the grid's children
};
