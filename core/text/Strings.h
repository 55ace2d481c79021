#pragma once

#include "core/containers/Array.h"
#include "core/text/String.h"

// A list of texts. Every element is a heap String that the list made and owns:
// RemoveAll and the destructor delete them. Elements are never null.
class Strings : public ArrayList<String>
{
public:
    Strings();
    Strings(const Strings& other);
    Strings& operator=(const Strings& other);
    ~Strings() override;

    // The new element's place in the list.
    int Add(const char* text);
    int AddString(const String& text);
    // 0 <= index <= count; the following strings move up.
    void InsertCopy(int index, const String& text);
    // A copy of the string at index; the empty string outside 0..count-1.
    String GetAt(int index) const;
    // The first string equal by String::Compare with that flag, or -1.
    int IndexOf(const String& text, bool caseSensitive) const;
    bool Equals(const Strings& other, bool caseSensitive) const;
    void TrimAll();
    void AppendCopies(const Strings& other);
    void Assign(const Strings& other);
    void RemoveAll();
    // Removes the string at index and deletes it; nothing outside 0..count-1.
    void RemoveAndDelete(int index);

    // Replaces the content by the parts of text cut at each separator; empty
    // parts are kept, an empty text gives an empty list.
    void Split(const char* text, char separator);
    // The same, where any byte of the set separates.
    void SplitAny(const char* text, const String& separators);
};

// A Strings made by cutting a text at separators.
class StringTokens : public Strings
{
public:
    StringTokens(const char* text, char separator);
    StringTokens(const char* text, const String& separators);
};
