// What the explorer panes do on the view: find the objects of questions,
// add a new question with its input object, and drop variables.
#include "core/Service.h"
#include "objects/Object.h"
#include "platform/sys/SystemInfo.h"
#include "platform/win/Input.h"
#include "platform/win/Paint.h"
#include "platform/win/Windows.h"
#include "sheets/Sheet.h"
#include "shell/view/View.h"
#include "shell/view/sheetcmds/ViewSheetDialogs.h"
#include "study/Study.h"
#include "study/StudyServices.h"
#include "survey/Question.h"
#include "survey/Survey.h"

#include <algorithm>
#include <memory>
#include <string>

namespace
{

constexpr unsigned DropNewQuestionType = 1;

// The objects added after the sheet held count objects.
ObjectList DropAddedSince(const Sheet& sheet, std::size_t count)
{
    ObjectList added;
    const auto& objects = sheet.GetObjects();
    for (std::size_t i = count; i < objects.size(); ++i)
        added.push_back(objects[i].get());
    return added;
}

int DropBottomOfObjects(const Sheet& sheet)
{
    int bottom = 0;
    for (const auto& object : sheet.GetObjects())
        bottom = std::max(bottom, object->rect.bottom);
    return bottom;
}

void DropAddQuestions(Sheet& sheet, const std::vector<Question*>& questions)
{
    if (Study* study = sheet.GetStudy(); study && study->sheets)
        study->sheets->AddObjects(sheet, questions);
}

// The added objects selected, placed from the bottom the sheet had, the first made visible.
void DropPlaceSelection(View& view, int bottom)
{
    Sheet& sheet = *view.GetSheet();
    (void)sheet.Recalculate(true);
    // The sheet's method from the page that holds the bottom: the method's
    // number is no area (rows or a circle got an empty one).
    sheet.PlaceObjects(0, bottom, true);
    if (Object* first = sheet.FindFirstObject(0, true, true))
        (void)view.MakeVisible(first->rect);
    (void)platform::SetFocus(view.GetHandle());
    view.Redraw();
}

} // namespace

bool View::FindQuestionObjects(const std::vector<const Question*>& questions)
{
    for (const Question* question : questions)
    {
        ObjectList users;
        if (!question || !sheet->CollectObjectsUsingQuestion(*question, users))
            continue;
        auto selected = std::find_if(users.begin(), users.end(), [](const Object* o) { return o->selected; });
        Object* next = selected == users.end() || selected + 1 == users.end() ? users.front() : *(selected + 1);
        sheet->DeselectAll();
        next->SetSelected(true);
        (void)MakeVisible(next->rect);
        Invalidate(nullptr);
        return true;
    }
    sheet->DeselectAll();
    Invalidate(nullptr);
    platform::Beep();
    return false;
}

void View::InsertNewQuestion()
{
    Survey* survey = sheet->GetSurvey();
    if (!survey)
        return;
    EndEdit(true);
    const int bottom = DropBottomOfObjects(*sheet);
    auto* question = new Question(survey);
    const int count = survey->GetQuestionCount();
    question->SetNameText(survey->MakeUniqueQuestionName(String("V"), count, nullptr));
    question->SetType(DropNewQuestionType);
    survey->InsertQuestion(question, -1);
    // Only the new input object is selected, so that a cancel takes exactly it away.
    sheet->DeselectAll();
    const std::size_t before = sheet->GetObjects().size();
    DropAddQuestions(*sheet, {question});
    const ObjectList added = DropAddedSince(*sheet, before);
    for (Object* object : added)
        object->SetSelected(true);
    DropPlaceSelection(*this, bottom);
    if (Service<ViewSheetDialogs>::Get().EditNewInput(*sheet))
        return;
    for (Object* object : added)
    {
        ForgetObject(object);
        sheet->RemoveObject(object);
    }
    for (int i = survey->GetQuestionCount() - 1; i >= 0; --i)
        if (survey->GetQuestion(i) == question)
        {
            survey->DeleteQuestion(i);
            break;
        }
    Invalidate(nullptr);
}

void View::DropVariables(const std::vector<Question*>& variables, bool asTool)
{
    if (!asTool)
    {
        EndEdit(true);
        const int bottom = DropBottomOfObjects(*sheet);
        sheet->DeselectAll();
        DropAddQuestions(*sheet, variables);
        DropPlaceSelection(*this, bottom);
        return;
    }
    EndEdit(false);
    const std::size_t before = sheet->GetObjects().size();
    sheet->DeselectAll();
    DropAddQuestions(*sheet, variables);
    const ObjectList added = DropAddedSince(*sheet, before);
    if (added.empty())
        return;
    platform::Point cursor;
    (void)platform::GetCursorPos(&cursor);
    if (hwnd)
        (void)platform::ScreenToClient(hwnd, &cursor);
    const platform::Point at = DeviceToLogical(cursor);
    // Cascaded under the cursor, selected, and grabbed as one drag: they
    // follow the mouse and stay where the button is released.
    for (std::size_t i = 0; i < added.size(); ++i)
    {
        const int offset = static_cast<int>(i) * GridStep;
        added[i]->SetSelected(true);
        added[i]->MoveTo(at.x + offset, at.y + offset);
    }
    // Pressed inside the first object's edge, clear of its corner handles.
    const platform::Rect& first = added.front()->rect;
    LeftButtonDown({first.left + 1, first.top + std::max(first.Height() / 4, 1)}, GestureKeys{false, false, false, true});
    if (hwnd)
        (void)platform::UpdateWindow(hwnd);
}
