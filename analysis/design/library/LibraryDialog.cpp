/*
 * Runs two modal dialogs over a question library: one browses it and copies entries into the
 * survey, the other adds a survey question to it. OpenQuestionLibrary loads the file, then hands a
 * session on its own stack to LibraryProc, which passes commands to OnLibraryCommand. Filter
 * changes go through FillList, which rebuilds the list and ends in ShowEntry, so that
 * library.current follows the selected row. The enrich dialog just collects choices in its
 * session; the question and the library are changed after it has closed. The library's path lives
 * in the program's settings.
 */
#include "analysis/design/library/LibraryDialog.h"

#include "analysis/design/library/QuestionLibrary.h"
#include "analysis/design/model/DesignerPrompts.h"
#include "analysis/document/DocumentFiles.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/questionnaire/QuestionCombo.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/FileDialogs.h"
#include "analysis/shell/dialogs/WindowHelpers.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/controls/Static.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <cstdio>

namespace quorin
{

namespace
{

using platform::HWND;

// The dialog's item ids. They also serve as results of the dialog: OpenQuestionLibrary compares
// the value it ends with to FillButton and EditButton.
enum LibraryControls : int
{
    DoneButton = 2,
    ThemeCombo = 4,
    SubThemeCombo = 5,
    ThemeCheck = 6,
    SubThemeCheck = 7,
    TypeCheck = 8,
    FillButton = 9,
    EntryList = 10,
    InsertButton = 11,
    PathLabel = 12,
    OpenButton = 13,
    EnrichButton = 14,
    EditButton = 15,
    TypeCombo = 16,
    DescriptionField = 20,
};

// What the list refill brings up to date besides the list.
constexpr int RefillSubThemes = 1;
constexpr int RefillType = 2;

// The order is that of the question types: row 0 of the combo is type 1, row 6 is type 7. Code
// here converts by adding or subtracting one, so a name may not be moved alone.
constexpr const char* TypeNames[] = {"F (unique)",   "F (multiples)", "F (ordonnées)", "O (numérique)",
                                     "F (échelle)", "O (texte)",     "O (code)"};

// Lives on OpenQuestionLibrary's stack, and the window holds a bare pointer to it, so it is valid
// just as long as the modal dialog runs. listed gives the library entry behind each row of the
// list.
struct LibrarySession
{
    QuestionLibrary library;
    int mode = LibraryInsertMode;
    std::vector<int> listed;
};

std::string Categories(const QuestionRecord& r)
{
    std::string out;
    for (int k = 1; k <= r.NbModalites; k++)
        out += (k > 1 ? " ; " : "") + GetListItemLabel(r.Modalites.Get(), k);
    return out;
}

std::string Number(double value)
{
    if (value == 32767)
        return "";
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Makes entry the current one, which the fill and insert commands then act on. A negative entry
// means none: the description is emptied and the combos keep their selection. Otherwise the combos
// are moved to the entry's theme, sub-theme and type, while the filters themselves stay as they
// are.
void ShowEntry(HWND dialog, LibrarySession& s, int entry)
{
    s.library.current = entry;
    SetDlgItemString(dialog, DescriptionField, entry >= 0 ? DescribeLibraryQuestion(s.library, entry) : "");
    if (entry < 0)
        return;
    const QuestionRecord& r = s.library.Entry(entry);
    (void)SetComboSelection(dialog, ThemeCombo, FindComboString(dialog, ThemeCombo, r.Theme.Get()));
    (void)SetComboSelection(dialog, SubThemeCombo, FindComboString(dialog, SubThemeCombo, r.SousTheme.Get()));
    // TypeNames has rows for types 1 to 7 only; for another type the combo is left alone.
    if (r.Type >= 1 && r.Type <= 7)
        (void)SetComboSelection(dialog, TypeCombo, r.Type - 1);
}

void FillThemes(HWND dialog, LibrarySession& s)
{
    ClearCombo(dialog, ThemeCombo);
    for (const std::string& theme : LibraryThemes(s.library))
        AddComboString(dialog, ThemeCombo, theme);
}

// Rebuilds the list under the current filters and shows its first entry, or none when nothing
// matches. The sub-themes must come first: refilling them resets the sub-theme filter, which has
// to be settled before ListedEntries picks the entries.
void FillList(HWND dialog, LibrarySession& s, int modeBits)
{
    LibraryFilters& f = s.library.filters;
    if ((modeBits & RefillSubThemes) != 0)
    {
        ClearCombo(dialog, SubThemeCombo);
        const std::vector<std::string> subThemes = LibrarySubThemes(s.library, f.theme);
        for (const std::string& subTheme : subThemes)
            AddComboString(dialog, SubThemeCombo, subTheme);
        // The earlier sub-theme may not exist under the new theme, so the filter falls back to the
        // first one, or to an empty text when the theme has none.
        f.subTheme = subThemes.empty() ? std::string() : subThemes.front();
    }
    (void)ClearList(dialog, EntryList);
    // Kept in the order in which the rows are added below, since a selected row number is used
    // directly as an index into it.
    s.listed = ListedEntries(s.library);
    for (const int entry : s.listed)
        (void)AddListString(dialog, EntryList, s.library.Entry(entry).Libelle.Get());
    // With the type filter on, the combo holds the user's choice and is not preset from the first
    // row.
    if ((modeBits & RefillType) != 0 && !s.listed.empty() && !f.byType)
        (void)SetComboSelection(dialog, TypeCombo, s.library.Entry(s.listed.front()).Type - 1);
    (void)SetListSelection(dialog, EntryList, s.listed.empty() ? -1 : 0);
    ShowEntry(dialog, s, s.listed.empty() ? -1 : s.listed.front());
}

void ShowFilterCombos(HWND dialog)
{
    (void)ShowDlgItemIf(dialog, ThemeCombo, IsDlgItemChecked(dialog, ThemeCheck) != 0);
    (void)ShowDlgItemIf(dialog, SubThemeCombo, IsDlgItemChecked(dialog, SubThemeCheck) != 0);
    (void)ShowDlgItemIf(dialog, TypeCombo, IsDlgItemChecked(dialog, TypeCheck) != 0);
}

std::string ComboText(HWND dialog, int id)
{
    std::string text;
    GetComboItemText(dialog, id, GetComboSelection(dialog, id), &text);
    return text;
}

void InitLibraryDialog(HWND dialog, LibrarySession& s)
{
    TranslateDialog(dialog);
    const bool fill = s.mode == LibraryFillMode;
    (void)EnableDlgItemIf(dialog, FillButton, fill);
    (void)EnableDlgItemIf(dialog, InsertButton, !fill);
    (void)EnableDlgItemIf(dialog, EditButton, !fill);
    // Enter and a double click on the list do what the mode is for.
    (void)platform::SendMessage(dialog, platform::DM_SETDEFID, static_cast<platform::WPARAM>(fill ? FillButton : InsertButton), 0);
    SetDlgItemString(dialog, PathLabel, s.library.description.filePath.GetText());
    // A description may hold an address, which a double click opens.
    SubclassLinkEdit(dialog, DescriptionField);
    // The type and theme combos are filled before FillList, because showing the first entry
    // selects its theme and type in them.
    for (const char* name : TypeNames)
        AddComboString(dialog, TypeCombo, TranslateScreenText(FrenchText(name)));
    FillThemes(dialog, s);
    FillList(dialog, s, RefillSubThemes | RefillType);
    ShowFilterCombos(dialog);
}

// Inserts the current entry and moves to the next row, so repeated presses insert successive
// entries. On the last row the selection stays where it is. ShowEntry is called here explicitly
// because library.current, not the list's selection, decides what is inserted next.
void Insert(HWND dialog, LibrarySession& s)
{
    if (GetListSelection(dialog, EntryList) < 0)
        return;
    (void)InsertCurrentEntry(TheSurvey(), s.library);
    // Ready for the next insertion.
    const int next = GetListSelection(dialog, EntryList) + 1;
    if (next < GetListCount(dialog, EntryList))
    {
        (void)SetListSelection(dialog, EntryList, next);
        ShowEntry(dialog, s, s.listed[static_cast<std::size_t>(next)]);
    }
}

// True when the command ends the dialog with id.
bool OnLibraryCommand(HWND dialog, LibrarySession& s, int id, int code)
{
    LibraryFilters& f = s.library.filters;
    switch (id)
    {
    case DoneButton: return true;
    case ThemeCombo:
        if (code == platform::CBN_SELCHANGE)
        {
            f.theme = ComboText(dialog, ThemeCombo);
            FillList(dialog, s, RefillSubThemes | RefillType);
        }
        return false;
    case SubThemeCombo:
        if (code == platform::CBN_SELCHANGE)
        {
            f.subTheme = ComboText(dialog, SubThemeCombo);
            FillList(dialog, s, RefillType);
        }
        return false;
    case ThemeCheck:
        f.byTheme = IsDlgItemChecked(dialog, ThemeCheck) != 0;
        // Turning the filter on picks the first theme, so that the combo just shown and the filter
        // agree. With no themes at all, the filter's theme is left unchanged.
        if (f.byTheme && GetComboCount(dialog, ThemeCombo) > 0)
        {
            (void)SetComboSelection(dialog, ThemeCombo, 0);
            f.theme = ComboText(dialog, ThemeCombo);
        }
        ShowFilterCombos(dialog);
        FillList(dialog, s, RefillSubThemes | RefillType);
        return false;
    case SubThemeCheck:
        f.bySubTheme = IsDlgItemChecked(dialog, SubThemeCheck) != 0;
        ShowFilterCombos(dialog);
        FillList(dialog, s, RefillSubThemes);
        return false;
    case TypeCheck:
        f.byType = IsDlgItemChecked(dialog, TypeCheck) != 0;
        // No selection is reported as a negative row and is taken as the first: max(0, -1) + 1
        // gives type 1.
        f.type = std::max(0, GetComboSelection(dialog, TypeCombo)) + 1;
        ShowFilterCombos(dialog);
        FillList(dialog, s, RefillType);
        return false;
    case TypeCombo:
        if (code == platform::CBN_SELCHANGE)
        {
            f.type = GetComboSelection(dialog, TypeCombo) + 1;
            FillList(dialog, s, RefillSubThemes);
        }
        return false;
    case EntryList:
        if (code == platform::LBN_DBLCLK)
            return OnLibraryCommand(dialog, s, s.mode == LibraryFillMode ? FillButton : InsertButton, 0);
        if (code == platform::LBN_SELCHANGE)
        {
            const int selected = GetListSelection(dialog, EntryList);
            ShowEntry(dialog, s, selected >= 0 && selected < static_cast<int>(s.listed.size())
                                     ? s.listed[static_cast<std::size_t>(selected)] : -1);
        }
        return false;
    case FillButton:
        if (s.mode != LibraryFillMode || s.library.current < 0)
            return false;
        // The entry goes into the survey's question template, not into its questions. The name is
        // made unique afterwards because the copy brings the library's own name, which the survey
        // may already use.
        LibraryEntryToQuestion(TheSurvey().questionTemplate, s.library.Entry(s.library.current));
        MakeQuestionNameUnique(TheSurvey(), TheSurvey().questionTemplate);
        return true;
    case InsertButton:
        if (s.mode == LibraryInsertMode)
            Insert(dialog, s);
        return false;
    case OpenButton:
    {
        // The result is 1 for a library read, 0 when the choice was cancelled, and -1 when the
        // chosen file could not be opened.
        const int opened = ChooseAnotherLibrary(s.library);
        if (opened < 0)
        {
            // Ended here with DoneButton. Returning true instead would make LibraryProc end the
            // dialog with the id of the open button.
            platform::EndDialog(dialog, DoneButton);
            return false;
        }
        // ChooseAnotherLibrary has cleared the theme and sub-theme filters, so their boxes are
        // unticked to match. The type filter and its box carry over to the new library.
        if (opened == 1)
        {
            (void)CheckDlgItem(dialog, ThemeCheck, 0);
            (void)CheckDlgItem(dialog, SubThemeCheck, 0);
            SetDlgItemString(dialog, PathLabel, s.library.description.filePath.GetText());
            ShowFilterCombos(dialog);
            FillThemes(dialog, s);
            FillList(dialog, s, RefillSubThemes | RefillType);
        }
        return false;
    }
    case EnrichButton:
        (void)OpenEnrichLibraryDialog(s.library, TheSurvey());
        // The added question may bring a new theme, so the themes are reread along with the list.
        // This also runs when nothing was added.
        FillThemes(dialog, s);
        FillList(dialog, s, RefillSubThemes | RefillType);
        return false;
    // Closes the dialog in insert mode; the library is opened as a survey by OpenQuestionLibrary
    // once the dialog is gone.
    case EditButton: return s.mode == LibraryInsertMode;
    default: return false;
    }
}

platform::INT_PTR LibraryProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        InitLibraryDialog(dialog, *reinterpret_cast<LibrarySession*>(lParam));
        return 1;
    }
    // Null until WM_INITDIALOG has stored the session. Windows sends some messages before that
    // one, hence the test below.
    auto* s = reinterpret_cast<LibrarySession*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    const int id = platform::LOWORD(wParam);
    // Escape and the close box arrive as IDCANCEL and are treated as the done button.
    if (OnLibraryCommand(dialog, *s, id == platform::IDCANCEL ? DoneButton : id, platform::HIWORD(wParam)))
        platform::EndDialog(dialog, id);
    return 1;
}

// ---- "Enrichir la bibliothèque"

enum EnrichControls : int
{
    EnrichTheme = 3,
    EnrichSubTheme = 4,
    EnrichQuestion = 5,
    EnrichAdvice = 6,
};

// The two pointers are borrowed from the caller. questions maps a row of the combo to a question
// index, and chosen stays -1 until OK is pressed with a valid row.
struct EnrichSession
{
    QuestionLibrary* library;
    SurveyDocument* doc;
    std::vector<int> questions;
    int chosen = -1;
    std::string theme, subTheme;
};

void InitEnrich(HWND dialog, EnrichSession& s)
{
    TranslateDialog(dialog);
    // The themes and sub-themes already in the library are proposed once each, however many
    // entries share them.
    for (int i = 0; i < s.library->EntryCount(); i++)
    {
        (void)AddComboStringOnce(dialog, EnrichTheme, ThemeListText(s.library->Entry(i).Theme.Get()));
        (void)AddComboStringOnce(dialog, EnrichSubTheme, ThemeListText(s.library->Entry(i).SousTheme.Get()));
    }
    for (int q = 0; q < s.doc->QuestionCount(); q++)
        s.questions.push_back(q);
    (void)MakeQuestionCombo(*s.doc, dialog, EnrichQuestion, s.questions);
}

platform::INT_PTR EnrichProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        InitEnrich(dialog, *reinterpret_cast<EnrichSession*>(lParam));
        return 1;
    }
    // Handled before the session is fetched, since colouring the advice text needs nothing from
    // it.
    if (message == platform::WM_CTLCOLORSTATIC)
        return static_cast<platform::INT_PTR>(
            platform::ColourStaticsText(wParam, lParam, {EnrichAdvice}, GetPaletteColor(-1)));
    auto* s = reinterpret_cast<EnrichSession*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    const int id = platform::LOWORD(wParam);
    if (id == platform::IDOK)
    {
        const int selected = GetComboSelection(dialog, EnrichQuestion);
        s->chosen = selected >= 0 && selected < static_cast<int>(s->questions.size())
                        ? s->questions[static_cast<std::size_t>(selected)] : -1;
        (void)GetDlgItemString(dialog, EnrichTheme, &s->theme, 20);
        (void)GetDlgItemString(dialog, EnrichSubTheme, &s->subTheme, 20);
        // Ends with 1 even when no question is selected; OpenEnrichLibraryDialog checks chosen as
        // well.
        platform::EndDialog(dialog, 1);
    }
    else if (id == platform::IDCANCEL)
        platform::EndDialog(dialog, 0);
    return 1;
}

} // namespace

