/*
 * Turns running text into lemmas, one word at a time. Lemmatise cuts the text into words and
 * copies the other bytes through; Word looks each one up in the cache, then in the Hunspell
 * dictionary, whose analyses are strings of "name:value" fields. The text is in a one-byte code
 * page and the dictionary is addressed in UTF-8, so words are converted on the way in and stems on
 * the way out. The cache grows for the life of the object, and its entries depend on the options,
 * which are fixed at construction.
 */
#include "tools/qvnlemma/Lemmatiser.h"

#include <hunspell/hunspell.hxx>

#include <sys/stat.h>

#include <vector>

namespace qvnlemma
{

namespace
{

bool Exists(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0;
}

std::string Field(const std::string& analysis, const char* name)
{
    const std::string key = std::string(name) + ":";
    std::size_t at = 0;
    while ((at = analysis.find(key, at)) != std::string::npos)
    {
        // The name must open the analysis or follow a space, so that it is not matched inside
        // another field's text. In "st:chanter po:v1", "po" is found at 11 and gives "v1".
        if (at == 0 || analysis[at - 1] == ' ')
        {
            const std::size_t start = at + key.size();
            const std::size_t end = analysis.find(' ', start);
            return analysis.substr(start, end == std::string::npos ? std::string::npos : end - start);
        }
        at += key.size();
    }
    return "";
}

// Tests byte ranges, not the locale. 0xD7 and 0xF7 are the multiplication and division signs among
// the accented letters; 0x9C and 0x8C are œ and Œ. Hyphens and apostrophes are left to Lemmatise.
bool IsWordByte(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || (c >= 0xC0 && c != 0xD7 && c != 0xF7) || c == 0x9C || c == 0x8C; }

} // namespace

char CategoryLetter(const std::string& analysis)
{
    const std::string po = Field(analysis, "po");
    if (po.empty())
        return 'I';
    // Verb tags carry more after the v, as in "v1", so only the first letter is compared; the
    // other classes must match whole.
    if (po[0] == 'v')
        return 'V';
    if (po == "nom")
        return 'N';
    if (po == "adj")
        return 'A';
    if (po == "adv")
        return 'B';
    if (po == "npr")
        return 'P';
    // Any other class counts as grammatical, and so disappears when grammaticalWords is off.
    return 'G';
}

std::string AnalysisStem(const std::string& analysis) { return Field(analysis, "st"); }

std::string ToUtf8(const std::string& text)
{
    std::string out;
    for (char ch : text)
    {
        const auto c = static_cast<unsigned char>(ch);
        unsigned code = c;
        // These three bytes differ from Latin-1; the others are their own code. œ, 0x9C, becomes
        // 0x153 and is written as C5 93.
        if (c == 0x9C)
            code = 0x153;
        else if (c == 0x8C)
            code = 0x152;
        else if (c == 0x92)
            code = 0x2019;
        if (code < 0x80)
            out += static_cast<char>(code);
        else if (code < 0x800)
        {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
        else
        {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

std::string FromUtf8(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();)
    {
        const auto c = static_cast<unsigned char>(text[i]);
        unsigned code = c;
        std::size_t length = 1;
        // The length tests keep a sequence cut off at the end from being read past the text; its
        // bytes are then taken singly.
        if (c >= 0xE0 && i + 2 < text.size())
        {
            code = ((c & 0x0F) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3F) << 6) |
                   (static_cast<unsigned char>(text[i + 2]) & 0x3F);
            length = c >= 0xF0 ? 4 : 3;
        }
        else if (c >= 0xC0 && i + 1 < text.size())
        {
            code = ((c & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F);
            length = 2;
        }
        i += length;
        // The curly apostrophe comes back as the plain one, so the two conversions are not exact
        // inverses. Other characters above 0xFF become '?'.
        if (code == 0x153)
            code = 0x9C;
        else if (code == 0x152)
            code = 0x8C;
        else if (code == 0x2019)
            code = '\'';
        out += code < 0x100 ? static_cast<char>(code) : '?';
    }
    return out;
}

Lemmatiser::Lemmatiser(const LemmaOptions& given) : options(given)
{
    const std::string base = options.lexicons + "/" + (options.language == "en" ? "en_US" : "fr_FR");
    // With English, or if either file is absent, no dictionary is loaded and Word marks each word
    // as unknown.
    if (options.language != "en" && Exists(base + ".aff") && Exists(base + ".dic"))
        dictionary = std::make_unique<Hunspell>((base + ".aff").c_str(), (base + ".dic").c_str());
}

// Defined here, where Hunspell is a complete type; the header only declares it, and unique_ptr
// could not delete it there.
Lemmatiser::~Lemmatiser() = default;

std::string Lemmatiser::Word(const std::string& word)
{
    if (auto found = cache.find(word); found != cache.end())
        return found->second;
    std::string lemma = word;
    char letter = 'I';
    if (dictionary)
    {
        const std::vector<std::string> analyses = dictionary->analyze(ToUtf8(word));
        if (!analyses.empty())
        {
            // Only the first analysis is used, for both letter and stem, so an ambiguous word has
            // the same lemma everywhere.
            letter = CategoryLetter(analyses.front());
            const std::string stem = AnalysisStem(analyses.front());
            if (!stem.empty())
                lemma = FromUtf8(stem);
        }
    }
    // The separator, the space and the '*' that opens a record have a meaning in the output, so
    // none may remain inside a lemma.
    for (char& c : lemma)
        if (c == options.separator || c == ' ' || c == '*')
            c = '-';
    std::string result;
    if (letter != 'G' || options.grammaticalWords)
        result = options.categories ? lemma + options.separator + letter : lemma;
    // Empty results are cached too, so a word that is left out is not analysed again.
    cache.emplace(word, result);
    return result;
}

std::string Lemmatiser::Lemmatise(const std::string& text)
{
    std::string out;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n)
    {
        if (!IsWordByte(static_cast<unsigned char>(text[i])))
        {
            out += text[i++];
            continue;
        }
        std::size_t end = i;
        // A hyphen joins only when a word byte follows: "peut-être" is one word, but the hyphen in
        // "mot- " stays outside.
        while (end < n && (IsWordByte(static_cast<unsigned char>(text[end])) ||
                           (options.compoundWords && text[end] == '-' && end + 1 < n &&
                            IsWordByte(static_cast<unsigned char>(text[end + 1])))))
            end++;
        std::string word = text.substr(i, end - i);
        // An elided word keeps its apostrophe for the dictionary ("l'", "qu'").
        if (end < n && (text[end] == '\'' || static_cast<unsigned char>(text[end]) == 0x92))
        {
            word += '\'';
            end++;
        }
        const std::string lemma = Word(word);
        out += lemma;
        // The next word follows an elided one directly, so a space is added. Without a dictionary
        // and with default options, "l'ami" gives "l'_I ami_I". A word left out adds no space.
        if (!lemma.empty() && word.back() == '\'')
            out += ' ';
        i = end;
    }
    return out;
}

} // namespace qvnlemma
