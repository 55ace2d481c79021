/*
 * Turns filter records into sample elements and back. Writing goes straight from a record:
 * WriteSampleXML picks the closed, numeric or text writer by the kind of question. Reading takes
 * two steps: ReadSampleXML gathers plain texts into an XMLSample, then ConvertSample looks the
 * questions up by name and fills a record, so the survey must hold its questions before that
 * second step. ReadSamplesXML runs both steps in one call. Both directions share the operator
 * words and the values for open bounds, so these must change together.
 */
#include "survey/xml/SampleXML.h"

#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "core/text/Strings.h"
#include "core/text/Variant.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"

namespace
{
// Marks an open bound: the numeric writer leaves it out, and ConvertSample sets it before the
// bounds are read.
constexpr double NoNumericBound = 32767.0;
constexpr double NoDateBound = 0.0;

bool IsNumericKind(unsigned type) { return type == TypeNumeric || type == TypeDate; }
bool IsTextKind(unsigned type) { return type == TypeText || type == TypeCode; }

// The flags a closed condition tests: indexes 0 to the category count, within
// the room of the flag table.
int ClosedFlagCount(const Question& question)
{
    // The extra one is for index 0: with 5 categories the flags run from 0 to 5, six in all, if
    // the table has room.
    int count = question.GetModalityCount() + 1;
    return count < FilterModalityFlags ? count : FilterModalityFlags;
}

// Gives null for the -1 and -2 that LinkFromWord returns, so such a link is written as no
// attribute at all.
const char* LinkWord(int link)
{
    switch (link)
    {
    case 0: return "ET";
    case 1: return "OU";
    case 2: return "SAUF";
    default: return nullptr;
    }
}

void WriteOperator(XMLPropertyWriter& writer, const FilterCondition& condition, const char* word, bool negatable)
{
    // The space after NON matters: ConvertSample looks for exactly these four characters and cuts
    // them off before the operator is compared.
    String text = negatable && condition.Compris == 2 ? String("NON ") + word : String(word);
    writer.WriteText("o", text);
}

void WriteClosedCondition(XMLPropertyWriter& writer, const Question& question, const FilterCondition& condition)
{
    int flags = ClosedFlagCount(question);
    int set = 0;
    int first = -1;
    for (int i = 0; i < flags; i++)
        if (condition.Modalites[i])
        {
            set++;
            if (first < 0)
                first = i;
        }
    // A single set flag is written as its index; none or several become a list with one digit per
    // flag. With 4 categories and flags 1 and 3 set, the list is 0;1;0;1;0.
    if (set == 1)
    {
        WriteOperator(writer, condition, "EGAL", true);
        writer.WriteVariant("op", first);
    }
    else
    {
        WriteOperator(writer, condition, "PARMI", true);
        String list;
        for (int i = 0; i < flags; i++)
        {
            if (i > 0)
                list.AppendChar(';');
            list.AppendChar(condition.Modalites[i] ? '1' : '0');
        }
        writer.WriteText("op", list);
    }
    // The 32767 that ConvertSample sets when no rank is given normally exceeds the number of
    // positions, so it is left out here and comes back the same on reading.
    if (question.GetType() == TypeOrdered && condition.Rang > 0 && condition.Rang <= question.GetPositions())
        writer.WriteInt("r", condition.Rang);
}

void WriteNumericCondition(XMLPropertyWriter& writer, const Question& question, const FilterCondition& condition)
{
    double none = question.GetType() == TypeDate ? NoDateBound : NoNumericBound;
    // Numerique chooses the form: 0 is a range, 1 a list and 2 an EGAL whose op ConvertNumeric
    // does not read. Other values write no operator.
    switch (condition.Numerique)
    {
    case 0:
        WriteOperator(writer, condition, "ENTRE", false);
        // One bracket character stands before each bound, and ConvertNumeric drops it without
        // looking at it. An open bound writes nothing, so a range from 18 upwards has a lower text
        // and no upper one.
        if (condition.BorneInf != none)
            writer.WriteText("lower", String("[") + Variant(condition.BorneInf).ToString());
        if (condition.BorneSup != none)
            writer.WriteText("upper", String("]") + Variant(condition.BorneSup).ToString());
        break;
    case 1:
        WriteOperator(writer, condition, "PARMI", false);
        writer.WriteText("op", condition.Parmi.ToString());
        break;
    case 2:
        WriteOperator(writer, condition, "EGAL", false);
        writer.WriteVariant("op", 0);
        break;
    default:
        break;
    }
}

void WriteTextCondition(XMLPropertyWriter& writer, const FilterCondition& condition)
{
    if (!condition.Parmi.IsEmpty())
    {
        WriteOperator(writer, condition, "PARMI", true);
        writer.WriteText("op", condition.Parmi.ToString());
        // For text questions Rang serves as a flag: a nonzero value is written as 1, and a missing
        // wword is read back as 0.
        if (condition.Rang != 0)
            writer.WriteInt("wword", 1);
    }
    else
    {
        WriteOperator(writer, condition, "EGAL", true);
        writer.WriteText("op", String());
    }
}

int IndexOfQuestion(const Survey& survey, const Question* question)
{
    // Compares pointers, not names, so the result is the position of this very object.
    for (int i = 0; i < survey.GetQuestionCount(); i++)
        if (survey.GetQuestion(i) == question)
            return i;
    return -1;
}

void ConvertClosed(const Question& question, const XMLExp& exp, FilterCondition& condition)
{
    if (exp.o == "EGAL")
    {
        int index = Variant(exp.op).ToInt();
        // The index comes from the document, so it is checked before it is used on the flag table;
        // one outside the table sets no flag.
        if (index >= 0 && index < FilterModalityFlags)
            condition.Modalites[index] = 1;
    }
    else if (exp.o == "PARMI")
    {
        Strings parts;
        parts.Split(exp.op.GetText(), ';');
        // The place in the list is the flag index: 0;1;0;1 sets flags 1 and 3. A longer list is
        // cut at the table size, and a shorter one leaves the remaining flags untouched.
        for (int i = 0; i < parts.GetCount() && i < FilterModalityFlags; i++)
            condition.Modalites[i] = Variant(*parts[i]).ToInt() != 0 ? 1 : 0;
    }
    if (question.GetType() == TypeOrdered && !exp.r.IsEmpty())
        condition.Rang = Variant(exp.r).ToInt();
}

void ConvertNumeric(const Question& question, const XMLExp& exp, FilterCondition& condition)
{
    if (exp.o == "ENTRE")
    {
        condition.Numerique = 0;
        // ConvertSample has put the numeric marker in both bounds. Without this reset, a date
        // range lacking a bound would be written back with a limit of 32767.
        if (question.GetType() == TypeDate)
            condition.BorneInf = condition.BorneSup = NoDateBound;
        if (!exp.lower.IsEmpty())
            condition.BorneInf = Variant(exp.lower.MidToEnd(1)).ToDouble();
        if (!exp.upper.IsEmpty())
            condition.BorneSup = Variant(exp.upper.MidToEnd(1)).ToDouble();
    }
    else if (exp.o == "PARMI")
    {
        condition.Numerique = 1;
        condition.Parmi.Set(exp.op);
    }
    else if (exp.o == "EGAL")
        condition.Numerique = 2;
}

void ConvertText(const XMLExp& exp, FilterCondition& condition)
{
    // Other operators change nothing here, so the condition keeps what ConvertSample gave it,
    // including a Rang of 32767.
    if (exp.o == "PARMI")
    {
        condition.Parmi.Set(exp.op);
        condition.Rang = exp.wword.IsEmpty() ? 0 : Variant(exp.wword).ToInt();
    }
}

int LinkFromWord(const String& word, bool first)
{
    if (word == "ET")
        return 0;
    if (word == "OU")
        return 1;
    if (word == "SAUF")
        return 2;
    // The first condition of the document has nothing before it to link to, so a missing or
    // unknown word gives -1 there and -2 on later ones.
    return first ? -1 : -2;
}

void ReadExp(XMLPropertyReader& reader, XMLSample& sample)
{
    auto* exp = new XMLExp;
    reader.GetAttributeString("link", exp->link);
    // The loop ends when the element is already closed, when no node is left, or when the node
    // just read closes it. The children may come in any order.
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        reader.GetText("v", exp->v);
        reader.GetText("o", exp->o);
        reader.GetText("op", exp->op);
        reader.GetText("lower", exp->lower);
        reader.GetText("upper", exp->upper);
        reader.GetText("wword", exp->wword);
        reader.GetText("r", exp->r);
        reader.SkipElement();
    }
    // The sample owns the condition once Add succeeds; if it fails, ownership is still here.
    if (!sample.Add(exp))
        delete exp;
}

