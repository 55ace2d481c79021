/*
 * Lets the user edit a survey's translations in a modal dialog, then runs that dialog as a command
 * between saving and reopening the survey. One EditorState, living on the stack of
 * RunTranslationEditor, is reached through the dialog's user data. Typed text moves from the
 * translation box into a table cell, and from the table into the questionnaire when the editor is
 * committed. The box belongs to the current pair of row and entry, so it must be committed to its
 * cell before either changes or the table is read. Export and import work on the table's cells,
 * not on the questionnaire.
 */
#include "analysis/document/questionnaire/TranslationEditorDialog.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/DocumentHooks.h"
#include "analysis/document/questionnaire/LanguageCombos.h"
#include "analysis/document/questionnaire/LanguagesDialog.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/questionnaire/BridgeTranslations.h"
#include "analysis/document/questionnaire/TranslationEditor.h"
#include "analysis/document/exchange/SurveyTools.h"
#include "analysis/shell/ShellServices.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/FileDialogs.h"
#include "analysis/shell/dialogs/MenusAndViews.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/draw/Fonts.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/texts/Languages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/lists/ListView.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <filesystem>
#include <strings.h>

namespace quorin
{

namespace
{

using platform::HWND;

// Item numbers by which the code reaches the editor dialog's controls; they have to agree with the
// dialog template.
constexpr int EditorList = 3;
constexpr int EditorLanguages = 4;
constexpr int EditorTranslation = 5;
constexpr int EditorCopyButton = 6;
constexpr int EditorReference = 7;
constexpr int EditorAdjustButton = 8;
constexpr int EditorReferenceLanguage = 15;
constexpr int EditorLanguagesButton = 21;
constexpr int EditorExportButton = 22;
constexpr int EditorImportButton = 23;
constexpr int EditorTextLimit = 32000;

// Item numbers of the export dialog. They overlap the editor's (3 and 4 occur in both) without
// conflict, because each dialog has its own procedure.
constexpr int ExportAllLanguages = 3;
constexpr int ExportCurrentLanguage = 4;
constexpr int ExportAllTexts = 5;
constexpr int ExportUntranslated = 6;

// What one run of the editor works on. The table is a working copy: changing a cell leaves the
// questionnaire as it is until CommitAllTranslations runs.
struct EditorState
{
    SurveyDocument* doc = nullptr;
    TranslationTable table;
    // Indexes both the questionnaire's Traductions and the cells of each row; -1 when there is no
    // entry to edit.
    int entry = -1;      // the edited translation entry
    // -1 when the box shows no row, which makes CommitTranslationBox do nothing.
    int editedRow = -1;  // the row whose translation box 5 shows
    platform::FontHandle referenceFont;
    platform::FontHandle translationFont;
};

// Null until WM_INITDIALOG has stored the pointer, so EditorProc tests the result before using it.
EditorState* EditorOf(HWND dialog)
{
    return reinterpret_cast<EditorState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
}

HWND EditorListOf(HWND dialog) { return platform::GetDlgItem(dialog, EditorList); }

// The language record of a code (case ignored), -1 when none.
int LanguageRecordOf(const std::string& code)
{
    // An empty code matches no record, even if a record's own code were empty.
    for (int i = 0; i < LanguageCount(); i++)
        if (!code.empty() && strcasecmp(GetLanguageCode(i).c_str(), code.c_str()) == 0)
            return i;
    return -1;
}

// Gives "" for an entry out of range (including -1) or without a language text, so callers need no
// check of their own.
std::string EntryLanguageCode(const SurveyDocument& doc, int entry)
{
    const auto& entries = doc.questionnaire.Traductions;
    if (entry < 0 || entry >= static_cast<int>(entries.size()) || !entries[static_cast<std::size_t>(entry)].texts[SlotLanguage])
        return "";
    return entries[static_cast<std::size_t>(entry)].texts[SlotLanguage]->GetText();
}

// A code without a language record keeps the separator and gets no name: "xx" gives "xx - ".
std::string CodeAndName(const std::string& code)
{
    const int language = LanguageRecordOf(code);
    return code + " - " + (language >= 0 ? GetLanguageName(language) : std::string());
}

// Replaces only the first '#', so a text with several marks is filled from left to right by
// successive calls: "# / #" with "12" then "40" becomes "12 / 40". A value put in early must not
// itself hold a '#', or the next call would replace that one.
void ReplaceMark(std::string& text, const std::string& value)
{
    if (const std::size_t at = text.find('#'); at != std::string::npos)
        text.replace(at, 1, value);
}

void ShowEditorMessage(const std::string& text)
{
    MessageBuffer() = text;
    (void)ShowMessage(0, 1);
}

// Any answer other than 1 counts as a refusal.
bool AskEditorQuestion(const std::string& text)
{
    MessageBuffer() = text;
    return AskYesNo(0) == 1;
}

// Indexes without checks, so ValidRow must have accepted the row first. The reference points into
// the table and is lost when FillEditorRows replaces it.
std::string& CellOf(EditorState& s, int row)
{
    return s.table.rows[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(s.entry)];
}

// Checks the current entry as well as the row: with entry -1 no row is valid, and the box then
// shows nothing and stores nothing.
bool ValidRow(const EditorState& s, int row)
{
    return row >= 0 && row < static_cast<int>(s.table.rows.size()) && s.entry >= 0 &&
           s.entry < static_cast<int>(s.table.rows[static_cast<std::size_t>(row)].cells.size());
}

void RedrawEditorList(HWND dialog) { platform::InvalidateRect(EditorListOf(dialog), nullptr, true); }

// The translation box goes into the row it was showing when the user typed in it.
void CommitTranslationBox(HWND dialog, EditorState& s)
{
    // The edit control's modified flag tells typed text from text loaded by ShowRow. The text goes
    // to the cell at editedRow and s.entry, so this has to run while both still describe what the
    // box shows; after a change of entry, the text would land in another language's cell.
    if (!ValidRow(s, s.editedRow) || IsEditModified(dialog, EditorTranslation) != 1)
        return;
    (void)GetDlgItemString(dialog, EditorTranslation, &CellOf(s, s.editedRow), EditorTextLimit);
    (void)SetEditModified(dialog, EditorTranslation, false);
    // Set although only the table has changed so far; RunTranslationsCommand tests this flag to
    // decide on the save after a confirmed editor.
    s.doc->modified = true;
    RedrawEditorList(dialog);
}

// Loads the box without keeping what was in it, so callers commit the box first. An invalid row
// empties both boxes. The modified flag is cleared last, so that loaded text is not taken for
// typed text.
void ShowRow(HWND dialog, EditorState& s, int row)
{
    s.editedRow = ValidRow(s, row) ? row : -1;
    // Tests editedRow rather than row, because only the former is known to be in range.
    SetDlgItemString(dialog, EditorReference, s.editedRow >= 0 ? s.table.rows[static_cast<std::size_t>(row)].reference : "");
    SetDlgItemString(dialog, EditorTranslation, s.editedRow >= 0 ? CellOf(s, row) : "");
    (void)SetEditModified(dialog, EditorTranslation, false);
}

// The order matters: the commit writes to the old editedRow, which ShowRow then replaces.
void ChooseRow(HWND dialog, EditorState& s, int row)
{
    CommitTranslationBox(dialog, s);
    ShowRow(dialog, s, row);
}

// The row number also serves as the list position, since FillEditorRows appends the rows in table
// order. Selecting may already reach ChooseRow through OnEditorNotify; the direct call covers a
// row that was selected before, and repeating it is harmless because the box is then unmodified.
void SelectRow(HWND dialog, EditorState& s, int row)
{
    SelectListViewItemOnly(EditorListOf(dialog), row);
    ChooseRow(dialog, s, row);
}

// An unknown language gets 0, the ANSI character set.
int LanguageCharset(const std::string& code)
{
    const int language = LanguageRecordOf(code);
    return language >= 0 ? GetLanguageCharset(language) : 0;
}

// The fonts of the two languages, and the two visible columns sharing the list.
void ShowEditedEntry(HWND dialog, EditorState& s)
{
    const SurveyDocument& doc = *s.doc;
    s.referenceFont = CreateStyledFont("Arial", FontHeightFromPoints(10), 0, LanguageCharset(doc.questionnaire.Langue.Get()));
    s.translationFont = CreateStyledFont("Arial", FontHeightFromPoints(10), 0, LanguageCharset(EntryLanguageCode(doc, s.entry)));
    SetDlgItemFont(dialog, EditorList, s.referenceFont.get());
    SetDlgItemFont(dialog, EditorReference, s.referenceFont.get());
    SetDlgItemFont(dialog, EditorTranslation, s.translationFont.get());
    HWND list = EditorListOf(dialog);
    platform::Rect client;
    platform::GetClientRect(list, &client);
    const int half = RectWidth(client) / 2;
    // Column 0 is the reference and column k + 1 is entry k; the columns of the other entries get
    // width 0. With a client width of 403 and entry 1, column 0 gets 201, column 2 gets 403 - 201
    // - 3 = 199 and column 1 gets 0. With entry -1 the test for column 0 comes first, so only the
    // reference has a width.
    for (int c = 0; c < CountListViewColumns(list); c++)
    {
        const int width = c == 0 ? half : c == s.entry + 1 ? RectWidth(client) - half - 3 : 0;
        (void)platform::SendMessage(list, platform::LVM_SETCOLUMNWIDTH, static_cast<platform::WPARAM>(c), width);
    }
    // Same row, but its cell is now that of the new entry. Text still uncommitted in the box would
    // be lost here.
    ShowRow(dialog, s, s.editedRow);
    RedrawEditorList(dialog);
}

// Finds the first editable entry by selecting the lines one after another and reading each choice
// back, which leaves the found line selected. CB_SETCURSEL sends no CBN_SELCHANGE, so the search
// does not call OnEntryChosen.
void FillEditorLanguages(HWND dialog, EditorState& s)
{
    FillQuestionnaireLanguageCombo(*s.doc, dialog, EditorLanguages, false);
    // The first translation entry is edited first (the current language is the reference).
    for (int line = 0; line < GetComboCount(dialog, EditorLanguages); line++)
    {
        (void)platform::SendDlgItemMessage(dialog, EditorLanguages, platform::CB_SETCURSEL, static_cast<platform::WPARAM>(line), 0);
        int entry = -1;
        if (ReadLanguageComboChoice(dialog, EditorLanguages, &entry) == 1 && entry >= 0)
        {
            s.entry = entry;
            return;
        }
    }
    // No line stands for a translation entry.
    s.entry = -1;
}

// Rebuilds the table and the list from the questionnaire. Cells not yet stored there are dropped,
// which is why ChangeLanguages commits before coming here.
void FillEditorRows(HWND dialog, EditorState& s)
{
    const SurveyDocument& doc = *s.doc;
    // The study's own texts are asked for again each time the rows are made.
    s.table = BuildTranslationRows(doc, GetExtraTextsFromBridge(doc));
    // The old row number means nothing in the new table; -1 keeps a later commit from writing the
    // box's old text into it.
    s.editedRow = -1;
    HWND list = EditorListOf(dialog);
    ClearListView(list);
    (void)InsertListViewColumn(list, doc.questionnaire.Langue.Get(), 0, 0);
    // One column per entry, in entry order; ShowEditedEntry relies on entry k being column k + 1.
    for (int k = 0; k < doc.questionnaire.GetLanguageCount(); k++)
        (void)InsertListViewColumn(list, EntryLanguageCode(doc, k), 0, k + 1);
    // The items carry only the reference and, as item data, the row's index in the table.
    // DrawEditorRow and OnEditorNotify use that index to find the row, and the translations are
    // painted straight from the cells.
    for (std::size_t r = 0; r < s.table.rows.size(); r++)
        SetListViewItemData(list, AppendListViewItemText(list, s.table.rows[r].reference), static_cast<platform::LPARAM>(r));
    // Has to come before ShowEditedEntry and SelectRow, which both depend on s.entry.
    FillEditorLanguages(dialog, s);
    std::string reference = TranslateScreenText(FrenchText("Langue de référence : # - #"));
    ReplaceMark(reference, doc.questionnaire.Langue.Get());
    const int paper = LanguageRecordOf(doc.questionnaire.Langue.Get());
    ReplaceMark(reference, paper >= 0 ? GetLanguageName(paper) : std::string());
    SetDlgItemString(dialog, EditorReferenceLanguage, reference);
    ShowEditedEntry(dialog, s);
    if (!s.table.rows.empty())
        SelectRow(dialog, s, 0);
}

void OnEntryChosen(HWND dialog, EditorState& s)
{
    int entry = -1;
    if (ReadLanguageComboChoice(dialog, EditorLanguages, &entry) != 1 || entry < 0)
    {
        FillEditorLanguages(dialog, s); // the reference line is not an entry to edit
        return;
    }
    // Committed while s.entry still names the language the text was typed for.
    CommitTranslationBox(dialog, s);
    s.entry = entry;
    ShowEditedEntry(dialog, s);
}

// Validates every row and stores them; on a failure the row is chosen and the message shown.
bool CommitEditor(HWND dialog, EditorState& s)
{
    CommitTranslationBox(dialog, s);
    int failing = -1;
    const std::string message = CommitAllTranslations(*s.doc, s.table, &failing);
    if (message.empty())
        return true;
    ShowEditorMessage(message);
    // The failing row stays -1 when the failure names no row, and the selection is then left
    // alone.
    if (failing >= 0)
        SelectRow(dialog, s, failing);
    return false;
}

// Copies the row's reference, not the translation in the box, into the cells of every entry, over
// any translation already there. With the reference "Oui", the cells "Yes" and "" both become
// "Oui".
void CopyToAllLanguages(HWND dialog, EditorState& s)
{
    CommitTranslationBox(dialog, s);
    if (!ValidRow(s, s.editedRow))
        return;
    TranslationRow& row = s.table.rows[static_cast<std::size_t>(s.editedRow)];
    const std::string question = "\"" + row.reference + "\"\r\n\r\n" +
                                 TranslateScreenText(FrenchText("Recopier cette chaine dans toutes les langues ?"));
    if (!AskEditorQuestion(question))
        return;
    std::fill(row.cells.begin(), row.cells.end(), row.reference);
    ShowRow(dialog, s, s.editedRow);
    RedrawEditorList(dialog);
}

// Fills empty cells in all rows and all entries, not just in the language shown. With the
// reference "Oui", the cells "Yes" and "" become "Yes" and "Oui".
void AdjustEmptyCells(HWND dialog, EditorState& s)
{
    // A translation just typed into an empty cell must be in the table before the test for
    // emptiness, or the reference would take its place.
    CommitTranslationBox(dialog, s);
    if (!AskEditorQuestion(TranslateScreenText(
            FrenchText("Recopier la chaine de la langue de référence si la traduction est absente ?"))))
        return;
    for (TranslationRow& row : s.table.rows)
        for (std::string& cell : row.cells)
            if (cell.empty())
                cell = row.reference;
    ShowRow(dialog, s, s.editedRow);
    RedrawEditorList(dialog);
}

// The languages dialog works on the questionnaire, and the rows are rebuilt from it afterwards, so
// the edits must be stored there first. A failed validation keeps the user in the editor.
void ChangeLanguages(HWND dialog, EditorState& s)
{
    if (!CommitEditor(dialog, s))
        return;
    platform::ShowWindow(EditorListOf(dialog), platform::SW_HIDE);
    (void)RunLanguagesDialog(*s.doc);
    // With no language left there is nothing to edit, so the editor closes with 1, which
    // RunTranslationEditor reports as confirmed.
    if (s.doc->questionnaire.GetLanguageCount() == 0)
    {
        platform::EndDialog(dialog, 1);
        return;
    }
    FillEditorRows(dialog, s);
    platform::ShowWindow(EditorListOf(dialog), platform::SW_SHOW);
}

// Exports the table's cells as they stand, without validating them or storing them in the
// questionnaire.
void ExportEditorRows(HWND dialog, EditorState& s)
{
    CommitTranslationBox(dialog, s);
    if (RunTranslationExportDialog(*s.doc, s.entry) != 1)
        return;
    const TranslationExportOptions options = ExportOptions();
    std::string written;
    // One file per entry; without allLanguages only the edited entry passes. The first failure
    // ends the loop, and files written before it remain.
    for (int k = 0; k < s.doc->questionnaire.GetLanguageCount(); k++)
    {
        if (!options.allLanguages && k != s.entry)
            continue;
        if (!ExportTranslations(*s.doc, s.table, k, options.untranslatedOnly, &written))
        {
            ShowEditorMessage(TranslateScreenText(FrenchText("Impossible d'écrire le fichier ")) + "'" + written + "'");
            return;
        }
    }
    std::string done = TranslateScreenText(FrenchText("Le fichier '#' contient les chaines à traduire"));
    ReplaceMark(done, written);
    ShowEditorMessage(done);
}

// The user's text program, for writing a file in the expected form.
void OpenTextProgram()
{
    // The overload taking an error code reports a missing temporary folder without throwing, and
    // the function then gives up silently.
    std::error_code error;
    const std::filesystem::path empty = std::filesystem::temp_directory_path(error) / "test.txt";
    // Each call empties the file again, so the program opens on a blank page even if the user
    // wrote in the last one.
    if (error || !ReplaceFileDurably(empty.string(), ""))
        return;
    // Without a registered opener nothing is opened.
    if (LinkOpener* opener = Service<LinkOpener>::Find())
        (void)opener->OpenLink(empty.string());
}

void ImportEditorRows(HWND dialog, EditorState& s)
{
    // Committed first, so that typed text survives for a row the file leaves unchanged; otherwise
    // the ShowRow at the end would replace it with the old cell.
    CommitTranslationBox(dialog, s);
    FileDialogState& files = FileDialogs();
    files.title = TranslateScreenText(FrenchText("Ouvrir un fichier de traduction"));
    files.filter = FrenchText("Fichiers de traduction|*.txt|Tout fichier|*.*|");
    std::string path;
    std::string folder = FolderOf(s.doc->surveyFileName);
    if (ChooseFileToOpen(path, 0, folder) != 1)
        return;
    std::string bytes;
    // A file that cannot be read is treated like one naming other languages: both give -1. A
    // result of 0 is still a successful import, of a file that brought no translation.
    const int imported = ReadWholeFile(path, bytes) ? ImportTranslations(*s.doc, s.table, s.entry, bytes) : -1;
    if (imported < 0)
    {
        ShowEditorMessage(IncompatibleImportText(*s.doc, s.entry, bytes));
        OpenTextProgram();
        return;
    }
    // The first mark takes the rows that received a translation, the second all rows of the table:
    // 12 out of 40 gives "12 chaines importées sur les 40 à traduire."
    std::string done = TranslateScreenText(FrenchText("# chaines importées sur les # à traduire."));
    ReplaceMark(done, std::to_string(imported));
    ReplaceMark(done, std::to_string(s.table.rows.size()));
    ShowEditorMessage(done);
    ShowRow(dialog, s, s.editedRow);
    RedrawEditorList(dialog);
}

// Paints the whole list row from the table: the reference in the left half, the current entry's
// cell in the right half, each in its language's font.
void DrawEditorRow(const EditorState& s, const platform::DRAWITEMSTRUCT& item)
{
    platform::DeviceContext& dc = *item.hDC;
    const int row = static_cast<int>(item.itemData);
    // The item data is a row index set by FillEditorRows; an index the current table does not have
    // is not painted.
    if (row < 0 || row >= static_cast<int>(s.table.rows.size()))
        return;
    const TranslationRow& r = s.table.rows[static_cast<std::size_t>(row)];
    const bool selected = (item.itemState & platform::ODS_SELECTED) != 0;
    // The background is filled first because the text is drawn in transparent mode and would not
    // cover what was there before.
    dc.FillRect(item.rcItem, selected ? platform::GetSysColor(platform::COLOR_HIGHLIGHT) : 0xFFFFFF);
    (void)dc.SetTextColor(selected ? platform::GetSysColor(platform::COLOR_HIGHLIGHTTEXT) : GetPaletteColor(-10));
    (void)dc.SetBkMode(platform::TRANSPARENT);
    // For a row from 0 to 400 the middle is 200: the reference gets 2 to 195 and the translation
    // 205 to 398. This follows the halves set in ShowEditedEntry.
    const int middle = (item.rcItem.left + item.rcItem.right) / 2;
    // DT_NOPREFIX shows an '&' as written instead of underlining the next letter; a text too long
    // for its half ends in an ellipsis.
    const unsigned format = platform::DT_SINGLELINE | platform::DT_VCENTER | platform::DT_NOPREFIX | platform::DT_END_ELLIPSIS;
    platform::Rect left{item.rcItem.left + 2, item.rcItem.top, middle - 5, item.rcItem.bottom};
    (void)dc.SelectFont(s.referenceFont);
    (void)dc.DrawText(r.reference, left, format);
    if (s.entry >= 0 && s.entry < static_cast<int>(r.cells.size()))
    {
        platform::Rect right{middle + 5, item.rcItem.top, item.rcItem.right - 2, item.rcItem.bottom};
        (void)dc.SelectFont(s.translationFont);
        (void)dc.DrawText(r.cells[static_cast<std::size_t>(s.entry)], right, format);
    }
    if ((item.itemState & platform::ODS_FOCUS) != 0)
        dc.DrawFocusRect(item.rcItem);
}

void OnEditorNotify(HWND dialog, EditorState& s, const platform::NMHDR& header)
{
    // LVN_ITEMCHANGED carries an NMLISTVIEW, so the cast below is valid only after this test.
    if (header.idFrom != static_cast<platform::UINT_PTR>(EditorList) || header.code != static_cast<platform::UINT>(platform::LVN_ITEMCHANGED))
        return;
    const auto& change = reinterpret_cast<const platform::NMLISTVIEW&>(header);
    // A selection change is notified for the item losing it as well as for the one gaining it;
    // only a passage from unselected to selected chooses a row.
    if ((change.uNewState & platform::LVIS_SELECTED) != 0 && (change.uOldState & platform::LVIS_SELECTED) == 0)
        ChooseRow(dialog, s, static_cast<int>(GetListViewItemData(EditorListOf(dialog), change.iItem)));
}

int OnEditorCommand(HWND dialog, EditorState& s, int id, int code)
{
    switch (id)
    {
    case EditorLanguages:
        // The combo sends other notifications too, such as opening its list; they count as handled
        // but change nothing.
        if (code == static_cast<int>(platform::CBN_SELCHANGE))
            OnEntryChosen(dialog, s);
        return 1;
    case EditorCopyButton: CopyToAllLanguages(dialog, s); return 1;
    case EditorAdjustButton: AdjustEmptyCells(dialog, s); return 1;
    case EditorLanguagesButton: ChangeLanguages(dialog, s); return 1;
    case EditorExportButton: ExportEditorRows(dialog, s); return 1;
    case EditorImportButton: ImportEditorRows(dialog, s); return 1;
    case platform::IDOK:
        // When a row fails validation the dialog stays open with that row chosen.
        if (!CommitEditor(dialog, s))
            return 1;
        (void)SendTranslationsToBridge(*s.doc, s.table.extras);
        platform::EndDialog(dialog, 1);
        return 1;
    // Closes without committing. What ChangeLanguages stored earlier is still in the document;
    // RunTranslationsCommand drops it by reopening the survey.
    case platform::IDCANCEL: platform::EndDialog(dialog, 2); return 1;
    default: return 0;
    }
}

platform::INT_PTR EditorProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // Stored before the list is filled, because filling and selecting can send notifications
        // back to this procedure, which needs the state.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        FillEditorRows(dialog, *reinterpret_cast<EditorState*>(lParam));
        return 1;
    }
    EditorState* s = EditorOf(dialog);
    // Messages that arrive before WM_INITDIALOG find no state and are left to the default
    // handling.
    if (s == nullptr)
        return 0;
    switch (message)
    {
    case platform::WM_MEASUREITEM:
        // Adds two pixels to the height already in the structure.
        if (auto* measure = reinterpret_cast<platform::MEASUREITEMSTRUCT*>(lParam); measure && measure->CtlID == static_cast<platform::UINT>(EditorList))
            measure->itemHeight += 2;
        return 1;
    case platform::WM_DRAWITEM:
        if (auto* item = reinterpret_cast<const platform::DRAWITEMSTRUCT*>(lParam); item && item->CtlID == static_cast<platform::UINT>(EditorList) && item->hDC)
            DrawEditorRow(*s, *item);
        return 1;
    case platform::WM_NOTIFY:
        if (lParam != 0)
            OnEditorNotify(dialog, *s, *reinterpret_cast<const platform::NMHDR*>(lParam));
        return 0;
    case platform::WM_COMMAND:
        return OnEditorCommand(dialog, *s, platform::LOWORD(wParam), platform::HIWORD(wParam));
    default: return 0;
    }
}

