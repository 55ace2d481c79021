#pragma once

#include "analysis/document/entry/EntrySlots.h"

#include <functional>
#include <string>
#include <vector>

// The coding panel (modal "Coder des observations" or modeless inside the
// text workshop) as a model of its controls: the category buttons or lists,
// the number and code boxes, and its commands.
namespace quorin
{

struct SurveyDocument;

// Closed variables of more than 10 categories offer "Boutons" / "Liste".
bool OffersButtonsOrList(const SurveyDocument& doc, int q);
// The buttons 1..n in a frame: columns of as many rows as fit, top to bottom.
std::vector<EntryRect> LayoutCategoryButtons(const EntryRect& frame, int fontHeight, int n);

class CodingPanel
{
public:
    CodingPanel(SurveyDocument& doc, bool modeless);

    // Rebuilds the controls for the target and the current observation.
    void Refresh();
    // A category button clicked (1..n).
    void ClickButton(int k);
    // List 6 or 7: the selected categories (from 1).
    void SelectInList(const std::vector<int>& categories);
    void EditNumber(const std::string& text);
    void EditCode(const std::string& text);
    // "Coder": false when the value is refused (the error is shown).
    bool Code();
    // "Coder tout": checks the value (a refused value marks nothing), marks
    // the characterised observations through `mark`, which writes their
    // description into the message buffer, asks, and applies to them on yes;
    // once the value is valid every mark is cleared in every case.
    bool CodeAll(const std::function<void(std::string&)>& mark = {});
    // "Revenir".
    void Revert();
    // "Fermer" of the modeless panel: a pending change is written first.
    void Close();
    // Fills CurrentAnswer from the controls; the entry error (0 valid).
    int ReadCodingControls();

    const std::vector<int>& CheckedButtons() const { return checked; }
    const std::string& NumberText() const { return number; }
    const std::string& CodeText() const { return code; }
    const std::string& ErrorText() const { return error; }
    bool ErrorShown() const { return !error.empty(); }
    bool ShowsDisplayChoice() const { return displayChoice; }

private:
    SurveyDocument& doc;
    bool modeless;
    std::vector<int> checked; // the checked categories, ascending
    std::string number;
    std::string code;
    std::string error;
    bool displayChoice = false;
};

} // namespace quorin
