#pragma once

#include "dialogs/study/computation/RulesBlock.h"
#include "dialogs/study/computation/SimplifyRulesDialogs.h"
#include "platform/win/WinTypes.h"

#include <functional>
#include <memory>

class ObjectPage;
class Question;
class VariableObject;

class Window;

// The simplification values as ten numbered properties from the first on:
// the grouping flag, the bits 2, 4 and 8, the two counts, the two
// percentages (texts), the row limit and the label. An empty value stands
// for objects that disagree.
void ReadSimplifyProperties(SimplifyValues& values, int first, const std::function<Variant(int)>& read);
// All but the grouping flag, the bits as the simplify box leaves them.
void WriteSimplifyProperties(const SimplifyRulesDialog& holder, const Window& page, int simplifyBox, int first,
                             const std::function<void(int, const Variant&)>& write);

// The computation rules of variable cards (properties 182 to 211) on a
// page's rules block, its two "Ignorer :" boxes just before the block and a
// "..." of the scales' values. The values only a single card has (class
// limits, code reduction and dictionary, custom date periods, the text
// dictionaries and separators, the grouping text) are read from and written
// to that card's own rules; with several cards or in style mode their
// controls are disabled. The simplification values (206 to 211) of several
// cards or of the style go through the holder, empty where the cards
// disagree; a single card's through its own rules. The "..." of the scales'
// values edits the values of a single card's scale question.
class VariableRulesBinding
{
public:
    VariableRulesBinding(ObjectPage& page, int blockBase, int weightingsId);
    ~VariableRulesBinding();

    // Once the page's window exists: the block's lists.
    void Prepare();
    void Load(unsigned kind, bool defaultStyle, bool selectionOnly);
    void Apply(unsigned kind, bool defaultStyle, bool selectionOnly);
    // The block's buttons and the changes that lay it out again; true when it was one.
    bool OnCommand(int id, unsigned code);
    // The blue hints of the block; 0 for another static.
    platform::LRESULT ColourHints(platform::WPARAM wParam, platform::LPARAM lParam) const;

    int Id(int offset) const { return base + offset; }
    int IgnoreMissingId() const { return base - 2; }
    int IgnoreNotConcernedId() const { return base - 1; }
    VariableObject* GetSingleCard() const { return single; }
    SimplifyRulesDialog& GetHolder() { return holder; }

private:
    void UpdateLayout() const;
    // The single card's question when it is a scale; else none.
    Question* ScaleQuestion() const;

    ObjectPage& page;
    int base;
    int weightingsId;
    std::unique_ptr<Window> self;
    std::unique_ptr<RulesBlock> block;
    SimplifyRulesDialog holder;
    VariableObject* single = nullptr;
    // The single card's own rules are edited (not several cards nor the style).
    bool ownRules = false;
};
