/*
 * Gives access to a card's map options by property number, through one table that leads from 147
 * to 178 to the integer fields, and resolves the questions and picture files that the options
 * mention. Reads of other numbers go on to ResultsObject. Questions are kept as names and looked
 * up in the survey at each call, so a renamed question is found again only if RenameQuestion has
 * updated the names.
 */
#include "objects/results/CardObject.h"

#include "objects/results/ResultsSetup.h"

#include "core/Service.h"
#include "survey/Survey.h"

namespace
{

// The option fields in property order, 147 to 178.
template <class Options>
auto* MapOptionField(Options& o, int number)
{
    // The index is the property number less 147, so the order is fixed: 161 gives index 14,
    // itemsSize. The pointer returned leads into o, not into this local array, and decltype makes
    // it a pointer to const when o is const.
    decltype(&o.horizontalAxis) fields[] = {
        &o.horizontalAxis,      &o.verticalAxis,        &o.nameHorizontalAxis, &o.nameVerticalAxis,
        &o.axesStyle,           &o.axesWidth,           &o.axesColour,         &o.fitting,
        &o.centreAxes,          &o.varimax,             &o.correspondenceBasis, &o.correlationCircle,
        &o.regressionLine,      &o.itemsShape,          &o.itemsSize,          &o.itemsProportional,
        &o.itemsNames,          &o.itemsCounts,         &o.linkScales,         &o.linkOverRepresented,
        &o.hideRows,            &o.hideColumns,         &o.recordsShape,       &o.recordsSize,
        &o.markPoorlyRepresented, &o.hideRecords,       &o.envelope,           &o.variablesShape,
        &o.variablesSize,       &o.variablesProportional, &o.variablesMeans,   &o.hideVariables};
    return number >= 147 && number <= 178 ? fields[number - 147] : nullptr;
}

// These are itemsSize, recordsSize and variablesSize, which pass through FormatLength and
// ParseLength; the other fields go in and out as plain integers.
bool IsMapSize(int number)
{
    return number == 161 || number == 170 || number == 175;
}

} // namespace

int* MapOptions::Field(int number)
{
    return MapOptionField(*this, number);
}

const int* MapOptions::Field(int number) const
{
    return MapOptionField(*this, number);
}

bool MapOptions::HasTexts() const
{
    for (const String* text : {&horizontalAxisTitle, &verticalAxisTitle, &itemsPictures, &recordsPictures,
                               &variablesPictures, &illustrativeVariable, &namingVariable, &colouringVariable})
        if (!text->IsEmpty())
            return true;
    return false;
}

CardObject::CardObject(ObjectSheet* sheet, unsigned kind) : ResultsObject(sheet, kind) {}

CardObject::~CardObject() = default;

Variant CardObject::GetProperty(int number) const
{
    const int* field = map.Field(number);
    if (!field)
        return ResultsObject::GetProperty(number);
    if (IsMapSize(number))
        return Variant(Service<ResultsSetup>::Get().FormatLength(*field));
    return Variant(*field);
}

void CardObject::SetProperty(int number, const Variant& value)
{
    if (value.IsEmpty())
        return;
    if (int* field = map.Field(number))
        *field = IsMapSize(number) ? Service<ResultsSetup>::Get().ParseLength(value.ToString()) : value.ToInt();
    // Runs for the map's fields too, unlike GetProperty, which asks the base only for numbers
    // without a field.
    ResultsObject::SetProperty(number, value);
}

void CardObject::RenameQuestion(Question& question, const String& newName)
{
    // The old name is read from the question itself, so this must be called while the question
    // still bears it.
    const String old = question.GetName();
    for (String* name : {&map.illustrativeVariable, &map.namingVariable, &map.colouringVariable})
        if (*name == old)
            *name = newName;
    ResultsObject::RenameQuestion(question, newName);
}

void CardObject::AddUsedFiles(Strings& files, std::int64_t& total)
{
    const std::pair<int, const String*> sets[] = {{map.itemsShape, &map.itemsPictures},
                                                   {map.recordsShape, &map.recordsPictures},
                                                   {map.variablesShape, &map.variablesPictures}};
    for (const auto& [shape, pictures] : sets)
    {
        // A pictures text may stay filled while another shape is chosen; its files count only with
        // shape 4.
        if (shape != 4)
            continue;
        Strings names;
        GetMediaFiles(*pictures, names);
        for (int i = 0; i < names.GetCount(); ++i)
            AddFileToList(names.GetAt(i), files, total);
    }
    ResultsObject::AddUsedFiles(files, total);
}

namespace
{

// Null for a missing survey, an empty or unknown name and, with closedOnly, a question that is not
// closed. Of the three callers only NamingQuestion accepts a question that is not closed.
Question* FindCardQuestion(const Survey* survey, const String& name, bool closedOnly)
{
    if (!survey || name.IsEmpty())
        return nullptr;
    Question* question = survey->FindQuestion(name);
    if (question && closedOnly && !question->IsClosed())
        return nullptr;
    return question;
}

} // namespace

Question* CardObject::NamingQuestion() const
{
    return FindCardQuestion(survey, map.namingVariable, false);
}

Question* CardObject::ColouringQuestion() const
{
    return FindCardQuestion(survey, map.colouringVariable, true);
}

Question* CardObject::IllustrativeQuestion() const
{
    return FindCardQuestion(survey, map.illustrativeVariable, true);
}