// Loads the library named in the settings, asking for a file when none is set or the path no
// longer exists. Returns 1 when ReadLibraryFile reports 0, and 0 on a failed read or a cancelled
// choice.
int OpenLibraryFile(QuestionLibrary& library)
{
    // A reference into the settings: assigning to path changes the stored setting.
    std::string& path = CurrentSettings().libraryFile;
    if (path.empty() || !PathExists(path))
    {
        const std::string kept = path;
        std::string chosen;
        std::string folder = FolderOf(kept);
        if (ChooseFileToOpen(chosen, LibraryFileKind, folder) != 1)
        {
            path = kept;
            return 0;
        }
        path = chosen;
    }
    return ReadLibraryFile(library, path) == 0 ? 1 : 0;
}

int ChooseAnotherLibrary(QuestionLibrary& library)
{
    std::string& path = CurrentSettings().libraryFile;
    const std::string kept = path;
    std::string chosen;
    std::string folder = FolderOf(kept);
    if (ChooseFileToOpen(chosen, LibraryFileKind, folder) != 1)
        return 0;
    // Themes chosen in the old library need not exist in the new one, where they could leave the
    // list empty.
    library.filters.byTheme = false;
    library.filters.bySubTheme = false;
    // Set before the call, because OpenLibraryFile takes its path from the settings.
    path = chosen;
    if (OpenLibraryFile(library) == 1)
        return 1;
    // The failed choice must not stay in the settings, so the earlier path is put back for the
    // next opening.
    path = kept;
    return -1;
}

