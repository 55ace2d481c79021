#pragma once

#include <memory>
#include <string>
#include <unordered_map>

class Hunspell;

// The lemmatiser of qvn-lemmatiser: each word of a text (in the program's
// code page) replaced by its lemma, with its grammatical category letter
// when asked (V verb, N noun, A adjective, B adverb, G grammatical word, P
// proper noun, I unknown word), from the morphological analyses of the
// French spelling dictionary.
namespace qvnlemma
{

struct LemmaOptions
{
    std::string lexicons = "/usr/share/hunspell";
    std::string language = "fr";
    char separator = '_';
    bool categories = true;
    bool compoundWords = true;
    bool grammaticalWords = true; // false: the grammatical words are left out
};

class Lemmatiser
{
public:
    explicit Lemmatiser(const LemmaOptions& options);
    ~Lemmatiser();
    Lemmatiser(const Lemmatiser&) = delete;
    Lemmatiser& operator=(const Lemmatiser&) = delete;

    // False when the language has no dictionary: every word is then unknown.
    bool HasDictionary() const { return dictionary != nullptr; }
    // The lemmatised text: the separators kept, each word its lemma.
    std::string Lemmatise(const std::string& text);
    // One word: its lemma and letter ("" for a grammatical word left out).
    std::string Word(const std::string& word);

private:
    LemmaOptions options;
    std::unique_ptr<Hunspell> dictionary;
    std::unordered_map<std::string, std::string> cache;
};

// The category letter of a morphological analysis ("st:chanter po:v1..." → 'V').
char CategoryLetter(const std::string& analysis);
// The lemma of an analysis (its st: field), empty when none.
std::string AnalysisStem(const std::string& analysis);

// Code-page text to UTF-8 and back (Latin-1 with the code page's œ, Œ and ’).
std::string ToUtf8(const std::string& text);
std::string FromUtf8(const std::string& text);

} // namespace qvnlemma
