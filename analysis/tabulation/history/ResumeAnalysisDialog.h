#pragma once

// "Reprendre une analyse": the history's entries, one line each, the current
// one selected; the choice made is handed back for the stage to carry out.
namespace quorin
{

enum class ResumeChoice
{
    Closed,
    Resume,     // "&Relancer" or a double click on a line
    FlatTables, // "Tableaux à plat..."
    CrossTables,  // "Tableaux croisés..."
    OtherAnalyses // "Autres analyses...": the analysis chooser
};

struct ResumeAnswer
{
    ResumeChoice choice = ResumeChoice::Closed;
    int entry = -1;
};

// "&Supprimer" removes the selected entry at once (the next line selected).
// "Autres analyses..." is enabled while the analysis stage has its chooser.
ResumeAnswer ChooseHistoryEntry();

} // namespace quorin
