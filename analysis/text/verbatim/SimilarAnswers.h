#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// Similar answers: two answers whose signatures (their accepted lexicon words,
// as group roots) are equal say the same thing in the sense of the lexicon;
// the first stands for the others in a listing.
namespace quorin
{

class TextLexicon;

struct SimilarityRules
{
    bool orderAndCountIgnored = false; // the set of distinct words, sorted by word number
    bool markedOnly = false;
    bool showCount = true; // "(#n) " before the kept answer
    bool orderByCount = false;
};

SimilarityRules& SimilarAnswerRules();

inline constexpr int SignatureEntries = 50;
// 50 entries of (word, observation, separator class, offset); unfilled entries are all -1.
using AnswerSignature = std::array<std::int32_t, SignatureEntries * 4>;

AnswerSignature BuildAnswerSignature(const TextLexicon& lexicon, int observation, const std::string& text,
                                     const SimilarityRules& rules);
// Whether the word fields of the first n entries are equal.
bool SameSignature(const AnswerSignature& a, const AnswerSignature& b, int n);
inline bool IsEmptySignature(const AnswerSignature& s) { return s[0] == -1; }

// The signatures of the answers listed so far, compared in store order.
class SignatureStore
{
public:
    // The observation of the first stored answer with an equal, filled
    // signature; -1 (the signature then stored) when there is none.
    int FindOrAdd(const AnswerSignature& signature);
    std::size_t Size() const { return size; }

private:
    // Equality of signatures is that of their word fields: the first stored
    // answer of each word sequence stands for every later one.
    std::unordered_map<std::string, int> firstByWords;
    std::size_t size = 0;
};

} // namespace quorin
