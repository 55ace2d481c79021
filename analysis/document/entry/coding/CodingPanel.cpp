/*
 * Keeps the state of the coding controls (checked categories, number, code, error text) apart from
 * any window. Each edit marks the shared CodingState as changed and passes through
 * ReadCodingControls, which copies the controls into CurrentAnswer and checks them. Code and
 * CodeAll then hand that answer to ApplyCoding. Refresh goes the other way, from the stored answer
 * to the controls, but reloads it only while no change is pending.
 */
#include "analysis/document/entry/coding/CodingPanel.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/entry/coding/Coding.h"
#include "analysis/document/entry/EntryState.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/document/entry/EntryTexts.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quorin
{

bool OffersButtonsOrList(const SurveyDocument& doc, int q)
{
    if (q < 0 || q >= doc.QuestionCount())
        return false;
    int type = doc.Question(q).Type;
    return (type == 1 || type == 2 || type == 3 || type == 5) && doc.Question(q).NbModalites > 10;
}

// Rows are fixed by the height and columns by rounding n / rows up. A frame 210 wide and 105 high
// with font height 10 has rows of 20, so 5 rows; 12 buttons need 3 columns of 66. Button 7 is then
// in the second column, second row, at left 76, top 25. A frame too low for one row gives no
// buttons.
std::vector<EntryRect> LayoutCategoryButtons(const EntryRect& frame, int fontHeight, int n)
{
    std::vector<EntryRect> buttons;
    int rowHeight = 10 + fontHeight;
    int width = frame.right - frame.left;
    int height = frame.bottom - frame.top;
    int rows = rowHeight > 0 ? (height - 5) / rowHeight : 0;
    if (rows < 1 || n < 1)
        return buttons;
    int columns = (n - 1) / rows + 1;
    int columnWidth = (width - 10) / columns;
    for (int i = 1; i <= n; i++)
    {
        EntryRect r;
        r.left = frame.left + 10 + (i - 1) / rows * columnWidth;
        r.top = frame.top + 5 + (i - 1) % rows * rowHeight;
        r.right = r.left + columnWidth - 5;
        r.bottom = r.top + rowHeight;
        buttons.push_back(r);
    }
    return buttons;
}

// The target and current observation must be set beforehand, since Refresh loads the answer at
// once. The open flag is also what lets ApplyCoding merge.
CodingPanel::CodingPanel(SurveyDocument& document, bool isModeless) : doc(document), modeless(isModeless)
{
    TheCodingState().panelOpen = true;
    TheCodingState().panelModeless = modeless;
    Refresh();
}

void CodingPanel::Refresh()
{
    CodingState& s = TheCodingState();
    displayChoice = OffersButtonsOrList(doc, s.target);
    // A pending change lives in CurrentAnswer, and loading the stored answer would overwrite it.
    if (!s.changed)
        LoadCodedValue(doc, s.currentObservation);
    const CurrentAnswerValue& a = CurrentAnswer();
    checked.clear();
    for (int k = 0; k < 256 && k < a.categoryCount + 1; k++)
        if (a.categories[static_cast<std::size_t>(k)] != 0)
            checked.push_back(a.categories[static_cast<std::size_t>(k)]);
    // ClickButton inserts by binary search and needs this order; stored categories {5, 2}
    // therefore show as 2, 5.
    std::sort(checked.begin(), checked.end());
    // Button id of the lowest checked category, so 103 for category 3, or -1 for none; ClickButton
    // compares with it to detect a second click.
    s.lastButton = checked.empty() ? -1 : 100 + checked.front();
    number.clear();
    if (s.target >= 0 && s.target < doc.QuestionCount() && doc.Question(s.target).Type == 4)
    {
        int kind = doc.Question(s.target).TypeNombre;
        char text[64] = {};
        // A missing number leaves the text empty, which ReadCodingControls turns back into no
        // answer.
        if ((kind == 1 || kind == 2) && a.longValue != NoNumber)
            std::snprintf(text, sizeof text, "%d", static_cast<int>(a.longValue));
        else if (kind >= 3 && a.doubleValue != 32767.0)
            std::snprintf(text, sizeof text, "%g", a.doubleValue);
        number = text;
    }
    code = a.codeText;
}

// Clearing first keeps values of another question type out of the answer. The error is both
// returned and recorded in the shared invalid flag.
int CodingPanel::ReadCodingControls()
{
    int q = TheCodingState().target;
    ClearCurrentAnswer();
    CurrentAnswerValue& a = CurrentAnswer();
    int type = q >= 0 && q < doc.QuestionCount() ? doc.Question(q).Type : 0;
    switch (type)
    {
    case 4:
        if (number.empty())
            a.doubleValue = 32767.0;
        else
        {
            // CheckCodedNumber may read an integer form while WriteCodedField starts from the
            // double, so all must agree.
            double v = ParseNumberText(number.substr(0, 255).c_str());
            a.doubleValue = v;
            a.floatValue = static_cast<float>(v);
            a.longValue = a.shortValue = static_cast<std::int32_t>(std::trunc(v));
        }
        break;
    case 7: a.codeText = code.substr(0, 255); break;
    case 2:
    case 3:
        a.categoryCount = 0;
        for (int k : checked)
            if (a.categoryCount < 256)
                a.categories[static_cast<std::size_t>(a.categoryCount++)] = static_cast<unsigned char>(k);
        break;
    case 1:
    case 5:
        // The count is 1 even with nothing checked; a zero in slot 0 then means no answer.
        a.categoryCount = 1;
        a.categories[0] = static_cast<unsigned char>(checked.empty() ? 0 : checked.front());
        break;
    default: break;
    }
    int result = CheckCodedValue(doc, q);
    TheCodingState().invalid = result != 0;
    return result;
}

// The target must be a valid question. Types 2 and 3 toggle the category among the others. The
// remaining types keep a single choice, and a second click on the same button clears it: 3 then 3
// leaves nothing checked.
void CodingPanel::ClickButton(int k)
{
    CodingState& s = TheCodingState();
    s.changed = true;
    int type = doc.Question(s.target).Type;
    error.clear();
    if (type == 2 || type == 3)
    {
        auto it = std::find(checked.begin(), checked.end(), k);
        if (it == checked.end())
            checked.insert(std::upper_bound(checked.begin(), checked.end(), k), k);
        else
            checked.erase(it);
        if (int e = ReadCodingControls())
            error = LoadCodingMessage(e);
        return;
    }
    bool again = s.lastButton == 100 + k;
    checked.clear();
    if (!again)
        checked.push_back(k);
    s.lastButton = again ? -1 : 100 + k;
    ReadCodingControls();
}

void CodingPanel::SelectInList(const std::vector<int>& categories)
{
    checked = categories;
    std::sort(checked.begin(), checked.end());
    TheCodingState().changed = true;
    error.clear();
    if (int e = ReadCodingControls())
        error = LoadCodingMessage(e);
}

// The check only updates the invalid flag here, so a half-typed number raises no message; Code
// checks again and reports.
void CodingPanel::EditNumber(const std::string& text)
{
    number = text;
    TheCodingState().changed = true;
    ReadCodingControls();
}

void CodingPanel::EditCode(const std::string& text)
{
    code = text;
    TheCodingState().changed = true;
    ReadCodingControls();
}

// Replaces the answer in the current scope. False has two causes: a refused value leaves an error
// text, a failed writing leaves none.
bool CodingPanel::Code()
{
    CodingState& s = TheCodingState();
    if (s.target < 0)
        return false;
    s.mergeMode = 0;
    s.changed = true;
    error.clear();
    if (int e = ReadCodingControls())
    {
        error = LoadCodingMessage(e);
        return false;
    }
    bool written = ApplyCoding(doc) >= 0;
    // After a success this shows the stored answer; after a failed writing the change is still
    // pending and the entered value stays.
    Refresh();
    return written;
}

bool CodingPanel::CodeAll(const std::function<void(std::string&)>& mark)
{
    CodingState& s = TheCodingState();
    if (s.target < 0)
        return false;
    error.clear();
    if (int e = ReadCodingControls())
    {
        error = LoadCodingMessage(e);
        return false;
    }
    // Marking and asking run other code before the writing, so the checked value is kept aside and
    // put back just before it is applied.
    CurrentAnswerValue value = CurrentAnswer();
    if (mark)
        mark(MessageBuffer());
    // Appended after the description written by mark, so the question closes the message.
    MessageBuffer() += "\r\n\r\n" + EntryScreenText(13272);
    bool applied = false;
    if (AskYesNo(0) == 1)
    {
        CurrentAnswer() = value;
        // Scope 3 holds for this one writing, which reads the marks; they can be cleared only
        // afterwards. The merge mode is left as the caller set it.
        s.scope = 3;
        applied = ApplyCoding(doc) >= 0;
        s.scope = 1;
    }
    std::fill(doc.entryMarks.begin(), doc.entryMarks.end(), 0);
    Refresh();
    return applied;
}

// The flag must drop first, otherwise Refresh would keep the pending value.
void CodingPanel::Revert()
{
    TheCodingState().changed = false;
    Refresh();
}

void CodingPanel::Close()
{
    // The pending value goes through Code while the panel still counts as open, and replaces the
    // stored answer.
    CodingState& s = TheCodingState();
    if (s.changed)
        Code();
    s.panelOpen = false;
    s.onlyNonResponses = false;
}

} // namespace quorin
