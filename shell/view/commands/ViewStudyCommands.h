#pragma once

// The view commands that hand the sheet or its context card to the study:
// the card's profile, the office copy, the page pictures and the
// exploration of relation graphs. The form dialogs reuse the first two.

class Object;
class Sheet;
class View;

// The dialog of a variable card's profile and variable, or of a group card's
// profile and variables; true on OK. Installed as Service<CardProfileEditor>
// by the form windows at start-up.
class CardProfileEditor
{
public:
    virtual ~CardProfileEditor() = default;
    virtual bool Edit(Object& card) = 0;
};

// The profile dialog on a variable or group card's own profile (the card
// profile editor when installed, else the study's profile dialog on the
// profile alone); on OK the card is marked changed and its sheet
// recomputed. False when cancelled or when the object is not such a card.
bool EditCardProfile(Object& card);
// The sheet, every page, copied to an office document through the study's
// office copy (the kinds the "Office" setting allows). False when it failed.
bool CopySheetToOffice(Sheet& sheet);

namespace viewcmd
{

// 35043 (kind 8) and 35028 (kind 32): the context card's profile dialog.
void ContextProfile(View& view, int kind);
// 35100, 33315.
void OfficeExport(View& view, int);
// 35159: every page saved as a picture named after the chosen file.
void PreparePageImages(View& view, int);
// 35141, 33200, 33234, 33263, 33204, with their preset mode (0 none).
void ExploreGraph(View& view, int mode);

} // namespace viewcmd

// The preset mode of the graph exploration (17, 18, 19; 0 none), program-wide:
// the pages of the exploration read it.
int& GraphExplorationMode();
