#pragma once

#include <array>
#include <string>
#include <vector>

// The relative lexicons of a concordance: the lexicon words found at given
// distances before and after each occurrence of the pole, counted in seven
// fixed slots of which the layout (4, 2 or 1 lists) shows some.
namespace quorin
{

class Concordance;
class TextLexicon;

struct RelativeSlot
{
    int from = 0; // -10..10, 0 unset
    int to = 0;
    bool active = false;
};

struct RelativeItem
{
    std::string word;
    int count = 0;
    int occurrences = 0; // the word's Occurrences in the lexicon
    int order = 0;       // order of first appearance in the list
};

class RelativeLexicons
{
public:
    RelativeLexicons() { Reset(); }

    std::array<RelativeSlot, 7> slots;
    std::array<std::vector<RelativeItem>, 7> lists;
    int layout = 2;
    int maxDistance = 3;
    bool showCount = true;
    bool showPercent = false;
    bool showTotal = false;
    int sortOrder = 1; // 0 appearance, 1 count then alphabet, 2 alphabet

    // The default slots and layout.
    void Reset();
    void ActivateSlots();
    // The scratch flag bit of a slot's group: 4, 2 or 1.
    static int SlotFlag(int slot);
    // Under the wait cursor; Escape, read after each occurrence, stops the
    // count and leaves the lists empty: false then.
    bool Compute(const Concordance& concordance, TextLexicon& lexicon);
    void AddWord(TextLexicon& lexicon, const std::string& word, int number, int position);
    void Sort();

    std::string Header(int slot) const;
    std::string Footer(int slot) const;
    // The shown item: word, TAB, values, then the hidden "\tcount\tocc\torder".
    std::string ItemText(int slot, int item) const;
};

} // namespace quorin
