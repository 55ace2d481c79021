#include "shell/view/ViewTooltips.h"

#include "core/Service.h"
#include "objects/Object.h"
#include "sheets/Sheet.h"
#include "sheets/SheetServices.h"
#include "survey/Question.h"

String MakeInputTooltip(const std::vector<Question*>& questions)
{
    if (questions.empty() || !questions[0])
        return String();
    String text = questions[0]->GetName();
    if (questions.size() > 1 && questions[1])
    {
        text += ", ";
        text += questions[1]->GetName();
        text += ", ...";
    }
    return text;
}

String FindInputTooltip(const Sheet& sheet, platform::Point point)
{
    Object* input = sheet.ObjectAt(point.x, point.y, KindEntry);
    if (!input)
        return String();
    SheetInput* questions = Service<SheetObjectRoles>::Get().AsInput(*input);
    return questions ? MakeInputTooltip(questions->GetShownQuestions()) : String();
}
