/*
 * Answers the study view's requests for a dialog: inserting objects, choosing files, copying or
 * importing sheets, editing properties, fonts and constraints. The usual method builds a dialog on
 * the stack, runs it modally without a parent and turns platform::IDOK into its result, with false
 * or an empty string on cancel. Plain file questions go through ViewDialogsOpenFile and the
 * installed FileChooser. For pictures, shapes and media the study matters: with one, the choice
 * goes through functions that take the study; without one, the chosen file is returned directly.
 */
#include "dialogs/study/insertion/ViewCommandDialogs.h"

#include "dialogs/study/insertion/MediaFileChoice.h"

#include "dialogs/objects/format/ObjectFontDialog.h"

#include "core/Service.h"
#include "core/ServerMode.h"
#include "core/io/FileSystem.h"
#include "dialogs/study/ExpandDialog.h"
#include "dialogs/study/insertion/InsertAnalysisDialogs.h"
#include "dialogs/study/insertion/InsertGroupDialog.h"
#include "dialogs/study/insertion/InsertTitlesDialog.h"
#include "dialogs/study/insertion/InsertVariablesDialog.h"
#include "dialogs/objects/ObjectPropertySheet.h"
#include "dialogs/study/ProfileDialog.h"
#include "dialogs/study/ProfileMenu.h"
#include "dialogs/study/insertion/SelectImageDialog.h"
#include "dialogs/study/sheets/SheetListDialogs.h"
#include "dialogs/study/sheets/SheetProperties.h"
#include "dialogs/study/start/TipsDialog.h"
#include "objects/Object.h"
#include "platform/sys/KnownFolders.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "sheets/SheetList.h"
#include "study/Study.h"
#include "ui/sys/FileQuestions.h"
#include "ui/sys/MessageBoxes.h"

#include <filesystem>

void ShowDialogNotAvailable(const char* dialogTitle);

namespace
{

// An existing file through the installed chooser; empty when cancelled or without one.
String ViewDialogsOpenFile(const String& title, const String& filter, const File& folder)
{
    FileChooser* chooser = Service<FileChooser>::Find();
    if (chooser == nullptr)
        return String();
    FileQuestion question;
    question.title = title;
    question.filter = filter;
    question.initialFolder = folder;
    question.fileMustExist = true;
    File chosen;
    return chooser->Choose(question, &chosen) ? String(chosen) : String();
}

} // namespace

bool StudyViewInsertDialogs::RunInsertion(Sheet& sheet, Insertion which)
{
    // Takes the base Dialog by reference, so one lambda runs the different dialogs, each living
    // only within its case's braces.
    const auto ran = [](Dialog& dialog) { return dialog.DoModal(nullptr) == platform::IDOK; };
    switch (which)
    {
    case Insertion::FlatTables:
    case Insertion::Questions: {
        InsertVariablesDialog dialog(sheet, setup, which == Insertion::Questions);
        return ran(dialog);
    }
    case Insertion::CrossTables: {
        InsertGroupXXDialog dialog(sheet, setup);
        return ran(dialog);
    }
    case Insertion::MeansAndCorrelations: {
        InsertGroupFNDialog dialog(sheet, setup);
        return ran(dialog);
    }
    case Insertion::Characteristics:
    case Insertion::CharacteristicsSecond: {
        // The paired cases share one dialog and differ in the last argument: 1 for
        // CharacteristicsSecond, 0 for Characteristics, and likewise 1 for GroupSecond below.
        InsertCharacteristicsDialog dialog(sheet, setup, which == Insertion::CharacteristicsSecond ? 1 : 0);
        return ran(dialog);
    }
    case Insertion::GroupOfQuestions: {
        InsertGroupQuorinDialog dialog(sheet);
        return ran(dialog);
    }
    case Insertion::OtherGroup:
    case Insertion::GroupSecond: {
        InsertGroupDialog dialog(sheet, setup, which == Insertion::GroupSecond ? 1 : 0);
        return ran(dialog);
    }
    case Insertion::Parts: {
        InsertTitlesDialog dialog(sheet);
        return ran(dialog);
    }
    default:
        break;
    }
    // Reached for an Insertion value without a case above: the user gets a message and the caller
    // false, as for a cancelled dialog.
    ShowDialogNotAvailable("Insertion");
    return false;
}

String StudyViewInsertDialogs::AskImageFile(const String& title)
{
    const String shown = title.IsEmpty() ? String(Literal("Ouvrir une image")) : title;
    return ViewDialogsOpenFile(shown,
                               Literal("Images (*.png;*.jpg;*.jpeg;*.gif;*.bmp)|*.png;*.jpg;*.jpeg;*.gif;*.bmp|"
                                       "Tous fichiers (*.*)|*.*||"),
                               File());
}

String StudyViewInsertDialogs::ChoosePicture(const Study* study, bool fromPictureDialog)
{
    if (fromPictureDialog)
    {
        SelectImageDialog dialog(setup, Literal("Sélectionner une illustration"));
        if (dialog.DoModal(nullptr) != platform::IDOK)
            return String();
        // With a study the caller gets the result of StoreChosenMediaFile, not the path picked in
        // the dialog.
        return study ? String(StoreChosenMediaFile(*study, File(dialog.GetChosenFile()))) : dialog.GetChosenFile();
    }
    return String(study != nullptr ? ChooseMediaFile(*study, MediaFileKind::Picture) : AskMediaFile(MediaFileKind::Picture));
}

