#pragma once

#include "analysis/text/lexicon/TextLexicon.h"

#include <algorithm>
#include <string>

// Cutting an answer into its words with the separator class that follows
// each: the highest class of the separator run up to the next word, 4 after
// the last word of the text.
namespace quorin
{

struct AnswerWord
{
    const char* text = nullptr; // NUL-ended copy, at most 511 characters
    int start = 0;               // byte offset in the answer
    int end = 0;                 // one past the word
    int separatorClass = 1;
};

template <class Visit> void ForEachAnswerWord(const TextLexicon& lexicon, const std::string& answer, Visit visit)
{
    char buffer[LexiconWordBuffer];
    const int length = static_cast<int>(answer.size());
    const auto classOf = [&](int at) { return lexicon.CharClassOf(static_cast<unsigned char>(answer[static_cast<std::size_t>(at)])); };
    int i = 0;
    while (i < length && classOf(i) != 0)
        i++;
    while (i < length)
    {
        AnswerWord word;
        word.start = i;
        int n = 0;
        for (; i < length && classOf(i) == 0; i++)
            if (n < LexiconWordBuffer - 1)
                buffer[n++] = answer[static_cast<std::size_t>(i)];
        buffer[n] = 0;
        word.end = i;
        int highest = 0;
        for (; i < length && classOf(i) != 0; i++)
            highest = std::max(highest, classOf(i));
        word.separatorClass = i >= length ? 4 : highest;
        word.text = buffer;
        visit(word);
    }
}

// The group root of an accepted word that is in the lexicon and not deleted; -1 otherwise.
inline int AcceptedRoot(const TextLexicon& lexicon, const char* word)
{
    if (!lexicon.IsAcceptedWord(word))
        return -1;
    const int root = lexicon.FindWord(word);
    return root >= 0 && !lexicon.words[static_cast<std::size_t>(root)].deleted ? root : -1;
}

} // namespace quorin
