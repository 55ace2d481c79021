/*
 * Creates the sheets and profiles of a study and runs its computations. A new sheet is appended
 * first, then shaped by a wizard, and opened only if the wizard is accepted; otherwise it is taken
 * out again. The wizard's pages depend on what was asked for and on how many sheets exist,
 * counting the new one.
 */
#include "study/document/Document.h"

#include "core/Service.h"
#include "script/study/QuorinBasicVariables.h"
#include "stats/hooks/Sample.h"
#include "study/document/DocumentDialogs.h"
#include "study/document/DocumentShell.h"

#include <algorithm>
#include <memory>

namespace
{

// The tip to close views shows once per run.
bool closeViewsTipShown = false;

int CountViewSheets(const StudySheets& sheets)
{
    int count = 0;
    for (int i = 0; i < sheets.GetCount(); i++)
    {
        // Kinds 0 to 3 are views; the others are forms and do not count.
        const int kind = sheets.GetKind(sheets.GetAt(i));
        count += kind >= 0 && kind <= 3 ? 1 : 0;
    }
    return count;
}

} // namespace

bool Document::RunNewSheetWizard(Sheet* sheet, bool form, bool tables, bool graph)
{
    DocumentDialogs& dialogs = Service<DocumentDialogs>::Get();
    if (form)
        return dialogs.RunNewFormWizard(*this, *sheet);
    NewViewWizardPages pages;
    // The new sheet is already in the list, so a count of 1 means the study had none before.
    pages.onlySheet = sheets->GetCount() == 1;
    // The first view, or an explicit request for tables, settles the type, so the type page stays
    // off.
    if (CountViewSheets(*sheets) == 1 || tables)
    {
        sheets->SetKind(*sheet, 1);
        Service<DocumentShell>::Get().SetRememberedSheetType(1);
    }
    else if (graph)
    {
        sheets->SetKind(*sheet, 2);
        pages.graphStyle = pages.sheetTest = true;
    }
    else
        pages.sheetType = pages.graphStyle = pages.sheetTest = true;
    if (!graph)
        pages.boardMode = pages.boardStyle = true;
    return dialogs.RunNewViewWizard(*this, *sheet, pages);
}

Sheet* Document::NewViewSheet(bool tables, bool graph)
{
    if (!sheets)
        return nullptr;
    // The flag is set before the tip is shown, so later sheets in this run skip it.
    if (sheets->GetCount() >= 8 && !closeViewsTipShown)
    {
        closeViewsTipShown = true;
        Service<DocumentDialogs>::Get().ShowTip("FermerVues");
    }
    Sheet* sheet = sheets->AppendSheet(0);
    if (!sheet)
        return nullptr;
    if (!RunNewSheetWizard(sheet, false, tables, graph))
    {
        // A cancelled wizard must not leave its half-made sheet in the study.
        sheets->RemoveSheet(sheet);
        return nullptr;
    }
    OpenSheet(*sheet, true);
    return sheet;
}

Sheet* Document::NewFormSheet()
{
    if (!sheets)
        return nullptr;
    Sheet* sheet = sheets->AppendSheet(4);
    if (!sheet)
        return nullptr;
    if (!RunNewSheetWizard(sheet, true, false, false))
    {
        sheets->RemoveSheet(sheet);
        return nullptr;
    }
    OpenSheet(*sheet, true);
    return sheet;
}

void Document::NewProfile()
{
    auto profile = std::make_unique<Profile>();
    if (!Service<DocumentDialogs>::Get().EditProfile(*this, *profile))
        return;
    // The list takes over the profile; until then a cancelled edit frees it.
    Profile* added = profiles.Add(profile.release());
    SetCurrentProfile(added);
}

void Document::RunComputation()
{
    Samples samples;
    GetActiveSamples(samples);
    // The statistics cache is the study's script context; scales read as
    // numbers and any question may be written.
    QuorinBasicVariables table(GetSurvey(), &statistics, &samples, 0, true);
    table.anyQuestionWritable = true;
    DocumentDialogs& dialogs = Service<DocumentDialogs>::Get();
    int choice = 0;
    if (!dialogs.RunComputationWizard(*this, table, choice))
        return;
    // Other choices skip the run over the records but still save and refresh.
    if (choice == ComputationChoiceRunOnRecords)
        dialogs.RunRecordComputation(*this, table);
    (void)Save();
    Refresh();
}

void Document::ChangeDecimals(int step)
{
    // Each count stops at 0 on its own, so a step down may not be undone by the same step up: 1
    // with -2 gives 0, then +2 gives 2.
    decimals = std::max(0, decimals + step);
    percentDecimals = std::max(0, percentDecimals + step);
    Refresh();
}