// An index out of range gives an empty text. The entry is first converted to a question record,
// and the description is then laid out by question type.
std::string DescribeLibraryQuestion(const QuestionLibrary& library, int entry)
{
    if (entry < 0 || entry >= library.EntryCount())
        return "";
    QuestionRecord r;
    LibraryEntryToQuestion(r, library.Entry(entry));
    const std::string name = r.Variable.Get();
    const std::string label = r.Libelle.Get();
    const std::string count = std::to_string(r.NbModalites);
    const std::string most = std::to_string(r.MaxReponses);
    auto text = [](const char* frenchUtf8, const std::vector<std::string>& arguments) {
        std::string out = FillPlaceholders(TranslateScreenText(FrenchText(frenchUtf8)), arguments);
        // Runs after the placeholders are filled, so a %0D inside a label becomes a line end too.
        // The loop finishes because the replacement contains no %0D. Windows edit controls need
        // the pair \r\n to break a line.
        for (std::size_t at; (at = out.find("%0D")) != std::string::npos;)
            out.replace(at, 3, "\r\n");
        return out;
    };
    // The arguments follow the order of the # marks in the text, so both must change together: the
    // multiple-choice texts take the name, the most answers allowed, the label, the count and the
    // categories.
    switch (r.Type)
    {
    case 1: return text("# (Fermée unique)%0D%0D'#'%0D# modalités : #", {name, label, count, Categories(r)});
    case 2:
        return text("# (Fermée multiple, # réponses possibles)%0D%0D'#'%0D# modalités : #",
                    {name, most, label, count, Categories(r)});
    case 3:
        return text("# (Fermée ordonnée, # réponses possibles)%0D%0D'#'%0D# modalités : #",
                    {name, most, label, count, Categories(r)});
    case 4:
        return text("# (Ouverte numérique)%0D%0D'#'%0DMinimum : #     Maximum : #%0D#",
                    {name, label, Number(r.MinNombre), Number(r.MaxNombre),
                     TranslateScreenText(FrenchText(r.TypeNombre >= 3 ? "Nombre décimal" : "Nombre entier"))});
    case 5: return text("# (Fermée échelle)%0D%0D'#'%0D# échelons : #", {name, label, count, Categories(r)});
    case 6: return text("# (Ouverte texte)%0D%0D'#'", {name, label});
    case 7: return text("# (Ouverte codée)%0D%0D'#'", {name, label});
    default: return text("# (Ouverte date)%0D%0D'#'%0DFormat :#", {name, label, r.Format.Get()});
    }
}

