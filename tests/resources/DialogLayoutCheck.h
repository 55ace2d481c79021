#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/resources/ResourceBundle.h"

// The layout check of a dialog template as the program shows it: the dialog
// is made from the template by the dialog manager (its font, its units, the
// controls' own sizing such as a combo box's field height) on the current
// display, then each control's window is measured. Faults found:
// - Outside: a control does not lie wholly inside the dialog's client area;
// - Overlap: two sibling controls overlap, but for a frame (group box, frame
//   static, tab control) and a control it holds wholly, a control the
//   template hides (the program shows it in turn with what lies there), two
//   controls laid from the very same corner (alternatives shown one at a
//   time) and the pairs the caller says are never shown together;
// - TooLow: a push, check or radio button under 10 pixels high;
// - TextCut: a static's or a button's text does not fit where the control
//   draws it (a static marked with an ellipsis is meant to be cut).

namespace layoutcheck
{

enum class Rule
{
    NotMade, // the dialog manager could not make the dialog
    Outside,
    Overlap,
    TooLow,
    TextCut,
};

struct Fault
{
    Rule rule = Rule::NotMade;
    std::string dialog;  // the template's name, or "#number"
    int firstId = 0;     // the control at fault
    int secondId = 0;    // the other control of an overlap, 0 otherwise
    std::string message; // names the template and the controls
};

const char* RuleName(Rule rule);
std::string TemplateName(const platform::DialogTemplate& dialog);

// Whether two controls of the template (by id) are never shown at once.
using ShownInTurn = std::function<bool(int firstId, int secondId)>;

// Makes the dialog (hidden, with a dialog procedure that changes nothing),
// measures it and destroys it.
std::vector<Fault> CheckDialogLayout(const platform::DialogTemplate& dialog, const ShownInTurn& shownInTurn = {});

} // namespace layoutcheck