struct ExportDialogState
{
    std::string entryName;
};

// Shows the options last confirmed and writes them back on OK only, so cancelling leaves them as
// they were.
platform::INT_PTR ExportProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        std::string current;
        (void)GetDlgItemString(dialog, ExportCurrentLanguage, &current, 256);
        // The control's text from the template holds a '#', which the edited language's code and
        // name replace.
        ReplaceMark(current, reinterpret_cast<const ExportDialogState*>(lParam)->entryName);
        SetDlgItemString(dialog, ExportCurrentLanguage, current);
        const TranslationExportOptions& options = ExportOptions();
        (void)CheckDlgItem(dialog, options.allLanguages ? ExportAllLanguages : ExportCurrentLanguage, 1);
        (void)CheckDlgItem(dialog, options.untranslatedOnly ? ExportUntranslated : ExportAllTexts, 1);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    switch (platform::LOWORD(wParam))
    {
    case platform::IDOK:
        ExportOptions().allLanguages = IsDlgItemChecked(dialog, ExportAllLanguages) == 1;
        ExportOptions().untranslatedOnly = IsDlgItemChecked(dialog, ExportUntranslated) == 1;
        platform::EndDialog(dialog, 1);
        return 1;
    case platform::IDCANCEL: platform::EndDialog(dialog, 2); return 1;
    default: return 0;
    }
}

} // namespace

