/*
 * Builds an owning list of texts on ArrayList<String>, which holds pointers: each text that goes
 * in is copied into a new String, so two lists do not share an element. Copying and assignment go
 * through AppendCopies and the two splits through SplitInto, and both of these add by AddString.
 * Reading by GetAt hands out a copy, so the caller's text outlives later changes of the list.
 */
#include "core/text/Strings.h"

#include <cstring>

Strings::Strings() = default;

// The base starts empty instead of copying the pointers of other, which both destructors would
// then delete.
Strings::Strings(const Strings& other) : ArrayList<String>() { AppendCopies(other); }

Strings& Strings::operator=(const Strings& other)
{
    if (this != &other)
        Assign(other);
    return *this;
}

Strings::~Strings() { RemoveAll(); }

int Strings::Add(const char* text) { return AddString(String(text)); }

int Strings::AddString(const String& text)
{
    ArrayList<String>::Add(new String(text));
    return GetCount() - 1;
}

// The index is clamped, not refused: in a list of two, -3 inserts at 0 and 9 appends at 2.
void Strings::InsertCopy(int index, const String& text)
{
    if (index < 0)
        index = 0;
    if (index > GetCount())
        index = GetCount();
    ArrayList<String>::Insert(index, new String(text));
}

String Strings::GetAt(int index) const
{
    if (index < 0 || index >= GetCount())
        return String();
    return *(*this)[index];
}

int Strings::IndexOf(const String& text, bool caseSensitive) const
{
    for (int i = 0; i < GetCount(); i++)
        if ((*this)[i]->Compare(text, caseSensitive) == 0)
            return i;
    return -1;
}

bool Strings::Equals(const Strings& other, bool caseSensitive) const
{
    if (GetCount() != other.GetCount())
        return false;
    for (int i = 0; i < GetCount(); i++)
        if ((*this)[i]->Compare(*other[i], caseSensitive) != 0)
            return false;
    return true;
}

void Strings::TrimAll()
{
    for (int i = 0; i < GetCount(); i++)
        (*this)[i]->Trim();
}

void Strings::AppendCopies(const Strings& other)
{
    // Counted first, so that appending a list to itself copies it once.
    int n = other.GetCount();
    for (int i = 0; i < n; i++)
        AddString(*other[i]);
}

void Strings::Assign(const Strings& other)
{
    // Without this test RemoveAll would delete the very strings that are to be copied.
    if (this == &other)
        return;
    RemoveAll();
    AppendCopies(other);
}

void Strings::RemoveAll() { ArrayList<String>::RemoveAll(); }

void Strings::RemoveAndDelete(int index)
{
    if (index < 0 || index >= GetCount())
        return;
    // Fetched before RemoveAt, after which the index no longer leads to this string.
    String* removed = (*this)[index];
    RemoveAt(index);
    delete removed;
}

namespace {

// Cuts at each separator and at the terminator, so n separators give n + 1 parts: "a;;b" gives
// "a", "" and "b", and "a;" gives "a" and "".
template <class IsSeparator>
void SplitInto(Strings& list, const char* text, IsSeparator isSeparator)
{
    // The old strings go first, so text must not point into one of them.
    list.RemoveAll();
    if (!text || !*text)
        return;
    const char* start = text;
    for (const char* p = text;; p++)
    {
        if (*p == 0 || isSeparator(*p))
        {
            list.AddString(String::FromBytes(start, static_cast<int>(p - start)));
            if (*p == 0)
                break;
            start = p + 1;
        }
    }
}

} // namespace

void Strings::Split(const char* text, char separator)
{
    SplitInto(*this, text, [separator](char c) { return c == separator; });
}

void Strings::SplitAny(const char* text, const String& separators)
{
    const char* set = separators.GetText();
    // strchr would also find the terminator of the set, but SplitInto tests for the end of the
    // text before it asks.
    SplitInto(*this, text, [set](char c) { return std::strchr(set, c) != nullptr; });
}

StringTokens::StringTokens(const char* text, char separator) { Split(text, separator); }

StringTokens::StringTokens(const char* text, const String& separators) { SplitAny(text, separators); }
