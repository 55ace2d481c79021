/*
 * Stores a counted, zero-terminated run of bytes and gives it copying, searching, cutting, case
 * mapping and "%s" substitution. Copies and appends that need room go through SetLength, which
 * gets memory from AllocateGrown and returns the old buffer through FreeStringBuffer. Those two
 * share a per-thread stock of small spare buffers and rely on the capacity to tell how a buffer
 * was obtained. The case tables are built at compile time and serve both the mapping methods and
 * the comparisons that ignore case and accents. Some scans stop at the first zero byte while
 * others cover the whole length, which matters for binary content.
 */
#include "core/text/String.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace {

// The one zero byte that every empty string points at. It is never written.
char sharedEmpty[1] = {0};

constexpr bool InRange(int c, int low, int high) { return c >= low && c <= high; }

// The letter without accent that a windows-1252 byte folds to, or 0 when the
// byte is not one of the accented letters the tables map.
constexpr char AccentBase(int c)
{
    if (InRange(c, 0xC0, 0xC5) || InRange(c, 0xE0, 0xE5))
        return 'a';
    if (c == 0xC7 || c == 0xE7)
        return 'c';
    if (InRange(c, 0xC8, 0xCB) || InRange(c, 0xE8, 0xEB))
        return 'e';
    if (InRange(c, 0xCC, 0xCF) || InRange(c, 0xEC, 0xEF))
        return 'i';
    if (c == 0xD1 || c == 0xF1)
        return 'n';
    if (InRange(c, 0xD2, 0xD6) || InRange(c, 0xF2, 0xF6))
        return 'o';
    if (InRange(c, 0xD9, 0xDC) || InRange(c, 0xF9, 0xFC))
        return 'u';
    if (c == 0xDD || c == 0xFD || c == 0xFF)
        return 'y';
    return 0;
}

// Adding 32 turns a capital into its small letter in ASCII and in the accented range alike: 0xC9
// becomes 0xE9. The gaps between the ranges keep bytes such as 0xD7, the multiplication sign,
// unchanged.
constexpr CaseTable MakeLowerCase()
{
    CaseTable t{};
    for (int c = 0; c < 256; c++)
    {
        int m = c;
        if (InRange(c, 'A', 'Z'))
            m = c + 32;
        else if (InRange(c, 0xC0, 0xC5) || InRange(c, 0xC7, 0xCF) || InRange(c, 0xD1, 0xD6) ||
                 InRange(c, 0xD9, 0xDD))
            m = c + 0x20;
        t.bytes[c] = static_cast<unsigned char>(m);
    }
    return t;
}

// The reverse of the lower-case table, with one special case: 0xFF minus 0x20 would give 0xDF, the
// sharp s, so 0xFF becomes a plain 'Y'. Going to upper case and back therefore turns that byte
// into 'y'.
constexpr CaseTable MakeUpperCase()
{
    CaseTable t{};
    for (int c = 0; c < 256; c++)
    {
        int m = c;
        if (InRange(c, 'a', 'z'))
            m = c - 32;
        else if (InRange(c, 0xE0, 0xE5) || InRange(c, 0xE7, 0xEF) || InRange(c, 0xF1, 0xF6) ||
                 InRange(c, 0xF9, 0xFD))
            m = c - 0x20;
        else if (c == 0xFF)
            m = 'Y';
        t.bytes[c] = static_cast<unsigned char>(m);
    }
    return t;
}

// AccentBase answers with a small letter, so the upper table subtracts 32 from it: 0xE9 gives 'e'
// (0x65) in one table and 'E' (0x45) in the other. Zero maps to zero and no other byte does, which
// lets the comparisons still find the end of a text after folding.
constexpr CaseTable MakeFolding(bool upper)
{
    CaseTable t{};
    for (int c = 0; c < 256; c++)
    {
        int m = c;
        if (InRange(c, 'A', 'Z') && !upper)
            m = c + 32;
        else if (InRange(c, 'a', 'z') && upper)
            m = c - 32;
        else if (char base = AccentBase(c))
            m = upper ? base - 32 : base;
        t.bytes[c] = static_cast<unsigned char>(m);
    }
    return t;
}

