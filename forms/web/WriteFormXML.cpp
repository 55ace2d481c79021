// The question object in the study server's XML form page: its questions
// with their type, limits, presentation, categories and current answers.
#include "forms/question/InputObject.h"

#include "forms/controls/InputItem.h"
#include "objects/labels/FixedLabel.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"
#include "survey/xml/QuestionXML.h"

#include "core/text/NumberText.h"
#include "core/xml/XMLWriter.h"

#include <vector>

namespace
{

// Stands for "no limit" in both bounds; a bound equal to it is left out of the page.
constexpr double FormXmlUnsetBound = 32767.0;

String FormXmlTypeName(unsigned type)
{
    // A type missing from the table gives an empty code.
    const QuestionTypeInfo* info = FindQuestionType(type);
    return info ? String(info->xmlCode) : String();
}

} // namespace

// Attributes are set on the writer first and the element begun or written next carries them, so
// each SetAttribute call must stay ahead of its element. A single question is written on its own;
// several are wrapped in a group element.
void InputObject::WriteFormXML(XMLWriter& writer, int record, int page)
{
    if (locked || !showInput || questions.empty() || !IsVisibleFor(record))
        return;
    // Built anew at each call: a caption with a label is expanded for this record and page, one
    // without is taken as it is.
    auto caption = [&] {
        String expanded;
        if (captionLabel)
            (void)ExpandText(expanded, captionText, captionLabel, record, page, nullptr);
        else
            expanded = captionText;
        return expanded;
    };
    auto writeQuestion = [&](Question& q, bool titled) {
        if (titled)
            writer.SetAttributeString("title", caption());
        const Survey* owner = q.GetOwner();
        writer.SetAttributeString("variable", "v" + IntegerText((owner ? owner->IndexOf(&q) : q.GetRecord().index) + 1));
        writer.SetAttributeString("type", FormXmlTypeName(q.GetType()));
        if (q.HasSeveralPositions())
            writer.SetAttributeInt("range", q.GetPositions());
        const QuestionRecord& r = q.GetRecord();
        if (q.GetType() == TypeText)
        {
            if (GetTextLines(q) > 1)
                writer.SetAttributeInt("rows", GetTextLines(q));
            writer.SetAttributeInt("columns", r.NbCarLigne);
        }
        // Limits, length and the mandatory mark go out just when the object checks answers.
        if (ChecksAnswers())
        {
            if (q.GetType() == TypeNumeric && r.MinNombre != FormXmlUnsetBound)
                writer.SetAttributeDouble("min", r.MinNombre);
            if (q.GetType() == TypeNumeric && r.MaxNombre != FormXmlUnsetBound)
                writer.SetAttributeDouble("max", r.MaxNombre);
            if (q.GetType() == TypeCode && q.GetEntryWidth(false) != 0)
                writer.SetAttributeInt("length", q.GetEntryWidth(false));
            if ((r.Attributs & QuestionMandatory) != 0)
                writer.SetAttributeBool("mandatory", 1);
        }
        // Without a valid record no item is selected, and an open question is written empty.
        const bool valid = owner && owner->IsValidRecord(record);
        if (q.IsClosed())
        {
            writer.SetAttributeText("presentation", IsCombo() || IsCombos() ? "ComboBox" : IsList() ? "List" : "CheckBox");
            writer.BeginElement("question");
            const AnswerCodes chosen = valid ? q.GetAnswerCodeList(record) : AnswerCodes();
            // Ordered questions get numbered captions even when the object does not number its
            // items.
            InputItem captions(&q, GetTranslation(), numberItems != 0 || q.GetType() == TypeOrdered, false);
            for (int i = 0; i < q.GetModalityCount(); ++i)
            {
                writer.SetAttributeString("text", captions.GetCaption(i));
                writer.SetAttributeInt("value", i + 1);
                // Answer codes count from 1, so code 3 selects the item at i = 2.
                if (chosen.IndexOf(i + 1) >= 0)
                    writer.SetAttributeBool("select", 1);
                writer.WriteEmptyElement("item");
            }
            writer.EndElement();
        }
        else if (!valid)
            writer.WriteEmptyElement("question");
        else
            writer.WriteElement("question", q.GetValueText(record, -1).FromUTF8());
    };
    if (questions.size() == 1)
    {
        // The caption serves twice here, as the question's title and as the instruction after it.
        writeQuestion(*questions.front(), captionLabel != nullptr);
        if (captionLabel)
        {
            writer.SetAttributeString("text", caption());
            writer.WriteEmptyElement("instruction");
        }
        return;
    }
    if (captionLabel)
        writer.SetAttributeString("title", caption());
    writer.BeginElement("group");
    // At least 1, as the loop divides by it.
    const int block = blockSize > 0 ? blockSize : 1;
    // Whole-number division gives the row of a question. With a block of 2 and 3 row labels,
    // questions 0 to 5 fall in rows 0 to 2 and get a title, while question 6 is in row 3 and gets
    // none.
    for (std::size_t i = 0; i < shownQuestions.size(); ++i)
        writeQuestion(*shownQuestions[i], static_cast<int>(i) / block < static_cast<int>(rowLabels.size()));
    writer.EndElement();
    if (label)
    {
        writer.SetAttributeString("text", label->GetText());
        writer.WriteEmptyElement("instruction");
    }
}
