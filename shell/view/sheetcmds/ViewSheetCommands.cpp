// The sheet commands of the view: duplicating and importing views, the
// sheet property dialog, the next sheet, publishing and the take-away.
#include "shell/view/sheetcmds/ViewSheetCommands.h"

#include "core/Service.h"
#include "core/io/File.h"
#include "sheets/Sheet.h"
#include "shell/sheetwin/SheetWindows.h"
#include "shell/view/View.h"
#include "shell/view/sheetcmds/SheetCommandRules.h"
#include "shell/view/sheetcmds/ViewSheetDialogs.h"
#include "study/document/Document.h"
#include "study/Study.h"
#include "study/StudyPublishing.h"
#include "study/StudyServices.h"
#include "ui/sys/MessageBoxes.h"

#include <memory>

namespace
{

// How many pages the property dialog has for a form and, below, for other sheets;
// ShowSheetProperties passes one of them along when it picks the start page.
constexpr int SheetCommandFormPages = 5;
constexpr int SheetCommandViewPages = 3;
constexpr const char* SheetCommandStudyFilter =
    "Fichiers Talvek! (*.hyp;*.qvnx)|*.hyp;*.qvnx|Tous fichiers (*.*)|*.*||";
constexpr const char* SheetCommandPrintedFormQuestion =
    "Ce formulaire a été créé pour être imprimé. Continuer ?\nSi oui, il sera traité comme un formulaire écran.";

// Kinds 4 and 5 both count as forms. The property pages, the import and the windows NextSheet
// closes all go by this test.
bool SheetCommandIsForm(const Sheet& sheet) { return sheet.kind == 4 || sheet.kind == 5; }

ViewSheetDialogs& SheetCommandDialogs() { return Service<ViewSheetDialogs>::Get(); }

} // namespace

void View::ShowSheetProperties(int page)
{
    EndEdit(true);
    const int pages = SheetCommandIsForm(*sheet) ? SheetCommandFormPages : SheetCommandViewPages;
    const int start = OpenSheetPropertiesPage(page, pages);
    // The page comes back after Cancel too and is kept, so that a later call with -1 opens there.
    KeepSheetPropertiesPage(SheetCommandDialogs().RunSheetProperties(*sheet, start));
    Invalidate(nullptr);
}

namespace viewcmd
{

void DuplicateSheet(View& view, int)
{
    Sheet& sheet = *view.GetSheet();
    Study* study = sheet.GetStudy();
    String name = MakeDuplicateSheetName(sheet);
    int placement = 0;
    // The order of the tests matters: without a study or its sheet list no dialog opens. The name
    // goes in as the proposal and comes back as the user's choice.
    if (!study || !study->sheets || !SheetCommandDialogs().AskDuplicate(sheet, name, placement))
        return;
    Sheet* copy = study->sheets->AppendSheet(sheet.kind);
    if (!copy)
        return;
    copy->Duplicate(sheet, name);
    // "Activer la copie": the copy opens in its window; otherwise it waits in the list.
    if (placement != 0)
        (void)ShowSheet(copy);
}

void ImportSheets(View& view, int)
{
    Sheet& sheet = *view.GetSheet();
    const String path = SheetCommandDialogs().AskOpenFile(Literal("Ouvrir"), Literal(SheetCommandStudyFilter));
    if (path.IsEmpty())
        return;
    // The other study lives only for this call and is destroyed on return, so the import must
    // leave nothing in the sheet that points into it.
    auto loaded = std::make_unique<Study>();
    if (!loaded->Load(File(path)))
    {
        (void)ShowError(Literal("Ouverture de l'étude \"%s\" impossible.").Format1(path));
        return;
    }
    SheetCommandDialogs().ImportSheets(*loaded, sheet, SheetCommandIsForm(sheet));
}

void SheetProperties(View& view, int page) { view.ShowSheetProperties(page); }

void HasNextSheet(View& view, int, platform::CommandState& state)
{
    const Sheet& sheet = *view.GetSheet();
    const Study* study = sheet.GetStudy();
    // NextSheetOfCategory gives the sheet itself back when its category has no other, hence the
    // comparison with the current one.
    state.Enable(study && study->sheets && NextSheetOfCategory(*study->sheets, sheet) != &sheet);
}

void NextSheet(View& view, int)
{
    Sheet& sheet = *view.GetSheet();
    Study* study = sheet.GetStudy();
    if (!study || !study->sheets)
        return;
    Sheet* next = NextSheetOfCategory(*study->sheets, sheet);
    // The other windows are closed only once the next sheet is on screen; if it cannot be shown,
    // they stay as they are.
    if (next == &sheet || !ShowSheet(next))
        return;
    MaximiseSheetWindow(next);
    // Every other sheet of the category leaves the screen; this view may go with them.
    const bool forms = SheetCommandIsForm(sheet);
    for (int i = 0; i < study->sheets->GetCount(); ++i)
    {
        Sheet* other = study->sheets->GetAt(i);
        if (other && other != next && SheetCommandIsForm(*other) == forms)
            CloseSheetView(other);
    }
}

void Publish(View& view, int mode)
{
    Sheet& sheet = *view.GetSheet();
    auto* document = dynamic_cast<Document*>(sheet.GetStudy());
    // Only mode 0 asks about a sheet of kind 4. No ends the command with nothing changed; Yes
    // changes the sheet itself to kind 5, so the next publishing does not ask again.
    if (mode == 0 && sheet.kind == 4)
    {
        if (AskYesNo(Literal(SheetCommandPrintedFormQuestion)) != platform::IDYES)
            return;
        sheet.kind = 5;
    }
    if (document)
        (void)PublishStudy(*document, &sheet, mode == 1);
}

void TakeAway(View& view, int)
{
    // The cast gives null for no study and for one that is not a Document; the command then does
    // nothing.
    if (auto* document = dynamic_cast<Document*>(view.GetSheet()->GetStudy()))
        document->TakeAway(view.GetSheet());
}

} // namespace viewcmd
