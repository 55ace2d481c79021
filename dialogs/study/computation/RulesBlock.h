#pragma once

#include "core/text/String.h"

#include <memory>

class Question;
struct StatisticRules;
class Study;
class Window;

// The computation rules' run of controls with consecutive ids from a base:
// the type selector, then the controls of closed, scale, numeric, text,
// code and date questions, of which only those of the chosen type show.
class RulesBlock
{
public:
    enum Offset
    {
        TypeSelector = 0,
        RankOn = 1,
        Rank = 2,
        ScalesAsNumbers = 3,
        ScaleClasses = 4,
        NumberClasses = 5,
        ClassKind = 6,
        EqualWidthCount = 7,
        MeanClassCount = 8,
        MeanClassWidth = 9,
        EqualCountCount = 10,
        ClassLimits = 11,
        ClassesLabel = 12,
        ClassesOfLabel = 13,
        DeviationLabel = 14,
        LimitsHint = 15,
        FirstTextMode = 16,
        TextDictionaries = 19,
        Separators = 20,
        CodeCharactersOn = 21,
        CodeCharacters = 22,
        CodeHint = 23,
        CodeDictionaryOn = 24,
        CodeDictionary = 25,
        CodeDictionaryButton = 26,
        CodeDictionaryColumnLabel = 27,
        CodeDictionaryColumn = 28,
        GroupDates = 29,
        DatePeriod = 30,
        CustomPeriods = 31,
        Grouping = 32,
        GroupingButton = 33,
        Simplify = 34,
        SimplifyButton = 35,
        Count = 36,
    };

    RulesBlock(const Window& parent, int base);
    ~RulesBlock();

    // The study whose dictionaries the dictionary editors save (null: none).
    Study* study = nullptr;
    // The closed question whose categories the grouping button regroups and
    // orders (null: the rules are edited as text).
    const Question* groupingQuestion = nullptr;

    // The selector's state, shared by every block of the run (0 closed, 1
    // scales, 2 numbers, 3 texts, 4 codes, 5 dates).
    static int& SelectorState();
    static void SetTypeFromQuestion(unsigned typeBits);

    // The lists of the block's drop-downs and combo boxes.
    void Fill() const;
    void Load(const StatisticRules& rules);
    void Store(StatisticRules& rules) const;
    // Shows, hides and enables the controls for the chosen type and boxes.
    void UpdateLayout() const;
    // The buttons that open the sub-dialogs on what only they edit; true
    // when the id was one of them.
    bool OnButton(int id);
    // Whether a change of that control must lay the block out again.
    bool ChangesLayout(int id) const;
    // The blue hint lines.
    bool IsHint(int id) const { return id == base + LimitsHint || id == base + CodeHint; }

    // The set bits as 1-based positions, runs joined by "-", items by ";".
    static String FormatCodeCharacters(int mask);
    // The items "n" or "a-b" with 1 <= a <= b <= 32; others are dropped.
    static int ParseCodeCharacters(const String& text);

private:
    int Id(int offset) const { return base + offset; }
    int Integer(int offset) const;
    // The code dictionary's file and, in the category list, the columns of
    // its header line (none when the file gives no dictionary).
    void ShowCodeDictionary(const String& file) const;

    const Window& parent;
    int base;
    // What only the sub-dialogs edit, kept from the loaded record and given
    // back by Store.
    std::unique_ptr<StatisticRules> held;
};
