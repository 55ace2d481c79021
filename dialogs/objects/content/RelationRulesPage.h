#pragma once

#include "dialogs/objects/ObjectPage.h"
#include "core/text/Variant.h"
#include "dialogs/study/computation/RulesBlock.h"
#include "dialogs/study/computation/SimplifyRulesDialogs.h"

#include <memory>

class Object;

// "Calcul" of relations: the computation rules of both end variables
// (properties 20 to 56, which a relation passes on to its ends), on the
// rules block's controls. The values that only make sense for one relation
// (class limits, code characters, dictionary, custom date periods) are read
// and written only when the scope holds a single relation. The block's
// buttons open the sub-dialogs on the relations' shared values: the text
// dictionary (33-35), the separators (36, 37), the grouping rules (55) and
// the simplification values (45-54); the code dictionary's with one
// relation only. What they give is written on OK, empty values (where the
// relations disagree) left to each.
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
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    int Id(int offset) const { return BlockBase + offset; }
    // A sub-dialog of the block's buttons; true when the id was one.
    bool OpenSubDialog(int id);
    void UpdateLayout() const;
    void LoadShared(unsigned kind, bool defaultStyle, bool selectionOnly);
    void ApplyShared(unsigned kind, bool selectionOnly) const;

    Window self;
    std::unique_ptr<RulesBlock> block;
    Object* single = nullptr;
    // The shared values the sub-dialogs edit, empty where the relations differ.
    SimplifyRulesDialog holder;
    Variant ignoreStopWords, dictionaryMode, dictionaryFile;
    Variant wordSeparators, answerSeparators;
};