// The capacity is an int and includes the terminator, so the longest text has 0x7FFFFFFE bytes.
constexpr int MaxCapacity = 0x7FFFFFFF;

// Small buffers come from operator new, which the C library serves from its
// per-thread cache (its calloc passes that cache by, and the compiler turns
// malloc and a clearing into calloc); large ones from calloc, whose fresh
// pages are zero already. The capacity tells which one frees a buffer.
constexpr int SmallStringBuffer = 64 * 1024;

// Freed buffers of the two smallest sizes, kept by each thread for its next
// strings of those sizes: a page makes and drops a thousand short strings,
// and a buffer from here costs no call of the allocator. Not under
// AddressSanitizer, whose checks of freed memory a reused buffer would hide.
class SpareBuffers
{
public:
    // 32 is the smallest capacity SetLength asks for and 64 is its first doubling. The position in
    // this list is also the row in buffers and counts, so a further size needs changes in ClassOf,
    // both arrays and the destructor's loop.
    static constexpr int Sizes[] = {32, 64};
    ~SpareBuffers();
    // Hands out the buffer kept last, or null when the capacity is not one of the two sizes or
    // none is left. The bytes are those of its former string, so AllocateGrown has to overwrite or
    // clear them.
    char* Take(int capacity)
    {
        const int c = ClassOf(capacity);
        return c >= 0 && counts[c] > 0 ? buffers[c][--counts[c]] : nullptr;
    }
    // True means that the store now owns the buffer; on false the caller still has to free it.
    bool Keep(char* buffer, int capacity)
    {
        const int c = ClassOf(capacity);
        if (c < 0 || counts[c] == Kept)
            return false;
        buffers[c][counts[c]++] = buffer;
        return true;
    }

private:
    // Per size, so a thread holds back at most 64 x 32 + 64 x 64 = 6144 bytes.
    static constexpr int Kept = 64;
    static int ClassOf(int capacity) { return capacity == Sizes[0] ? 0 : capacity == Sizes[1] ? 1 : -1; }
    char* buffers[2][Kept] = {};
    int counts[2] = {};
};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool UseSpareBuffers = false;
#else
constexpr bool UseSpareBuffers = true;
#endif
thread_local SpareBuffers spareBuffers;
// Set once the thread's spare buffers are gone: strings that its other
// thread-local objects free afterwards go back to the allocator.
thread_local bool spareBuffersGone = false;

// The flag goes up first, so that no string freed later on this thread puts a buffer into a store
// that is gone. Being a plain bool without a destructor, the flag can still be read then. The
// buffers go to operator delete because both sizes lie below SmallStringBuffer.
SpareBuffers::~SpareBuffers()
{
    spareBuffersGone = true;
    for (int c = 0; c < 2; ++c)
        while (counts[c] > 0)
            ::operator delete(buffers[c][--counts[c]]);
}

// A buffer of capacity bytes: the first keep bytes copied from old, the rest zero.
char* AllocateGrown(int capacity, const char* old, int keep)
{
    // The caller guarantees 0 <= keep <= capacity. Otherwise the copy would overrun the new buffer
    // and size - kept would wrap around to a huge count.
    const std::size_t size = static_cast<std::size_t>(capacity), kept = static_cast<std::size_t>(keep);
    const bool small = capacity < SmallStringBuffer;
    char* p = UseSpareBuffers && small && !spareBuffersGone ? spareBuffers.Take(capacity) : nullptr;
    // Reached for large buffers, for sizes that are not stocked and when the stock is empty. The
    // nothrow form returns null like calloc, so one check covers both.
    if (!p)
        p = static_cast<char*>(small ? ::operator new(size, std::nothrow) : std::calloc(size, 1));
    if (!p)
    {
        // Nothing sensible remains to be done: a caller would write past a
        // buffer it believes it has.
        std::fputs("out of memory for a string buffer\n", stderr);
        std::abort();
    }
    if (kept)
        std::memcpy(p, old, kept);
    // Spare buffers and those from operator new hold arbitrary bytes, so all that was not copied
    // is cleared here. Growing from 32 to 64 copies 32 bytes and clears the other 32.
    if (small)
        std::memset(p + kept, 0, size - kept);
    return p;
}

