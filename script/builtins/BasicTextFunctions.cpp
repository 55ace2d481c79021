/*
 * Implements the text built-ins: each converts its arguments, stops at the first error code, and
 * stores a text, a number or a truth value in result. Variants of one function that differ by
 * argument count share a helper such as Like, Replace, WithList or InText, and tell it where the
 * comparison argument is or whether case counts. Functions of a single text go through ApplyText.
 * An array has no storage of its own: Split joins the parts into one text with '|' and marks it,
 * and Bounds splits that text again to count them.
 */
#include "script/builtins/BasicTextFunctions.h"

#include "core/text/NumberPattern.h"
#include "core/text/Strings.h"
#include "script/runtime/BasicArguments.h"
#include "script/language/BasicErrors.h"
#include "core/text/NumberIntervals.h"
#include "core/text/TextPatterns.h"
#include "script/runtime/BasicVariant.h"

#include <cstring>
#include <vector>

namespace
{

// SousChaîne without a length takes at most this many characters.
constexpr int MaxMidLength = 32767;

// Converts count arguments in a row, starting at arguments[first], into out[0] onwards; out must
// have room for count texts. With first = 1 and count = 2, arguments 1 and 2 land in out[0] and
// out[1], which is how InStr4 skips its start position. On an error the texts already converted
// stay in out.
int Texts(BasicVariant* const* arguments, int first, int count, String* out)
{
    for (int i = 0; i < count; i++)
        if (int code = ArgumentText(*arguments[first + i], out[i]))
            return code;
    return BasicErrorNone;
}

int SetText(BasicVariant* result, const String& text)
{
    result->SetString(text);
    return BasicErrorNone;
}

// The forms without a start argument pass 1, the first place in the text.
int InText(BasicVariant* result, int start, const String& text, const String& pattern, bool caseSensitive)
{
    result->SetInt(FindPatternPosition(start, text, pattern, caseSensitive));
    return BasicErrorNone;
}

// Like, Replace and WithList with the comparison argument at `flag` (-1: none,
// case-sensitive).
int FlagAt(BasicVariant* const* arguments, int flag, bool& caseSensitive)
{
    caseSensitive = true;
    return flag < 0 ? BasicErrorNone : ArgumentCaseSensitive(*arguments[flag], caseSensitive);
}

// The value to test is argument 0 and the pattern argument 1. Both are converted before the
// comparison argument, so when several arguments are bad the error of the earliest is returned.
int Like(BasicVariant* result, BasicVariant* const* arguments, int flag)
{
    String t[2];
    bool caseSensitive = true;
    if (int code = Texts(arguments, 0, 2, t))
        return code;
    if (int code = FlagAt(arguments, flag, caseSensitive))
        return code;
    SetTruth(*result, MatchLikePattern(t[0], t[1], caseSensitive));
    return BasicErrorNone;
}

// Whether replacing every match would build a text beyond the limit; the
// matches are counted only when the worst case (a match at every place) could.
bool ReplacementTooLong(const String& text, const String& pattern, const String& replacement, bool caseSensitive)
{
    // Held in 64 bits because the product can exceed an int: two texts of 100000 characters
    // already give about 10 billion.
    long long length = text.GetLength();
    // A text of n characters has n + 1 places, the end included, and the bound supposes an empty
    // match at each, which removes nothing. For 10 characters and a replacement of 3 that is 10 +
    // 11 * 3 = 43.
    long long worst = length + (length + 1) * replacement.GetLength();
    if (worst <= MaxScriptTextLength)
        return false;
    std::vector<PatternMatch> matches;
    SearchPattern(text, pattern, caseSensitive, matches, true);
    // Each match trades its own length for that of the replacement: a text of 10 with two matches
    // of 2 and a replacement of 5 ends at 10 + 3 + 3 = 16. The sum may also shrink when the
    // replacement is the shorter one.
    long long total = length;
    for (const PatternMatch& match : matches)
        total += replacement.GetLength() - match.length;
    return total > MaxScriptTextLength;
}

int Replace(BasicVariant* result, BasicVariant* const* arguments, int flag)
{
    String t[3];
    bool caseSensitive = true;
    if (int code = Texts(arguments, 0, 3, t))
        return code;
    if (int code = FlagAt(arguments, flag, caseSensitive))
        return code;
    // Has to come before the replacement, so that a text beyond the limit is never built, and has
    // to use the same case rule, or the matches counted would not be those replaced.
    if (ReplacementTooLong(t[0], t[1], t[2], caseSensitive))
        return BasicErrorOutOfMemory;
    return SetText(result, ReplacePattern(t[0], t[1], t[2], caseSensitive));
}

// Same order of conversion as Like: text, list, then the comparison argument if there is one.
int WithList(BasicVariant* result, BasicVariant* const* arguments, int flag)
{
    String t[2];
    bool caseSensitive = true;
    if (int code = Texts(arguments, 0, 2, t))
        return code;
    if (int code = FlagAt(arguments, flag, caseSensitive))
        return code;
    SetTruth(*result, MatchWithList(t[0], t[1], caseSensitive, false));
    return BasicErrorNone;
}

using TextFunction = String (*)(const String&);

// Runs any function of the TextFunction shape. Lower and Upper exist to give the String methods
// that shape, while the trimming functions already have it and are passed as they are.
int ApplyText(BasicVariant* result, const BasicVariant& argument, TextFunction f)
{
    String text;
    if (int code = ArgumentText(argument, text))
        return code;
    return SetText(result, f(text));
}

String Lower(const String& text)
{
    return text.ToLower();
}

String Upper(const String& text)
{
    return text.ToUpper();
}

String TrimBoth(const String& text)
{
    return TrimSeparatorsRight(TrimSeparatorsLeft(text));
}

// The limit is checked before the text is allocated. A zero or negative count is no error and
// gives an empty text.
int Repeated(BasicVariant* result, int count, char c)
{
    if (count > MaxScriptTextLength)
        return BasicErrorOutOfMemory;
    return SetText(result, count > 0 ? String(c, count) : String());
}

// Left and Right differ only in the end they keep, so fromLeft chooses it after the same two
// conversions.
int Cut(BasicVariant* result, BasicVariant* const* arguments, bool fromLeft)
{
    String text;
    int n = 0;
    if (int code = ArgumentText(*arguments[0], text))
        return code;
    if (int code = ArgumentInteger(*arguments[1], n))
        return code;
    return SetText(result, fromLeft ? text.Left(n) : text.Right(n));
}

} // namespace

