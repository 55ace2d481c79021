#pragma once

#include "analysis/shell/util/Folding.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The lexicon of one text question: its distinct words in order of first
// appearance, their counts, groups, deletions and marks, and the order in
// which the list shows them. Words are stored in pools, each ended by a TAB.
namespace quorin
{

struct LexiconOptions
{
    bool caseSensitive = false;   // "&Différencier majuscules/minuscules"
    bool accentSensitive = false; // "Dif&férencier lettres accentuées"
    bool ignoreShortWords = false;
    int minWordLength = 2; // below 1 is taken as 1
    bool ignoreWordsWithDigits = false;
    bool ignoreToolWords = false;
    bool countObservations = false;
    bool showOccurrences = true;
    int sortOrder = 1; // 0 appearance, 1 occurrences, 2 alphabetical, 3 length, 4 appearance rank
    bool sortDescending = true;
};

enum LexiconSortOrder
{
    WordNumberOrder = 0,
    OccurrenceOrder = 1,
    AlphabeticalOrder = 2,
    LengthOrder = 3,
    AppearanceOrder = 4,
};

inline constexpr int LexiconWordsPerPool = 300;
inline constexpr int LexiconPoolBytes = 64000;
inline constexpr int LexiconHashSlots = 256000;
inline constexpr int LexiconWordBuffer = 512; // 511 characters and the NUL
// The list control shows at most this many rows.
inline constexpr int LexiconListRowLimit = 32736;

struct LexiconWord
{
    std::int32_t textPool = 0;
    std::int32_t textOffset = 0;
    std::int32_t wordLength = 0;
    std::int32_t occurrences = 0;
    std::int32_t formOccurrences = 0;
    std::int32_t observationCount = 0;
    std::int32_t groupHead = 0;
    bool isGroup = false;
    std::string groupLabel; // starts with '#' for a group head
    bool marked = false;
    bool deleted = false;
    std::int32_t appearanceOrder = 0;
    std::int32_t displayPosition = 0;
    bool seenInAnswer = false;
    std::int32_t answerFlags = 0;
    std::int32_t rank = 0;
};

class TextLexicon
{
public:
    LexiconOptions options;
    std::string toolWordDictionary; // path of the tool-word file, empty for none

    std::vector<LexiconWord> words; // WordCount = words.size()
    std::vector<std::int32_t> displayOrder;
    int listedCount = 0;
    int markedCount = 0;
    int tokenCount = 0;
    int ignoredTokenCount = 0;
    int emptyAnswerCount = 0;
    long long answerTextBytes = 0;
    int studiedQuestion = -1;
    int activeWord = -1;
    int maxOccurrences = 0;
    int mostFrequentWord = -1;
    int hapaxCount = 0;
    bool lexiconChanged = false;
    // Set once when the index was too full to take a new word.
    bool indexFull = false;

    int WordCount() const { return static_cast<int>(words.size()); }

    // Frees the lexicon, rebuilds the character tables from the options and
    // makes an empty index; turns tool words off when their file does not read.
    void Reset();
    void Free();
    [[nodiscard]] bool LoadToolWords();
    int IsToolWord(const char* word) const;

    // The stored text, ended by a TAB; null for a number out of range.
    const char* GetWord(int n) const;
    // The word without its TAB, or a group head's label.
    std::string DisplayText(int n) const;
    // The text that sorts and marks: the label after its '#', else the word.
    std::string SortText(int n) const;

    unsigned HashWord(const char* word) const;
    // The group root's number (form in *form), -1 when the root is deleted,
    // -2 when absent.
    int FindWord(const char* word, int* form = nullptr) const;
    int AddWordOccurrence(const char* word);
    int IsAcceptedWord(const char* word) const;
    // Cuts one answer of the given length into words; false when it holds no
    // word character.
    bool ScanAnswerWords(const char* text, long long length);
    // Counts the accepted words that exist, creating none (a recount).
    void RecountAnswerWords(const char* text, long long length);
    void ZeroCounts();
    void SumGroupOccurrences();
    int Root(int n) const;
    // The class of a byte under the separators of the last reset: 0 word
    // character, 1 word, 2 group, 3 sentence separator, 4 end of answer.
    int CharClassOf(unsigned char c) const { return classes[c]; }

    void Sort(int flags);
    int CompareListed(int a, int b) const;
    // Rebuilds DisplayOrder from the roots that are not deleted.
    void RebuildDisplayOrder();
    void GroupMarkedWords(const std::string& name);
    void DeleteMarkedWords();
    void SetMarked(int n, bool on);
    void ClearMarks();
    // Replaces every character by its fully folded form.
    static void FoldWordChars(std::string& text);

    std::uint64_t comparisons = 0;

private:
    template <class Visit>
    void CutWords(const char* text, long long length, Visit visit);
    int ProbeSlot(const char* word, int* form, int* emptySlot) const;
    int CreateWord(const char* word, int length, int slot);
    bool CompareEqual(const char* a, const char* b) const;

    FoldTable weights{};
    std::array<unsigned char, 256> classes{};
    std::vector<std::int32_t> index;
    std::vector<std::unique_ptr<char[]>> pools;
    std::vector<std::unique_ptr<char[]>> sparePools; // kept from the last build for the next
    int poolUsed = 0;
    int usedSlots = 0;
    std::string toolWordList;
};

} // namespace quorin