// The capacity must be the one the buffer was allocated with, since it chooses between free and
// operator delete. At exactly 65536 both this test and the one in AllocateGrown take the calloc
// side; the two comparisons must change together.
void FreeStringBuffer(char* buffer, int capacity)
{
    if (capacity >= SmallStringBuffer)
        std::free(buffer);
    else if (!UseSpareBuffers || spareBuffersGone || !spareBuffers.Keep(buffer, capacity))
        ::operator delete(buffer);
}

int TextLength(const char* text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

// Whether count bytes at p equal those of text, exactly or through the folding table.
bool MatchesAt(const char* p, const char* text, int count, bool caseSensitive)
{
    for (int i = 0; i < count; i++)
    {
        unsigned char a = static_cast<unsigned char>(p[i]);
        unsigned char b = static_cast<unsigned char>(text[i]);
        if (caseSensitive ? a != b : FoldChar(a) != FoldChar(b))
            return false;
    }
    return true;
}

} // namespace

// constinit makes the compiler refuse a table that would need code at start-up, so static objects
// in other files can fold and compare texts while they are being constructed.
constinit const CaseTable LowerCaseTable = MakeLowerCase();
constinit const CaseTable FoldingTable = MakeFolding(false);
constinit const CaseTable UpperCaseTable = MakeUpperCase();
constinit const CaseTable UpperFoldingTable = MakeFolding(true);

// Capacity 0 marks the shared byte as not owned, and every release of a buffer tests it first. An
// empty string therefore costs no allocation.
String::String() : characters(sharedEmpty), length(0), capacity(0) {}

String::String(const char* text) : String() { AssignText(text); }

// Copies the bytes but not the spare room: the new capacity is the larger of length + 1 and 32,
// whatever the other string had.
String::String(const String& other) : String() { AppendBytes(other.characters, other.length); }

// Takes over the buffer without copying. The source must be reset, or both destructors would free
// the same memory; it stays usable as an empty string.
String::String(String&& other) noexcept : characters(other.characters), length(other.length), capacity(other.capacity)
{
    other.characters = sharedEmpty;
    other.length = 0;
    other.capacity = 0;
}

String::String(char c, int count) : String()
{
    if (count <= 0)
        return;
    SetLength(count);
    std::memset(characters, c, static_cast<std::size_t>(count));
}

String::~String()
{
    if (capacity)
        FreeStringBuffer(characters, capacity);
}

String& String::operator=(const String& other)
{
    Assign(other);
    return *this;
}

String& String::operator=(String&& other) noexcept
{
    // Without this test, moving a string onto itself would free the buffer and then adopt the
    // freed pointer.
    if (this != &other)
    {
        if (capacity)
            FreeStringBuffer(characters, capacity);
        characters = other.characters;
        length = other.length;
        capacity = other.capacity;
        other.characters = sharedEmpty;
        other.length = 0;
        other.capacity = 0;
    }
    return *this;
}

String& String::operator=(const char* text)
{
    AssignText(text);
    return *this;
}

String& String::operator+=(const String& other)
{
    AppendString(other);
    return *this;
}

String& String::operator+=(const char* text)
{
    AppendText(text);
    return *this;
}

String& String::operator+=(char c)
{
    AppendChar(c);
    return *this;
}

String String::FromBytes(const char* bytes, int count)
{
    String s;
    s.AppendBytes(bytes, count);
    return s;
}

// The constant format is first turned into a String, because the substitution works on the string
// it is called on; a null format gives an empty result.
String String::FromFormat(const char* format, const String& argument) { return String(format).Format1(argument); }

