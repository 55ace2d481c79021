/*
 * Runs the entry control pages, with one dialog procedure per group of question types, handed out
 * by EntryControlsProcOf. Each procedure keeps the EntryControlsState pointer in the dialog's user
 * data and reaches the session and the document's questionTemplate through it. On opening, a page
 * fills the shared controls first and then its own. On OK, or once the formula button has raised
 * the session's companion request, it saves the shared controls, stops if they are refused, then
 * stores its own values in the working question and closes. The glossary and code list pages also
 * share a file path that stays outside the question until OK.
 */
#include "analysis/design/dialogs/EntryControlPages.h"

#include "analysis/design/dialogs/QuestionDialog.h"
#include "analysis/design/model/DesignerPrompts.h"
#include "analysis/design/model/DesignerState.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/DesignerServices.h"
#include "analysis/document/questionnaire/QuestionnaireFiles.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/WindowHelpers.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/system/Companions.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Dates.h"
#include "analysis/shell/util/NumberFormat.h"
#include "platform/controls/Static.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace quorin
{

namespace
{

using platform::HWND;
namespace E = EntryControls;

// Upper limit for NbLignes when the text page is saved; the lower limit is 0.
constexpr int MaxTextLines = 20;

// Null until WM_INITDIALOG has stored the pointer. Windows sends a dialog some messages before
// that one, so the procedures test the result before using it.
EntryControlsState* ControlsStateOf(HWND dialog)
{
    return reinterpret_cast<EntryControlsState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
}

// The pointer is stored before any control is filled, because setting a control's text can send
// WM_COMMAND straight back to the procedure, which then needs the state. The state belongs to the
// caller of the modal dialog and is not freed here.
EntryControlsState& AttachControls(HWND dialog, platform::LPARAM lParam)
{
    platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
    TranslateDialog(dialog);
    return *reinterpret_cast<EntryControlsState*>(lParam);
}

SurveyDocument& ControlsDoc(EntryControlsState& s) { return *s.session->doc; }
QuestionRecord& ControlsWorking(EntryControlsState& s) { return s.session->doc->questionTemplate; }

// Sets exists on every path, so callers can tell "no next question" from "next question of another
// type". With 6 questions, index 4 looks at question 5, while index 5 has no next one; a negative
// index has none either. Type 6 is the text type.
bool NextIsText(EntryControlsState& s, bool& exists)
{
    const int next = s.session->mode.index + 1;
    exists = s.session->mode.index >= 0 && next < ControlsDoc(s).QuestionCount();
    return exists && ControlsDoc(s).Question(next).Type == 6;
}

// UnsetNumber marks an open bound and is shown as an empty field; ReadBound turns the empty field
// back into UnsetNumber.
std::string BoundText(double value)
{
    if (value == UnsetNumber)
        return "";
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// A field that is empty or holds only spaces means "no bound" and must not reach the parser as a
// number: 0 is a real bound here, unlike on the date page.
double ReadBound(HWND dialog, int id)
{
    std::string text;
    (void)GetDlgItemString(dialog, id, &text, 64);
    if (text.find_first_not_of(' ') == std::string::npos)
        return UnsetNumber;
    return ParseNumberText(text.c_str());
}

// The shared controls' command; true when the formula asked for the assisted editor.
bool TakenAsOk(HWND dialog, EntryControlsState& s, int id)
{
    (void)CommonControlsCommand(dialog, s, id);
    return s.session->companionRequest;
}

// The formula's note and the one on changing the type in the interface colour.
platform::INT_PTR ColourNotes(platform::WPARAM wParam, platform::LPARAM lParam)
{
    return static_cast<platform::INT_PTR>(
        platform::ColourStaticsText(wParam, lParam, {E::FormulaNote, E::AnswersNote}, GetPaletteColor(-1)));
}

// The session outlives the dialog, so a companion request left over from a cancelled page would
// still be set for the caller. Only an OK ending lets it through.
void EndControls(HWND dialog, EntryControlsState& s, int end)
{
    if (end != platform::IDOK)
        s.session->companionRequest = false;
    platform::EndDialog(dialog, end);
}

// --- closed and numeric questions

void InitClosedNumeric(HWND dialog, EntryControlsState& s)
{
    FillCommonControls(dialog, s);
    const QuestionRecord& w = ControlsWorking(s);
    // Recorded answers restrict what may still change: they lock the decimal box of a question
    // with an index of 0 or more, and they limit the "other, specify" box further down.
    const bool answers = ControlsDoc(s).observationCount > 0;
    if (w.Type == 4)
    {
        (void)ShowDlgItemIf(dialog, E::AnswersNote, answers);
        SetDlgItemString(dialog, E::NumberMinField, BoundText(w.MinNombre));
        SetDlgItemString(dialog, E::NumberMaxField, BoundText(w.MaxNombre));
        // Formats 3 and 4 count as decimal; the number of decimals can be edited only for them.
        const bool decimal = w.TypeNombre == 3 || w.TypeNombre == 4;
        (void)CheckDlgItem(dialog, E::DecimalCheck, decimal ? 1 : 0);
        (void)EnableDlgItemIf(dialog, E::DecimalCheck, !(answers && s.session->mode.index >= 0));
        SetDlgItemIntOrBlank(dialog, E::DecimalsField, w.NbDecimales);
        (void)EnableDlgItemIf(dialog, E::DecimalsField, decimal);
        (void)EnableDlgItemIf(dialog, E::DecimalsLabel, decimal);
        return;
    }
    // In append mode the box is hidden and ConfirmClosedNumeric skips SaveOtherSpecify, so bit
    // 0x02 keeps the value it had.
    if (s.session->mode.appendMode)
        (void)HideDlgItem(dialog, E::OtherSpecifyCheck);
    else
    {
        (void)CheckDlgItem(dialog, E::OtherSpecifyCheck, w.Attributs & 0x02 ? 1 : 0);
        bool exists = false;
        // Once answers exist, the box stays available only if the following question is a text
        // one. Without answers it is always enabled.
        const bool nextText = NextIsText(s, exists);
        (void)EnableDlgItemIf(dialog, E::OtherSpecifyCheck, !answers || nextText);
    }
    // Only types 2 and 3 show the minimum number of answers.
    const bool several = w.Type == 2 || w.Type == 3;
    (void)ShowDlgItemIf(dialog, E::MinAnswersField, several);
    (void)ShowDlgItemIf(dialog, E::MinAnswersLabel, several);
    if (several)
    {
        SetDlgItemNumber(dialog, E::MinAnswersField, w.MinReponses);
        // Reads the box that FillCommonControls has just set, so that call must come first.
        // CommonControlsCommand applies the same rule when the box is clicked later.
        const bool required = IsDlgItemChecked(dialog, E::RequiredCheck) != 0;
        (void)EnableDlgItemIf(dialog, E::MinAnswersField, required);
        (void)EnableDlgItemIf(dialog, E::MinAnswersLabel, required);
    }
}

// Unticking always clears bit 0x02, and ticking sets it freely while no answers are recorded. With
// answers, it is set only when the next question is a text one; otherwise the bit stays as it was,
// with a message if the next question has another type.
bool SaveOtherSpecify(HWND dialog, EntryControlsState& s)
{
    QuestionRecord& w = ControlsWorking(s);
    if (!IsDlgItemChecked(dialog, E::OtherSpecifyCheck))
    {
        w.Attributs &= ~0x02;
        return true;
    }
    if (ControlsDoc(s).observationCount == 0)
    {
        w.Attributs |= 0x02;
        return true;
    }
    bool exists = false;
    if (NextIsText(s, exists))
        w.Attributs |= 0x02;
    else if (exists)
        ShowDesignerMessage("Impossible de rajouter ce contrôle ; des réponses ont déjà été saisies");
    return true;
}

bool SaveNumeric(HWND dialog, EntryControlsState& s)
{
    QuestionRecord& w = ControlsWorking(s);
    const double low = ReadBound(dialog, E::NumberMinField);
    const double high = ReadBound(dialog, E::NumberMaxField);
    // Either bound may stay open; the order is checked only when both are set. Equal bounds pass:
    // 5 and 5 are accepted, 5 and 3 are refused.
    if (low != UnsetNumber && high != UnsetNumber && high < low)
    {
        PlayAlertSound(2);
        // The page stays open, so the request must be dropped: TakenAsOk returns this flag after
        // any shared command, and the next click would otherwise count as OK.
        s.session->companionRequest = false;
        return false;
    }
    // Ticking the box keeps a format that is already decimal and replaces only 0 or 2 with the
    // default format. Unticking turns everything but format 1 into 2, so a 3 becomes 2 while a 1
    // stays 1.
    if (IsDlgItemChecked(dialog, E::DecimalCheck))
    {
        if (w.TypeNombre == 2 || w.TypeNombre == 0)
            w.TypeNombre = GetDefaultNumericFormat();
        w.NbDecimales = ReadDlgItemClamped(dialog, E::DecimalsField, 0, 15);
    }
    else if (w.TypeNombre != 1)
        w.TypeNombre = 2;
    // The bounds are written only once the order check has passed.
    w.MinNombre = low;
    w.MaxNombre = high;
    return true;
}

// The shared controls come first because they can refuse the whole page. The numeric check comes
// last; if it fails, the dialog stays open with the shared values already in the working question,
// and the next OK writes them again.
void ConfirmClosedNumeric(HWND dialog, EntryControlsState& s)
{
    if (!SaveCommonControls(dialog, s))
        return;
    const int type = ControlsWorking(s).Type;
    if ((type == 1 || type == 2 || type == 5) && !s.session->mode.appendMode)
        (void)SaveOtherSpecify(dialog, s);
    if (type == 4 && !SaveNumeric(dialog, s))
        return;
    EndControls(dialog, s, platform::IDOK);
}

platform::INT_PTR ClosedNumericControlsProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                            platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        InitClosedNumeric(dialog, AttachControls(dialog, lParam));
        return 1;
    }
    // Colouring needs no state, so it is answered before the pointer is looked up. The value
    // returned is the brush that Windows paints the control with, not a handled flag.
    if (message == platform::WM_CTLCOLORSTATIC)
        return ColourNotes(wParam, lParam);
    EntryControlsState* s = ControlsStateOf(dialog);
    if (s == nullptr || message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    if (id == E::DecimalCheck)
    {
        const bool on = IsDlgItemChecked(dialog, E::DecimalCheck) != 0;
        (void)EnableDlgItemIf(dialog, E::DecimalsField, on);
        (void)EnableDlgItemIf(dialog, E::DecimalsLabel, on);
        return 1;
    }
    if (id == platform::IDCANCEL)
    {
        EndControls(dialog, *s, platform::IDCANCEL);
        return 1;
    }
    // The order of the test matters: OK goes straight to the save, and other commands reach the
    // shared controls through TakenAsOk, which turns the formula's hand-over into a save as well.
    if (id == platform::IDOK || TakenAsOk(dialog, *s, id))
        ConfirmClosedNumeric(dialog, *s);
    return 1;
}

// --- glossaries and code lists

struct ListTexts
{
    // The "#" is where the number of entries goes.
    const char* count;
    // Shown when a path is set but the file cannot be opened.
    const char* missing;
    // Shown when no path is set.
    const char* none;
};

constexpr ListTexts GlossaryTexts{"# termes", "Glossaire introuvable", "Pas de glossaire"};
constexpr ListTexts CodeListTexts{"# codes", "Liste introuvable", "Pas de liste"};

// The path being edited, kept apart from FichierCodes so that Cancel leaves the question's list
// alone. There is a single copy for both kinds of list and for successive dialogs, so InitList
// must load it before anything reads it.
std::string& ListPath()
{
    static std::string path;
    return path;
}

// Redraws the whole list area from the check box and ListPath, reading the file again on each
// call. The count line is filled only when the file could be opened; in the two other cases it is
// blanked and the text field carries the explanation.
void ShowListLines(HWND dialog, const ListTexts& texts)
{
    const bool on = IsDlgItemChecked(dialog, E::ListCheck) != 0;
    for (int id : {E::ListText, E::ListPathField, E::ListCountLine, E::ListButton})
        (void)ShowDlgItemIf(dialog, id, on);
    (void)EnableDlgItemIf(dialog, E::ListButton, static_cast<bool>(TextServices().manageDictionaries));
    SetDlgItemString(dialog, E::ListPathField, ListPath());
    std::string content, count;
    if (ListPath().empty())
        content = TranslateScreenText(FrenchText(texts.none));
    else if (std::ifstream in(ListPath(), std::ios::binary); in)
    {
        std::ostringstream all;
        all << in.rdbuf();
        content = all.str();
        int entries = 0;
        std::istringstream lines(content);
        // Blank lines are not entries. The file is opened in binary, so lines ending in CR LF keep
        // their "\r", which has to be ignored too: "un\r\n\r\ndeux" counts 2.
        for (std::string line; std::getline(lines, line);)
            entries += line.find_first_not_of(" \r") != std::string::npos ? 1 : 0;
        count = FillPlaceholders(TranslateScreenText(FrenchText(texts.count)), {std::to_string(entries)});
    }
    else
        content = TranslateScreenText(FrenchText(texts.missing));
    SetDlgItemString(dialog, E::ListText, content);
    SetDlgItemString(dialog, E::ListCountLine, count);
}

void ChooseList(HWND dialog, const ListTexts& texts)
{
    // The service is optional. ShowListLines disables the button without it, and this test covers
    // the call itself.
    if (const auto& manage = TextServices().manageDictionaries)
        manage(ListPath());
    ShowListLines(dialog, texts);
}

void InitList(HWND dialog, EntryControlsState& s, const ListTexts& texts)
{
    // Loaded first, because both the check box and the lines below are set from ListPath.
    ListPath() = ControlsWorking(s).FichierCodes.Get();
    FillCommonControls(dialog, s);
    (void)CheckDlgItem(dialog, E::ListCheck, ListPath().empty() ? 0 : 1);
    ShowListLines(dialog, texts);
}

// Unticking stores an empty name but leaves ListPath alone, so ticking the box again before OK
// brings the same list back.
void SaveList(HWND dialog, EntryControlsState& s)
{
    ControlsWorking(s).FichierCodes.Set(IsDlgItemChecked(dialog, E::ListCheck) ? ListPath().c_str() : "");
}

platform::INT_PTR TextControlsProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        EntryControlsState& s = AttachControls(dialog, lParam);
        InitList(dialog, s, GlossaryTexts);
        SetDlgItemNumber(dialog, E::LinesField, ControlsWorking(s).NbLignes);
        return 1;
    }
    EntryControlsState* s = ControlsStateOf(dialog);
    if (s == nullptr || message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    switch (id)
    {
    case E::ListCheck: ShowListLines(dialog, GlossaryTexts); return 1;
    case E::ListButton: ChooseList(dialog, GlossaryTexts); return 1;
    case platform::IDCANCEL: EndControls(dialog, *s, platform::IDCANCEL); return 1;
    default: break;
    }
    if (id == platform::IDOK || TakenAsOk(dialog, *s, id))
    {
        // A refusal by the shared controls comes before the list and the line count are stored,
        // and the dialog stays open.
        if (!SaveCommonControls(dialog, *s))
            return 1;
        SaveList(dialog, *s);
        // Held between 0 and 20, so 35 is stored as 20.
        ControlsWorking(*s).NbLignes = ReadDlgItemClamped(dialog, E::LinesField, 0, MaxTextLines);
        EndControls(dialog, *s, platform::IDOK);
    }
    return 1;
}

// --- code questions

enum CodeFields : int
{
    // Ids of the code template only. 27, 29 and 30 are also the numeric page's minimum, maximum
    // and decimal box, so they have a meaning only together with the template in use.
    FixedLengthField = 27,
    FixedLengthLabel = 29,
    PatternField = 30,
};

// Combo positions are 0 for mail, 1 for a fixed length and 2 for a custom pattern. Mail needs no
// further field. The combo keeps its selection while the box is unticked, hence the double test on
// each field.
void ShowFormatControls(HWND dialog)
{
    const bool on = IsDlgItemChecked(dialog, E::FormatCheck) != 0;
    const int item = GetComboSelection(dialog, E::FormatCombo);
    (void)EnableDlgItemIf(dialog, E::FormatCombo, on);
    (void)ShowDlgItemIf(dialog, FixedLengthField, on && item == 1);
    (void)ShowDlgItemIf(dialog, FixedLengthLabel, on && item == 1);
    (void)ShowDlgItemIf(dialog, PatternField, on && item == 2);
    (void)ShowDlgItemIf(dialog, E::FormatHelpButton, on && item == 2);
}

void InitCode(HWND dialog, EntryControlsState& s)
{
    InitList(dialog, s, CodeListTexts);
    ClearCombo(dialog, E::FormatCombo);
    for (const char* text : {"Mail", "Taille fixe", "Personnalisé"})
        AddComboString(dialog, E::FormatCombo, TranslateScreenText(FrenchText(text)));
    const QuestionRecord& w = ControlsWorking(s);
    int fixed = 0, dateIndex = 1;
    // Kinds 12, 11 and 13 select positions 0, 1 and 2 of the strings added above; 0 leaves the
    // format box unticked. SaveCodeFormat reads the same positions, so the strings' order must not
    // change alone.
    const int kind = ClassifyFormat(w, fixed, dateIndex);
    (void)CheckDlgItem(dialog, E::FormatCheck, kind != 0 ? 1 : 0);
    (void)SetComboSelection(dialog, E::FormatCombo, kind == 12 ? 0 : kind == 11 ? 1 : kind == 13 ? 2 : -1);
    if (kind == 11)
        SetDlgItemNumber(dialog, FixedLengthField, fixed);
    if (kind == 13)
        SetDlgItemString(dialog, PatternField, w.Format.Get());
    (void)CheckDlgItem(dialog, E::UniqueCheck, w.Attributs & 0x40000 ? 1 : 0);
    (void)SetEditLimit(dialog, PatternField, 254);
    // Must come after the box and the combo are set, since it reads both.
    ShowFormatControls(dialog);
}

void SaveCodeFormat(HWND dialog, EntryControlsState& s)
{
    QuestionRecord& w = ControlsWorking(s);
    // An unticked box and a ticked box without a selection both give -1, which clears the format.
    const int item = IsDlgItemChecked(dialog, E::FormatCheck) ? GetComboSelection(dialog, E::FormatCombo) : -1;
    // Reset first, so that it is non-zero only when a fixed length is chosen.
    s.session->extras.fixedLength = 0;
    if (item == 0)
        w.Format.Set("mail");
    else if (item == 1)
    {
        // The fixed length is stored as a run of "#": 4 gives "####". The inner max keeps the
        // range valid when NbCarCode is 0, leaving 1 as the only length.
        const int n = ReadDlgItemClamped(dialog, FixedLengthField, 1, std::max(1, w.NbCarCode));
        w.Format.Set(std::string(static_cast<std::size_t>(n), '#').c_str());
        s.session->extras.fixedLength = n;
    }
    else if (item == 2)
    {
        std::string pattern;
        (void)GetDlgItemString(dialog, PatternField, &pattern, 255);
        w.Format.Set(pattern.c_str());
    }
    else
        w.Format.Clear();
    SetDateFormatText(w, s.session->extras.dateFormatIndex);
}

void OpenPatternHelp()
{
    std::string page;
    if (FindProgramFile("Aideregexp", "htm", &page, false) == 1)
        OpenInBrowser(page);
}

platform::INT_PTR CodeControlsProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        InitCode(dialog, AttachControls(dialog, lParam));
        return 1;
    }
    if (message == platform::WM_CTLCOLORSTATIC)
        return ColourNotes(wParam, lParam);
    EntryControlsState* s = ControlsStateOf(dialog);
    if (s == nullptr || message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    switch (id)
    {
    case E::ListCheck: ShowListLines(dialog, CodeListTexts); return 1;
    case E::ListButton: ChooseList(dialog, CodeListTexts); return 1;
    // The combo's id, 112, lies in the range that CommonControlsCommand claims, so it has to be
    // handled here before the command gets that far.
    case E::FormatCheck: case E::FormatCombo: ShowFormatControls(dialog); return 1;
    case E::FormatHelpButton: OpenPatternHelp(); return 1;
    case platform::IDCANCEL: EndControls(dialog, *s, platform::IDCANCEL); return 1;
    default: break;
    }
    if (id == platform::IDOK || TakenAsOk(dialog, *s, id))
    {
        if (!SaveCommonControls(dialog, *s))
            return 1;
        SaveList(dialog, *s);
        SaveCodeFormat(dialog, *s);
        EndControls(dialog, *s, platform::IDOK);
    }
    return 1;
}