// Returns the single instance by reference: ExportProc changes it in place, and ExportEditorRows
// reads it once the dialog has been confirmed.
TranslationExportOptions& ExportOptions()
{
    static TranslationExportOptions options;
    return options;
}

int RunTranslationExportDialog(const SurveyDocument& doc, int entry)
{
    // May stay on the stack because the dialog is modal and ends before this function returns.
    ExportDialogState state{CodeAndName(EntryLanguageCode(doc, entry))};
    return RunModalDialog(TranslationExportTemplate, ExportProc, reinterpret_cast<platform::LPARAM>(&state)) == 1 ? 1 : 0;
}

int RunTranslationEditor(SurveyDocument& doc)
{
    if (doc.questionnaire.GetLanguageCount() == 0)
    {
        if (RunLanguagesDialog(doc) != 1)
            return 0;
        // The languages dialog can be confirmed without a language having been added, so the count
        // is tested again.
        if (doc.questionnaire.GetLanguageCount() == 0)
        {
            ShowEditorMessage(TranslateScreenText(FrenchText("Pas de traductions")));
            return 0;
        }
    }
    EditorState state;
    state.doc = &doc;
    const bool confirmed =
        RunModalDialog(TranslationEditorTemplate, EditorProc, reinterpret_cast<platform::LPARAM>(&state)) == 1;
    // Also records the outcome in the shared flag, for a cancelled editor as well.
    LastDialogOk() = confirmed;
    return confirmed ? 1 : 0;
}

