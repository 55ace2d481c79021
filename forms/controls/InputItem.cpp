/*
 * Supplies the category rules and the default behaviour shared by the answer controls. The free
 * functions read flags and build the display order; InputItem turns a category index into a
 * caption, decides whether the category is shown and draws the drop button. The entry and focus
 * methods here do nothing or report false, so a derived control overrides those it supports.
 * Category indexes start at 0, while the question's stored flags and condition lines are looked up
 * from 1.
 */
#include "forms/controls/InputItem.h"

#include "forms/controls/FormRandom.h"
#include "forms/controls/InputDrawing.h"
#include "sheets/ScannerItem.h"

#include "core/time/Clock.h"
#include "script/samples/SampleConditions.h"
#include "survey/Question.h"
#include "survey/Survey.h"
#include "ui/draw/DC.h"
#include "ui/draw/Pen.h"
#include "ui/texts/Translation.h"

#include <cstdio>
#include <memory>

int GetCategoryFlags(const Question& question, int i)
{
    const int k = i + 1;
    // Category i sits at i + 1 in the array, so the last index that fits is ModalityArraySize - 2.
    if (i < 0 || k >= ModalityArraySize)
        return 0;
    return question.GetRecord().AttributsModalites[static_cast<std::size_t>(k)];
}

Strings GetCategoryLabels(const Question& question)
{
    return question.GetModalities();
}

void BuildCategoryOrderWithSeed(const Question& question, unsigned seed, std::vector<int>& order)
{
    const int n = question.GetModalityCount();
    order.clear();
    for (int i = 0; i < n; ++i)
        order.push_back(i);
    if (n < 2)
        return;
    FormRandom random(seed);
    for (int swap = 0; swap < n; ++swap)
    {
        const int a = random.Next() % n;
        const int b = random.Next() % n;
        const auto ua = static_cast<std::size_t>(a);
        const auto ub = static_cast<std::size_t>(b);
        // Both numbers are drawn before this test, so a skipped swap uses up as much of the
        // sequence as a made one. With category 2 fixed among three, the pair 0 and 2 is skipped,
        // while 0 and 1 turns 0, 1, 2 into 1, 0, 2.
        if ((GetCategoryFlags(question, order[ua]) & CategoryFixed) ||
            (GetCategoryFlags(question, order[ub]) & CategoryFixed))
            continue;
        std::swap(order[ua], order[ub]);
    }
}

void BuildCategoryOrder(const Question& question, bool random, std::vector<int>& order)
{
    if (!random)
    {
        order.clear();
        for (int i = 0; i < question.GetModalityCount(); ++i)
            order.push_back(i);
        return;
    }
    // A generator of its own, so that no sequence in progress elsewhere moves.
    BuildCategoryOrderWithSeed(question, GetTickMilliseconds(), order);
}

InputItem::InputItem(Question* question, const Translation* translation, bool numbered, bool dynamic)
    : Label(0, false, false), question(question), translation(translation), numbered(numbered),
      dynamicCategories(dynamic)
{
    if (question && question->IsClosed())
        categoryCount = question->GetModalityCount();
}

InputItem::~InputItem() = default;

bool InputItem::HasFocus()
{
    return false;
}

bool InputItem::MoveFocus(int)
{
    return false;
}

bool InputItem::MoveCursor(int)
{
    return false;
}

void InputItem::AddScannerZones(ScannerItems& items, int page, int originX, int originY)
{
    platform::Rect zone = rect;
    zone.Offset(-originX, -originY);
    items.Add(std::make_unique<ScannerItem>(page, question, 0, zone, ScannerBox, false));
}

bool InputItem::HitButton(platform::Point)
{
    return false;
}

bool InputItem::Click(platform::Point)
{
    return false;
}

bool InputItem::EndEntry()
{
    return false;
}

void InputItem::BeginEntry(int, platform::HWND, int, int, bool, bool)
{
}

bool InputItem::TypeKey(char, bool)
{
    return false;
}

void InputItem::SetFocus(bool)
{
}

String InputItem::GetCaption(int i) const
{
    if (!question)
        return String();
    String caption = question->GetModalities().GetAt(i);
    if (translation)
        translation->TranslateInPlace(caption);
    if (!numbered)
        return caption;
    char number[16];
    // From 10 categories on, numbers are padded to two digits: the third is "3." among nine and
    // "03." among twelve. The number is added after translation, so the lookup sees the bare
    // label.
    std::snprintf(number, sizeof number, categoryCount < 10 ? "%d." : "%02d.", i + 1);
    return String(number) + caption;
}

bool InputItem::IsCategoryShown(int observation, int i) const
{
    // A category is hidden only when its condition can be evaluated and fails; without a question,
    // a condition line or a valid observation it is shown.
    if (!dynamicCategories || !question)
        return true;
    const OwnedText& conditions = question->GetRecord().RestrictionMod;
    if (!HasText(conditions))
        return true;
    Survey* survey = question->GetOwner();
    if (!survey || !survey->IsValidRecord(observation))
        return true;
    const String condition = GetNumberedLine(*conditions, i + 1);
    if (condition.IsEmpty())
        return true;
    return EvaluateProfileCondition(*survey, nullptr, nullptr, observation, condition);
}

void InputItem::DrawDropButton(DC& dc)
{
    if (dc.IsDocumentUnits())
        return;
    const platform::Rect inner = InsetRect(rect, 1);
    platform::Rect button{inner.right - 16, inner.top, inner.right, inner.bottom};
    Pen outline(0);
    dc.FillDrawRectangle(button, 0xC0C0C0, outline);
    const platform::Rect edge = InsetRect(button, 1);
    DrawRaisedEdge(dc, edge);
    // The button is 16 wide and its edge 14, which leaves 8 for the arrow; its rows are 8, 6, 4
    // and 2 pixels wide, so it points down.
    const int left = edge.left + 3;
    const int right = edge.right - 3;
    const int top = edge.top + (edge.Height() - 4) / 2;
    for (int row = 0; row < 4; ++row)
        dc.FillRectangle({left + row, top + row, right - row, top + row + 1}, 0);
}
