/*
 * Stores the attributes as two lists that grow and shrink together: the name at index i of the
 * base belongs to the value at index i of values. The typed adders wrap their argument in a
 * Variant and end in AddVariant, which appends to both lists. The typed getters go through Find
 * and check the kind before they write. Copies are made by Assign, which rebuilds both lists.
 */
#include "core/xml/XMLAttributes.h"

#include <cstring>

// The base starts empty instead of being copied, because Assign adds each name again along with
// its value.
XMLAttributes::XMLAttributes(const XMLAttributes& other) : Strings()
{
    Assign(other);
}

XMLAttributes& XMLAttributes::operator=(const XMLAttributes& other)
{
    Assign(other);
    return *this;
}

XMLAttributes::~XMLAttributes()
{
    values.RemoveAll();
}

void XMLAttributes::AddBool(const String& name, unsigned char flag)
{
    AddVariant(name, Variant(flag));
}

void XMLAttributes::AddInt(const String& name, int value)
{
    AddVariant(name, Variant(value));
}

void XMLAttributes::AddDouble(const String& name, double value)
{
    AddVariant(name, Variant(value));
}

void XMLAttributes::AddText(const String& name, const char* value)
{
    AddVariant(name, Variant(value ? value : ""));
}

void XMLAttributes::AddString(const String& name, const String& value)
{
    AddVariant(name, Variant(value));
}

void XMLAttributes::AddVariant(const String& name, const Variant& value)
{
    Strings::AddString(name);
    values.Add(new Variant(value));
}

const Variant* XMLAttributes::Find(const String& name) const
{
    for (int i = 0; i < GetCount(); i++)
    {
        if ((*this)[i]->Compare(name, false) == 0)
            return values[i];
    }
    return nullptr;
}

void XMLAttributes::GetBool(const String& name, unsigned char& flag) const
{
    const Variant* value = Find(name);
    // Nonzero integers are reduced to 1, so 5 gives 1.
    if (value && value->IsInteger())
        flag = value->ToInt() != 0 ? 1 : 0;
}

void XMLAttributes::GetInt(const String& name, int& out) const
{
    const Variant* value = Find(name);
    if (value && value->IsInteger())
        out = value->ToInt();
}

void XMLAttributes::GetDouble(const String& name, double& out) const
{
    const Variant* value = Find(name);
    if (value && value->IsNumeric())
        out = value->ToDouble();
}

void XMLAttributes::GetString(const String& name, String& out) const
{
    const Variant* value = Find(name);
    if (value && value->GetType() == Variant::TypeText)
        out = value->GetTextValue();
}

void XMLAttributes::GetText(const String& name, char* buffer, int size) const
{
    const Variant* value = Find(name);
    if (!value || value->GetType() != Variant::TypeText || !buffer || size <= 0)
        return;
    const String& text = value->GetTextValue();
    // With size 4, "abcdef" gives n = 3: "abc" and a zero at index 3. With "a" the zeros go to 1
    // and 3, and byte 2 keeps its old content.
    int n = text.GetLength() < size - 1 ? text.GetLength() : size - 1;
    std::memcpy(buffer, text.GetText(), static_cast<size_t>(n));
    buffer[n] = '\0';
    buffer[size - 1] = '\0';
}

void XMLAttributes::Clear()
{
    Strings::RemoveAll();
    values.RemoveAll();
}

void XMLAttributes::Assign(const XMLAttributes& other)
{
    // Without this test Clear would empty the source before the loop reads it.
    if (this == &other)
        return;
    Clear();
    for (int i = 0; i < other.GetCount(); i++)
        AddVariant(other.GetName(i), other.GetValue(i));
}
