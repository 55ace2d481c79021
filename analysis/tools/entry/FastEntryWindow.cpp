/*
 * Runs the modal fast entry dialog over a FastEntrySession. The dialog procedure and the key
 * filter hand what the user does to the session, and ShowWindowState then copies the session's
 * state back into the controls, so the controls hold no state of their own that counts. One
 * FastWindow per opening ties the two together, and its filling flag tells the program's own
 * writes from typing. RunFastEntry opens the session before the dialog, closes it after the
 * dialog, and only then lets AfterClose work on the survey's files. It loops when the window has
 * to come back in the other font.
 */
#include "analysis/tools/entry/FastEntryWindow.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/tools/entry/ControlGrowth.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/entry/EntryBackup.h"
#include "analysis/document/entry/EntrySettings.h"
#include "analysis/document/entry/EntryStageCommands.h"
#include "analysis/document/entry/viewer/GoToDialog.h"
#include "analysis/document/entry/viewer/ObservationNavigation.h"
#include "analysis/document/listing/TextTransfer.h"
#include "analysis/document/questionnaire/ComputedVariables.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/dialogs/WindowHelpers.h"
#include "analysis/shell/dialogs/WindowPlacement.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/tabulation/SampleCaption.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/tabulation/AnalysisMenuState.h"
#include "analysis/shell/help/HelpContext.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tools/entry/FastEntrySession.h"
#include "analysis/tools/entry/TakeValues.h"
#include "platform/controls/Static.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Paint.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <cstdio>
#include <filesystem>

