/*
 * Lets cell conditions read the current table cell through four process-wide variables.
 * SetCellVariables fills them for one cell, and a ResultsCellVariables table takes one in when a
 * condition names it and the study has no variable of that name. The table has to let them go
 * before its base resets or is destroyed, because they outlive every table.
 */
#include "objects/results/formats/ResultsCellVariables.h"

#include "ui/texts/StringID.h"

#include <array>

namespace
{

// Holds a function rather than a reference, so a variable is created on first use and not when
// this table is built.
struct SharedVariable
{
    ResultsCellVariable& (*variable)();
    int stringId;
    const char* names[2];
};

const std::array<SharedVariable, 4>& SharedVariables()
{
    static const std::array<SharedVariable, 4> shared = {{
        {&CellValueVariable, 33671, {"cellule", "c"}},
        {&CellCountVariable, 33864, {"effectif", nullptr}},
        {&CellRowVariable, 34169, {"ligne", nullptr}},
        {&CellColumnVariable, 33722, {"colonne", nullptr}},
    }};
    return shared;
}

// Compares addresses, not names, so a study variable that happens to be called "effectif" is not
// taken for the shared one.
bool IsShared(const BasicVariable* variable)
{
    for (const SharedVariable& shared : SharedVariables())
        if (variable == &shared.variable())
            return true;
    return false;
}

// Accepts the translated name or one of the fixed names. An empty translation is passed over, or
// it would match an empty name.
bool NamesShared(const SharedVariable& shared, const String& name)
{
    const String translated = StringID(shared.stringId);
    if (!translated.IsEmpty() && translated.Compare(name, false) == 0)
        return true;
    for (const char* known : shared.names)
        if (known && name.Compare(known, false) == 0)
            return true;
    return false;
}

} // namespace

int ResultsCellVariable::GetValue(BasicVariant& out)
{
    // The alternate is cleared before it is set, so a variant reused from an earlier read does not
    // keep that read's code.
    out.Assign(value);
    out.hasAlternate = false;
    out.alternate.Clear();
    if (!number.IsEmpty())
        out.SetAlternate(number.ToInt());
    return 0;
}

// Never destroyed: cells of any table may still name them at exit.
ResultsCellVariable& CellValueVariable()
{
    static ResultsCellVariable* variable = new ResultsCellVariable("cellule");
    return *variable;
}

ResultsCellVariable& CellCountVariable()
{
    static ResultsCellVariable* variable = new ResultsCellVariable("effectif");
    return *variable;
}

ResultsCellVariable& CellRowVariable()
{
    static ResultsCellVariable* variable = new ResultsCellVariable("ligne");
    return *variable;
}

ResultsCellVariable& CellColumnVariable()
{
    static ResultsCellVariable* variable = new ResultsCellVariable("colonne");
    return *variable;
}

void SetCellVariables(const Variant& value, double count, int row, const String& rowLabel, int column,
                      const String& columnLabel)
{
    // Value and number are replaced together, so nothing of the previous cell remains. Positions
    // count from 1: row 0 gives "ligne" its label with the number 1.
    auto set = [](ResultsCellVariable& variable, const Variant& v, const Variant& number) {
        BasicVariant held;
        held.Assign(v);
        (void)variable.SetValue(held);
        variable.SetNumber(number);
    };
    set(CellValueVariable(), value, Variant());
    set(CellCountVariable(), Variant(count), Variant());
    set(CellRowVariable(), Variant(rowLabel), Variant(row + 1));
    set(CellColumnVariable(), Variant(columnLabel), Variant(column + 1));
}

ResultsCellVariables::ResultsCellVariables(Survey* survey, Statistics* statistics, const Samples* samples,
                                           int record)
    : QuorinBasicVariables(survey, statistics, samples, 1, true)
{
    Reset(nullptr, record);
}

ResultsCellVariables::~ResultsCellVariables()
{
    DetachShared();
}

void ResultsCellVariables::DetachShared()
{
    // Runs backwards, since removing an entry shifts those after it.
    for (int i = GetCount() - 1; i >= 0; --i)
        if (IsShared(GetAt(i)))
            RemoveAt(i);
}

void ResultsCellVariables::Reset(Question* question, int record)
{
    DetachShared();
    QuorinBasicVariables::Reset(question, record);
}

void ResultsCellVariables::ResetRecord(int record) { Reset(nullptr, record); }

BasicVariable* ResultsCellVariables::FindVariable(const String& name)
{
    if (BasicVariable* known = QuorinBasicVariables::FindVariable(name))
        return known;
    for (const SharedVariable& shared : SharedVariables())
    {
        if (!NamesShared(shared, name))
            continue;
        ResultsCellVariable& variable = shared.variable();
        // The variable takes the spelling it was asked for, even when it is already in the table
        // under another one; the index test keeps it from being added twice.
        variable.name = name;
        if (IndexOf(&variable) < 0)
            Add(&variable);
        return &variable;
    }
    return nullptr;
}
