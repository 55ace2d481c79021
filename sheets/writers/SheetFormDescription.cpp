// The XML form description of a form: the fields the client posts back, the
// page's texts, titles, media and questions in reading order, the answers of
// the other questions and the buttons.
#include "sheets/Sheet.h"

#include "core/Service.h"
#include "core/io/OutputStream.h"
#include "core/text/NumberText.h"
#include "core/xml/XMLWriter.h"
#include "objects/Object.h"
#include "objects/RenderFlags.h"
#include "sheets/writers/AnswerFields.h"
#include "sheets/writers/PageWriterTexts.h"
#include "sheets/writers/PageWritingPass.h"
#include "study/Study.h"
#include "survey/Question.h"
#include "html/ParameterList.h"

#include <algorithm>
#include <string>

using namespace pagewriter;

namespace
{
constexpr unsigned FormDescriptionKinds = 3590; // text boxes, titles, inputs, external objects, media

// The attributes are set first and the element call comes last; the buttons and the "survey"
// element follow the same order.
void WriteFormDescriptionField(XMLWriter& writer, const char* type, const String& name, const String& value)
{
    writer.SetAttributeText("type", type);
    writer.SetAttributeString("name", name);
    writer.SetAttributeString("value", value);
    writer.WriteEmptyElement("input");
}

// An empty value marks the send button, which gets an empty name; the page buttons post their
// value as "nextpage".
void WriteFormDescriptionButton(XMLWriter& writer, const String& value, const String& text)
{
    writer.SetAttributeText("type", "submit");
    writer.SetAttributeText("name", value.IsEmpty() ? "" : "nextpage");
    writer.SetAttributeString("value", value);
    writer.SetAttributeString("text", text);
    writer.WriteEmptyElement("input");
}

// The action's address alone, then each field of its query, decoded.
void WriteFormDescriptionAction(XMLWriter& writer, const String& action)
{
    // For "form?a=1&b=2" the action field holds "form", and fields a and b follow. Without a "?"
    // the whole text is the action and nothing else is written.
    const int mark = action.FindChar('?');
    WriteFormDescriptionField(writer, "hidden", "action", mark < 0 ? action : action.Left(mark));
    if (mark < 0)
        return;
    const String query = action.MidToEnd(mark + 1);
    ParameterList fields;
    fields.Parse(std::string_view(query.GetText(), static_cast<std::size_t>(query.GetLength())), false);
    for (std::size_t i = 0; i < fields.Count(); ++i)
        WriteFormDescriptionField(
            writer, "hidden",
            String::FromBytes(fields.NameAt(i).data(), static_cast<int>(fields.NameAt(i).size())),
            String::FromBytes(fields.ValueAt(i).data(), static_cast<int>(fields.ValueAt(i).size())));
}

// Null when the object has no input role or the role service is not registered.
SheetInput* FormDescriptionInput(Object& object)
{
    const SheetObjectRoles* roles = Service<SheetObjectRoles>::Find();
    return roles ? roles->AsInput(object) : nullptr;
}
} // namespace

// A negative page writes all pages as one form; otherwise only that page, counted from 0, is
// written. The questions met on the way are remembered, and they decide which answers go out as
// hidden fields and whether the send button appears.
String Sheet::WriteFormDescription(int observation, int page, const String& pages, const String& error,
                                   const String& action, const String& sendText)
{
    PageWritingPass pass(*this);
    Recalculate(false);
    String out;
    BufferOutputStream buffer(out);
    XMLWriter writer(buffer, false, true);
    writer.SetAttributeString("name", study ? study->GetName() : String());
    writer.SetAttributeString("title", study ? study->GetTitle() : String());
    writer.BeginElement("survey");
    WriteFormDescriptionAction(writer, action);
    // With three pages, pages 0 and 1 post "page", while page 2 and the all-pages form post
    // "save".
    const bool lastPage = page < 0 || page >= pageCount - 1;
    WriteFormDescriptionField(writer, "hidden", "query", lastPage ? "save" : "page");
    if (page >= 0)
    {
        // Posted counting from 1, so page 0 goes out as "1".
        WriteFormDescriptionField(writer, "hidden", "page", IntegerText(page + 1));
        if (!pages.IsEmpty())
            WriteFormDescriptionField(writer, "hidden", "pages", pages);
    }
    if (!error.IsEmpty())
        WriteFormDescriptionField(writer, "hidden", "error", error);

    // Both switches are set for the object loop and put back to false after it; a return added in
    // between would skip that reset. Script visibility is on only when all pages are written
    // together.
    SetOutputRendering(true);
    SetScriptVisibility(page < 0);
    ObjectList masks;
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if (((*it)->GetKind() & RepeatedMaskKinds) != 0 && (*it)->mask)
            masks.push_back(it->get());
    // Questions whose inputs are already in the output. The list must span all pages, since it is
    // used again after the loop.
    std::vector<const Question*> written;
    for (int p = 0; p < pageCount; ++p)
    {
        if (page >= 0 && p != page)
            continue;
        ObjectList list;
        CollectPageObjects(FormDescriptionKinds, false, p, list);
        // Masks join each written page before the sort, so that they are sorted into reading order
        // with the page's own objects.
        list.insert(list.end(), masks.begin(), masks.end());
        SortReadingOrder(list);
        for (Object* object : list)
        {
            SheetInput* input = object->GetKind() == KindEntry ? FormDescriptionInput(*object) : nullptr;
            if (input)
            {
                const std::vector<Question*>& shown = input->GetShownQuestions();
                const bool repeated = std::any_of(shown.begin(), shown.end(), [&](const Question* q) {
                    return std::find(written.begin(), written.end(), q) != written.end();
                });
                // One question already written is enough to skip the whole input. If Q2 is written
                // and an input shows Q1 and Q2, the input is dropped and Q1 is not recorded as
                // written.
                if (repeated)
                    continue;
                // Recorded only for inputs that are really written, since the answer fields below
                // depend on it.
                written.insert(written.end(), shown.begin(), shown.end());
            }
            object->WriteFormXML(writer, observation, p);
        }
    }
    SetOutputRendering(false);
    SetScriptVisibility(false);

    // Runs after the pages because it needs the finished list of written questions. Fields are
    // named by number, such as "v3".
    ForEachAnswerField(
        survey, observation,
        [&](const Question& question) { return std::find(written.begin(), written.end(), &question) != written.end(); },
        [&](int number, const String& value) { WriteFormDescriptionField(writer, "hidden", "v" + IntegerText(number), value); });
    // A toolbar value of 2 leaves out all buttons, the send button included.
    if (toolbar != 2)
    {
        // The first page and the all-pages form have no back button, and noGoingBack removes it
        // from the others.
        if (page > 0 && !noGoingBack)
            WriteFormDescriptionButton(writer, "-1", PageWriterText(*this, 33473, "Précédent"));
        if (page >= 0 && page < pageCount - 1)
            WriteFormDescriptionButton(writer, "0", PageWriterText(*this, 33502, "Suivant"));
        // Sending is offered only on the last page or the all-pages form, and only if at least one
        // question was written.
        if ((page < 0 || page >= pageCount - 1) && !written.empty())
            WriteFormDescriptionButton(writer, String(), sendText);
    }
    writer.EndElement();
    return out;
}
