/*
 * Runs the viewer as a modal dialog over the model's ViewerState. The window data lives on the
 * stack of ShowObservationViewer and reaches the dialog procedure through the dialog's user slot.
 * Navigation and display commands change the state first, then reload the contents and refresh the
 * controls from it. When the dialog ends, the state is kept for the program's lifetime, which is
 * how display mode and zoom carry over to the next run.
 */
#include "analysis/document/entry/viewer/ViewerWindow.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/listing/TextTransfer.h"
#include "analysis/document/entry/EntryTexts.h"
#include "analysis/document/entry/viewer/ImageWindow.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/WindowHelpers.h"
#include "analysis/shell/draw/SharedFonts.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>

namespace quorin
{

namespace
{

using platform::HWND;

constexpr int ViewerPlaceholder = 5;
constexpr int ViewerList = 10;
constexpr int ViewerText = 15;
constexpr int ViewerAnswersRadio = 13;
// This id and that of the texts radio bound the range given to CheckRadioButton, so the answers
// radio must keep an id between them.
constexpr int ViewerImagesRadio = 12;
constexpr int ViewerTextsRadio = 16;
constexpr int ViewerListExtent = 3072; // pixels: long answers scroll sideways

struct ViewerWindowData
{
    // Borrowed: the document must outlive the dialog.
    SurveyDocument* doc = nullptr;
    ViewerState state;
    // Null until WM_INITDIALOG has created the picture window.
    HWND picture = nullptr;
};

ViewerState& ViewerLast()
{
    static ViewerState last;
    return last;
}

void ViewerFillAnswers(ViewerWindowData& w, HWND dialog)
{
    SurveyDocument& doc = *w.doc;
    // The column is as wide as the longest label, hidden questions included, so it does not depend
    // on which lines are shown.
    std::size_t width = 0;
    for (int q = 0; q < doc.QuestionCount(); q++)
        width = std::max(width, GetQuestionListLabel(doc, q).size());
    // The list keeps the line it showed first, from one observation to the next.
    const platform::HWND list = platform::GetDlgItem(dialog, ViewerList);
    // Read before the list is cleared, because clearing loses the scroll position.
    const platform::LRESULT top = platform::SendMessage(list, platform::LB_GETTOPINDEX, 0, 0);
    ClearList(dialog, ViewerList);
    // When the record cannot be read, the list stays empty rather than keeping the previous
    // observation's answers.
    if (!ReadObservation(doc, w.state.shown))
        return;
    // A copy, so the lines all come from the same bytes even if the document's current record
    // changes during formatting.
    const std::vector<unsigned char> record = doc.currentRecord;
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        if (ListSwitches().hideHiddenQuestions && doc.Question(q).Cachee == 1)
            continue;
        std::string label = GetQuestionListLabel(doc, q);
        // Pads to the column and never cuts: with a width of 12, a label of 5 bytes gets 7 spaces.
        label.resize(std::max(label.size(), width), ' ');
        AddListString(dialog, ViewerList, label + "\t " + FormatAnswer(doc, q, w.state.shown, record.data(), 200));
    }
    (void)platform::SendMessage(list, platform::LB_SETHORIZONTALEXTENT, ViewerListExtent, 0);
    (void)platform::SendMessage(list, platform::LB_SETTOPINDEX, static_cast<platform::WPARAM>(std::max<platform::LRESULT>(top, 0)), 0);
}

void ViewerShowText(ViewerWindowData& w, HWND dialog)
{
    SurveyDocument& doc = *w.doc;
    std::string text;
    // A positive result means the text is in the document's shared current open answer, so it is
    // copied out at once. Otherwise paper text 45 stands in for the missing answer.
    if (w.state.textQuestion >= 0 && GetOpenAnswerText(doc, w.state.textQuestion, w.state.shown) > 0)
        text = doc.openAnswers.current;
    SetDlgItemString(dialog, ViewerText, text.empty() ? EntryPaperText(45) : text);
}

void ViewerLoad(ViewerWindowData& w, HWND dialog)
{
    // The path must be worked out before the image is loaded, since the loader works from the
    // state. All the contents are loaded here, including those not on display.
    if (w.state.pictureQuestion >= 0)
    {
        (void)BuildImagePath(*w.doc, w.state, "");
        LoadImageIntoWindow(w.picture, w.state);
    }
    ViewerFillAnswers(w, dialog);
    if (w.state.textQuestion >= 0)
        ViewerShowText(w, dialog);
}

void ViewerShowControls(ViewerWindowData& w, HWND dialog)
{
    // Exactly one of the picture, the list and the text is shown, according to the display mode.
    const ViewerControls c = UpdateViewerControls(*w.doc, w.state);
    auto enable = [dialog](int id, bool on) { platform::EnableWindow(platform::GetDlgItem(dialog, id), on); };
    auto show = [dialog](HWND window, bool on) { platform::ShowWindow(window, on ? platform::SW_SHOW : platform::SW_HIDE); };
    enable(3, c.previousEnabled);
    enable(4, c.nextEnabled);
    enable(6, c.transferEnabled);
    enable(ViewerImagesRadio, c.imagesEnabled);
    enable(ViewerTextsRadio, c.textsEnabled);
    show(w.picture, c.pictureShown);
    show(platform::GetDlgItem(dialog, ViewerList), c.listShown);
    show(platform::GetDlgItem(dialog, ViewerText), c.textShown);
    show(platform::GetDlgItem(dialog, 17), c.arrowsShown);
    show(platform::GetDlgItem(dialog, 18), c.arrowsShown);
    platform::SetWindowText(dialog, c.title.c_str());
    SetDlgItemString(dialog, 14, c.countText);
}

int ViewerRadioOf(int mode) { return mode == 1 ? ViewerImagesRadio : mode == 2 ? ViewerTextsRadio : ViewerAnswersRadio; }

void ViewerInit(ViewerWindowData& w, HWND dialog)
{
    // Created first: loading the image and showing the controls below both need this window.
    w.picture = CreateImageWindow(dialog, ViewerPlaceholder);
    ViewerState& s = w.state;
    if ((s.displayMode == 1 && s.pictureQuestion < 0) || (s.displayMode == 2 && s.textQuestion < 0))
        s.displayMode = 0;
    platform::CheckRadioButton(dialog, ViewerImagesRadio, ViewerTextsRadio, ViewerRadioOf(s.displayMode));
    // The answers and the text read like the program's lists, the choices
    // like its interface; before the shared fonts exist the template's stay.
    if (platform::HFONT list = GetSharedFont(SharedFont::Questionnaire); list != nullptr)
        for (int id : {ViewerList, ViewerText})
            SetDlgItemFont(dialog, id, list);
    if (platform::HFONT face = GetSharedFont(SharedFont::Interface); face != nullptr)
        for (int id : {ViewerImagesRadio, ViewerAnswersRadio, 14, ViewerTextsRadio})
            SetDlgItemFont(dialog, id, face);
    ViewerLoad(w, dialog);
    ViewerShowControls(w, dialog);
}

void ViewerTransfer(ViewerWindowData& w, HWND dialog)
{
    // A title longer than 511 characters is cut by GetWindowText, which still ends it with a zero.
    char title[512] = "";
    platform::GetWindowText(dialog, title, sizeof title);
    const std::string header = std::string(title) + "\r\n \r\n";
    // The picture display transfers nothing, and its button is disabled as well.
    if (w.state.displayMode == 0)
        (void)TransferListBox(platform::GetDlgItem(dialog, ViewerList), header, TransferAsk);
    else if (w.state.displayMode == 2)
        (void)TransferEditText(platform::GetDlgItem(dialog, ViewerText), header);
}

// A double click on an answer line opens the web address it holds.
void ViewerOpenLineLink(HWND dialog)
{
    const platform::HWND list = platform::GetDlgItem(dialog, ViewerList);
    const platform::LRESULT at = platform::SendMessage(list, platform::LB_GETCURSEL, 0, 0);
    // Without a selected line the list answers LB_ERR, which is negative.
    if (at < 0)
        return;
    const platform::LRESULT length = platform::SendMessage(list, platform::LB_GETTEXTLEN, static_cast<platform::WPARAM>(at), 0);
    if (length <= 0)
        return;
    // LB_GETTEXTLEN leaves out the closing zero that LB_GETTEXT writes, hence one byte more here
    // and the trim afterwards.
    std::string line(static_cast<std::size_t>(length) + 1, '\0');
    (void)platform::SendMessage(list, platform::LB_GETTEXT, static_cast<platform::WPARAM>(at),
                                reinterpret_cast<platform::LPARAM>(line.data()));
    line.resize(static_cast<std::size_t>(length));
    (void)OpenLinkInText(line);
}

// Returns whether the command was handled. Cases that break go on to the reload at the end;
// closing and transferring return directly, as they leave the state unchanged.
bool ViewerCommand(ViewerWindowData& w, HWND dialog, int id, int notification)
{
    if (id == ViewerList)
    {
        if (notification != platform::LBN_DBLCLK)
            return false;
        ViewerOpenLineLink(dialog);
        return true;
    }
    // The high bit of the key state means the key is down.
    const bool shift = (platform::GetKeyState(platform::VK_SHIFT) & 0x8000) != 0;
    switch (id)
    {
    case 1:
    case platform::IDCANCEL:
        // Closing and cancelling both end with 1, so LastDialogOk is true after either.
        platform::EndDialog(dialog, 1);
        return true;
    case 3:
    case 4: ViewerStep(*w.doc, w.state, id == 4, shift); break;
    case ViewerAnswersRadio: w.state.displayMode = 0; break;
    case ViewerImagesRadio: w.state.displayMode = 1; break;
    case ViewerTextsRadio: w.state.displayMode = 2; break;
    case 17:
    // The lower id steps forward here, the reverse of controls 3 and 4.
    case 18: ViewerStepQuestion(*w.doc, w.state, id == 17); break;
    case 6: ViewerTransfer(w, dialog); return true;
    default: return false;
    }
    ViewerLoad(w, dialog);
    ViewerShowControls(w, dialog);
    return true;
}

platform::INT_PTR ViewerDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // Stored before anything else, so that later messages find the data. Messages that arrive
        // earlier read null and are left to the default handling.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        ViewerInit(*reinterpret_cast<ViewerWindowData*>(lParam), dialog);
        return 1;
    }
    auto* w = reinterpret_cast<ViewerWindowData*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (message != platform::WM_COMMAND || w == nullptr)
        return 0;
    return ViewerCommand(*w, dialog, platform::LOWORD(wParam), platform::HIWORD(wParam)) ? 1 : 0;
}

} // namespace

const ViewerState& LastViewerState() { return ViewerLast(); }

int ShowObservationViewer(SurveyDocument& doc, int observation, int browseMode)
{
    // An open survey without observations passes this test and is turned away by
    // OpenObservationViewer.
    if (!doc.surveyOpen && doc.observationCount == 0)
        return 0;
    // Living on the stack is enough, because the modal call returns only after the dialog has
    // ended.
    ViewerWindowData w;
    w.doc = &doc;
    if (!OpenObservationViewer(doc, w.state, observation, browseMode, ViewerLast().displayMode))
        return 0;
    // Opening takes over only the last display mode, so the zoom is carried over here.
    w.state.zoom = ViewerLast().zoom;
    const platform::INT_PTR end =
        RunModalDialog("IDD_333_VOIRREP", ViewerDialogProc, reinterpret_cast<platform::LPARAM>(&w));
    LastDialogOk() = end == 1;
    ViewerLast() = w.state;
    // A result of -1 counts as a viewer that did not run.
    return end == -1 ? 0 : 1;
}

} // namespace quorin