void ReadExpression(XMLPropertyReader& reader, XMLSample& sample)
{
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        reader.ReadElementCData("op", sample.expression);
        reader.SkipElement();
    }
}
} // namespace

void WriteSampleXML(XMLPropertyWriter& writer, const Survey& survey, const FilterRecord& record,
                    const String& elementName, const String* name)
{
    writer.BeginElement(elementName);
    if (name && !name->IsEmpty())
        writer.WriteText("name", *name);
    if (HasText(record.Basic))
    {
        writer.BeginElement("expbasic");
        writer.WriteCDataElement("op", *record.Basic);
        writer.EndElement();
    }
    for (const FilterCondition& condition : record.conditions)
    {
        // This test must come before the link is set. The attribute is set ahead of its element,
        // so a skipped condition would otherwise leave its link to the next one.
        if (condition.Variable < 0 || condition.Variable >= survey.GetQuestionCount())
            continue;
        const Question& question = *survey.GetQuestion(condition.Variable);
        if (const char* link = LinkWord(condition.Operateur))
            writer.SetAttributeText("link", link);
        writer.BeginElement("exp");
        writer.WriteText("v", question.GetName());
        // A question that is neither closed, numeric, date nor text gets an exp holding its name
        // alone.
        if (question.IsClosed())
            WriteClosedCondition(writer, question, condition);
        else if (IsNumericKind(question.GetType()))
            WriteNumericCondition(writer, question, condition);
        else if (IsTextKind(question.GetType()))
            WriteTextCondition(writer, condition);
        writer.EndElement();
    }
    writer.EndElement();
}

