/*
 * Translates property offsets into fields of the statistic rules, for reading and for writing. Two
 * lookup functions return a pointer to the integer or text field of an offset, so that the getter
 * and the setter share one table. Both try the integers first, then the texts, then the
 * simplification bits, and last the values that need converting. An unknown offset reads as an
 * empty Variant and is ignored when set.
 */
#include "objects/cards/CardRulesProperties.h"

#include "objects/results/ResultsSetup.h"

#include "core/Service.h"
#include "core/text/NumberText.h"
#include "core/text/Variant.h"
#include "stats/StatisticRules.h"

namespace
{

// Null means that the offset is no plain integer, and the callers then go on to the text fields.
// An offset listed here hides the same number in the text table.
int* CardRulesIntField(StatisticRules& r, int offset)
{
    switch (offset)
    {
    case 0: return &r.ignoreMissing;
    case 1: return &r.ignoreNotConcerned;
    case 2: return &r.answerRank;
    case 3: return &r.scalesAsNumbers;
    case 4: return &r.scaleClasses;
    case 5: return &r.numbersInClasses;
    case 6: return &r.classMode;
    case 7: return &r.classCount;
    case 8: return &r.sdClassCount;
    case 10: return &r.quantileCount;
    case 12: return &r.textMode;
    case 13: return &r.ignoreStopWords;
    case 14: return &r.textDictionaryMode;
    case 18: return &r.codeCharacters;
    case 19: return &r.useCodeDictionary;
    case 21: return &r.codeDictionaryColumn;
    case 22: return &r.groupDates;
    case 23: return &r.datePeriod;
    case 29: return &r.minCount;
    case 30: return &r.maxCount;
    case 33: return &r.maxRows;
    case 36: return &r.sortMode;
    default: return nullptr;
    }
}

String* CardRulesTextField(StatisticRules& r, int offset)
{
    switch (offset)
    {
    case 11: return &r.classLimits;
    case 15: return &r.textDictionary;
    case 16: return &r.wordSeparators;
    case 17: return &r.answerSeparators;
    case 20: return &r.codeDictionary;
    case 24: return &r.dateLimits;
    case 34: return &r.otherLabel;
    case 35: return &r.items;
    default: return nullptr;
    }
}

// The four simplification switches, one bit each.
constexpr int cardRulesFirstSimplify = 25;
// Offsets 25 to 28 stand for bits 0 to 3 of simplifyFlags: offset 27 is 1 << 2, the value 4.
constexpr int cardRulesLastSimplify = 28;

} // namespace

Variant GetCardRulesProperty(const StatisticRules& rules, int offset)
{
    // The lookup functions return writable pointers because the setter needs them; here the fields
    // are only read.
    auto& r = const_cast<StatisticRules&>(rules);
    if (const int* field = CardRulesIntField(r, offset))
        return Variant(*field);
    if (const String* text = CardRulesTextField(r, offset))
        return Variant(*text);
    if (offset >= cardRulesFirstSimplify && offset <= cardRulesLastSimplify)
        return Variant((r.simplifyFlags & (1 << (offset - cardRulesFirstSimplify))) ? 1 : 0);
    const ResultsSetup& setup = Service<ResultsSetup>::Get();
    switch (offset)
    {
    // The width is stored in hundredths: 57 reads as 0.57.
    case 9: return Variant(r.sdClassWidth / 100.0);
    // Percentages are read as text made by the installed ResultsSetup, and the setter parses text
    // through the same service.
    case 31: return Variant(setup.FormatPercent(r.minPercentage, -1));
    case 32: return Variant(setup.FormatPercent(r.maxPercentage, -1));
    default: return Variant();
    }
}

void SetCardRulesProperty(StatisticRules& r, int offset, const Variant& value)
{
    if (int* field = CardRulesIntField(r, offset))
        *field = value.ToInt();
    else if (String* text = CardRulesTextField(r, offset))
        *text = value.ToString();
    else if (offset >= cardRulesFirstSimplify && offset <= cardRulesLastSimplify)
    {
        const int bit = 1 << (offset - cardRulesFirstSimplify);
        // Any value but zero sets the switch and zero clears it, leaving the other bits as they
        // are: flags 5 with offset 26 set become 7.
        r.simplifyFlags = value.ToInt() ? (r.simplifyFlags | bit) : (r.simplifyFlags & ~bit);
    }
    else if (offset == 9)
        r.sdClassWidth = RoundToInt(value.ToDouble() * 100);
    else if (offset == 31)
        r.minPercentage = Service<ResultsSetup>::Get().ParsePercent(value.ToString());
    else if (offset == 32)
        r.maxPercentage = Service<ResultsSetup>::Get().ParsePercent(value.ToString());
}