String StudyViewInsertDialogs::ChooseShape(const Study* study)
{
    // With a study ChooseShapePicture does the whole job; without one, the picture dialog of
    // ChoosePicture opens under another caption.
    if (study != nullptr)
        return String(ChooseShapePicture(setup, *study));
    SelectImageDialog dialog(setup, Literal("Sélectionner une forme graphique"));
    return dialog.DoModal(nullptr) == platform::IDOK ? dialog.GetChosenFile() : String();
}

String StudyViewInsertDialogs::ChooseMedia(const Study* study, int kind)
{
    static constexpr MediaFileKind Kinds[] = {MediaFileKind::Moving, MediaFileKind::Sound, MediaFileKind::Video,
                                              MediaFileKind::Animation};
    // kind is an index into the table, so the table's order must not change: 1 gives Sound, 3
    // gives Animation, and a value outside 0 to 3, such as -1 or 4, gives Moving.
    const MediaFileKind chosen = Kinds[kind >= 0 && kind < 4 ? kind : 0];
    // Without a study there is nothing to store the file beside: the file as it is.
    return String(study != nullptr ? ChooseMediaFile(*study, chosen) : AskMediaFile(chosen));
}

bool StudyViewInsertDialogs::AskAutomaticText(Sheet& sheet, String& text, bool& inHeader)
{
    ExpandDialog dialog(sheet);
    if (dialog.DoModal(nullptr) != platform::IDOK)
        return false;
    // Both results are written only after OK; inHeader comes from a static of ExpandDialog, not
    // from this dialog object.
    text = dialog.GetText();
    inHeader = ExpandDialog::RememberedInMask();
    return true;
}

// Libraries load only from the Modules folder: the chooser starts there and
// only a file of that folder is taken.
String StudyViewInsertDialogs::ChooseExternLibrary()
{
    const File modules(platform::GetModulesFolder().c_str());
    // The platform's module files, under the chooser's own texts.
    const String chosen =
        ViewDialogsOpenFile(Literal("Ouvrir une librairie externe"),
                            Literal("Librairie externe (*.so)|*.so|Tous fichiers (*.*)|*.*||"), modules);
    if (chosen.IsEmpty())
        return String();
    std::error_code failed;
    // Resolves links and .. parts before the folders are compared, so Modules/../Other/a.so counts
    // as being in Other. weakly_canonical also takes a path whose last part does not exist, which
    // the made-up x below relies on.
    const auto folderOf = [&failed](const std::string& path) {
        return std::filesystem::weakly_canonical(std::filesystem::path(path), failed).lexically_normal();
    };
    // Only the direct parents are compared, so a library in a subfolder of Modules is refused too.
    // The /x gives the Modules path a last part for parent_path to remove.
    if (folderOf(ToNativePath(chosen)).parent_path() != folderOf(platform::GetModulesFolder() + "/x").parent_path())
    {
        (void)ShowError(Literal("La librairie doit se trouver dans le dossier Modules du programme."));
        return String();
    }
    return chosen;
}

void StudyViewInsertDialogs::ShowTip(const String& topic)
{
    // Tested before TipsDialog is built, so server mode opens no window.
    if (IsServerMode())
        return;
    TipsDialog tips(setup);
    tips.ShowTip(topic);
}

bool StudyViewSheetDialogs::AskDuplicate(Sheet&, String& name, int& placement)
{
    // name goes in as the proposal and is replaced only on OK; placement becomes 1 when the copy
    // is to be activated, otherwise 0.
    SheetCopyDialog dialog(name);
    if (dialog.DoModal(nullptr) != platform::IDOK)
        return false;
    name = dialog.GetName();
    placement = dialog.ActivatesCopy() ? 1 : 0;
    return true;
}

int StudyViewSheetDialogs::RunSheetProperties(Sheet& sheet, int page)
{
    Study* study = sheet.GetStudy();
    // The list passed is null when the sheet has no study or the study's sheets are not a
    // SheetList.
    SheetProperties properties(study ? dynamic_cast<SheetList*>(study->sheets.get()) : nullptr, sheet, page);
    (void)properties.Run();
    // Read after Run whatever its outcome, so the caller learns the active page even after a
    // cancel.
    return properties.GetActivePage();
}

String StudyViewSheetDialogs::AskOpenFile(const String& title, const String& filter)
{
    return ViewDialogsOpenFile(title, filter, File());
}

void StudyViewSheetDialogs::ImportSheets(Study& from, Sheet& into, bool form)
{
    // The sheet only leads to the study that receives the import; a sheet without a study opens no
    // dialog.
    if (Study* target = into.GetStudy())
    {
        SheetsImportDialog dialog(from, *target, form);
        (void)dialog.DoModal(nullptr);
    }
}

bool StudyViewSheetDialogs::EditNewInput(Sheet& sheet)
{
    return ShowInputProperties(sheet, String(), String(), true) == platform::IDOK;
}

void StudyViewSheetDialogs::EditQuestionStyle(Sheet& sheet) { (void)ShowInputStyleProperties(sheet); }

bool StudyViewSheetDialogs::EditFont(FontValues& values)
{
    ObjectFontDialog dialog(values, ObjectFontDialog::ColouredTemplate);
    return dialog.DoModal(nullptr) == platform::IDOK;
}

bool StudyConstraintProfileMenu::EditConstraint(Profile& constraint, Survey* survey, Study& study, Sheet& sheet,
                                                const platform::Point& at)
{
    // A null survey is replaced by the study's own; the statistics come from the study in either
    // case.
    return ShowProfileMenu(constraint, survey ? survey : study.GetSurvey(), &study.statistics, &sheet, at.x, at.y);
}
