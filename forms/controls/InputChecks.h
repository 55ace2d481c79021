#pragma once

#include "forms/controls/CategoryTyping.h"
#include "forms/controls/InputItem.h"
#include "objects/layout/Container.h"

#include <memory>
#include <vector>

class InputCheck;
class Translation;

// The question's message for more boxes than it takes: "Cocher %s cases au
// maximum." with its number of answers, or its own alert text. The entry
// form and the web form show the same.
String TooManyBoxesMessage(const Question& question, const Translation* translation);

// A closed question shown as boxes (check boxes, framed categories,
// pictograms): one check per category, placed on a grid by the question
// object. Clicks and typed numbers change the answer at once; no native
// window. The control and its grid share one rectangle, one layout and one
// paint: the grid is held inside.
class InputChecks : public InputItem
{
public:
    InputChecks(Question* question, const Translation* translation, bool numbered, bool dynamic);
    ~InputChecks() override;

    void Layout(DC& dc) override;
    int GetPreferredWidth(DC& dc) override;
    int GetMaximumWidth(DC& dc) override;
    int GetMinimumWidth(DC& dc) override;
    void Offset(int dx, int dy) override;
    void Paint(DC& dc) override;
    void AddScannerZones(ScannerItems& items, int page, int originX, int originY) override;
    bool Click(platform::Point point) override;
    void BeginEntry(int observation, platform::HWND parent, int originX, int originY, bool button,
                    bool below) override;
    // Space ticks or unticks the cursor's category, a number its own and
    // puts the cursor there; on a single-answer question neither unticks
    // (Backspace empties it).
    bool TypeKey(char c, bool twoDigits) override;
    bool MoveCursor(int step) override;
    bool EndEntry() override;
    // The category under the keyboard's cursor while the question is entered; -1 otherwise.
    int GetCursor() const { return categoryCursor; }

    // Appends the check of the next category (margins of 3 pixels).
    InputCheck* AddCheck(std::unique_ptr<InputCheck> check);
    // Puts check i on the grid at a cell; a filler label takes an empty cell.
    void PlaceCheck(int i, int row, int column);
    void AddFiller(int row, int column, std::unique_ptr<Component> filler);
    // Lists a column of the grid among those of equal width, until the next ClearPlacement.
    void AddEqualColumn(int column);
    // Takes every check off the grid (they stay in the list), deletes the
    // fillers and forgets the equal columns.
    void ClearPlacement();

    // The place of a check in the list; -1 for anything else (a filler).
    int IndexOfCheck(const Component* component) const;
    bool IsPlaced(int i) const;
    // Chooses or removes category i, following the question's rules.
    void ToggleCategory(int i);
    // A key's choice of category i: as ToggleCategory, except that the
    // chosen category of a single-answer question stays chosen.
    void ChooseCategory(int i);
    bool IsChosen(int i) const;
    void SetOverrideColour(int overrideColour);

    int GetCheckCount() const { return static_cast<int>(checks.size()); }
    InputCheck& GetCheck(int i) const { return *checks[static_cast<std::size_t>(i)]; }
    // Read only: the grid must not delete the checks it shows.
    const Container& GetGrid() const;

private:
    class Grid;

    std::unique_ptr<Grid> grid;
    std::vector<std::unique_ptr<InputCheck>> checks;
    CategoryTyping typing;
};