// Sets the length and writes the terminator, growing the buffer when n + 1 bytes do not fit. Zero
// or a negative n gives the buffer back, so pointers from GetText or GetBuffer are no longer valid
// after that or after growth. When the length is raised within the capacity, the added bytes are
// whatever the buffer held there.
void String::SetLength(int n)
{
    if (n <= 0)
    {
        if (capacity)
            FreeStringBuffer(characters, capacity);
        characters = sharedEmpty;
        length = 0;
        capacity = 0;
        return;
    }
    // Computed in long long, since n + 1 and twice the capacity can both exceed an int. From
    // capacity 32, n = 31 still fits, n = 32 doubles to 64, and n = 100 takes 101 because doubling
    // is not enough.
    if (static_cast<long long>(capacity) < n + 1LL)
    {
        long long wanted = 2LL * capacity;
        if (wanted < n + 1LL)
            wanted = n + 1LL;
        if (wanted < 32)
            wanted = 32;
        // Near the limit doubling gives way to the largest capacity. If that still cannot hold n +
        // 1 bytes, which happens for n = 0x7FFFFFFF, the program stops instead of returning a
        // buffer that is too small.
        if (wanted > MaxCapacity)
            wanted = MaxCapacity;
        if (wanted < n + 1LL)
        {
            std::fputs("string length beyond 2 GB\n", stderr);
            std::abort();
        }
        // Copies the whole old capacity, not just the length, so bytes written beyond the length
        // also survive the move. The old buffer can be freed only after this copy.
        char* grown = AllocateGrown(static_cast<int>(wanted), characters, capacity);
        if (capacity)
            FreeStringBuffer(characters, capacity);
        characters = grown;
        capacity = static_cast<int>(wanted);
    }
    length = n;
    characters[n] = 0;
}

// Gives room for n bytes plus the terminator, to be written directly. With n = 0 the result is the
// shared zero byte, which must not be written. A writer that produces fewer bytes calls
// ReleaseBuffer to correct the length.
char* String::GetBuffer(int n)
{
    SetLength(n);
    return characters;
}

void String::ReleaseBuffer(int n)
{
    // The search for the end is bounded by the capacity, so a writer that overwrote the terminator
    // does not send it past the buffer. An empty result frees the buffer through SetLength.
    if (n == -1)
        n = capacity ? static_cast<int>(strnlen(characters, static_cast<std::size_t>(capacity))) : 0;
    SetLength(n);
}

void String::Clear() { SetLength(0); }

void String::Assign(const String& other)
{
    // Besides saving work, this keeps memcpy from being given the same memory as source and
    // target.
    if (this == &other)
        return;
    SetLength(other.length);
    if (other.length)
        std::memcpy(characters, other.characters, static_cast<std::size_t>(other.length));
}

void String::AssignText(const char* text)
{
    int n = TextLength(text);
    if (n == 0)
    {
        SetLength(0);
        return;
    }
    // The text may lie inside this buffer; it is then shorter, so no growth happens.
    SetLength(n);
    std::memmove(characters, text, static_cast<std::size_t>(n));
}

// AppendChar comes here when the terminator takes the last free byte. The old length is saved
// first because SetLength changes it; SetLength has also placed the new terminator behind the
// added character.
void String::AppendCharGrowing(char c)
{
    int n = length;
    SetLength(n + 1);
    characters[n] = c;
}

void String::AppendText(const char* text) { AppendBytes(text, TextLength(text)); }

void String::AppendString(const String& other) { AppendBytes(other.characters, other.length); }

void String::AppendBytesGrowing(const char* bytes, int count)
{
    if (count <= 0 || !bytes)
        return;
    int old = length;
    // The bytes may be part of this string, whose buffer may move while growing.
    bool inside = capacity && bytes >= characters && bytes < characters + capacity;
    // An offset stays meaningful after SetLength frees the old buffer, while the pointer would
    // not. This is what makes s += s work when the buffer has to grow.
    long offset = inside ? bytes - characters : 0;
    SetLength(old + count);
    const char* source = inside ? characters + offset : bytes;
    std::memmove(characters + old, source, static_cast<std::size_t>(count));
}

// Three moves exchange the buffers, so no text is copied and nothing is allocated.
void SwapStrings(String& a, String& b)
{
    String t(std::move(a));
    a = std::move(b);
    b = std::move(t);
}

// Counts of zero or less add nothing, and their pointers are not read, so a null text with length
// 0 is fine. Reserving the total at once means a single allocation for both parts.
String ConcatBytes(const char* a, int lengthA, const char* b, int lengthB)
{
    String s;
    int total = (lengthA > 0 ? lengthA : 0) + (lengthB > 0 ? lengthB : 0);
    if (total == 0)
        return s;
    char* p = s.GetBuffer(total);
    if (lengthA > 0)
        std::memcpy(p, a, static_cast<std::size_t>(lengthA));
    if (lengthB > 0)
        std::memcpy(p + (lengthA > 0 ? lengthA : 0), b, static_cast<std::size_t>(lengthB));
    return s;
}