// --- date questions

void InitDate(HWND dialog, EntryControlsState& s)
{
    FillCommonControls(dialog, s);
    // Only the date page lets a link in the condition's text be followed.
    SubclassLinkEdit(dialog, E::ConditionText);
    // The combo offers the current date written in each of the five formats, so position 0 stands
    // for format 1 and position 4 for format 5.
    const double now = GetCurrentDateValue();
    ClearCombo(dialog, E::DateFormatCombo);
    for (int kind = 1; kind <= 5; kind++)
        AddComboString(dialog, E::DateFormatCombo, FormatDateValue(now, kind));
    const QuestionRecord& w = ControlsWorking(s);
    int fixed = 0, index = 1;
    (void)ClassifyFormat(w, fixed, index);
    s.session->extras.dateFormatIndex = index;
    (void)SetComboSelection(dialog, E::DateFormatCombo, index - 1);
    // Both 0 and UnsetNumber mean an open bound and show as blank. Real dates are written in the
    // question's own format.
    auto show = [&](int id, double value) {
        SetDlgItemString(dialog, id, value == 0 || value == UnsetNumber ? "" : FormatDateValue(value, index));
    };
    show(E::DateMinField, w.MinDate);
    show(E::DateMaxField, w.MaxDate);
}

// A blank field succeeds with value 0, which the caller takes as "no bound". False is returned
// only for text that does not parse as a date in the given format.
bool ReadDate(HWND dialog, int id, int kind, double& value)
{
    std::string text;
    (void)GetDlgItemString(dialog, id, &text, 64);
    value = 0;
    if (text.find_first_not_of(' ') == std::string::npos)
        return true;
    return ParseDateText(text.c_str(), kind, &value) == 0;
}

