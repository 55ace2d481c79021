#pragma once

#include "dialogs/study/computation/RulesBlock.h"
#include "platform/win/WinTypes.h"

#include <memory>

class ObjectPage;
class VariableObject;

// The computation rules of variable cards (properties 182 to 211) on a
// page's rules block, its two "Ignorer :" boxes just before the block and a
// "..." of the scales' values. The values only a single card has (class
// limits, code reduction and dictionary, custom date periods, the text
// dictionaries and separators, the grouping text, the simplification values)
// are read from and written to that card's own rules; with several cards or
// in style mode their controls are disabled.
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

private:
    void UpdateLayout() const;
    // "..." of the scales' values: the values of the single card's scale question.
    void EditWeightings() const;

    ObjectPage& page;
    int base;
    int weightingsId;
    std::unique_ptr<Window> self;
    std::unique_ptr<RulesBlock> block;
    VariableObject* single = nullptr;
};
