#pragma once

#include "platform/win/WinTypes.h"

#include <functional>
#include <string>

// The coding panel's window: the modal "Coder des observations"
// ("IDD_300_DECRIRE") run for a scope, and the modeless panel
// ("IDD_300_DECRIRE1") that lives inside the text workshop. Both show the
// CodingPanel model of the coding variable's value and write it through it.
namespace quorin
{

struct SurveyDocument;

inline constexpr const char* CodingPanelTemplate = "IDD_300_DECRIRE";
inline constexpr const char* CodingPanelModelessTemplate = "IDD_300_DECRIRE1";

// The first category button (category k has the id CodingButtonBase + k).
inline constexpr int CodingButtonBase = 100;

// What the panel asks of the text workshop that holds it and of the data
// tools. The text analysis and the data tools fill them; a button whose
// hook is empty stays greyed, and the workshop's parts count as absent.
struct CodingPanelHooks
{
    // The workshop's window and what the panel reads of it.
    platform::HWND workshop = nullptr;
    std::function<int()> leftPaneWidth;
    std::function<bool()> hasWordSelection;
    std::function<bool()> contentAnalysisMode;
    std::function<int()> keptPanelHeight;
    // Lays the workshop out again (the panel opened or closed).
    std::function<void()> layOutWorkshop;
    // Marks the characterised observations in EntryMarks and writes their
    // description into the text given.
    std::function<void(std::string& description)> markCharacterised;
    // The category editor on the coding variable; true when confirmed.
    std::function<bool(int question)> editCategories;
    // The dictionary manager on a path; the path it leaves, empty when cancelled.
    std::function<std::string(const std::string& path)> manageDictionaries;
};
CodingPanelHooks& CodingPanelServices();

// The modal panel for the scope (1 current observation, 2 the selection, 3
// the characterised observations) after the preparation: its end code (1
// "Coder", 21 "Coder tout", 2 "Fermer"), 0 when the preparation was
// cancelled. LastDialogOk tells whether it ended with 1.
int RunCodingDialog(SurveyDocument& doc, int scope);

// The modeless panel in the workshop (owner), placed in the rectangle when
// one is given (screen coordinates); gives the focus to it when it exists
// already. Null when the preparation it needs first was cancelled.
platform::HWND OpenCodingPanel(SurveyDocument& doc, platform::HWND owner, const platform::Rect* rect);
// Writes a pending change, destroys the panel, lets the workshop lay out.
void CloseCodingPanel();
// Places the modeless panel between the workshop's controls 14 and 13 and
// moves its controls by its growth.
void FitCodingPanel();
// Rebuilds the open panel for the target and the current observation.
void RefreshCodingPanel();
// The panel's window, or null.
platform::HWND CodingPanelWindow();

// The text of an entry of combo 25: the name padded to 100, a tab, the name
// again, a tab, the question index.
std::string FormatCodingEntry(const SurveyDocument& doc, int q);

platform::INT_PTR CodingPanelDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                        platform::LPARAM lParam);

} // namespace quorin