namespace quorin::tools
{

// One shared object, built on the first call. Its members are empty functions until something is
// installed, so callers here test each one before calling it.
FastEntryHooks& FastEntryServices()
{
    static FastEntryHooks hooks;
    return hooks;
}

namespace
{

using platform::HWND;

// Lives on RunFastEntry's stack for one opening. The dialog, the key filter and the takeValues
// callback hold plain pointers or references to it, so it has to outlive all three.
struct FastWindow
{
    explicit FastWindow(SurveyDocument& d) : doc(d), session(d) {}
    SurveyDocument& doc;
    FastEntrySession session;
    // Null until WM_INITDIALOG stores the handle, so nothing that reaches for a control may run
    // before then.
    HWND dialog = nullptr;
    // The window's own writes into its boxes notify too: they are no typing.
    bool filling = false;
    // The box that had the focus, on which question: focus entering a box selects its text.
    int focusedBox = 0;
    // -1 matches no question, so the first refresh counts as entering a box and gives it the
    // focus.
    int focusedQuestion = -1;
    // The controls are given the bare handle, so the font must stay owned here while the dialog is
    // open.
    platform::FontHandle font;
    // The client size the controls are laid out for (-1: not yet).
    platform::Size laidOut{-1, -1};
    // The caption before its sample part, which follows the observations written.
    std::string baseCaption;
};

// Serves two decisions: which change notifications count as typing, and between which controls the
// key filter may redirect a character typed ahead.
bool IsAnswerBox(int id)
{
    return (id >= FirstCategoryBox && id < FirstCategoryBox + CategoryBoxCount) || id == NumberBox || id == TextBox ||
           id == CodeOrDateBox;
}

// The high bit of GetKeyState means the key is down; the low bit is only the toggle state and is
// masked out.
bool KeyHeld(int key) { return (platform::GetKeyState(key) & 0x8000) != 0; }

// Rebuilds the list from nothing, which drops its selection; a caller that needs a selected line
// sets it afterwards.
void FillList(HWND dialog, int id, const std::vector<std::string>& lines)
{
    (void)ClearList(dialog, id);
    for (const std::string& line : lines)
        (void)AddListString(dialog, id, line);
}

// The instruction line 5 pixels below the last answer box shown, as wide as it was.
void ShowInstructionLine(HWND dialog, const std::string& text, const std::vector<int>& visible)
{
    SetDlgItemString(dialog, FastInstructionLine, text);
    (void)ShowDlgItemIf(dialog, FastInstructionLine, !text.empty());
    // Without a visible box there is nothing to hang the line under, so it keeps its last place.
    if (text.empty() || visible.empty())
        return;
    platform::Rect box;
    platform::Rect line;
    GetDlgItemRect(dialog, visible.back(), &box);
    GetDlgItemRect(dialog, FastInstructionLine, &line);
    const int height = line.bottom - line.top;
    MoveDlgItem(dialog, FastInstructionLine, {line.left, box.bottom + 5, line.right, box.bottom + 5 + height});
}

// The caption counts the observations as they are written.
void ShowCaption(FastWindow& w)
{
    // The base is empty until NoteCaption has run.
    if (w.baseCaption.empty())
        return;
    std::string caption = w.baseCaption;
    AppendSampleInfo(caption, CurrentSample(w.doc));
    char shown[256] = "";
    (void)platform::GetWindowText(w.dialog, shown, sizeof shown);
    // The title is written only when it differs, since this runs on each refresh, including those
    // caused by a single typed character.
    if (caption != shown)
        platform::SetWindowText(w.dialog, caption.c_str());
}

// Redraws the whole window from the session, after each command and each key the session used. It
// is the one place that moves state from session to controls, so a session change shows only once
// this has run.
void ShowWindowState(FastWindow& w)
{
    FastEntrySession& s = w.session;
    const HWND d = w.dialog;
    // Setting an edit's text sends EN_CHANGE at once, inside the call. WindowCommand drops
    // everything while this flag is up; otherwise the refresh would come back to the session as
    // typing.
    w.filling = true;
    const std::vector<int> visible = s.VisibleBoxes();
    auto shown = [&](int id) { return std::find(visible.begin(), visible.end(), id) != visible.end(); };
    for (int id = FirstCategoryBox; id < FirstCategoryBox + CategoryBoxCount; id++)
        (void)ShowDlgItemIf(d, id, shown(id));
    for (int id : {NumberBox, TextBox, CodeOrDateBox})
        (void)ShowDlgItemIf(d, id, shown(id));
    // A box is rewritten only when its text differs from the session's, because setting an edit's
    // text sends the caret back to the start, which would disturb someone typing in it.
    for (int id : visible)
    {
        const auto found = s.Edits().find(id);
        const std::string text = found == s.Edits().end() ? std::string() : found->second;
        std::string now;
        (void)GetDlgItemString(d, id, &now, 32001);
        if (now != text)
            SetDlgItemString(d, id, text);
        (void)SetEditReadOnly(d, id, s.ConsultOnly());
    }
    FillList(d, FastQuestionList, s.QuestionLines());
    (void)SetListSelection(d, FastQuestionList, s.CurrentQuestion());
    SetDlgItemString(d, FastTitleLine, QuestionTitleLine(w.doc, s.CurrentQuestion()));
    SetDlgItemString(d, FastVariableLine, w.doc.Question(s.CurrentQuestion()).Variable.Get());
    SetDlgItemString(d, FastObservationLine, s.ObservationLine());
    SetDlgItemString(d, FastMessageLine, s.Message());
    (void)ShowDlgItemIf(d, FastMessageLine, !s.Message().empty());
    ShowInstructionLine(d, s.InstructionLine(), visible);
    FillList(d, FastClickList, s.ClickLines());
    SetDlgItemString(d, FastClickCaption, s.ClickCaption());
    // The recent-values list and its caption appear and vanish together, depending on whether
    // there are lines.
    const std::vector<std::string> recent = s.RecentLines();
    FillList(d, FastRecentList, recent);
    (void)ShowDlgItemIf(d, FastRecentList, !recent.empty());
    (void)ShowDlgItemIf(d, FastRecentCaption, !recent.empty());
    SetDlgItemString(d, FastAddButton, s.AddButtonCaption());
    const int type = w.doc.Question(s.CurrentQuestion()).Type;
    // For types 6 and 7 the add button opens the dictionary manager (see WindowCommand), so it
    // also needs that hook to report itself available; a hook not installed counts as no.
    const bool dictionaries = FastEntryServices().dictionariesAvailable && FastEntryServices().dictionariesAvailable();
    (void)EnableDlgItemIf(d, FastAddButton, s.AddButtonEnabled() && ((type != 6 && type != 7) || dictionaries));
    (void)EnableDlgItemIf(d, FastCancelButton, s.Dirty());
    // Looked up first so that a dialog template without this button is left alone.
    if (platform::GetDlgItem(d, FastTakeValuesButton) != nullptr)
        (void)EnableDlgItemIf(d, FastTakeValuesButton, w.doc.observationCount > 0);
    // Focus entering a box (a new box, or back from a dialog or a button) selects its text.
    const bool entering = s.FocusedBox() != w.focusedBox || s.CurrentQuestion() != w.focusedQuestion ||
                          platform::GetFocus() != platform::GetDlgItem(d, s.FocusedBox());
    // Box 0 means no box to focus. A message also brings the focus back, with the refused answer
    // selected, so that the next character replaces it.
    if (s.FocusedBox() != 0 && (entering || !s.Message().empty()))
    {
        (void)FocusDlgItem(d, s.FocusedBox());
        const bool starMode = (PassageOptions() & PassageStarIsEnter) != 0 && s.Mode() == 1;
        // The text box and the star mode get no select-all, which would let the next character
        // wipe the whole answer.
        if (s.FocusedBox() != TextBox && !starMode)
            SelectEditText(d, s.FocusedBox(), 0, -1);
    }
    // Remembered so that the next refresh on the same box and question does not select again.
    // Otherwise each character typed would replace the one before.
    w.focusedBox = s.FocusedBox();
    w.focusedQuestion = s.CurrentQuestion();
    ShowCaption(w);
    w.filling = false;
}

void EndWindow(FastWindow& w) { platform::EndDialog(w.dialog, 1); }

// The entry font, or "Courier New" 20 in the Courier mode.
platform::FontHandle MakeEntryFont()
{
    platform::LogFont font;
    if (TheFastEntryMemory().courierMode)
    {
        font.faceName = "Courier New";
        font.height = 20;
    }
    else
    {
        const FontSetting& setting = CurrentSettings().questionnaireFont;
        font.faceName = setting.face.empty() ? std::string("Arial") : setting.face;
        // A negative height asks GDI for the character height rather than the cell height. Points
        // become pixels at 96 per inch: size 10 gives -960 / 72 = -13, and sizes under 6 count as
        // 6, giving -8.
        font.height = -std::max(6, setting.size) * 96 / 72;
    }
    return platform::CreateFontIndirect(font);
}

// The category boxes from the entry font's metrics: 3 x (widest character + 2)
// + 2 wide, text height + 5 high, 2 pixels apart, rows text height + 7 apart
// and 70 / (text font size + 1) boxes to a row, from where the first box lies.
void LayOutCategoryBoxes(FastWindow& w)
{
    const HWND d = w.dialog;
    platform::HDC dc = platform::GetDC(d);
    // Without a device context the boxes keep the places and fonts of the template.
    if (dc == nullptr)
        return;
    // The metrics are those of the font selected, so the entry font has to exist already. The
    // previous font goes back in before the context is released.
    const platform::FontHandle previous = dc->SelectFont(w.font);
    const platform::TextMetrics metrics = dc->GetTextMetrics();
    (void)dc->SelectFont(previous);
    (void)platform::ReleaseDC(d, dc);
    const int width = 3 * (metrics.maxCharWidth + 2) + 2;
    const int height = metrics.height + 5;
    // For example, a widest character of 14 and a text height of 16 give boxes 50 by 21. A texts
    // font of size 9 gives 70 / 10 = 7 boxes to a row, so box k = 8 lies in the second column of
    // the second row, at left + 52 and top + 23. The max keeps one box per row for very large
    // fonts, which also avoids dividing by zero below.
    const int perRow = std::max(1, 70 / (CurrentSettings().textsFont.size + 1));
    platform::Rect first;
    // Read before the loop moves anything; box 0 then lands on this same corner.
    GetDlgItemRect(d, FirstCategoryBox, &first);
    for (int k = 0; k < CategoryBoxCount; k++)
    {
        const int x = first.left + (k % perRow) * (width + 2);
        const int y = first.top + (k / perRow) * (metrics.height + 7);
        MoveDlgItem(d, FirstCategoryBox + k, platform::Rect{x, y, x + width, y + height});
    }
    for (int id = FirstCategoryBox; id < FirstCategoryBox + CategoryBoxCount; id++)
        SetDlgItemFont(d, id, w.font.get());
    // These controls only change font; their rectangles stay as they are.
    const int others[] = {NumberBox, TextBox, CodeOrDateBox, FastQuestionList, FastClickList, FastRecentList};
    for (int id : others)
        SetDlgItemFont(d, id, w.font.get());
}

void ManageDictionaries(FastWindow& w)
{
    FastEntryHooks& hooks = FastEntryServices();
    if (!hooks.manageDictionaries)
        return;
    QuestionRecord& r = w.doc.Question(w.session.CurrentQuestion());
    std::string path = r.FichierCodes.Get();
    {
        // The inner block ends the suspension as soon as the manager returns. While it lasts, keys
        // typed in the manager are not judged as characters of the current answer.
        const KeyFilterSuspension suspended;
        hooks.manageDictionaries(path);
    }
    std::error_code ignored;
    // A path is taken over only when it names an existing file and differs from the stored one, so
    // leaving the manager without a choice does not mark the document as modified. The error code
    // form of exists reports trouble as false instead of throwing.
    if (!path.empty() && std::filesystem::exists(path, ignored) && path != r.FichierCodes.Get())
    {
        r.FichierCodes.Set(path.c_str());
        w.doc.modified = true;
    }
    w.session.RefillCurrent();
}

// Sends each control's notification to the session, then either ends the window or refreshes it at
// the bottom. The early returns are for notifications that change nothing in the session.
void WindowCommand(FastWindow& w, int id, unsigned code)
{
    if (w.filling)
        return;
    FastEntrySession& s = w.session;
    if (IsAnswerBox(id))
    {
        // Edits also notify about focus and scrolling; only a change of text is an answer.
        if (code != platform::EN_CHANGE)
            return;
        std::string text;
        (void)GetDlgItemString(w.dialog, id, &text, 32001);
        s.BoxChanged(id, text, KeyHeld(platform::VK_SHIFT));
    }
    else if (id == FastQuestionList || id == FastClickList || id == FastRecentList)
    {
        if (code != platform::LBN_SELCHANGE)
            return;
        // Can be negative when no line is selected. ChooseQuestion receives the value as it is,
        // while the other two lists need a real line to read its text.
        const int line = GetListSelection(w.dialog, id);
        if (id == FastQuestionList)
            s.ChooseQuestion(line);
        else if (line >= 0)
        {
            std::string text;
            GetListItemText(w.dialog, id, line, &text);
            (void)SetListSelection(w.dialog, id, -1);
            // An edit keeps its selection when the focus goes to the list, so the caret can still
            // be asked for here. EM_GETSEL writes the selection's start through the pointer.
            platform::DWORD start = 0;
            (void)platform::SendDlgItemMessage(w.dialog, TextBox, platform::EM_GETSEL,
                                               reinterpret_cast<platform::WPARAM>(&start), 0);
            s.ChooseListLine(text, start);
        }
    }
    else if (id == FastGoToButton)
    {
        int chosen = 0;
        {
            // The entry filter refuses characters without looking at which window they are for, so
            // it must not see what is typed in the dialog. The block ends before the move, which
            // may have questions of its own to ask.
            const KeyFilterSuspension suspended;
            chosen = RunGoToDialog(w.doc, s.CurrentObservation(), 1);
        }
        if (chosen == 1)
            s.GoToObservation(TheGoToChoices().target);
    }
    else if (id == FastOptionsButton)
    {
        (void)RunEntryOptionsDialog(w.doc, true);
        s.RefillCurrent();
    }
    else if (id == FastTransferButton)
    {
        // Observations are numbered from 0 inside and from 1 on screen.
        const std::string title = FrenchText("Réponses de l'observation n° ") +
                                  std::to_string(s.CurrentObservation() + 1) + "\r\n \r\n";
        const KeyFilterSuspension suspended;
        (void)TransferListBox(platform::GetDlgItem(w.dialog, FastQuestionList), title, 0);
    }
    else if (id == FastAddButton && w.doc.Question(s.CurrentQuestion()).Type >= 6 &&
             w.doc.Question(s.CurrentQuestion()).Type <= 7)
        ManageDictionaries(w);
    else if (id == platform::IDCANCEL)
        s.Command(2);
    else
    {
        // The state of Ctrl is passed on before the command, because the command itself may end
        // the session.
        if (id == FastFinishButton)
            s.SetCtrlOnFinish(KeyHeld(platform::VK_CONTROL));
        s.Command(id);
    }
    // Once the session has ended its state is no longer shown; the dialog is only told to close.
    if (s.Ended())
        EndWindow(w);
    else
        ShowWindowState(w);
}

// The template's caption (the new observations' has none: the survey's name)
// extended with the sample the navigation follows.
void NoteCaption(FastWindow& w)
{
    char caption[256] = "";
    (void)platform::GetWindowText(w.dialog, caption, sizeof caption);
    if (caption[0] == '\0')
        (void)std::snprintf(caption, sizeof caption, "%s",
                            std::filesystem::path(w.doc.surveyFileName).stem().string().c_str());
    // Kept without the sample part, so that ShowCaption can build each new title from it instead
    // of adding to a title already extended.
    w.baseCaption = caption;
    SetTitleWithSampleInfo(w.dialog, w.baseCaption, CurrentSample(w.doc));
}

} // namespace

// The four flags are, in order: moves right, moves down, grows wider, grows taller.
EntryControlGrowth FastControlGrowthOf(int id)
{
    const bool box = IsAnswerBox(id);
    if (id == FastQuestionList)
        return {false, false, true, true};
    if (id == FastTitleLine)
        return {false, false, true, false};
    // The ranges here and below rest on the numeric values of FastEntryControl. FastClickCaption
    // to FastRecentList covers 105 to 109, so a control numbered in between would move with them.
    if (box || id == FastInstructionLine || id == FastPreviousQuestion || id == FastNextQuestion ||
        (id >= FastClickCaption && id <= FastRecentList))
        return {true, false, false, false};
    if (id == FastCompleteButton || id == FastMessageLine || id == FastObservationLine ||
        (id >= FastPreviousObservation && id <= FastTransferButton) || id == FastTakeValuesButton)
        return {false, true, false, false};
    if (id == FastFinishButton || id == FastCancelButton || id == FastTableButton || id == FastOptionsButton ||
        id == FastAddButton)
        return {true, true, false, false};
    // Any other control gets the default growth.
    return {};
}

namespace
{

// The controls follow the growth of the client area since the last size,
// then the question is laid out again.
void FollowSize(FastWindow& w)
{
    // The refresh is needed after a move because the instruction line is placed from the answer
    // box's current rectangle.
    if (FollowClientGrowth(w.dialog, w.laidOut, FastControlGrowthOf))
        ShowWindowState(w);
}

// Null for messages that arrive before WM_INITDIALOG has stored the pointer, which is why the
// dialog procedure tests it.
FastWindow* WindowOf(HWND dialog)
{
    return reinterpret_cast<FastWindow*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
}

platform::INT_PTR FastEntryProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // Stored first, because the steps below can send messages that look the window up again.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        auto* w = reinterpret_cast<FastWindow*>(lParam);
        w->dialog = dialog;
        platform::Rect client;
        platform::GetClientRect(dialog, &client);
        // The template's own size is the starting point from which later growth is measured.
        w->laidOut = {client.Width(), client.Height()};
        PlaceOverMainClientArea(dialog);
        w->font = MakeEntryFont();
        LayOutCategoryBoxes(*w);
        // The lists scroll sideways over their longest lines.
        (void)platform::SendDlgItemMessage(dialog, FastClickList, platform::LB_SETHORIZONTALEXTENT, 2000, 0);
        (void)platform::SendDlgItemMessage(dialog, FastQuestionList, platform::LB_SETHORIZONTALEXTENT, 1000, 0);
        // Has to come before the first refresh, whose ShowCaption does nothing without a base
        // caption.
        NoteCaption(*w);
        ShowWindowState(*w);
        // Zero tells the dialog manager to leave the focus where ShowWindowState put it; a nonzero
        // result would move it to the default control.
        return 0;
    }
    FastWindow* w = WindowOf(dialog);
    if (w != nullptr && message == platform::WM_SIZE)
    {
        FollowSize(*w);
        return 1;
    }
    if (message == platform::WM_CTLCOLORSTATIC)
    {
        const platform::LRESULT line =
            platform::ColourStaticsText(wParam, lParam, {FastObservationLine}, GetPaletteColor(-1));
        // A zero result means the first colour did not apply to this control, so the message line
        // is tried next.
        return line != 0 ? line : platform::ColourStaticsText(wParam, lParam, {FastMessageLine}, GetPaletteColor(-2));
    }
    if (w == nullptr || message != platform::WM_COMMAND)
        return 0;
    WindowCommand(*w, platform::LOWORD(wParam), platform::HIWORD(wParam));
    return 1;
}