// Skips whatever IsWordSeparator accepts, the same test that CountSeparatedWords uses, so trimming
// and word counting agree on what lies between words. The length test comes first and ends the
// loop on a text made of separators alone.
String TrimSeparatorsLeft(const String& text)
{
    int start = 0;
    while (start < text.GetLength() && IsWordSeparator(text[start]))
        start++;
    return text.MidToEnd(start);
}

String TrimSeparatorsRight(const String& text)
{
    // Counts the characters to keep, so the one under test is at end - 1; the end > 0 test must
    // precede that access.
    int end = text.GetLength();
    while (end > 0 && IsWordSeparator(text[end - 1]))
        end--;
    return text.Left(end);
}

// Counts the places where a word begins, that is a non-separator at the start or just after a
// separator. A run of separators therefore counts once: two words with three blanks between them,
// and more around them, still give 2.
int CountSeparatedWords(const String& text)
{
    int words = 0;
    bool inWord = false;
    for (int i = 0; i < text.GetLength(); i++)
    {
        bool separator = IsWordSeparator(text[i]);
        if (!separator && !inWord)
            words++;
        inWord = !separator;
    }
    return words;
}

namespace BasicTextFunctions
{

// The type of the value, not its look, picks the matcher: an integer or a real is tested against
// number intervals, a text against a list of texts with case counting. The text "5" is thus
// matched as text. Other types are refused.
int InList2(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    const BasicVariant& value = *arguments[0];
    bool isNumber = value.GetType() == Variant::TypeInteger || value.GetType() == Variant::TypeReal;
    if (!isNumber && value.GetType() != Variant::TypeText)
        return BasicErrorTextExpected;
    String list;
    if (int code = ArgumentText(*arguments[1], list))
        return code;
    SetTruth(*result, isNumber ? MatchIntervalList(value.ToDouble(), list)
                               : MatchTextList(value.GetTextValue(), list, true));
    return BasicErrorNone;
}

// With a comparison argument the value is always converted to text, so number intervals do not
// apply here as they do in InList2.
int InList3(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    String t[2];
    bool caseSensitive = true;
    if (int code = Texts(arguments, 0, 2, t))
        return code;
    if (int code = ArgumentCaseSensitive(*arguments[2], caseSensitive))
        return code;
    SetTruth(*result, MatchTextList(t[0], t[1], caseSensitive));
    return BasicErrorNone;
}

int Chr(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    int code = 0;
    if (int error = ArgumentInteger(*arguments[0], code))
        return error;
    // Keeps the low byte of the code, so 321 gives the same character as 65, and -1 the same as
    // 255.
    return SetText(result, String(static_cast<char>(code & 0xff), 1));
}

int NumWds(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    String text;
    if (int code = ArgumentText(*arguments[0], text))
        return code;
    result->SetInt(CountSeparatedWords(text));
    return BasicErrorNone;
}

int InStr2(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    String t[2];
    if (int code = Texts(arguments, 0, 2, t))
        return code;
    return InText(result, 1, t[0], t[1], true);
}

// Serves two call forms of three arguments, told apart by the type of the first alone: a text
// means it is the text to search, anything else a start position. A start written as a text, such
// as "3", is therefore searched, not used as a position. The form with a start always counts case;
// InStr4 takes both options.
int InStr3(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    String t[2];
    if (arguments[0]->GetType() == Variant::TypeText)
    {
        // (text, pattern, comparison)
        bool caseSensitive = true;
        if (int code = Texts(arguments, 0, 2, t))
            return code;
        if (int code = ArgumentCaseSensitive(*arguments[2], caseSensitive))
            return code;
        return InText(result, 1, t[0], t[1], caseSensitive);
    }
    // (start, text, pattern)
    int start = 0;
    if (int code = Texts(arguments, 1, 2, t))
        return code;
    if (int code = ArgumentInteger(*arguments[0], start))
        return code;
    return InText(result, start, t[0], t[1], true);
}

// Arguments are start, text, pattern and comparison. The texts are converted first, so an error in
// them is returned ahead of one in the start.
int InStr4(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    String t[2];
    int start = 0;
    bool caseSensitive = true;
    if (int code = Texts(arguments, 1, 2, t))
        return code;
    if (int code = ArgumentInteger(*arguments[0], start))
        return code;
    if (int code = ArgumentCaseSensitive(*arguments[3], caseSensitive))
        return code;
    return InText(result, start, t[0], t[1], caseSensitive);
}

int LCase(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    return ApplyText(result, *arguments[0], Lower);
}

int Left(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    return Cut(result, arguments, true);
}

int Len(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    String text;
    if (int code = ArgumentText(*arguments[0], text))
        return code;
    result->SetInt(text.GetLength());
    return BasicErrorNone;
}

int LikeStr2(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    return Like(result, arguments, -1);
}

int LikeStr3(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    return Like(result, arguments, 2);
}

int LTrim(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    return ApplyText(result, *arguments[0], TrimSeparatorsLeft);
}

int Mid2(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    String text;
    int start = 0;
    if (int code = ArgumentText(*arguments[0], text))
        return code;
    if (int code = ArgumentInteger(*arguments[1], start))
        return code;
    // Text past the cap is cut off; Mid3 passes its length on without that cap.
    return SetText(result, text.Mid(start, MaxMidLength));
}

int Mid3(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    String text;
    int start = 0, length = 0;
    if (int code = ArgumentText(*arguments[0], text))
        return code;
    if (int code = ArgumentInteger(*arguments[1], start))
        return code;
    if (int code = ArgumentInteger(*arguments[2], length))
        return code;
    return SetText(result, text.Mid(start, length));
}

int Replace3(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    return Replace(result, arguments, -1);
}

int Replace4(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    return Replace(result, arguments, 3);
}

int Right(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    return Cut(result, arguments, false);
}

int RTrim(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    return ApplyText(result, *arguments[0], TrimSeparatorsRight);
}

int Space(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    int n = 0;
    if (int code = ArgumentInteger(*arguments[0], n))
        return code;
    return Repeated(result, n, ' ');
}

// Cuts the first text at the separators given in the second and joins the trimmed parts with '|'.
// Parts left empty by the trimming are dropped: "a;;b" cut at ";" becomes "a|b", for which Bounds
// gives 2.
int Split(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    String t[2];
    if (int code = Texts(arguments, 0, 2, t))
        return code;
    Strings parts;
    // Caret escapes are resolved in the separators only; the text to cut is taken as it is.
    parts.SplitAny(t[0].GetText(), t[1].UnescapeCaret());
    parts.TrimAll();
    String joined;
    for (int i = 0; i < parts.GetCount(); i++)
    {
        const String& part = *parts[i];
        if (part.IsEmpty())
            continue;
        if (i > 0)
            joined.AppendChar('|');
        joined.AppendString(part);
    }
    result->SetString(joined);
    // The mark is what sets this result apart from an ordinary text that happens to contain '|'.
    result->arrayMark = true;
    return BasicErrorNone;
}

// Checks that the argument is numeric and assigns it to result without formatting; Str2 is the
// form that builds a text from a pattern.
int Str1(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    if (!arguments[0]->IsNumeric())
        return BasicErrorNumberExpected;
    result->Assign(*arguments[0]);
    return BasicErrorNone;
}

int Str2(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    double value = 0;
    String format;
    if (int code = ArgumentNumber(*arguments[0], value))
        return code;
    if (int code = ArgumentText(*arguments[1], format))
        return code;
    return SetText(result, FormatNumberByPattern(value, format));
}

// Answers whether the two texts are identical, as a truth value and not as an order of -1, 0 or 1.
// The lengths are compared first, which keeps memcmp inside both texts.
int StrComp2(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    String t[2];
    if (int code = Texts(arguments, 0, 2, t))
        return code;
    bool same = t[0].GetLength() == t[1].GetLength() &&
                std::memcmp(t[0].GetText(), t[1].GetText(), static_cast<size_t>(t[0].GetLength())) == 0;
    SetTruth(*result, same);
    return BasicErrorNone;
}

int StrComp3(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    String t[2];
    bool caseSensitive = true;
    if (int code = Texts(arguments, 0, 2, t))
        return code;
    if (int code = ArgumentCaseSensitive(*arguments[2], caseSensitive))
        return code;
    // Both sides are converted to UTF-8 before comparing, unlike the raw byte comparison of
    // StrComp2; the order Compare returns is reduced to equal or not.
    SetTruth(*result, t[0].ToUTF8().Compare(t[1].ToUTF8(), caseSensitive) == 0);
    return BasicErrorNone;
}

// Repeats only the first character of the second argument: 3 and "xy" give "xxx".
int StringFill(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    int n = 0;
    String c;
    if (int code = ArgumentInteger(*arguments[0], n))
        return code;
    if (int code = ArgumentText(*arguments[1], c))
        return code;
    // An empty text has no first character to repeat.
    return Repeated(result, c.IsEmpty() ? 0 : n, c.IsEmpty() ? ' ' : c[0]);
}

int Trim(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    return ApplyText(result, *arguments[0], TrimBoth);
}

int UCase(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    return ApplyText(result, *arguments[0], Upper);
}

// The conversion to text serves as a check that returns its error; the number itself is taken from
// the argument. A text that is not numeric is no error and gives the integer 0, while a numeric
// one is stored through SetReal.
int Val(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    String text;
    if (int code = ArgumentText(*arguments[0], text))
        return code;
    if (arguments[0]->IsNumeric())
        SetReal(*result, arguments[0]->ToDouble());
    else
        result->SetInt(0);
    return BasicErrorNone;
}

int WithList2(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    return WithList(result, arguments, -1);
}

int WithList3(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    return WithList(result, arguments, 2);
}

// Gives the number of elements, not the highest index: "a|b|c" gives 3. ArgumentArray can refuse
// the argument first, and its code is then returned.
int Bounds(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    if (int code = ArgumentArray(*arguments[0]))
        return code;
    StringTokens parts(arguments[0]->ToString().GetText(), '|');
    result->SetInt(parts.GetCount());
    return BasicErrorNone;
}

} // namespace BasicTextFunctions
