/*
 * Reduces an answer to a fixed-size signature of its word roots and finds the first earlier answer
 * with the same roots. BuildAnswerSignature collects the roots in text order, or as a sorted set,
 * and SignatureStore::FindOrAdd looks them up. The signatures put in one store must be built under
 * the same rules, or their comparison means nothing.
 */
#include "analysis/text/verbatim/SimilarAnswers.h"

#include "analysis/text/lexicon/AnswerWords.h"
#include "analysis/text/lexicon/TextLexicon.h"

#include <algorithm>

namespace quorin
{

// One set of rules for the whole program, returned by reference so that changes last.
SimilarityRules& SimilarAnswerRules()
{
    static SimilarityRules rules;
    return rules;
}

AnswerSignature BuildAnswerSignature(const TextLexicon& lexicon, int observation, const std::string& text,
                                     const SimilarityRules& rules)
{
    AnswerSignature signature;
    signature.fill(-1);
    int filled = 0;
    ForEachAnswerWord(lexicon, text,
                      [&](const AnswerWord& word)
                      {
                          // Words beyond the 50th entry are ignored, so two long answers that
                          // agree on their first 50 entries count as similar.
                          if (filled >= SignatureEntries)
                              return;
                          const int root = AcceptedRoot(lexicon, word.text);
                          if (root < 0 || (rules.markedOnly && !lexicon.words[static_cast<std::size_t>(root)].marked))
                              return;
                          // A set of words: a root already in the signature is not taken again.
                          if (rules.orderAndCountIgnored)
                              for (int k = 0; k < filled; k++)
                                  if (signature[static_cast<std::size_t>(k) * 4] == root)
                                      return;
                          // An entry takes four integers: with two already filled, the next starts
                          // at index 8.
                          std::int32_t* entry = signature.data() + static_cast<std::size_t>(filled) * 4;
                          entry[0] = root;
                          entry[1] = observation;
                          entry[2] = word.separatorClass;
                          entry[3] = word.start;
                          filled++;
                      });
    if (rules.orderAndCountIgnored)
    {
        // Whole entries are moved, so observation and offset stay with their root. Just the filled
        // part is sorted: the -1 of free entries would otherwise come first and make the signature
        // look empty. Roots 7, 3, 7 end as 3, 7.
        std::array<std::array<std::int32_t, 4>, SignatureEntries> entries{};
        for (int k = 0; k < filled; k++)
            std::copy_n(signature.data() + k * 4, 4, entries[static_cast<std::size_t>(k)].data());
        std::sort(entries.begin(), entries.begin() + filled, [](const auto& a, const auto& b) { return a[0] < b[0]; });
        for (int k = 0; k < filled; k++)
            std::copy_n(entries[static_cast<std::size_t>(k)].data(), 4, signature.data() + k * 4);
    }
    return signature;
}

bool SameSignature(const AnswerSignature& a, const AnswerSignature& b, int n)
{
    // An n above 50 is clipped to the array, and an n of 0 compares nothing and gives true.
    for (int k = 0; k < std::min(n, SignatureEntries); k++)
        if (a[static_cast<std::size_t>(k) * 4] != b[static_cast<std::size_t>(k) * 4])
            return false;
    return true;
}

int SignatureStore::FindOrAdd(const AnswerSignature& signature)
{
    // Empty signatures are never merged: answers without a counted word stay apart.
    size++;
    if (IsEmptySignature(signature))
        return -1;
    // The key holds the word fields alone, since observation and offset differ between similar
    // answers. The -1 of the free entries are part of it, so roots 3, 7 do not match 3, 7, 9.
    std::string words(SignatureEntries * sizeof(std::int32_t), '\0');
    for (int k = 0; k < SignatureEntries; k++)
        std::copy_n(reinterpret_cast<const char*>(&signature[static_cast<std::size_t>(k) * 4]), sizeof(std::int32_t),
                    words.data() + k * sizeof(std::int32_t));
    // signature[1] is the observation of the first entry. When the key exists, emplace leaves the
    // stored observation alone, so later answers are all led back to the first one.
    const auto [found, added] = firstByWords.emplace(words, signature[1]);
    if (added)
        return -1;
    // A merged answer is not stored, so the count made above is taken back.
    size--;
    return found->second;
}

} // namespace quorin