String ConcatStrings(const String& a, const String& b)
{
    return ConcatBytes(a.GetText(), a.GetLength(), b.GetText(), b.GetLength());
}

String ConcatStringAndText(const String& a, const char* b)
{
    return ConcatBytes(a.GetText(), a.GetLength(), b, TextLength(b));
}

String ConcatTextAndString(const char* a, const String& b)
{
    return ConcatBytes(a, TextLength(a), b.GetText(), b.GetLength());
}

bool EqualStrings(const String& a, const String& b) { return std::strcmp(a.GetText(), b.GetText()) == 0; }

bool EqualStringText(const String& a, const char* b) { return std::strcmp(a.GetText(), b ? b : "") == 0; }

bool String::DiffersFromText(const char* text) const { return !EqualStringText(*this, text); }

// Orders up to the first zero byte; a null text counts as empty. The result is -1, 0 or 1.
int String::Compare(const char* text, bool caseSensitive) const
{
    const unsigned char* a = reinterpret_cast<const unsigned char*>(characters);
    const unsigned char* b = reinterpret_cast<const unsigned char*>(text ? text : "");
    if (caseSensitive)
    {
        while (*a && *a == *b)
        {
            a++;
            b++;
        }
        if (*a == *b)
            return 0;
        return *a < *b ? -1 : 1;
    }
    // The loop ends at the first folded difference or at the end of either text. If just one text
    // has ended, its zero still differs from the other byte, because no other byte folds to zero;
    // hence no third equality case below.
    while (*a && *b && FoldChar(*a) == FoldChar(*b))
    {
        a++;
        b++;
    }
    if (!*a && !*b)
        return 0;
    // Folded bytes compare as signed 8-bit values, so kept bytes of 0x80 and
    // above order before plain ASCII and before the end of a shorter text.
    signed char fa = static_cast<signed char>(FoldChar(*a));
    signed char fb = static_cast<signed char>(FoldChar(*b));
    return fa > fb ? 1 : -1;
}

// A negative start means 0, and a start beyond the first zero byte finds nothing. Searching for
// the zero character itself gives the position of that first zero byte, as strchr counts the
// terminator as part of the text.
int String::FindChar(char c, int from) const
{
    if (from < 0)
        from = 0;
    if (from > length)
        return -1;
    int textLength = static_cast<int>(std::strlen(characters));
    if (from > textLength)
        return -1;
    const char* p = std::strchr(characters + from, c);
    return p ? static_cast<int>(p - characters) : -1;
}

// Runs over the full length, unlike FindChar: in the three bytes 'a', 0, 'a' this finds 'a' at 2,
// where FindChar sees just the one at 0.
int String::FindLastChar(char c) const
{
    for (int i = length - 1; i >= 0; i--)
        if (characters[i] == c)
            return i;
    return -1;
}

// An empty or null text is found at the start position itself, even when that is the end of the
// text.
int String::FindText(const char* text, int from) const
{
    if (from < 0)
        from = 0;
    int textLength = static_cast<int>(std::strlen(characters));
    if (from > textLength)
        return -1;
    const char* p = std::strstr(characters + from, text ? text : "");
    return p ? static_cast<int>(p - characters) : -1;
}

// Folding replaces one byte by one byte, so a position in the folded copy is also the position in
// this string. The insensitive way makes two temporary strings per call.
int String::Find(const char* text, bool caseSensitive) const
{
    if (caseSensitive)
        return FindText(text);
    String folded = ToLowerNoAccents();
    String key = String(text).ToLowerNoAccents();
    return folded.FindText(key.characters);
}

int String::FindAnyOf(const char* set) const
{
    const char* p = std::strpbrk(characters, set ? set : "");
    return p ? static_cast<int>(p - characters) : -1;
}

String String::Left(int n) const
{
    if (n <= 0)
        return String();
    if (n > length)
        n = length;
    return FromBytes(characters, n);
}

