#pragma once

#include <cassert>
#include <cstdint>
#include <cstring>
#include <utility>

// The program's own string: a run of bytes in the current single-byte code page
// (windows-1252 unless the language in use selects another one), followed by one
// zero byte. The same class carries binary content (UTF-8, UTF-16 bytes), so the
// length counts bytes and may include zero bytes; operations that treat the
// content as text stop at the first zero byte.
//
// Memory: a string that holds nothing points at one shared, never written zero
// byte with capacity 0. Owned buffers grow to max(2 x capacity, n + 1, 32) and
// never shrink while the length is above 0; setting the length to 0 frees them.
class String
{
public:
    String();
    String(const char* text); // NOLINT: plain ASCII texts convert implicitly
    String(const String& other);
    String(String&& other) noexcept;
    String(char c, int count);
    // The destructor is virtual so that a derived string (a path, a text id)
    // deleted through a String pointer, as Strings does, is destroyed whole.
    virtual ~String();

    String& operator=(const String& other);
    String& operator=(String&& other) noexcept;
    String& operator=(const char* text);
    String& operator+=(const String& other);
    String& operator+=(const char* text);
    String& operator+=(char c);

    // A string of the given bytes, zero bytes included.
    static String FromBytes(const char* bytes, int count);
    // What Format1 gives for that format and argument.
    static String FromFormat(const char* format, const String& argument);

    // Buffer access.
    const char* GetText() const { return characters; }
    int GetLength() const { return length; }
    int GetCapacity() const { return capacity; }
    bool IsEmpty() const { return length == 0; }
    // The byte at index (0 <= index <= length; index == length gives the terminator).
    char operator[](int index) const
    {
        assert(index >= 0 && index <= length && "string index out of range");
        return characters[index];
    }

    void SetLength(int n);
    char* GetBuffer(int n);
    // n = -1: the length of the zero-terminated text now in the buffer.
    void ReleaseBuffer(int n = -1);
    void Clear();

    // Assignment and appending.
    void Assign(const String& other);
    void AssignText(const char* text);
    void AppendChar(char c)
    {
        if (capacity - length > 1)
        {
            characters[length++] = c;
            characters[length] = 0;
            return;
        }
        AppendCharGrowing(c);
    }
    void AppendText(const char* text);
    void AppendString(const String& other);
    void AppendBytes(const char* bytes, int count)
    {
        // Within the capacity nothing moves, and bytes of this string itself
        // stay where they are: the common case of a page's many small pieces.
        if (count > 0 && bytes && count < capacity - length)
        {
            std::memmove(characters + length, bytes, static_cast<std::size_t>(count));
            length += count;
            characters[length] = 0;
            return;
        }
        AppendBytesGrowing(bytes, count);
    }

    // Comparison: caseSensitive true compares bytes as unsigned values; false
    // compares through the folding table (case and accents ignored).
    int Compare(const char* text, bool caseSensitive) const;
    int Compare(const String& other, bool caseSensitive) const { return Compare(other.characters, caseSensitive); }
    bool Equals(const String& other, bool caseSensitive) const { return Compare(other, caseSensitive) == 0; }
    bool DiffersFromText(const char* text) const;

    // Searching: byte positions from 0, -1 when not found.
    int FindChar(char c, int from = 0) const;
    int FindLastChar(char c) const;
    int FindText(const char* text, int from = 0) const;
    int FindText(const String& text, int from = 0) const { return FindText(text.characters, from); }
    int Find(const char* text, bool caseSensitive) const;
    int Find(const String& text, bool caseSensitive) const { return Find(text.characters, caseSensitive); }
    int FindAnyOf(const char* set) const;

    // Substrings; counts and positions are clamped, except for Substring.
    String Left(int n) const;
    String Right(int n) const;
    String Mid(int start, int count) const;
    String MidToEnd(int start) const;
    // Unchecked: the caller guarantees 0 <= start and start + count <= length.
    String Substring(int start, int count) const;

    // Editing (in place) and derived copies. White space is tab, LF, CR and blank.
    void TrimLeft();
    void TrimRight();
    void Trim();
    String ToSingleLine() const;
    void ReplaceChar(char from, char to);
    // Replaces every occurrence left to right; inserted text is never searched again.
    void Replace(const char* find, const char* replacement, bool caseSensitive);
    void Replace(const String& find, const String& replacement, bool caseSensitive)
    {
        Replace(find.characters, replacement.characters, caseSensitive);
    }
    String ToLower() const;
    String ToLowerNoAccents() const;
    String ToUpper() const;
    String ToUpperNoAccents() const;

