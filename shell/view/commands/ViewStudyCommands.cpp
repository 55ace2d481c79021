// The view commands that hand the sheet or its context card to the study.
#include "shell/view/commands/ViewStudyCommands.h"

#include "core/Service.h"
#include "core/io/File.h"
#include "core/text/NumberText.h"
#include "objects/Object.h"
#include "objects/media/WebPictures.h"
#include "objects/results/ProfileObject.h"
#include "platform/image/Bitmap.h"
#include "sheets/Sheet.h"
#include "sheets/SheetPageImage.h"
#include "shell/view/View.h"
#include "study/document/Document.h"
#include "study/document/DocumentDialogs.h"
#include "ui/sys/FileQuestions.h"

#include <vector>

namespace
{

// The sheet kind that ExploreGraph explores in place, along with kind 0.
constexpr int StudyCommandsGraphKind = 2;

// The picture format the chosen file's extension asks for; others keep the sheet's.
int StudyCommandsPictureFormat(const File& chosen, int sheetFormat)
{
    if (chosen.HasExtension("gif"))
        return WebPictureGif;
    if (chosen.HasExtension("jpg") || chosen.HasExtension("jpeg"))
        return WebPictureJpeg;
    return sheetFormat;
}

} // namespace

// Returns a reference to one static, so assigning to the call changes the mode for every caller.
// It starts at 0 and keeps the last value written.
int& GraphExplorationMode()
{
    static int mode = 0;
    return mode;
}

// Finds the card's sheet and study, lets one dialog edit the profile, and recomputes the sheet
// only after an OK.
bool EditCardProfile(Object& card)
{
    const unsigned kind = card.GetKind();
    // Each pointer is null when the one before it is, so the single test on the study covers a
    // wrong kind, a wrong class, a card without a sheet and a sheet without a study. Past that
    // test, owner and sheet are both valid.
    auto* owner = kind == KindVariableCard || kind == KindGroupCard ? dynamic_cast<ProfileObject*>(&card) : nullptr;
    Sheet* sheet = owner ? dynamic_cast<Sheet*>(card.GetSheet()) : nullptr;
    Study* study = sheet ? sheet->GetStudy() : nullptr;
    if (!study)
        return false;
    // An installed editor takes precedence, and cancelling it ends the command instead of opening
    // the study's dialog as well.
    if (CardProfileEditor* editor = Service<CardProfileEditor>::Find())
    {
        if (!editor->Edit(card))
            return false;
    }
    else if (!Service<DocumentDialogs>::Get().EditProfile(*study, owner->profile))
        return false;
    card.MarkModified();
    (void)sheet->Recalculate(true);
    return true;
}

bool CopySheetToOffice(Sheet& sheet)
{
    Study* study = sheet.GetStudy();
    if (!study)
        return false;
    // Success is judged by the text the export leaves in the list: if it is still empty, the copy
    // counts as failed.
    const bool none[3] = {false, false, false};
    String list;
    study->ExportSheetList({&sheet}, -1, none, list);
    return !list.IsEmpty();
}

namespace viewcmd
{

void ContextProfile(View& view, int kind)
{
    Object* card = view.GetContextObject();
    // An exact comparison, not a mask: the command passes a single kind, 8 or 32.
    if (!card || card->GetKind() != static_cast<unsigned>(kind))
        return;
    if (EditCardProfile(*card))
        view.Invalidate(nullptr);
}

void OfficeExport(View& view, int) { (void)CopySheetToOffice(*view.GetSheet()); }

void PreparePageImages(View& view, int)
{
    Sheet& sheet = *view.GetSheet();
    // Stays a default File when the sheet has no study, so the chooser then gets no folder from
    // here.
    File folder;
    if (Study* study = sheet.GetStudy())
        folder = study->GetFilePath().GetDirectory();
    FileQuestion question;
    question.save = true;
    question.title = Literal("Préparer les images");
    question.filter =
        Literal("Image GIF (*.gif)|*.gif|Image JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg|Tous fichiers (*.*)|*.*||");
    question.initialFolder = folder;
    question.proposedName = File(sheet.GetNameInCurrentLanguage() + ".gif");
    question.defaultExtension = String("gif");
    question.overwritePrompt = true;
    FileChooser* chooser = Service<FileChooser>::Find(); // none on the server road: nothing is saved
    File chosen;
    if (!chooser || !chooser->Choose(question, &chosen))
        return;
    // The extension is dropped because the page number goes at the end of the name: choosing
    // "plan.gif" for three pages passes "plan1", "plan2" and "plan3" to the saver. The extension
    // still decides the format below.
    const String base = chosen.GetPathWithoutExtension();
    const int format = StudyCommandsPictureFormat(chosen, sheet.imageFormat);
    // Pages count from 0 and names from 1. A page that gives no bitmap is skipped without shifting
    // the others: if the second fails, 1 and 3 are saved.
    for (int page = 0; page < sheet.GetPageCount(); page++)
        if (const auto bitmap = DrawPageBitmap(sheet, -1, page))
            (void)SaveImageForWeb(base + IntegerText(page + 1), *bitmap, format, sheet.GetImageQuality(), -1);
}

void ExploreGraph(View& view, int mode)
{
    Sheet& sheet = *view.GetSheet();
    auto* document = dynamic_cast<Document*>(sheet.GetStudy());
    // Null both for a sheet without a study and for a study that is not a Document.
    if (!document)
        return;
    // Set before either route below, since the exploration pages read it. It stays set if the
    // wizard is cancelled.
    GraphExplorationMode() = mode;
    if (sheet.kind != StudyCommandsGraphKind && sheet.kind != 0)
    {
        // Other sheets explore in a new graph sheet.
        (void)document->NewViewSheet(false, true);
        return;
    }
    NewViewWizardPages pages;
    pages.graphStyle = pages.sheetTest = true;
    pages.fromViewCommand = true;
    if (Service<DocumentDialogs>::Get().RunNewViewWizard(*document, sheet, pages))
    {
        (void)sheet.Recalculate(true);
        view.Invalidate(nullptr);
    }
}

} // namespace viewcmd
