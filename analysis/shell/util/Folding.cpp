/*
 * Gives each Windows-1252 byte a one-byte weight and compares texts by those weights, one byte
 * against one byte. MakeFoldTable fills a table from two switches. One table stays fixed with case
 * and accents folded and serves SameFoldedText; the other is rebuilt by BuildFoldingTables and
 * serves the remaining comparisons, so their results change with the last rebuild.
 */
#include "analysis/shell/util/Folding.h"

#include "core/text/String.h"

namespace quorin
{

namespace
{

// The plain lower-case letter of an accented Windows-1252 letter, or 0.
unsigned char PlainLetter(unsigned char lower)
{
    if (lower >= 0xE0 && lower <= 0xE6)
        return 'a';
    if (lower == 0xE7)
        return 'c';
    if (lower >= 0xE8 && lower <= 0xEB)
        return 'e';
    if (lower >= 0xEC && lower <= 0xEF)
        return 'i';
    if (lower == 0xF1)
        return 'n';
    if ((lower >= 0xF2 && lower <= 0xF6) || lower == 0xF8 || lower == 0x9C)
        return 'o';
    if (lower == 0xDF)
        return 's';
    if (lower >= 0xF9 && lower <= 0xFC)
        return 'u';
    return 0;
}

// Capitals whose accent folds with their letter: À-Æ, Ç, È-Ë, Ì-Ï, Ñ, Ò-Ö, Ù-Ü.
bool IsFoldedCapital(unsigned char c)
{
    return (c >= 0xC0 && c <= 0xCF) || (c >= 0xD1 && c <= 0xD6) || (c >= 0xD9 && c <= 0xDC);
}

// Handed out as a writable reference so that BuildFoldingTables can overwrite it in place; a
// reference taken earlier through SearchFoldTable then sees the new weights.
FoldTable& SearchTable()
{
    static FoldTable table = MakeFoldTable(false, false);
    return table;
}

} // namespace

FoldTable MakeFoldTable(bool caseSensitive, bool accentSensitive)
{
    FoldTable table{};
    for (int i = 0; i < 256; i++)
    {
        const unsigned char c = static_cast<unsigned char>(i);
        const unsigned char lower = LowerChar(c);
        const bool capital = lower != c;
        unsigned char weight = caseSensitive ? c : lower;
        if (!accentSensitive)
        {
            // The accent step overrides the case step. If LowerChar maps É to é, plain is 'e': the
            // weight is 'E' with case kept and 'e' with case folded. Capitals outside
            // IsFoldedCapital, such as Ø, keep the weight of the case step.
            const unsigned char plain = PlainLetter(lower);
            if (plain != 0 && (!capital || IsFoldedCapital(c)))
                weight = caseSensitive && capital ? static_cast<unsigned char>(plain - 'a' + 'A') : plain;
        }
        table.weights[i] = weight;
    }
    return table;
}

const FoldTable& FullFoldTable()
{
    static const FoldTable table = MakeFoldTable(false, false);
    return table;
}

const FoldTable& SearchFoldTable() { return SearchTable(); }

void BuildFoldingTables(bool caseSensitive, bool accentSensitive)
{
    SearchTable() = MakeFoldTable(caseSensitive, accentSensitive);
}

int CompareFoldedChars(unsigned char a, unsigned char b) { return CompareFoldedChars(SearchTable(), a, b); }

bool SameFoldedText(const std::string& a, const std::string& b)
{
    // One byte folds to one byte, so lengths must agree: œ weighs 'o', not "oe".
    if (a.size() != b.size())
        return false;
    for (std::size_t k = 0; k < a.size(); k++)
        if (CompareFoldedChars(FullFoldTable(), static_cast<unsigned char>(a[k]), static_cast<unsigned char>(b[k])) != 0)
            return false;
    return true;
}

int CompareFolded(const char* a, const char* b)
{
    const FoldTable& table = SearchTable();
    for (;; a++, b++)
    {
        // The ending 0 is weighed like a character, which is how "ab" comes before "abc".
        const int d = CompareFoldedChars(table, static_cast<unsigned char>(*a), static_cast<unsigned char>(*b));
        if (d != 0)
            return d < 0 ? -1 : 1;
        if (*a == 0)
            return 0;
    }
}

int CompareFoldedN(const char* a, const char* b, std::size_t n)
{
    const FoldTable& table = SearchTable();
    for (std::size_t i = 0; i < n; i++)
    {
        if (a[i] == 0 || b[i] == 0)
        {
            if (a[i] == b[i])
                return a[i] == 0 ? -1 : 1;
            return a[i] == 0 ? -1 : 1;
        }
        const int d = CompareFoldedChars(table, static_cast<unsigned char>(a[i]), static_cast<unsigned char>(b[i]));
        if (d != 0)
            return d < 0 ? -1 : 1;
    }
    return 0;
}

// Follows the search table, so é gives 'E' only while accents are folded; weights outside a-z come
// back as they are.
unsigned char FoldCharUpper(unsigned char c)
{
    const unsigned char w = SearchTable().weights[c];
    return w >= 'a' && w <= 'z' ? static_cast<unsigned char>(w - 'a' + 'A') : w;
}

} // namespace quorin
