/*
 * Runs the modal dialogs of the numeric classes, each as a launcher that turns IDOK into success
 * and a dialog procedure that does the work. The dialogs of the window's limits and of the options
 * write straight into the shared study given by NumericStudy(). Those of the stored limits and of
 * the recoding get a state object from the launcher's stack through lParam and keep its address in
 * DWL_USER. The recoding goes on after its dialog: it asks for a variable name, then appends a
 * variable computed from each record's answer.
 */
#include "analysis/analyses/numeric/NumericDialogs.h"

#include "analysis/analyses/classify/ClassVariable.h"
#include "analysis/analyses/numeric/ClassRecoding.h"
#include "analysis/analyses/numeric/NumericClasses.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Regional.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/generalised/GeneralisedWindow.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

namespace quorin
{

namespace
{

using platform::HWND;

// Used by both WindowLimitsProc and StoredLimitsProc, which run on the same template, so a changed
// id affects both.
enum LimitsControl
{
    LimitsEdit = 3,
    LimitsMinimum = 4,
    LimitsMaximum = 5,
    LimitsWorkshop = 6,
    LimitsMessage = 15,
};

enum OptionsControl
{
    OptionsNoCounts = 3,
    OptionsDiagram = 4,
    OptionsHistogram = 5,
    OptionsBarWidth = 6,
    OptionsDecimalLimits = 10,
};

enum RecodingControl
{
    RecodingName = 5,
    RecodingList = 6,
    RecodingTitle = 7,
};

// Lives on the stack of EditStoredLimits while the dialog runs. The extremes are shown to the user
// and passed on with the typed text when it is applied.
struct StoredLimitsState
{
    SurveyDocument* doc = nullptr;
    int question = -1;
    double minimum = 0.0;
    double maximum = 0.0;
};

struct RecodingState
{
    // One label per class, in class order. The selected line's position serves directly as an
    // index here, so the list must keep the order of insertion.
    std::vector<std::string> labels;
};

// The result goes to the launcher through RunModalDialog, while the 1 returned here tells Windows
// that the message was handled.
platform::INT_PTR EndNumericDialog(HWND dialog, int result)
{
    (void)platform::EndDialog(dialog, result);
    return 1;
}

} // namespace

// The outer limits are shown but never read back; only the inner ones come from the edit. With 4
// classes, Value(0) and Value(4) are the extremes shown, and the edit holds what lies between.
platform::INT_PTR WindowLimitsProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM)
{
    NumericClasses& study = NumericStudy();
    const int decimals = LimitDecimals(study);
    if (message == platform::WM_INITDIALOG)
    {
        (void)HideDlgItem(dialog, LimitsWorkshop);
        (void)HideDlgItem(dialog, LimitsMessage);
        SetDlgItemString(dialog, LimitsMinimum, FormatLimit(decimals, study.Value(0)));
        SetDlgItemString(dialog, LimitsMaximum, FormatLimit(decimals, study.Value(study.classCount)));
        SetDlgItemString(dialog, LimitsEdit, InnerLimitsText(study, decimals));
        (void)FocusDlgItem(dialog, LimitsEdit);
        // The limit chosen on the histogram is ready to be typed over.
        if (int start = 0, end = 0; ChosenLimitSpan(study, decimals, start, end))
            SelectEditText(dialog, LimitsEdit, start, end);
        // Returning 0 keeps the focus just given to the edit; a nonzero answer to WM_INITDIALOG
        // would let Windows move it to the default control.
        return 0;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    switch (platform::LOWORD(wParam))
    {
    case platform::IDOK:
    {
        std::string text;
        (void)GetDlgItemString(dialog, LimitsEdit, &text, 10001);
        // A refused text leaves the dialog open with what was typed, so that it can be corrected.
        if (!ApplyTypedLimits(study, text))
        {
            PlayAlertSound(3);
            return 1;
        }
        return EndNumericDialog(dialog, platform::IDOK);
    }
    case platform::IDCANCEL:
        return EndNumericDialog(dialog, platform::IDCANCEL);
    default:
        return 0;
    }
}

platform::INT_PTR StoredLimitsProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                   platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // Stored before any field is filled, because setting the edit's text sends EN_CHANGE back
        // into this procedure, which then needs the state.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        const auto& s = *reinterpret_cast<const StoredLimitsState*>(lParam);
        const int decimals = Display().numberDecimals;
        (void)HideDlgItem(dialog, LimitsMessage);
        SetDlgItemString(dialog, LimitsMinimum, FormatLimit(decimals, s.minimum));
        SetDlgItemString(dialog, LimitsMaximum, FormatLimit(decimals, s.maximum));
        // A question stored in whole numbers shows its limits without decimals, whatever number of
        // decimals is displayed elsewhere; the extremes above follow the display setting in both
        // cases.
        const bool decimalStorage = IsDecimalNumericQuestion(*s.doc, s.question) != 0;
        SetDlgItemString(dialog, LimitsEdit,
                         StoredLimitsText(s.doc->Question(s.question), decimalStorage ? decimals : 0));
        return 1;
    }
    auto* s = reinterpret_cast<StoredLimitsState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    // Windows sends messages before WM_INITDIALOG, when no state is attached yet; the null test
    // covers them.
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    switch (platform::LOWORD(wParam))
    {
    case LimitsEdit:
        // The refusal message goes away as soon as the text changes, since it spoke of the former
        // text.
        if (platform::HIWORD(wParam) == platform::EN_CHANGE)
            (void)HideDlgItem(dialog, LimitsMessage);
        return 1;
    case platform::IDOK:
    {
        std::string text;
        (void)GetDlgItemString(dialog, LimitsEdit, &text, 256);
        const StoredLimitsResult result =
            ApplyStoredLimits(s->doc->Question(s->question), text, s->minimum, s->maximum);
        s->doc->modified = true;
        if (result == StoredLimitsRefused)
        {
            SetDlgItemString(dialog, LimitsMessage, LoadScreenString(15087));
            (void)ShowDlgItem(dialog, LimitsMessage);
            return 1;
        }
        // Counts made with the former limits no longer hold once new ones are accepted.
        s->doc->selection.countsValid = false;
        return EndNumericDialog(dialog, platform::IDOK);
    }
    case platform::IDCANCEL:
        return EndNumericDialog(dialog, platform::IDCANCEL);
    default:
        return 0;
    }
}

