// A sheet's translatable texts (its names, the texts of its objects, its
// profile and constraints) and the marking of its objects after question or
// sample changes.
#include "sheets/Sheet.h"

#include "objects/Object.h"
#include "study/LanguageTexts.h"

namespace
{

// The kinds whose content follows the samples: result cards, relations and external objects.
constexpr unsigned TranslationSampleKinds = KindVariableCard | KindTreeNode | KindGroupCard | KindCompoundTable |
                                            KindCharacteristics | KindRelation | KindExternal;

} // namespace

void Sheet::GatherTranslatableTexts(std::vector<Strings>& lists) const
{
    AddLanguageTextToLists(names, lists);
    for (const auto& object : objects)
        object->GatherTexts(lists);
    profile.AddTextsToLists(lists);
    constraints.AddTextsToLists(lists);
}

void Sheet::ApplyTranslatedTexts(const std::vector<Strings>& lists)
{
    (void)MatchLanguageTextInLists(names, lists);
    for (const auto& object : objects)
        if (object->ApplyTexts(lists))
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
