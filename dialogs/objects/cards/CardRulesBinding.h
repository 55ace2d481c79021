#pragma once

#include "dialogs/study/computation/RulesBlock.h"
#include "dialogs/study/computation/SimplifyRulesDialogs.h"
#include "platform/win/WinTypes.h"
#include "stats/StatisticRules.h"

#include <memory>

class Object;
class ObjectPage;
class Question;

// The computation rules of group and characteristics cards on a page's
// rules block and its two "Ignorer :" boxes just before it: the run of
// numbered properties from the card's first rule (ignoring missing
// answers) read and written through the sheet, the values that only one
// card holds (class limits, text dictionaries and separators, code
// reduction and dictionary, custom date periods, grouping rules) through
// the single card's own properties, and the simplification values through
// the holder, empty where the cards disagree.
class CardRulesBinding
{
public:
    CardRulesBinding(ObjectPage& page, int blockBase, int firstRule, int typeProperty);
    ~CardRulesBinding();

    // Once the page's window exists: the block's lists.
    void Prepare();
    void Load(unsigned kind, bool defaultStyle, bool selectionOnly);
    void Apply(unsigned kind, bool defaultStyle, bool selectionOnly);
    // The block's buttons and the changes that lay it out again; true when it was one.
    bool OnCommand(int id, unsigned code);
    platform::LRESULT ColourHints(platform::WPARAM wParam, platform::LPARAM lParam) const;
    void UpdateLayout() const;

    int Id(int offset) const { return base + offset; }
    Object* GetSingleCard() const { return single; }
    // The question the grouping pages edit the categories of (none: the rules as text).
    const Question* groupingQuestion = nullptr;
    SimplifyRulesDialog& GetHolder() { return holder; }

private:
    int Property(int offset) const { return firstRule + offset; }

    ObjectPage& page;
    int base;
    int firstRule;
    int typeProperty;
    std::unique_ptr<Window> self;
    std::unique_ptr<RulesBlock> block;
    SimplifyRulesDialog holder;
    // The single card's rules as its properties give them, for the block's own dialogs.
    StatisticRules record;
    Object* single = nullptr;
};
