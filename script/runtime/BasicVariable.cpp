/*
 * Implements script variables and the table that holds them during a run. The table's reads and
 * writes look a name up through the virtual FindVariable and then call a virtual operation on the
 * variable found, so a derived class can step in at either point. Access to a value or an element
 * adds a missing variable, while access to a member does not. The table owns its variables, and
 * each array variable owns its element list.
 */
#include "script/runtime/BasicVariable.h"

#include "core/text/Strings.h"
#include "script/language/BasicErrors.h"

BasicVariable::BasicVariable(const String& name) : name(name) {}

BasicVariable::BasicVariable(const String& name, bool isArray) : name(name)
{
    // The presence of this list is what makes the variable an array; with isArray false it stays
    // null.
    if (isArray)
        elements = new ArrayList<Variant>();
}

BasicVariable::~BasicVariable()
{
    if (elements)
    {
        elements->RemoveAll();
        delete elements;
    }
}

// A plain variable has no members, so this and the four member reads below refuse any name and
// leave out untouched. Variables that do have members override them.
int BasicVariable::GetMemberTextText(const String&, const String&, const String&, BasicVariant&)
{
    return BasicErrorNoSuchMember;
}

int BasicVariable::GetMemberNumberText(const String&, int, const String&, BasicVariant&)
{
    return BasicErrorNoSuchMember;
}

int BasicVariable::GetMemberText(const String&, const String&, BasicVariant&)
{
    return BasicErrorNoSuchMember;
}

int BasicVariable::GetMemberNumber(const String&, int, BasicVariant&)
{
    return BasicErrorNoSuchMember;
}

int BasicVariable::GetMember(const String&, BasicVariant&)
{
    return BasicErrorNoSuchMember;
}

int BasicVariable::GetElement(int n, BasicVariant& out)
{
    if (!elements)
    {
        // A plain variable can still be read by rank when its value carries the array mark. The
        // text is then cut at each '|' on every read: for "a|b|c", rank 2 takes part 1 counted
        // from zero, "b".
        if (!value.arrayMark)
            return BasicErrorNotMultiple;
        StringTokens parts(value.ToString().GetText(), '|');
        if (n < 1 || n > parts.GetCount())
            return BasicErrorRankOutOfRange;
        out.SetString(parts.GetAt(n - 1));
        return BasicErrorNone;
    }
    // Reading past the end is an error and does not grow the array, unlike SetElement.
    if (n < 1 || n > elements->GetCount())
        return BasicErrorRankOutOfRange;
    const Variant* element = elements->GetAt(n - 1);
    out.Assign(*element);
    return BasicErrorNone;
}

int BasicVariable::GetValue(BasicVariant& out)
{
    out.Assign(value);
    // Passes the mark on with the value, so that a variable assigned from this one can be read by
    // rank too.
    if (value.arrayMark)
        out.arrayMark = true;
    return BasicErrorNone;
}

// True for an ordinary array variable as well; IsArray is the test for elements.
bool BasicVariable::IsPlain() const
{
    return true;
}

int BasicVariable::SetElement(int n, const BasicVariant& newValue)
{
    if (!elements)
        return BasicErrorNotMultiple;
    if (n < 1)
        return BasicErrorRankOutOfRange;
    // Fills the gap up to rank n with new elements: writing rank 5 of a two-element array adds
    // three. The check on n above keeps the index n - 1 from going negative.
    while (elements->GetCount() < n)
        elements->Add(new Variant());
    elements->GetAt(n - 1)->Assign(newValue);
    return BasicErrorNone;
}

int BasicVariable::SetValue(const BasicVariant& newValue)
{
    // Touches only the single value; the elements of an array variable stay as they are.
    value.Assign(newValue);
    // The mark is sticky: once a variable held a split text it stays marked.
    if (newValue.arrayMark)
        value.arrayMark = true;
    return BasicErrorNone;
}