void ReadSampleXML(XMLPropertyReader& reader, XMLSample& sample)
{
    // The element is entered under whatever name it has, so one function reads samples,
    // restrictions and jump conditions alike.
    String own = reader.GetStartName();
    if (!reader.EnterElement(own))
        return;
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        reader.GetText("name", sample.name);
        if (reader.EnterElement("exp"))
            ReadExp(reader, sample);
        else if (reader.EnterElement("expbasic"))
            ReadExpression(reader, sample);
        reader.SkipElement();
    }
}

void ConvertSample(const Survey& survey, const XMLSample& sample, FilterRecord& record)
{
    record.Nom.Set(sample.name);
    if (!sample.expression.IsEmpty())
        record.Basic = sample.expression;
    bool first = true;
    for (int i = 0; i < sample.GetCount(); i++)
    {
        // Counts the conditions kept, not those read, so dropped ones use up no room.
        if (static_cast<int>(record.conditions.size()) >= MaxFilterConditions)
            break;
        const XMLExp& exp = *sample[i];
        bool isFirst = first;
        // Cleared even if the condition is dropped below: first means first in the document. When
        // the first exp names an unknown question, a second one without a link still gets -2.
        first = false;
        const Question* question = survey.FindQuestion(exp.v);
        if (!question)
            continue;
        FilterCondition condition;
        condition.Variable = IndexOfQuestion(survey, question);
        condition.Compris = -1;
        condition.Operateur = LinkFromWord(exp.link, isFirst);
        condition.BorneInf = condition.BorneSup = NoNumericBound;
        condition.Rang = 32767;
        // The prefix is cut from a copy, as the sample is const. NON PARMI gives Compris 2 and the
        // word PARMI; without the prefix Compris is 1, or stays -1 for a numeric question.
        XMLExp words = exp;
        if (words.o.Left(4) == "NON ")
        {
            condition.Compris = 2;
            words.o = words.o.MidToEnd(4);
        }
        else if (question->GetType() != TypeNumeric)
            condition.Compris = 1;
        if (question->IsClosed())
            ConvertClosed(*question, words, condition);
        else if (IsNumericKind(question->GetType()))
            ConvertNumeric(*question, words, condition);
        else if (IsTextKind(question->GetType()))
            ConvertText(words, condition);
        record.conditions.push_back(condition);
    }
}

void WriteSamplesXML(XMLPropertyWriter& writer, const Survey& survey)
{
    const std::vector<FilterRecord>& samples = survey.GetHeader().samples;
    if (samples.empty())
        return;
    // One-based position of the first active sample, 0 when there is none: if the third is the
    // first active one, 3 is written.
    int current = 0;
    for (size_t i = 0; i < samples.size() && current == 0; i++)
        if (samples[i].Active)
            current = static_cast<int>(i) + 1;
    writer.SetAttributeInt("current", current);
    writer.BeginElement("samples");
    for (const FilterRecord& record : samples)
    {
        String name = record.Nom.ToString();
        WriteSampleXML(writer, survey, record, "sample", &name);
    }
    writer.EndElement();
}

void ReadSamplesXML(XMLPropertyReader& reader, Survey& survey)
{
    int current = 0;
    reader.GetAttributeInt("current", current);
    String own = reader.GetStartName();
    if (!reader.EnterElement(own))
        return;
    ArrayList<XMLSample> read;
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        if (reader.GetStartName().Compare("sample", false) == 0)
        {
            auto* sample = new XMLSample;
            ReadSampleXML(reader, *sample);
            if (!read.Add(sample))
                delete sample;
        }
        reader.SkipElement();
    }
    std::vector<FilterRecord>& samples = survey.GetHeader().samples;
    // The limit counts samples already in the header as well, and those read beyond it are
    // dropped.
    for (int i = 0; i < read.GetCount() && static_cast<int>(samples.size()) < MaxSamples; i++)
    {
        FilterRecord record;
        ConvertSample(survey, *read[i], record);
        samples.push_back(std::move(record));
    }
    read.RemoveAll();
    // The position is one-based, so 3 marks samples[2]. Zero, a negative number or one past the
    // end marks nothing.
    if (current > 0 && current <= static_cast<int>(samples.size()))
        samples[static_cast<size_t>(current) - 1].Active = 1;
}