// The first save puts the current survey on file, so that the reopening at the end brings it back
// without the edits of a cancelled editor.
int RunTranslationsCommand(SurveyDocument& doc)
{
    if (!doc.surveyOpen)
        return 0;
    (void)CallIfSet(Handlers().survey.closeActiveView, false);
    doc.modified = true;
    // Without a successful save the reopening would lose earlier unsaved work, so the command
    // stops here.
    if (SaveSurvey(doc) != 1)
        return 0;
    // A survey without a file name cannot be edited this way; it counts as not confirmed.
    const int confirmed = doc.surveyFileName.empty() ? 0 : RunTranslationEditor(doc);
    if (confirmed == 1 && doc.modified)
        (void)SaveSurvey(doc);
    else
        doc.modified = false;
    // What the editor stored without being confirmed goes with the reopening.
    const std::string path = doc.surveyFileName;
    (void)ReopenSurveyInItsStage(doc, path);
    // The hooks are optional. The survey's open state is tested again before showing the view,
    // since the reopening may not have succeeded.
    if (DocumentHooks* hooks = FindDocumentHooks())
    {
        hooks->RefreshDesignerState();
        if (doc.surveyOpen)
            hooks->OpenQuestionnaireView();
    }
    return confirmed;
}

void InstallTranslationsCommand()
{
    // The survey is looked up when the command runs, not when it is installed; the handler's
    // argument is not used.
    Handlers().questionnaire.commands[TranslationsCommand] = [](int) { return RunTranslationsCommand(TheSurvey()); };
}

} // namespace quorin