BasicVariables::~BasicVariables()
{
    RemoveAll();
}

int BasicVariables::OpenSurvey(const String&)
{
    return BasicErrorNone;
}

int BasicVariables::CloseSurvey()
{
    return BasicErrorNone;
}

BasicVariable* BasicVariables::FindVariable(const String& name)
{
    // Scans from the front and stops at the first match, which is what lets InsertFirst hide an
    // older variable.
    for (BasicVariable* variable : *this)
        if (variable->name.Compare(name, false) == 0)
            return variable;
    return nullptr;
}

// isArray matters only when the variable is created. An existing plain one is returned unchanged,
// and SetElement then answers that it is not multiple.
BasicVariable* BasicVariables::FindOrAdd(const String& name, bool isArray)
{
    BasicVariable* variable = FindVariable(name);
    if (variable)
        return variable;
    variable = new BasicVariable(name, isArray);
    Add(variable);
    return variable;
}

// An unknown name reads as empty instead of failing, and the variable made for it stays in the
// table.
int BasicVariables::ReadValue(const String& name, BasicVariant& out)
{
    BasicVariable* variable = FindVariable(name);
    if (!variable)
    {
        variable = new BasicVariable(name);
        Add(variable);
        BasicVariant empty;
        int code = variable->SetValue(empty);
        if (code != BasicErrorNone)
            return code;
    }
    return variable->GetValue(out);
}

int BasicVariables::ReadElement(const String& name, int n, BasicVariant& out)
{
    // An unknown name becomes an array without elements, so this first read answers rank out of
    // range.
    return FindOrAdd(name, true)->GetElement(n, out);
}

int BasicVariables::WriteValue(const String& name, const BasicVariant& value)
{
    return FindOrAdd(name, false)->SetValue(value);
}

int BasicVariables::WriteElement(const String& name, int n, const BasicVariant& value)
{
    return FindOrAdd(name, true)->SetElement(n, value);
}

int BasicVariables::ReadMember(const String& name, const String& member, BasicVariant& out)
{
    BasicVariable* variable = FindVariable(name);
    // An unknown variable gives the same code as a known one without that member, so callers
    // cannot tell the two cases apart.
    return variable ? variable->GetMember(member, out) : BasicErrorNoSuchMember;
}

int BasicVariables::ReadMemberNumber(const String& name, const String& member, int n, BasicVariant& out)
{
    BasicVariable* variable = FindVariable(name);
    return variable ? variable->GetMemberNumber(member, n, out) : BasicErrorNoSuchMember;
}

int BasicVariables::ReadMemberText(const String& name, const String& member, const String& t, BasicVariant& out)
{
    BasicVariable* variable = FindVariable(name);
    return variable ? variable->GetMemberText(member, t, out) : BasicErrorNoSuchMember;
}

int BasicVariables::ReadMemberNumberText(const String& name, const String& member, int n, const String& p,
                                         BasicVariant& out)
{
    BasicVariable* variable = FindVariable(name);
    return variable ? variable->GetMemberNumberText(member, n, p, out) : BasicErrorNoSuchMember;
}

int BasicVariables::ReadMemberTextText(const String& name, const String& member, const String& t,
                                       const String& p, BasicVariant& out)
{
    BasicVariable* variable = FindVariable(name);
    return variable ? variable->GetMemberTextText(member, t, p, out) : BasicErrorNoSuchMember;
}

void BasicVariables::RemoveVariable(BasicVariable* variable)
{
    // A variable that is not in this table is neither removed nor deleted. One that is must leave
    // the table before the delete, or the table would keep a dangling pointer.
    int index = IndexOf(variable);
    if (index < 0)
        return;
    RemoveAt(index);
    delete variable;
}

// The table owns the variable from here on. RemoveVariable undoes this, and an older variable of
// the same name is then found again.
void BasicVariables::InsertFirst(BasicVariable* variable)
{
    Insert(0, variable);
}