platform::INT_PTR ClassOptionsProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM)
{
    NumericClasses& study = NumericStudy();
    if (message == platform::WM_INITDIALOG)
    {
        // Hidden counts take precedence over the histogram flag: with countsShown false, the first
        // button is checked even if histogramMode is true.
        const int radio =
            !study.countsShown ? OptionsNoCounts : (study.histogramMode ? OptionsHistogram : OptionsDiagram);
        for (int id : {OptionsNoCounts, OptionsDiagram, OptionsHistogram})
            (void)CheckDlgItem(dialog, id, id == radio);
        SetDlgItemNumber(dialog, OptionsBarWidth, study.barWidth);
        (void)EnableDlgItemIf(dialog, OptionsBarWidth, radio == OptionsDiagram);
        (void)CheckDlgItem(dialog, OptionsDecimalLimits, study.decimalLimits);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    switch (platform::LOWORD(wParam))
    {
    case OptionsNoCounts:
    case OptionsDiagram:
    case OptionsHistogram:
        (void)EnableDlgItemIf(dialog, OptionsBarWidth, IsDlgItemChecked(dialog, OptionsDiagram) != 0);
        return 1;
    case platform::IDOK:
        // Three exclusive buttons become two flags: no counts gives false and false, the diagram
        // true and false, the histogram true and true. Nothing in the study changes before this
        // point, so cancelling needs no undoing.
        study.countsShown = IsDlgItemChecked(dialog, OptionsNoCounts) == 0;
        study.histogramMode = IsDlgItemChecked(dialog, OptionsHistogram) != 0;
        // Read whichever button is checked: a disabled field keeps its text, so the width shown at
        // opening comes back from it.
        study.barWidth = ReadDlgItemCount(dialog, OptionsBarWidth);
        study.decimalLimits = IsDlgItemChecked(dialog, OptionsDecimalLimits) != 0;
        return EndNumericDialog(dialog, platform::IDOK);
    case platform::IDCANCEL:
        return EndNumericDialog(dialog, platform::IDCANCEL);
    default:
        return 0;
    }
}

platform::INT_PTR RecodingProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        auto& s = *reinterpret_cast<RecodingState*>(lParam);
        const NumericClasses& study = NumericStudy();
        for (const std::string& label : s.labels)
            (void)AddListString(dialog, RecodingList, label);
        SetDlgItemString(dialog, RecodingTitle,
                         FillPlaceholders(LoadScreenString(743), {std::to_string(study.classCount),
                                                                  GetQuestionName(EngineSurvey(), study.question)}));
        (void)SetListSelection(dialog, RecodingList, 0);
        // This raises EN_CHANGE at once. The first line is already selected and its label equals
        // the text, so the handler below finds nothing to change.
        SetDlgItemString(dialog, RecodingName, s.labels.empty() ? std::string() : s.labels.front());
        return 1;
    }
    auto* s = reinterpret_cast<RecodingState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    // May be no valid position when no line is selected, hence the range tests before each use as
    // an index into the labels.
    const int selected = GetListSelection(dialog, RecodingList);
    switch (platform::LOWORD(wParam))
    {
    case RecodingList:
        if (platform::HIWORD(wParam) == platform::LBN_SELCHANGE && selected >= 0 &&
            selected < static_cast<int>(s->labels.size()))
            SetDlgItemString(dialog, RecodingName, s->labels[static_cast<std::size_t>(selected)]);
        return 1;
    case RecodingName:
        if (platform::HIWORD(wParam) == platform::EN_CHANGE && selected >= 0 &&
            selected < static_cast<int>(s->labels.size()))
        {
            std::string text;
            (void)GetDlgItemString(dialog, RecodingName, &text, 512);
            // Moving to another line also fills the edit and raises EN_CHANGE; the comparison
            // keeps that from rewriting an unchanged line.
            if (text != s->labels[static_cast<std::size_t>(selected)])
            {
                s->labels[static_cast<std::size_t>(selected)] = text;
                // The label and its line change with each edit, without waiting for OK. The
                // selection is set again after the replacement so that the next keystroke still
                // applies to the same class.
                ReplaceListItem(dialog, RecodingList, selected, text);
                (void)SetListSelection(dialog, RecodingList, selected);
            }
        }
        return 1;
    case platform::IDOK:
        return EndNumericDialog(dialog, platform::IDOK);
    case platform::IDCANCEL:
        return EndNumericDialog(dialog, platform::IDCANCEL);
    default:
        return 0;
    }
}