String String::Right(int n) const
{
    if (n <= 0)
        return String();
    if (n > length)
        n = length;
    return FromBytes(characters + length - n, n);
}

// A negative start is moved to 0 without shortening the count: Mid(-2, 5) gives the first five
// bytes. The count is compared with length - start, since start + count could overflow for a very
// large count.
String String::Mid(int start, int count) const
{
    if (start < 0)
        start = 0;
    if (count < 0)
        count = 0;
    if (start >= length)
        return String();
    if (count > length - start)
        count = length - start;
    return FromBytes(characters + start, count);
}

String String::MidToEnd(int start) const
{
    if (start < 0)
        start = 0;
    return Mid(start, length - start);
}

String String::Substring(int start, int count) const
{
    // The check disappears in builds that define NDEBUG; the caller's guarantee is then all that
    // keeps the copy inside the buffer.
    assert(start >= 0 && count >= 0 && start + count <= length && "substring outside the string");
    return FromBytes(characters + start, count);
}

// Shifts the rest down within the same buffer, hence memmove for the overlapping ranges. A string
// of nothing but white space ends up empty, with its buffer freed.
void String::TrimLeft()
{
    int skip = 0;
    while (skip < length && IsWhiteSpace(characters[skip]))
        skip++;
    if (skip == 0)
        return;
    int rest = length - skip;
    if (rest > 0)
        std::memmove(characters, characters + skip, static_cast<std::size_t>(rest));
    SetLength(rest);
}

void String::TrimRight()
{
    // Measures up to the first zero byte, so a string with bytes behind one loses them here even
    // when there is no white space to cut: 'a', 'b', 0, 'c' becomes "ab". That is why cut is
    // compared with length and not with end.
    int end = static_cast<int>(std::strlen(characters));
    int cut = end;
    while (cut > 0 && IsWhiteSpace(characters[cut - 1]))
        cut--;
    if (cut != length)
        SetLength(cut);
}

void String::Trim()
{
    TrimLeft();
    TrimRight();
}

// Replaces byte by byte, so a CR LF pair inside the text leaves two blanks: "a\r\nb" becomes "a
// b".
String String::ToSingleLine() const
{
    String s(*this);
    for (int i = 0; i < s.length; i++)
        if (s.characters[i] == '\t' || s.characters[i] == '\r' || s.characters[i] == '\n')
            s.characters[i] = ' ';
    s.Trim();
    return s;
}

void String::ReplaceChar(char from, char to)
{
    if (!capacity)
        return;
    for (int i = 0; i < length; i++)
        if (characters[i] == from)
            characters[i] = to;
}

// Collects the result in a second string, so find and replacement may point into this one.
// Replacing "aa" by "b" in "aaa" matches at 0, goes on at 2, where no two bytes are left, and
// appends the tail: "ba". A null or empty replacement deletes the matches.
void String::Replace(const char* find, const char* replacement, bool caseSensitive)
{
    int f = TextLength(find);
    if (f == 0 || length < f)
        return;
    // Scanning the original left to right and skipping past each match gives
    // the same result as editing in place and stepping over the inserted text.
    String result;
    int start = 0;
    int p = 0;
    bool changed = false;
    while (p < length - f + 1)
    {
        if (MatchesAt(characters + p, find, f, caseSensitive))
        {
            result.AppendBytes(characters + start, p - start);
            result.AppendText(replacement);
            p += f;
            start = p;
            changed = true;
        }
        else
            p++;
    }
    // Without a match the string keeps its buffer, and pointers into it stay valid.
    if (!changed)
        return;
    result.AppendBytes(characters + start, length - start);
    *this = std::move(result);
}

namespace {

// The result ends at the first zero byte of the source. Going through unsigned char keeps bytes
// from 0x80 up from becoming negative table indexes.
String MapText(const String& s, const CaseTable& table)
{
    int n = static_cast<int>(std::strlen(s.GetText()));
    String result;
    if (n == 0)
        return result;
    char* out = result.GetBuffer(n);
    const unsigned char* in = reinterpret_cast<const unsigned char*>(s.GetText());
    for (int i = 0; i < n; i++)
        out[i] = static_cast<char>(table.bytes[in[i]]);
    return result;
}

} // namespace

