#pragma once

#include "analysis/document/ViewRegistry.h"
#include "platform/win/WinTypes.h"

#include <functional>
#include <map>
#include <string>

// The copy and report commands on the active view of the open survey: one
// table of what each kind of view does, which each subsystem fills for its
// own views. A view kind without an entry answers nothing.
namespace quorin
{

struct ActiveViewTransfer
{
    // Puts the view on the clipboard.
    std::function<void()> copy;
    // The view's text for a transfer; empty when it has none.
    std::function<std::string()> text;
    // Pastes the view into the open report output.
    std::function<void()> toReport;
    // The report command asks for the elements to transfer first.
    bool choosesElements = false;
};

std::map<ViewKind, ActiveViewTransfer>& ActiveViewTransfers();

// The results window's list of a text, code or date question's answers
// when it shows one instead of a table; null otherwise.
platform::HWND ShownAnswersList();

// Command "Imprimer..." on the results window's flat table of a text
// question: its title, then the answers listed, printed through the listing
// transfer. -1 when the active view shows no such table.
int PrintTextQuestionAnswers();

// The entries of the analysis window and the results window.
void InstallTableViewTransfers();

// Command "Copier": the active view's copy; nothing without a view.
void CopyActiveView();
// The active view's text; empty without a view or when it has none.
std::string GetActiveViewText();
// Command "Copier en texte...": the elements chosen (the chart not offered)
// of the current result, with the active view's text as its table (the
// result's own text when no view is open).
void CopyActiveViewElements();
// Command "Inclure dans le rapport...": the active view pasted into one
// report output; nothing without a view, a report or when the element
// choice is cancelled.
void TransferActiveViewToReport();

// The analysis stage's commands of these.
inline constexpr int CopyViewCommand = 13;
inline constexpr int CopyViewTextCommand = 16;
inline constexpr int ReportViewCommand = 102;

} // namespace quorin