    // This string is the format: each "%s" takes the next argument, "%%" gives
    // '%', any other '%' is copied as it stands, and a "%s" without an argument
    // gives nothing. These formats come from translation tables that users edit,
    // so they are substituted here and never handed to printf.
    String Format1(const String& a1) const;
    String Format2(const String& a1, const String& a2) const;
    String Format3(const String& a1, const String& a2, const String& a3) const;
    String Format4(const String& a1, const String& a2, const String& a3, const String& a4) const;
    String Format5(const String& a1, const String& a2, const String& a3, const String& a4,
                   const String& a5) const;
    String Format6(const String& a1, const String& a2, const String& a3, const String& a4,
                   const String& a5, const String& a6) const;
    String Format7(const String& a1, const String& a2, const String& a3, const String& a4,
                   const String& a5, const String& a6, const String& a7) const;
    String Format8(const String& a1, const String& a2, const String& a3, const String& a4,
                   const String& a5, const String& a6, const String& a7, const String& a8) const;
    String Format9(const String& a1, const String& a2, const String& a3, const String& a4,
                   const String& a5, const String& a6, const String& a7, const String& a8,
                   const String& a9) const;

    // A copy of at most maximum bytes followed by "..." when it had to be cut.
    virtual String Abbreviate(int maximum) const;

    // Encodings (implemented in core/text/CodePages.cpp); all work on the text
    // up to its first zero byte and leave this string unchanged.
    String ToUTF8() const;
    String FromUTF8() const;
    String ToUTF16() const;
    String EscapeCaret() const;
    String UnescapeCaret() const;
    String ToBase36Groups() const;
    String FromBase36Groups() const;
    String ToBase64() const;

private:
    void AppendCharGrowing(char c);
    void AppendBytesGrowing(const char* bytes, int count);
    String FormatArguments(const String* const* arguments, int count) const;

    char* characters;
    std::int32_t length;
    std::int32_t capacity;
};

void SwapStrings(String& a, String& b);

String ConcatBytes(const char* a, int lengthA, const char* b, int lengthB);
String ConcatStrings(const String& a, const String& b);
String ConcatStringAndText(const String& a, const char* b);
String ConcatTextAndString(const char* a, const String& b);

// Byte-for-byte equality of the texts up to their first zero byte.
bool EqualStrings(const String& a, const String& b);
bool EqualStringText(const String& a, const char* b);

inline String operator+(const String& a, const String& b) { return ConcatStrings(a, b); }
inline String operator+(const String& a, const char* b) { return ConcatStringAndText(a, b); }
// A temporary on the left is appended to and handed on: a chain a + b + c
// grows one buffer instead of making a string at each step.
inline String operator+(String&& a, const String& b)
{
    a.AppendString(b);
    return std::move(a);
}
inline String operator+(String&& a, const char* b)
{
    a.AppendText(b);
    return std::move(a);
}
inline String operator+(const char* a, const String& b) { return ConcatTextAndString(a, b); }
inline bool operator==(const String& a, const String& b) { return EqualStrings(a, b); }
inline bool operator==(const String& a, const char* b) { return EqualStringText(a, b); }
inline bool operator!=(const String& a, const String& b) { return !EqualStrings(a, b); }
inline bool operator!=(const String& a, const char* b) { return a.DiffersFromText(b); }

// The four fixed byte tables, independent of the code page. The folding table
// (lower case without accents) is the key of every case- and accent-insensitive
// comparison: persistence keys, XML names, question names, hash keys.
struct CaseTable
{
    unsigned char bytes[256];
};
extern const CaseTable LowerCaseTable;
extern const CaseTable FoldingTable;
extern const CaseTable UpperCaseTable;
extern const CaseTable UpperFoldingTable;

inline unsigned char LowerChar(unsigned char c) { return LowerCaseTable.bytes[c]; }
inline unsigned char FoldChar(unsigned char c) { return FoldingTable.bytes[c]; }
inline unsigned char UpperChar(unsigned char c) { return UpperCaseTable.bytes[c]; }
inline unsigned char UpperFoldChar(unsigned char c) { return UpperFoldingTable.bytes[c]; }

// Tab, LF, CR or blank.
inline bool IsWhiteSpace(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

// A UTF-8 source literal as a String of windows-1252 bytes, whatever the current
// code page: Literal("Libellé"). Characters that windows-1252 lacks keep their
// UTF-8 bytes.
String Literal(const char* utf8);
