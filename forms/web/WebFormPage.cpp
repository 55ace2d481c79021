// The question object on the sheet's web form page: the page writer asks
// every input object for its controls and, before that, for the questions
// and control kinds its visibility scripts read.
#include "forms/question/InputObject.h"

#include "objects/ObjectServices.h"
#include "objects/RenderFlags.h"
#include "survey/Question.h"

#include <vector>

namespace
{

std::vector<const Question*> ListedWebQuestions(const Questions& list)
{
    std::vector<const Question*> listed;
    for (int i = 0; i < list.GetCount(); i++)
        listed.push_back(list.GetAt(i));
    return listed;
}

// Appends to list the questions of written it does not hold yet.
void AddWebQuestions(const std::vector<const Question*>& written, Questions& list)
{
    for (const Question* question : written)
        if (question && list.IndexOf(question) < 0)
            list.Add(const_cast<Question*>(question));
}

} // namespace

void InputObject::WriteWebForm(HTMLOutputStream& html, DC* dc, int record, int, bool positioned, Questions& shown,
                               String& validation, const String& identifier, const String& imageBase, int& counter,
                               Strings& files)
{
    std::vector<const Question*> written;
    SetWebCalendarUsed(false);
    WriteWebObject(html, dc, record, positioned, written, identifier, validation, imageBase, counter, files);
    if (IsWebCalendarUsed())
        if (ObjectSheet* sheet = GetSheet())
            sheet->SetNeedsCalendar();
    AddWebQuestions(written, shown);
}

void InputObject::CollectWebFormQuestions(int record, Questions& list, Strings& kinds)
{
    std::vector<const Question*> listed = ListedWebQuestions(list);
    const std::size_t before = listed.size();
    ListWebControlKinds(record, listed, kinds);
    AddWebQuestions(std::vector<const Question*>(listed.begin() + static_cast<std::ptrdiff_t>(before), listed.end()),
                    list);
}
