/*
 * Replaces a placeholder control of a dialog by a combo box filled with question labels. Both
 * forms of MakeQuestionCombo run the same code; the shorter one passes the questions that list
 * kind 1 admits. The placeholder's place, class and visibility are read before it is destroyed,
 * and the labels are measured before the new window is created, because its height depends on the
 * text height. The style comes from the shared list switches at that moment, so a later change of
 * a switch does not reach a combo already made.
 */
#include "analysis/document/questionnaire/QuestionCombo.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/draw/TextBox.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <string>
#include <vector>

namespace quorin
{

namespace
{

constexpr int DropWidthMargin = 50;

// The dialog font's text height and the width of the label with the most
// characters, measured with the program's text metrics.
void MeasureComboText(platform::HWND dialog, platform::HFONT font, const std::string& longest, int* height, int* width)
{
    *height = 13;
    *width = 0;
    // Without a device context the defaults 13 and 0 stand, so five rows still give a height of
    // (13 + 4) * 5 = 85.
    platform::HDC dc = platform::GetDC(dialog);
    if (dc == nullptr)
        return;
    platform::FontHandle previous;
    if (font != nullptr)
        previous = dc->SelectFont(platform::FontHandle(platform::FontHandle(), font));
    *height = dc->GetTextMetrics().height;
    *width = TextWidth(*dc, longest);
    // The context gets its earlier font back before it is released, so the dialog's font does not
    // stay selected in it.
    if (font != nullptr)
        (void)dc->SelectFont(previous);
    (void)platform::ReleaseDC(dialog, dc);
}

} // namespace

unsigned QuestionComboStyle()
{
    const QuestionListSwitches& switches = ListSwitches();
    unsigned style = platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_VSCROLL | platform::WS_GROUP |
                     platform::CBS_HASSTRINGS |
                     (switches.editableCombos ? platform::CBS_DROPDOWN : platform::CBS_DROPDOWNLIST);
    if (!switches.combosWithoutTabStop)
        style |= platform::WS_TABSTOP;
    return style;
}

// With 2 admitted the result is 5, with 9 it is 10. With 12 it is 15 in a survey of 40 questions
// but 10 in one of 25. From 20 admitted on it is 15.
int QuestionComboRowsOf(int admitted, int surveyQuestions)
{
    if (admitted < 3)
        return 5;
    if (admitted < 10)
        return admitted + 1;
    if (admitted < 20)
        return surveyQuestions >= 30 ? 15 : 10;
    return 15;
}

int MakeQuestionCombo(const SurveyDocument& doc, platform::HWND dialog, int id)
{
    return MakeQuestionCombo(doc, dialog, id, ListedQuestions(doc, 1));
}

int MakeQuestionCombo(const SurveyDocument& doc, platform::HWND dialog, int id, const std::vector<int>& questions)
{
    const platform::HWND placeholder = platform::GetDlgItem(dialog, id);
    if (placeholder == nullptr)
        return -1;
    const int rows = QuestionComboRowsOf(static_cast<int>(questions.size()), doc.QuestionCount());
    platform::Rect place;
    (void)platform::GetWindowRect(placeholder, &place);
    // GetWindowRect gives screen coordinates, while a child window is created in its parent's
    // client coordinates.
    platform::Point corner{place.left, place.top};
    (void)platform::ScreenToClient(dialog, &corner);
    // The new control takes the placeholder's window class; an empty name falls back to the
    // standard combo box.
    char className[64] = "";
    (void)platform::GetClassName(placeholder, className, static_cast<int>(sizeof className));
    // A new window does not take over the dialog's font, so it is fetched here for measuring and
    // sent to the combo after creation.
    const auto font = reinterpret_cast<platform::HFONT>(platform::SendMessage(dialog, platform::WM_GETFONT, 0, 0));
    std::vector<std::string> labels;
    std::string longest;
    for (int q : questions)
    {
        labels.push_back(GetQuestionListLabel(doc, q));
        if (labels.back().size() > longest.size())
            longest = labels.back();
    }
    int height = 0;
    int width = 0;
    MeasureComboText(dialog, font, longest, &height, &width);
    // A placeholder the dialog keeps hidden until it is wanted stays hidden.
    const auto placeholderStyle = static_cast<unsigned long>(platform::GetWindowLong(placeholder, platform::GWL_STYLE));
    unsigned style = QuestionComboStyle();
    if ((placeholderStyle & platform::WS_VISIBLE) == 0)
        style &= ~static_cast<unsigned>(platform::WS_VISIBLE);
    (void)platform::DestroyWindow(placeholder);
    // The height given to a drop-down combo includes its dropped list, hence the multiplication by
    // the rows. The old id is reused, so later lookups by id find the combo.
    const platform::HWND combo = platform::CreateWindowEx(
        0, className[0] != '\0' ? className : "ComboBox", "", style, corner.x, corner.y,
        place.Width(), (height + 4) * rows, dialog, reinterpret_cast<platform::HMENU>(static_cast<std::intptr_t>(id)),
        nullptr, nullptr);
    if (combo == nullptr)
        return -1;
    (void)platform::SendMessage(combo, platform::WM_SETFONT, reinterpret_cast<platform::WPARAM>(font), 0);
    // The style has no sorting, so the labels keep the order of the questions.
    for (const std::string& label : labels)
        AddComboString(dialog, id, label);
    return static_cast<int>(platform::SendMessage(combo, platform::CB_SETDROPPEDWIDTH,
                                                  static_cast<platform::WPARAM>(width + DropWidthMargin), 0));
}

} // namespace quorin
