/*
 * Runs the modal print dialog over a caller's PRINTDLG and writes the choice back on OK. PrintDlg
 * checks the record, gathers the printers into a PrintDialogState and runs the dialog; the state
 * hangs on the window's user data, where the handlers find it. The Fill functions turn the record
 * into controls, and PrintDialogAccept reads the controls back once each field has passed its
 * check. Printing to a PDF file is offered as one more row after the real printers, so several
 * helpers work by row position. Names and paths are UTF-8 in the record and code page text in the
 * controls.
 */
#include "platform/controls/dialogs/PrintDialog.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "core/text/String.h"
#include "platform/controls/Button.h"
#include "platform/controls/lists/ComboBox.h"
#include "platform/controls/edit/Edit.h"
#include "platform/controls/StandardControls.h"
#include "platform/controls/Static.h"
#include "platform/controls/dialogs/DialogTemplateBuilder.h"
#include "platform/controls/dialogs/FileDialog.h"
#include "platform/controls/dialogs/PrinterPropertiesDialog.h"
#include "platform/print/PaperSizes.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"

namespace platform {

namespace {

constexpr int MaxCopies = 999; // what the print system takes
constexpr int IdPrinterKind = 0x440;

struct Paper
{
    int code;
    const char* name;
};
// A4 must stay first, since FillPapers falls back to row 0 for it. Two names are split in the
// middle because a \x escape takes in each hex digit that follows: the c of "cutif" and the d
// after \xEF would otherwise join the escape.
constexpr Paper Papers[] = {
    {9, "A4"},        {8, "A3"},         {11, "A5"},          {12, "B4 (JIS)"},       {13, "B5 (JIS)"},
    {1, "Lettre"},    {5, "L\xE9gal"},   {7, "Ex\xE9" "cutif"}, {3, "Tablo\xEF" "d"}, {27, "Enveloppe DL"},
    {28, "Enveloppe C5"},
};

constexpr DWORD PrintDialogVisible = WS_VISIBLE;
constexpr DWORD PrintDialogLabel = PrintDialogVisible | SS_LEFT;
constexpr DWORD PrintDialogNumber = PrintDialogVisible | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_NUMBER;
// There is no CBS_SORT here: rows must keep the order they were added in, as PdfChosen and
// SelectedPrinter go by index.
constexpr DWORD List = PrintDialogVisible | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP;

// The order matters to the keyboard: Tab follows it, a label's mnemonic goes to the control after
// the label, and WS_GROUP marks where a set of radio buttons starts and where the next group ends
// it.
const DialogItemTemplate PrintDialogItems[] = {
    {StaticClassName, "&Nom :", IDC_STATIC, PrintDialogLabel, 0, 12, 18, 30, 9},
    {ComboBoxClassName, "", PrintIdPrinter, List, 0, 44, 16, 148, 100},
    {ButtonClassName, "P&ropri\xE9t\xE9s...", PrintIdProperties, PrintDialogVisible | BS_PUSHBUTTON | WS_TABSTOP, 0, 196, 15, 52, 14},
    {StaticClassName, "Type :", IDC_STATIC, PrintDialogLabel | WS_GROUP, 0, 12, 31, 30, 9},
    {StaticClassName, "", IdPrinterKind, PrintDialogLabel | SS_NOPREFIX, 0, 44, 31, 204, 9},
    {ButtonClassName, "&Tout", PrintIdAll, PrintDialogVisible | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0, 12, 60, 100, 10},
    {ButtonClassName, "Pa&ges", PrintIdPages, PrintDialogVisible | BS_AUTORADIOBUTTON, 0, 12, 74, 34, 10},
    {ButtonClassName, "&S\xE9lection", PrintIdSelection, PrintDialogVisible | BS_AUTORADIOBUTTON, 0, 12, 94, 100, 10},
    {StaticClassName, "&de :", IDC_STATIC, PrintDialogLabel | WS_GROUP, 0, 48, 75, 14, 9},
    {EditClassName, "", PrintIdFrom, PrintDialogNumber | WS_GROUP, 0, 62, 73, 24, 12},
    {StaticClassName, "\xE0 :", IDC_STATIC, PrintDialogLabel, 0, 90, 75, 10, 9},
    {EditClassName, "", PrintIdTo, PrintDialogNumber, 0, 100, 73, 24, 12},
    {StaticClassName, "&Format :", IDC_STATIC, PrintDialogLabel | WS_GROUP, 0, 138, 60, 30, 9},
    {ComboBoxClassName, "", PrintIdPaper, List, 0, 170, 58, 78, 100},
    {ButtonClassName, "&Portrait", PrintIdPortrait, PrintDialogVisible | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0, 138, 78, 100, 10},
    {ButtonClassName, "Pa&ysage", PrintIdLandscape, PrintDialogVisible | BS_AUTORADIOBUTTON, 0, 138, 92, 100, 10},
    {StaticClassName, "Nombre de &copies :", IDC_STATIC, PrintDialogLabel | WS_GROUP, 0, 12, 129, 70, 9},
    {EditClassName, "", PrintIdCopies, PrintDialogNumber | WS_GROUP, 0, 84, 127, 30, 12},
    {ButtonClassName, "OK", IDOK, PrintDialogVisible | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, 150, 128, 50, 14},
    {ButtonClassName, "Annuler", IDCANCEL, PrintDialogVisible | BS_PUSHBUTTON | WS_TABSTOP, 0, 204, 128, 50, 14},
    // Group boxes last: a control over them must be the one a click finds.
    {ButtonClassName, "Imprimante", IDC_STATIC, PrintDialogVisible | BS_GROUPBOX, 0, 6, 4, 248, 40},
    {ButtonClassName, "\xC9tendue", IDC_STATIC, PrintDialogVisible | BS_GROUPBOX, 0, 6, 48, 122, 64},
    {ButtonClassName, "Papier", IDC_STATIC, PrintDialogVisible | BS_GROUPBOX, 0, 132, 48, 122, 64},
    {ButtonClassName, "Copies", IDC_STATIC, PrintDialogVisible | BS_GROUPBOX, 0, 6, 116, 122, 28},
};

// Lives on PrintDlg's stack while the dialog runs. The print pointer is the caller's own record,
// so nothing may be written through it before OK is accepted; properties is the working copy that
// can be thrown away.
struct PrintDialogState
{
    PRINTDLG* print = nullptr;
    PrinterChoice printers;
    // The printer's properties chosen so far (sides and colour mode).
    PrintSettings properties;
};

// A static inside a function is built on first use, so a setter called during start-up of another
// source file still finds it ready. Empty means that the real dialog runs.
std::function<bool(PRINTDLG&)>& PrintDialogAnswer()
{
    static std::function<bool(PRINTDLG&)> answer;
    return answer;
}

std::function<PrinterChoice()>& PrinterSource()
{
    static std::function<PrinterChoice()> source;
    return source;
}

PrinterChoice SystemPrinters() { return PrinterChoice{ListPrinters(), GetDefaultPrinter()}; }

// Null until WM_INITDIALOG has stored the pointer, which is why PrintDialogProc tests it.
PrintDialogState* PrintDialogStateOf(HWND dialog) { return reinterpret_cast<PrintDialogState*>(GetWindowLongPtr(dialog, GWL_USERDATA)); }

std::string CodePageText(const std::string& utf8) { return String(utf8.c_str()).FromUTF8().GetText(); }
std::string Utf8Text(const std::string& text) { return String(text.c_str()).ToUTF8().GetText(); }

// The name alone is not enough, as an installed printer could bear the same one. The PDF row is
// the last: with two printers the count is 3 and the selection must be 2. When PDF output is
// disabled the row is not added, so the flag rules out a last printer of that name.
bool PdfChosen(HWND dialog)
{
    char name[256] = {};
    GetDlgItemText(dialog, PrintIdPrinter, name, sizeof name);
    return std::string(name) == PdfPrinterName &&
           SendDlgItemMessage(dialog, PrintIdPrinter, CB_GETCURSEL, 0, 0) ==
               SendDlgItemMessage(dialog, PrintIdPrinter, CB_GETCOUNT, 0, 0) - 1 &&
           !(PrintDialogStateOf(dialog)->print->Flags & PD_DISABLEPRINTTOFILE);
}

// The kind of the choice; a PDF file has no printer properties.
void ShowPrinterKind(HWND dialog)
{
    const bool pdf = PdfChosen(dialog);
    SetDlgItemText(dialog, IdPrinterKind,
                   pdf ? "Fichier PDF sur le disque (son nom sera demand\xE9)" : "Imprimante du syst\xE8me");
    EnableWindow(GetDlgItem(dialog, PrintIdProperties), !pdf);
}

void FillPrinters(HWND dialog, const PrintDialogState& s)
{
    const PRINTDLG& p = *s.print;
    int chosen = -1;
    // The printer named in the settings wins over the default one. Names are compared in UTF-8,
    // before conversion for display.
    const std::string wanted = p.settings.printerName.empty() ? s.printers.defaultPrinter : p.settings.printerName;
    for (const std::string& printer : s.printers.printers)
    {
        const std::string text = CodePageText(printer);
        const auto at = SendDlgItemMessage(dialog, PrintIdPrinter, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        if (printer == wanted)
            chosen = static_cast<int>(at);
    }
    if (!(p.Flags & PD_DISABLEPRINTTOFILE))
    {
        const auto at = SendDlgItemMessage(dialog, PrintIdPrinter, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(PdfPrinterName));
        // Overrides a printer found above. The PDF row is taken when the flag asks for it, when
        // the settings hold an output file but no printer (as PrintDialogAccept leaves them after
        // a PDF choice), or when there is no printer at all.
        if ((p.Flags & PD_PRINTTOFILE) || (!p.settings.outputFile.empty() && p.settings.printerName.empty()) ||
            s.printers.printers.empty())
            chosen = static_cast<int>(at);
    }
    // A wanted printer that is no longer installed leaves chosen at -1, and the first row is
    // taken.
    SendDlgItemMessage(dialog, PrintIdPrinter, CB_SETCURSEL, static_cast<WPARAM>(std::max(chosen, 0)), 0);
    // Selecting a row by message sends no CBN_SELCHANGE, so the kind line and the properties
    // button are brought up to date by hand.
    ShowPrinterKind(dialog);
}

void FillPapers(HWND dialog, const PrintSettings& settings)
{
    bool listed = false;
    for (const Paper& paper : Papers)
    {
        const auto at = SendDlgItemMessage(dialog, PrintIdPaper, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(paper.name));
        SendDlgItemMessage(dialog, PrintIdPaper, CB_SETITEMDATA, static_cast<WPARAM>(at), paper.code);
        if (paper.code == settings.paperCode)
        {
            SendDlgItemMessage(dialog, PrintIdPaper, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
            listed = true;
        }
    }
    // A known paper the list does not name is offered by its number, so that OK keeps it.
    const int code = IsKnownPaperCode(settings.paperCode) ? settings.paperCode : PaperCodeA4;
    // If IsKnownPaperCode accepts a code 66, for instance, the row reads "Format 66" and carries
    // 66 as its item data. An unknown code was turned into A4 just above and ends on row 0.
    if (!listed && code != PaperCodeA4)
    {
        const std::string name = "Format " + std::to_string(code);
        const auto at = SendDlgItemMessage(dialog, PrintIdPaper, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        SendDlgItemMessage(dialog, PrintIdPaper, CB_SETITEMDATA, static_cast<WPARAM>(at), code);
        SendDlgItemMessage(dialog, PrintIdPaper, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    }
    else if (!listed)
        SendDlgItemMessage(dialog, PrintIdPaper, CB_SETCURSEL, 0, 0);
}

void PrintDialogInitDialog(HWND dialog, PrintDialogState* s)
{
    // Must come before FillPrinters, which reaches PdfChosen through ShowPrinterKind and reads the
    // state from the window.
    SetWindowLongPtr(dialog, GWL_USERDATA, reinterpret_cast<LONG_PTR>(s));
    const PRINTDLG& p = *s->print;
    s->properties = p.settings;
    FillPrinters(dialog, *s);
    FillPapers(dialog, p.settings);
    CheckRadioButton(dialog, PrintIdPortrait, PrintIdLandscape,
                     p.settings.orientation == PaperOrientationLandscape ? PrintIdLandscape : PrintIdPortrait);
    SetDlgItemInt(dialog, PrintIdFrom, p.nFromPage, false);
    SetDlgItemInt(dialog, PrintIdTo, p.nToPage, false);
    // A count outside the limits is shown as the nearest valid one: 0 becomes 1, 5000 becomes 999.
    SetDlgItemInt(dialog, PrintIdCopies, std::clamp(p.settings.copies, 1, MaxCopies), false);
    // Five digits at most, so a typed number stays within 99999 and fits an int.
    for (int id : {PrintIdFrom, PrintIdTo, PrintIdCopies})
        SendDlgItemMessage(dialog, id, EM_LIMITTEXT, 5, 0);
    const bool pages = !(p.Flags & PD_NOPAGENUMS);
    const bool selection = !(p.Flags & PD_NOSELECTION);
    for (int id : {PrintIdPages, PrintIdFrom, PrintIdTo})
        EnableWindow(GetDlgItem(dialog, id), pages);
    EnableWindow(GetDlgItem(dialog, PrintIdSelection), selection);
    int range = PrintIdAll;
    // A flag counts only if its choice is enabled; with both flags set, the page range wins, and
    // with neither usable, "Tout" stays.
    if ((p.Flags & PD_PAGENUMS) && pages)
        range = PrintIdPages;
    else if ((p.Flags & PD_SELECTION) && selection)
        range = PrintIdSelection;
    // CheckRadioButton clears the ids from first to last and checks one, so the id of
    // PrintIdSelection has to lie between PrintIdAll and PrintIdPages.
    CheckRadioButton(dialog, PrintIdAll, PrintIdPages, range);
}

// The message comes first, because closing it gives the focus back to the dialog; then the field
// at fault gets the focus with its text selected, ready to be typed over.
void PrintDialogRefuse(HWND dialog, int id, const char* text)
{
    MessageBox(dialog, text, "Imprimer", MB_OK | MB_ICONEXCLAMATION);
    GotoDlgCtrl(dialog, GetDlgItem(dialog, id));
    SendDlgItemMessage(dialog, id, EM_SETSEL, 0, -1);
}

// The page range typed, checked against the document's pages.
bool ReadRange(HWND dialog, const PRINTDLG& p, int& from, int& to)
{
    // The flags tell an empty field from a real 0. Both read as 0, and PrintDlg allows nMinPage to
    // be 0, so the limits alone would let an empty field pass.
    bool fromOk = false, toOk = false;
    from = GetDlgItemInt(dialog, PrintIdFrom, &fromOk, false);
    to = GetDlgItemInt(dialog, PrintIdTo, &toOk, false);
    char text[160];
    std::snprintf(text, sizeof text, "Les num\xE9ros de page doivent \xEAtre compris entre %d et %d.", p.nMinPage, p.nMaxPage);
    if (!fromOk || from < p.nMinPage || from > p.nMaxPage)
    {
        PrintDialogRefuse(dialog, PrintIdFrom, text);
        return false;
    }
    if (!toOk || to < p.nMinPage || to > p.nMaxPage)
    {
        PrintDialogRefuse(dialog, PrintIdTo, text);
        return false;
    }
    // Each number can be within the limits and the pair still wrong, such as 8 to 3 in a document
    // of 10 pages.
    if (from > to)
    {
        PrintDialogRefuse(dialog, PrintIdFrom,
               "La premi\xE8re page \xE0 imprimer ne peut pas venir apr\xE8s la derni\xE8re.");
        return false;
    }
    return true;
}

// Asks where the PDF goes; false when the question is cancelled.
bool AskPdfPath(HWND dialog, const PRINTDLG& p, std::string& path)
{
    // Proposes the last output file again, otherwise the document's name with ".pdf" added.
    std::string proposed = CodePageText(p.settings.outputFile);
    if (proposed.empty())
        proposed = CodePageText(p.settings.documentName) + ".pdf";
    // Serves both ways: the proposed name goes in, cut to 4095 characters if longer, and the
    // chosen path comes out. On cancel, path is left as it was.
    char buffer[4096] = {};
    std::snprintf(buffer, sizeof buffer, "%s", proposed.c_str());
    OPENFILENAME ofn;
    ofn.hwndOwner = dialog;
    ofn.lpstrFilter = "Fichier PDF (*.pdf)|*.pdf||";
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = buffer;
    ofn.nMaxFile = sizeof buffer;
    ofn.lpstrTitle = "Imprimer dans un fichier PDF";
    ofn.lpstrDefExt = "pdf";
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetSaveFileName(&ofn))
        return false;
    path = Utf8Text(buffer);
    return true;
}

// Gives the code kept as the row's item data, so the "Format" row needs no special case; with no
// row selected the caller's code is kept.
int SelectedPaper(HWND dialog, int fallback)
{
    const auto at = SendDlgItemMessage(dialog, PrintIdPaper, CB_GETCURSEL, 0, 0);
    return at == CB_ERR ? fallback : static_cast<int>(SendDlgItemMessage(dialog, PrintIdPaper, CB_GETITEMDATA, static_cast<WPARAM>(at), 0));
}

// The list holds the printers in their order (unsorted), then "Fichier PDF".
std::string SelectedPrinter(HWND dialog, const PrintDialogState& s)
{
    const auto at = SendDlgItemMessage(dialog, PrintIdPrinter, CB_GETCURSEL, 0, 0);
    // With two printers, rows 0 and 1 are theirs and row 2, the PDF one, gives an empty name, as
    // does no selection (CB_ERR is negative). The name comes from the state's list, not from the
    // control, so it stays the exact UTF-8 text.
    if (at < 0 || at >= static_cast<LRESULT>(s.printers.printers.size()))
        return {};
    return s.printers.printers[static_cast<size_t>(at)];
}

// Checks every field, then asks for the PDF's path; the record changes only when all is right.
bool PrintDialogAccept(HWND dialog, PrintDialogState& s)
{
    PRINTDLG& p = *s.print;
    const bool pages = IsDlgButtonChecked(dialog, PrintIdPages) == BST_CHECKED;
    const bool selection = IsDlgButtonChecked(dialog, PrintIdSelection) == BST_CHECKED;
    // Local copies, since ReadRange overwrites both numbers even when it then refuses them.
    int from = p.nFromPage, to = p.nToPage;
    if (pages && !ReadRange(dialog, p, from, to))
        return false;
    bool copiesOk = false;
    const int copies = GetDlgItemInt(dialog, PrintIdCopies, &copiesOk, false);
    if (!copiesOk || copies < 1 || copies > MaxCopies)
    {
        PrintDialogRefuse(dialog, PrintIdCopies, "Le nombre de copies doit \xEAtre compris entre 1 et 999.");
        return false;
    }
    const bool pdf = PdfChosen(dialog);
    std::string path;
    // Asked last, so that nobody picks a file and then has a field refused. Cancelling it returns
    // to the dialog with the record unchanged.
    if (pdf && !AskPdfPath(dialog, p, path))
        return false;
    // The three answer flags are cleared before being set, or a choice from an earlier run would
    // linger; the other flags stay as the caller gave them.
    p.Flags &= ~(PD_PAGENUMS | PD_SELECTION | PD_PRINTTOFILE);
    p.Flags |= (pages ? PD_PAGENUMS : 0) | (selection ? PD_SELECTION : 0) | (pdf ? PD_PRINTTOFILE : 0);
    if (pages)
    {
        p.nFromPage = from;
        p.nToPage = to;
    }
    // Pages 3 to 7 are stored as 3 and 7; "Tout" and the selection both store 1 and 0. nFromPage
    // and nToPage above keep their old values in those two cases.
    p.settings.firstPage = pages ? from : 1;
    p.settings.lastPage = pages ? to : 0;
    p.settings.copies = copies;
    p.settings.paperCode = SelectedPaper(dialog, p.settings.paperCode);
    p.settings.orientation =
        IsDlgButtonChecked(dialog, PrintIdLandscape) == BST_CHECKED ? PaperOrientationLandscape : PaperOrientationPortrait;
    // A PDF choice empties the printer name and a printer choice empties the file, so the next
    // FillPrinters can tell from the settings which row to select.
    p.settings.outputFile = pdf ? path : std::string();
    p.settings.printerName = pdf ? std::string() : SelectedPrinter(dialog, s);
    // Just these two fields come from the working copy; the rest of it dates from the opening of
    // the dialog and would undo the values written above.
    p.settings.sides = s.properties.sides;
    p.settings.colorMode = s.properties.colorMode;
    return true;
}

INT_PTR PrintDialogOnCommand(HWND dialog, PrintDialogState& s, int id, unsigned code)
{
    switch (id)
    {
    // A refused field leaves the dialog open for another try.
    case IDOK:
        if (PrintDialogAccept(dialog, s))
            EndDialog(dialog, IDOK);
        return 1;
    case IDCANCEL: EndDialog(dialog, IDCANCEL); return 1;
    case PrintIdProperties:
        // Tested here as well as by disabling the button, so a command that arrives while the PDF
        // row is selected does nothing. Edits go to the state's properties and reach the record on
        // OK.
        if (!PdfChosen(dialog))
        {
            const std::string printer = SelectedPrinter(dialog, s);
            (void)EditPrinterProperties(dialog, printer.empty() ? s.printers.defaultPrinter : printer, s.properties);
        }
        return 1;
    case PrintIdPrinter:
        if (code == CBN_SELCHANGE)
            ShowPrinterKind(dialog);
        return 1;
    // EN_CHANGE also comes when the program fills the fields at opening; the focus test leaves the
    // chosen range alone then.
    case PrintIdFrom:
    case PrintIdTo:
        // Typing a page number chooses the range.
        if (code == EN_CHANGE && GetFocus() == GetDlgItem(dialog, id))
            CheckRadioButton(dialog, PrintIdAll, PrintIdPages, PrintIdPages);
        return 1;
    default: return 0;
    }
}

INT_PTR PrintDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // lParam is the state pointer PrintDlg handed to RunPlacedDialog. Returning 1 lets the dialog
    // manager set the first focus.
    if (message == WM_INITDIALOG)
    {
        PrintDialogInitDialog(dialog, reinterpret_cast<PrintDialogState*>(lParam));
        return 1;
    }
    PrintDialogState* s = PrintDialogStateOf(dialog);
    if (s && message == WM_COMMAND)
        return PrintDialogOnCommand(dialog, *s, LOWORD(wParam), HIWORD(wParam));
    return 0;
}

bool PrintDialogRunAnswer(PRINTDLG* print)
{
    // The answer works on a copy, so one that changes fields and then returns false leaves the
    // caller's record untouched.
    PRINTDLG copy = *print;
    if (!PrintDialogAnswer()(copy))
        return false;
    *print = copy;
    return true;
}

} // namespace

// Takes effect at the next PrintDlg, which asks the source once before opening; an empty function
// brings SystemPrinters back.
void SetPrintDialogPrinters(std::function<PrinterChoice()> source) { PrinterSource() = std::move(source); }

void SetPrintDialogAnswer(std::function<bool(PRINTDLG&)> answer) { PrintDialogAnswer() = std::move(answer); }

bool PrintDlg(PRINTDLG* print)
{
    // With the minimum above the maximum, ReadRange could accept no page at all. Equal limits are
    // fine, even 0 and 0.
    if (!print || print->nMinPage < 0 || print->nMinPage > print->nMaxPage)
        return false;
    // Comes after the check of the record, so a bad one fails with an answer set too, but before
    // controls are registered or printers listed.
    if (PrintDialogAnswer())
        return PrintDialogRunAnswer(print);
    if (!RegisterStandardControls())
        return false;
    // A local is enough because the dialog is over when RunPlacedDialog returns; the window holds
    // a bare pointer to it until then.
    PrintDialogState state;
    state.print = print;
    state.printers = PrinterSource() ? PrinterSource()() : SystemPrinters();
    return RunPlacedDialog(print->hwndOwner, "Imprimer", 260, 150, PrintDialogItems, PrintDialogProc, &state);
}

} // namespace platform
