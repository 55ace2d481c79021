#pragma once

#include "analysis/document/entry/EntryLayout.h"

#include <functional>
#include <string>

// The fast entry window over its session: "IDD_130_RAPIDE" for new
// observations, "IDD_130_MODIFRAP" for modifying existing ones. Its key
// filter, pushed on the shell's filter stack while it is open, refuses the
// characters the current answer cannot hold and gives Tab, Enter and the page
// keys their meaning.
namespace quorin
{

struct SurveyDocument;

namespace tools
{

// What the window reaches beyond the data tools (installed at start-up).
struct FastEntryHooks
{
    // The dictionary manager on a glossary or code file; empty while there is none.
    std::function<bool()> dictionariesAvailable;
    std::function<void(std::string& path)> manageDictionaries;
    // "Tableur...": the companion's tables, or with Ctrl the spreadsheet grid (the structure viewer without observations).
    std::function<void(SurveyDocument& doc)> openTableMode;
};
FastEntryHooks& FastEntryServices();

// How a control follows the window's growth: the question list grows both
// ways and the title wider; the answer boxes, the instruction line, "<", ">"
// and the captions and lists 105 to 109 move right; "&Compléter", the message
// and observation lines, the observation buttons and "Reprendre..." move
// down; "&Terminer", "&Annuler", "Tableur...", "Options..." and button 104
// move with the bottom-right corner.
EntryControlGrowth FastControlGrowthOf(int id);

// Mode 0 new observations, 1 modification. 1 when the window ran, 0 when it did not open.
int RunFastEntry(SurveyDocument& doc, int mode);

} // namespace tools

} // namespace quorin
