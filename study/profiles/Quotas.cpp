/*
 * Places observations in quota cells, compares the count of each cell with its target and stores
 * the quota in properties or XML. Variable names are resolved to closed questions at each use, and
 * the order of those questions fixes the cell numbers, which index both the targets and the
 * counts. Nothing is cached: a check on one observation recounts all the records. In storage,
 * names and targets are lists joined by semicolons.
 */
#include "study/profiles/Quotas.h"

#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "core/text/Variant.h"
#include "survey/Question.h"
#include "survey/Survey.h"

namespace
{

int CellCount(const Questions& questions)
{
    // Starts at 0 without questions, because an empty product of 1 would announce a cell that does
    // not exist.
    long long product = questions.GetCount() > 0 ? 1 : 0;
    for (const Question* question : questions)
    {
        product *= question->GetModalityCount();
        // Testing after each factor keeps the 64-bit product from overflowing. Two questions of 4
        // and 5 categories give 20 cells; three of 300 would give 27,000,000, above the limit of
        // 16,777,216, and so give 0.
        if (product > (1 << 24))
            return 0; // far beyond any target list: no cell can be counted
    }
    return static_cast<int>(product);
}

// Targets 10, 20 and 30 become "10;20;30", which AppendTargets splits again; the position in the
// text is the cell number.
String JoinTargets(const Array<int>& values)
{
    String text;
    for (int i = 0; i < values.GetCount(); i++)
    {
        if (i > 0)
            text.AppendChar(';');
        text += Variant(values[i]).ToString();
    }
    return text;
}

String JoinNames(const Strings& names)
{
    String text;
    for (int i = 0; i < names.GetCount(); i++)
    {
        if (i > 0)
            text.AppendChar(';');
        text += *names[i];
    }
    return text;
}

// A semicolon separates names, so a name containing one would not come back whole.
void AppendNames(Strings& names, const String& text)
{
    StringTokens parts(text.GetText(), ';');
    names.AppendCopies(parts);
}

void AppendTargets(Array<int>& values, const String& text)
{
    StringTokens parts(text.GetText(), ';');
    for (const String* part : parts)
        values.Add(Variant(*part).ToInt());
}

} // namespace

int GetQuotaCell(const Questions& questions, int observation)
{
    if (questions.GetCount() == 0)
        return -1;
    long long cell = 0;
    for (const Question* question : questions)
    {
        // Position 0: the single answer, or the first code a multiple or
        // ordered answer cites; codes outside the categories read as 0.
        const int code = question->GetClosedAnswer(observation, 0);
        // One question without a usable code is enough to leave the observation outside every
        // cell.
        if (code < 1)
            return -1;
        // Codes start at 1 and digits at 0, hence code - 1. For questions of 2 and 3 categories,
        // codes 2 and 3 give 0 * 2 + 1 = 1, then 1 * 3 + 2 = 5, the last of the 6 cells.
        cell = cell * question->GetModalityCount() + (code - 1);
        // Uses the same bound as CellCount and is tested at every step, so the 64-bit value cannot
        // overflow and the final cast to int loses nothing.
        if (cell > (1 << 24))
            return -1;
    }
    return static_cast<int>(cell);
}

// Resets what the readers fill, which matters because they append to the lists. The rules are left
// as they are.
void Quotas::Clear()
{
    variables.RemoveAll();
    (void)values.SetCount(0);
    link.Clear();
    enabled = 0;
}

void Quotas::GetQuestions(const Survey& survey, Questions& out) const
{
    for (const String* name : variables)
    {
        Question* question = survey.FindQuestion(*name);
        // A name that is unknown or no longer a closed question is passed over, and the cells are
        // then formed by the remaining questions alone.
        if (question && question->IsClosed())
            out.Add(question);
    }
}

void Quotas::CountCells(const Questions& questions, Array<int>& counts) const
{
    const int cells = CellCount(questions);
    (void)counts.SetCount(0);
    // Fills every cell with zero first, so the array has one entry per cell even where nobody
    // falls.
    for (int i = 0; i < cells; i++)
        counts.Add(0);
    if (cells == 0)
        return;
    // The first question gives the number of records for all of them, so the questions must belong
    // to the same survey.
    const int observations = questions[0]->GetRecordCount();
    for (int o = 0; o < observations; o++)
    {
        const int cell = GetQuotaCell(questions, o);
        if (cell >= 0 && cell < cells)
            counts[cell]++;
    }
}

bool Quotas::IsExceeded(const Survey& survey, int observation, String& linkOut) const
{
    if (!enabled)
        return false;
    Questions questions;
    GetQuestions(survey, questions);
    const int cell = GetQuotaCell(questions, observation);
    // A cell beyond the target list has no quota and cannot be exceeded.
    if (cell < 0 || cell >= values.GetCount())
        return false;
    Array<int> counts;
    CountCells(questions, counts);
    // Reaching the target is not exceeding it: with a target of 50, a count of 50 answers false
    // and 51 answers true. The count covers all records, including the observation itself when it
    // is one of them. The link is written only on true.
    if (cell >= counts.GetCount() || values[cell] >= counts[cell])
        return false;
    linkOut = link;
    return true;
}

void Quotas::GetCounts(const Survey& survey, Questions& questions, Array<int>& targets, Array<int>& counts) const
{
    GetQuestions(survey, questions);
    // Without questions the targets and counts are left untouched, so the caller should look at
    // the questions first.
    if (questions.GetCount() == 0)
        return;
    (void)targets.SetCount(0);
    for (int value : values)
        targets.Add(value);
    CountCells(questions, counts);
}

bool Quotas::ReadProperties(PropertyInputStream& stream)
{
    if (!stream.IsSection("Quotas"))
        return false;
    while (!stream.NextLine())
    {
        if (!stream.HasValue())
        {
            stream.SkipSection();
            continue;
        }
        String text;
        // Each getter answers false when the line has another key, so the chain goes on until one
        // takes it; an unknown key falls through without effect.
        if (stream.GetString("Variables", text))
            AppendNames(variables, text);
        else if (stream.GetString("Valeurs", text))
            AppendTargets(values, text);
        else if (!stream.GetString("Lien", link))
            (void)stream.GetInt("Actif", enabled);
    }
    return true;
}

bool Quotas::ReadXML(XMLPropertyReader& reader)
{
    if (reader.GetStartName().Compare("quotas", false) != 0)
        return false;
    // The flag is an attribute of the start tag and must be read before the element is entered.
    reader.GetAttributeInt("enable", enabled);
    if (!reader.EnterElement("quotas"))
        return false;
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        String text;
        if (reader.GetText("variables", text))
            AppendNames(variables, text);
        else if (reader.GetText("values", text))
            AppendTargets(values, text);
        else
            (void)reader.GetText("link", link);
        reader.SkipElement();
    }
    return true;
}

void Quotas::WriteProperties(PropertyOutputStream& stream) const
{
    // The link and the enable flag are not saved either when there are no variables.
    if (variables.GetCount() == 0)
        return;
    stream.BeginSection("Quotas");
    stream.WriteString("Variables", JoinNames(variables));
    stream.WriteString("Valeurs", JoinTargets(values));
    stream.WriteString("Lien", link);
    stream.WriteInt("Actif", enabled);
    stream.EndSection();
}

void Quotas::WriteXML(XMLPropertyWriter& writer) const
{
    if (variables.GetCount() == 0)
        return;
    writer.SetAttributeInt("enable", enabled);
    writer.BeginElement("quotas");
    writer.WriteText("variables", JoinNames(variables));
    writer.WriteText("values", JoinTargets(values));
    writer.WriteText("link", link);
    writer.EndElement();
}