int OpenQuestionLibrary(int mode)
{
    LibrarySession session;
    session.mode = mode;
    if (OpenLibraryFile(session.library) != 1)
        return 0;
    const platform::INT_PTR end =
        RunModalDialog("IDD_128_BIBLIO", LibraryProc, reinterpret_cast<platform::LPARAM>(&session));
    // Editing means opening the library file as the survey itself, which replaces the open one.
    // That is why it waits until the dialog has closed and asks the user first.
    if (end == EditButton && AskDesignerYesNo("Ouvrir la bibliothèque pour la modifier ?"))
    {
        SurveyDocument& doc = TheSurvey();
        // An open survey must be closed first; if CloseSurvey does not return 1, nothing is opened
        // and the survey stays.
        if (!doc.surveyOpen || CloseSurvey(doc) == 1)
        {
            doc.surveyFileName = session.library.description.filePath.GetText();
            OpenSurvey(doc, OpenNamed);
        }
    }
    return end == FillButton ? 1 : 0;
}

int OpenEnrichLibraryDialog(QuestionLibrary& library, SurveyDocument& doc)
{
    EnrichSession session{&library, &doc, {}, -1, "", ""};
    if (RunModalDialog("IDD_128_EDITBIB", EnrichProc, reinterpret_cast<platform::LPARAM>(&session)) != 1 ||
        session.chosen < 0)
        return 0;
    QuestionRecord& question = doc.Question(session.chosen);
    // The question's own fields take at most 19 characters of what was typed, while
    // AddQuestionToLibrary below receives the texts as the dialog returned them.
    question.Theme.Set(session.theme.substr(0, 19).c_str());
    question.SousTheme.Set(session.subTheme.substr(0, 19).c_str());
    // The themes have just been written into the survey's question, so the survey counts as
    // changed whether or not the library accepts the entry.
    doc.modified = true;
    return AddQuestionToLibrary(library, doc, session.chosen, session.theme, session.subTheme) ? 1 : 0;
}

} // namespace quorin