// The key filter: refused characters are swallowed, the keys of the table go
// to the session; everything else goes on to the focused control.
bool FastEntryKeyFilter(FastWindow& w, platform::MSG& msg)
{
    if (msg.message != platform::WM_CHAR && msg.message != platform::WM_KEYDOWN)
        return false;
    FastEntrySession& s = w.session;
    // Messages still queued after the end pass through and no longer reach the session.
    if (s.Ended())
        return false;
    const int type = w.doc.Question(s.CurrentQuestion()).Type;
    if (msg.message == platform::WM_CHAR)
    {
        const auto c = static_cast<unsigned char>(msg.wParam);
        // Enter and Escape are dealt with as WM_KEYDOWN below, so their characters are not judged
        // as part of an answer.
        if (c == '\r' || c == 0x1B)
            return false;
        if (!IsCharAcceptedFor(type, c))
            return true;
        // Keys typed ahead were addressed to the box that had the focus then;
        // the answer has moved on to another box since.
        const HWND focus = platform::GetFocus();
        if (focus != nullptr && msg.hwnd != focus && IsAnswerBox(platform::GetDlgCtrlID(msg.hwnd)) &&
            IsAnswerBox(platform::GetDlgCtrlID(focus)) && platform::IsChild(w.dialog, focus))
        {
            (void)platform::SendMessage(focus, platform::WM_CHAR, msg.wParam, msg.lParam);
            // The character was sent straight to the focused box, so the original message must be
            // dropped or it would also land in the old one.
            return true;
        }
        return false;
    }
    const auto key = static_cast<unsigned>(msg.wParam);
    if (key == FastKeyEscape)
    {
        // Leaves without writing the current observation, from any box (a text box keeps Escape otherwise).
        s.Command(2);
        EndWindow(w);
        return true;
    }
    const int used = s.HandleKey(key, KeyHeld(platform::VK_SHIFT), KeyHeld(platform::VK_CONTROL));
    if (s.Ended())
        EndWindow(w);
    else if (used || key == 0x7A)
        ShowWindowState(w);
    // A key the session did not use goes on to the control, so an arrow key can still move the
    // caret. F11 refreshes the window even when unused, and is then passed on as well.
    return used != 0;
}

