#pragma once

#include "dialogs/objects/ObjectPage.h"
#include "dialogs/study/computation/RulesBlock.h"

#include <memory>

class Object;

// "Calcul" of relations: the computation rules of both end variables
// (properties 20 to 56, which a relation passes on to its ends), on the
// rules block's controls. The values that only make sense for one relation
// (class limits, code characters, dictionary, custom date periods) are read
// and written only when the scope holds a single relation.
class RelationRulesPage : public ObjectPage
{
public:
    static constexpr int BlockBase = 5;
    static constexpr int IgnoreMissingId = 3;
    static constexpr int IgnoreNotConcernedId = 4;

    explicit RelationRulesPage(ObjectProperties& owner);
    ~RelationRulesPage() override;

    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;

    Object* GetSingleRelation() const { return single; }

protected:
    void PrepareControls() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;

private:
    int Id(int offset) const { return BlockBase + offset; }

    Window self;
    std::unique_ptr<RulesBlock> block;
    Object* single = nullptr;
};