void ConfirmDate(HWND dialog, EntryControlsState& s)
{
    if (!SaveCommonControls(dialog, s))
        return;
    QuestionRecord& w = ControlsWorking(s);
    // Converts a position to a format number: position 2 gives 3, and no selection (-1) falls back
    // to 1.
    const int index = std::max(0, GetComboSelection(dialog, E::DateFormatCombo)) + 1;
    double low = 0, high = 0;
    // Both fields are read in the format selected now, before anything of this page is stored. The
    // order is checked only when neither bound is 0; two equal dates pass.
    if (!ReadDate(dialog, E::DateMinField, index, low) || !ReadDate(dialog, E::DateMaxField, index, high) ||
        (low != 0 && high != 0 && high < low))
    {
        PlayAlertSound(2);
        return;
    }
    s.session->extras.dateFormatIndex = index;
    SetDateFormatText(w, index);
    w.MinDate = low;
    w.MaxDate = high;
    EndControls(dialog, s, platform::IDOK);
}

platform::INT_PTR DateControlsProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        InitDate(dialog, AttachControls(dialog, lParam));
        return 1;
    }
    EntryControlsState* s = ControlsStateOf(dialog);
    if (s == nullptr || message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    if (id == platform::IDCANCEL)
    {
        EndControls(dialog, *s, platform::IDCANCEL);
        return 1;
    }
    // Changing the format combo needs no handling of its own, as its selection is read when the
    // page is confirmed.
    if (id == platform::IDOK || TakenAsOk(dialog, *s, id))
        ConfirmDate(dialog, *s);
    return 1;
}

} // namespace

// Must stay in step with EntryControlsTemplate: control ids are reused between templates, so a
// procedure run on another type's template would read the wrong controls. Types 1 to 5, and any
// type not listed, get the closed and numeric page.
platform::DLGPROC EntryControlsProcOf(int type)
{
    switch (type)
    {
    case 6: return TextControlsProc;
    case 7: return CodeControlsProc;
    case 8: return DateControlsProc;
    default: return ClosedNumericControlsProc;
    }
}

} // namespace quorin