int EditWindowLimits()
{
    return RunModalDialog("IDD_150_EDITLIMIT", WindowLimitsProc) == platform::IDOK ? 1 : 0;
}

int EditStoredLimits(SurveyDocument& doc, int question, double minimum, double maximum)
{
    // An invalid question gives the same 0 as a cancelled dialog, and no dialog appears.
    if (question < 0 || question >= doc.QuestionCount())
        return 0;
    StoredLimitsState state{&doc, question, minimum, maximum};
    return RunModalDialog("IDD_150_EDITLIMIT", StoredLimitsProc, reinterpret_cast<platform::LPARAM>(&state)) ==
                   platform::IDOK
               ? 1
               : 0;
}

int ShowClassOptions()
{
    return RunModalDialog("IDD_150_OPTRECODENUM", ClassOptionsProc) == platform::IDOK ? 1 : 0;
}

// Works in three steps: the user edits the class labels, names the variable, then the variable is
// appended. Giving up at either dialog returns -1 before the document receives the variable.
int RecodeIntoClasses(SurveyDocument& doc)
{
    const NumericClasses& study = NumericStudy();
    if (study.question < 0 || study.question >= doc.QuestionCount() || study.classCount < 1)
        return -1;
    // Starts with the study's own class labels; RecodingProc edits this copy, so a cancelled
    // dialog leaves the study as it was.
    RecodingState state;
    for (int k = 0; k < study.classCount; k++)
        state.labels.push_back(ClassLabel(study, k));
    if (RunModalDialog("IDD_150_RECODENUM", RecodingProc, reinterpret_cast<platform::LPARAM>(&state)) != platform::IDOK)
        return -1;
    const std::string name = GetQuestionName(doc, study.question);
    ClassVariableSpec spec;
    spec.name = RecodedVariableName(doc.Question(study.question).Variable.Get());
    // "<question>_C" is offered; the user names the new variable.
    if (!AskTableVariableName(doc, spec.name))
        return -1;
    spec.label = FillPlaceholders(LoadPaperString(77), {name});
    spec.type = 5;
    spec.categoryCount = study.classCount;
    spec.categories = RecodedCategories(state.labels);
    const int question = study.question;
    // study refers to the shared study, so a copy keeps the classes fixed while the records are
    // computed. The function below captures this copy by reference and is therefore usable only
    // during the call.
    const NumericClasses snapshot = study;
    return AppendClassVariable(doc, spec,
                               [&doc, question, &snapshot](int, const unsigned char* record)
                               { return ComputeClassAnswer(snapshot, GetAnswerValue(doc, question, record)); });
}

} // namespace quorin
