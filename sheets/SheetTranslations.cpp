// A sheet's translatable texts (its names, the texts of its objects, its
// profile and constraints) and the marking of its objects after question or
// sample changes.
#include "sheets/Sheet.h"

#include "objects/Object.h"
#include "objects/cards/characteristics/CharacteristicsObject.h"
#include "objects/cards/compound/CompoundObject.h"
#include "objects/cards/group/GroupObject.h"
#include "objects/drawn/TextBox.h"
#include "objects/results/ProfileObject.h"
#include "study/LanguageTexts.h"

namespace
{

// The kinds whose content follows the samples: result cards, relations and external objects.
constexpr unsigned TranslationSampleKinds = KindVariableCard | KindTreeNode | KindGroupCard | KindCompoundTable |
                                            KindCharacteristics | KindRelation | KindExternal;

// The object's own list of names, for the kinds that carry one besides their text.
LanguageTexts* TranslationNamesOf(Object& object)
{
    if (auto* group = dynamic_cast<GroupObject*>(&object))
        return &group->names;
    if (auto* characteristics = dynamic_cast<CharacteristicsObject*>(&object))
        return &characteristics->names;
    return nullptr;
}

const LanguageTexts* TranslationNamesOf(const Object& object)
{
    if (const auto* group = dynamic_cast<const GroupObject*>(&object))
        return &group->names;
    if (const auto* characteristics = dynamic_cast<const CharacteristicsObject*>(&object))
        return &characteristics->names;
    return nullptr;
}

void TranslationGatherObject(const Object& object, LanguageTextLists& lists)
{
    if (const auto* legend = dynamic_cast<const LegendObject*>(&object))
        AddLanguageTextToLists(legend->texts, lists);
    if (const auto* bound = dynamic_cast<const ProfileObject*>(&object))
        bound->profile.AddTextsToLists(lists);
    if (const auto* compound = dynamic_cast<const CompoundObject*>(&object))
    {
        AddLanguageTextToLists(compound->names, lists);
        compound->rowProfiles.AddTextsToLists(lists);
        compound->columnProfiles.AddTextsToLists(lists);
    }
    if (const LanguageTexts* names = TranslationNamesOf(object))
        AddLanguageTextToLists(*names, lists);
}

// True when a text of the object changed.
bool TranslationApplyObject(Object& object, const LanguageTextLists& lists)
{
    bool changed = false;
    if (auto* legend = dynamic_cast<LegendObject*>(&object))
        changed = MatchLanguageTextInLists(legend->texts, lists) || changed;
    if (auto* bound = dynamic_cast<ProfileObject*>(&object))
        changed = bound->profile.MatchTextsInLists(lists) || changed;
    if (auto* compound = dynamic_cast<CompoundObject*>(&object))
    {
        changed = MatchLanguageTextInLists(compound->names, lists) || changed;
        changed = compound->rowProfiles.MatchTextsInLists(lists) || changed;
        changed = compound->columnProfiles.MatchTextsInLists(lists) || changed;
    }
    if (LanguageTexts* names = TranslationNamesOf(object))
        changed = MatchLanguageTextInLists(*names, lists) || changed;
    return changed;
}

} // namespace

void Sheet::GatherTranslatableTexts(std::vector<Strings>& lists) const
{
    AddLanguageTextToLists(names, lists);
    for (const auto& object : objects)
        TranslationGatherObject(*object, lists);
    profile.AddTextsToLists(lists);
    constraints.AddTextsToLists(lists);
}

void Sheet::ApplyTranslatedTexts(const std::vector<Strings>& lists)
{
    (void)MatchLanguageTextInLists(names, lists);
    for (const auto& object : objects)
        if (TranslationApplyObject(*object, lists))
            object->Invalidate(); // a new layout and a repaint
    (void)profile.MatchTextsInLists(lists);
    (void)constraints.MatchTextsInLists(lists);
}

void MarkObjectsModified(Sheet& sheet, bool resultsOnly)
{
    for (const auto& object : sheet.GetObjects())
        if (!resultsOnly || (object->GetKind() & TranslationSampleKinds) != 0)
            object->MarkModified();
}