String String::ToLower() const { return MapText(*this, LowerCaseTable); }
String String::ToLowerNoAccents() const { return MapText(*this, FoldingTable); }
String String::ToUpper() const { return MapText(*this, UpperCaseTable); }
String String::ToUpperNoAccents() const { return MapText(*this, UpperFoldingTable); }

// Copies stretches of literal text between the markers: "%s of %s, 100%%" with "3" and "7" gives
// "3 of 7, 100%". Arguments are appended without being scanned, so a "%s" inside one stays as it
// is. They are taken in order, up to their first zero byte, and surplus ones are ignored.
String String::FormatArguments(const String* const* arguments, int count) const
{
    String result;
    int next = 0;
    const char* p = characters;
    const char* literal = p;
    while (*p)
    {
        // Reading p[1] is within bounds because p[0] is not the terminator. A '%' at the very end
        // sees the terminator there and remains literal text.
        if (p[0] != '%' || (p[1] != 's' && p[1] != '%'))
        {
            p++;
            continue;
        }
        result.AppendBytes(literal, static_cast<int>(p - literal));
        if (p[1] == '%')
            result.AppendChar('%');
        else if (next < count)
            result.AppendText(arguments[next++]->characters);
        p += 2;
        literal = p;
    }
    result.AppendBytes(literal, static_cast<int>(p - literal));
    return result;
}

// This and the following variants pass the addresses of their arguments, so no string is copied;
// the number given must match the size of the array.
String String::Format1(const String& a1) const
{
    const String* a[] = {&a1};
    return FormatArguments(a, 1);
}

String String::Format2(const String& a1, const String& a2) const
{
    const String* a[] = {&a1, &a2};
    return FormatArguments(a, 2);
}

String String::Format3(const String& a1, const String& a2, const String& a3) const
{
    const String* a[] = {&a1, &a2, &a3};
    return FormatArguments(a, 3);
}

String String::Format4(const String& a1, const String& a2, const String& a3, const String& a4) const
{
    const String* a[] = {&a1, &a2, &a3, &a4};
    return FormatArguments(a, 4);
}

String String::Format5(const String& a1, const String& a2, const String& a3, const String& a4,
                       const String& a5) const
{
    const String* a[] = {&a1, &a2, &a3, &a4, &a5};
    return FormatArguments(a, 5);
}

String String::Format6(const String& a1, const String& a2, const String& a3, const String& a4,
                       const String& a5, const String& a6) const
{
    const String* a[] = {&a1, &a2, &a3, &a4, &a5, &a6};
    return FormatArguments(a, 6);
}

String String::Format7(const String& a1, const String& a2, const String& a3, const String& a4,
                       const String& a5, const String& a6, const String& a7) const
{
    const String* a[] = {&a1, &a2, &a3, &a4, &a5, &a6, &a7};
    return FormatArguments(a, 7);
}

String String::Format8(const String& a1, const String& a2, const String& a3, const String& a4,
                       const String& a5, const String& a6, const String& a7, const String& a8) const
{
    const String* a[] = {&a1, &a2, &a3, &a4, &a5, &a6, &a7, &a8};
    return FormatArguments(a, 8);
}

String String::Format9(const String& a1, const String& a2, const String& a3, const String& a4,
                       const String& a5, const String& a6, const String& a7, const String& a8,
                       const String& a9) const
{
    const String* a[] = {&a1, &a2, &a3, &a4, &a5, &a6, &a7, &a8, &a9};
    return FormatArguments(a, 9);
}

String String::Abbreviate(int maximum) const
{
    if (length <= maximum)
        return *this;
    // A text that already ends in dots gets them inside the limit: "abcdefgh..." with maximum 8
    // keeps five bytes and gives "abcde...". Without dots, "abcdefghijk" keeps eight and gives
    // "abcdefgh...", three bytes above the maximum.
    bool dotted = length >= 3 && std::memcmp(characters + length - 3, "...", 3) == 0;
    String result = Left(dotted ? maximum - 3 : maximum);
    // When the limit leaves no bytes of the text, as with maximum 0, the result is empty and not a
    // lone "...".
    if (!result.IsEmpty())
        result.AppendText("...");
    return result;
}