void AfterClose(SurveyDocument& doc, FastEntrySession& s)
{
    // Deletions come first and exclude the compaction. The backup follows either of them, so it
    // copies the files as they stand after that step, and the computed variables are updated last.
    if (s.DeletedCount() > 0)
        (void)ApplyDeletions(doc);
    else if (s.TextsChanged() && s.Mode() == 1)
        (void)CompactAnswers(doc);
    if (s.ObservationsAdded() && CurrentSettings().backupCopy)
        (void)BackUpSurveyFiles(doc, CurrentSettings().backupsFolder);
    if (s.AnythingWritten())
        (void)UpdateComputedVariables(doc, true);
}

} // namespace

// Each turn of the loop is one opening with a fresh window and session. It returns 0 only if the
// first opening fails; a failed reopening still returns 1, since the window has run before.
int RunFastEntry(SurveyDocument& doc, int mode)
{
    int ran = 0;
    for (;;)
    {
        FastWindow w(doc);
        // The window is refreshed from inside the callback, so the values taken show at once.
        w.session.takeValues = [&w] {
            TakeValues(w.doc, w.session);
            ShowWindowState(w);
        };
        if (!w.session.Open(mode))
            return ran;
        // Read once and kept, because the options dialog can be run while the window is open; the
        // pop below must match the push whatever the option says by then.
        const bool filtered = (PassageOptions() & PassageStarIsEnter) == 0;
        const char* name = mode == 0 ? "IDD_130_RAPIDE" : "IDD_130_MODIFRAP";
        PushHelpContext(name);
        const HWND dialog = CreateModelessDialog(name, FastEntryProc, reinterpret_cast<platform::LPARAM>(&w));
        if (dialog == nullptr)
        {
            // Undoes the two steps already taken, the help context and the opened session.
            PopHelpContext();
            w.session.Close();
            return ran;
        }
        if (filtered)
            PushKeyFilter(dialog, [&w](platform::MSG& msg) { return FastEntryKeyFilter(w, msg); });
        (void)platform::RunModalDialog(dialog, GetDialogOwner(), RunKeyFilters);
        if (filtered)
            PopKeyFilter();
        PopHelpContext();
        // The session closes before AfterClose and before the table mode get the document.
        w.session.Close();
        ran = 1;
        AfterClose(doc, w.session);
        if (w.session.ToTable())
        {
            if (FastEntryServices().openTableMode)
                FastEntryServices().openTableMode(doc);
            return ran;
        }
        if (!w.session.ReopenOtherFont())
            return ran;
        // MakeEntryFont reads this flag at the next WM_INITDIALOG. It lives outside the session,
        // so the choice holds for later openings too.
        TheFastEntryMemory().courierMode = !TheFastEntryMemory().courierMode;
    }
}

} // namespace quorin::tools
