/*
 * Picks the kind of property sheet for a selection, and the page name for a clicked part, from
 * constant tables and without opening anything. A kind shared by all the objects considered wins;
 * otherwise a fixed priority order decides. Kinds are single bits, so several can be combined into
 * one mask.
 */
#include "shell/view/insert/ViewPropertyChoice.h"

#include "objects/Object.h"
#include "sheets/Sheet.h"

#include <array>

namespace
{

// At most one kind can match all the objects, so this order does not affect the result.
constexpr std::array<unsigned, 13> ChoiceSingleKindOrder = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096};
// Here the order decides: a selection mixing kinds 2 and 8 gives 8, which stands earlier.
constexpr std::array<unsigned, 13> ChoiceMixedOrder = {8, 32, 64, 128, 256, 16, 512, 4, 2, 1024, 2048, 4096, 1};
// Text boxes, external objects, media and shapes count also as mask objects.
constexpr unsigned ChoiceMaskCountingKinds = 2 | 1024 | 2048 | 1;

bool ChoiceHas(const Sheet& sheet, unsigned kind, bool selectedOnly)
{
    return sheet.CountObjects(kind, selectedOnly, (kind & ChoiceMaskCountingKinds) != 0) > 0;
}

unsigned ChoiceSingleKind(const Sheet& sheet, bool selectedOnly)
{
    ObjectList considered;
    sheet.CollectObjects(0, selectedOnly, true, considered);
    // Without this test an empty list would pass the loop below as all of kind 1.
    if (considered.empty())
        return 0;
    for (unsigned kind : ChoiceSingleKindOrder)
    {
        bool all = true;
        for (const Object* object : considered)
            all = all && object->GetKind() == kind;
        if (all)
            return kind;
    }
    return 0;
}

struct ChoicePage
{
    unsigned kind;
    int part;
    const char* page;
};

constexpr ChoicePage ChoiceContextPages[] = {
    {8, 2, "Calcul"},    {8, 4, "Valeurs"},     {8, 5, "Tableau"},      {8, 6, "Graphique"},
    {16, 2, "Calcul"},   {16, 7, "Valeurs"},    {32, 2, "Calcul"},      {32, 5, "Tableau"},
    {32, 6, "Valeurs"},  {32, 7, "Graphique"},  {64, 2, "Calcul"},      {64, 4, "Tableau"},
    {64, 5, "Valeurs"},  {64, 6, "Graphique"},  {128, 2, "Calcul"},     {128, 4, "Tableau"},
    {128, 5, "Tableau"}, {128, 6, "Graphique"}, {256, 32767, "Valeurs"}, {512, 4, "Zones"},
};

// Kinds whose sheet opens on its first page whatever was clicked.
constexpr unsigned ChoiceContextKinds = 1 | 2 | 4 | 8 | 16 | 32 | 64 | 128 | 256 | 512 | 1024 | 2048 | 4096;

} // namespace

unsigned ChooseSelectionPropertiesKind(const Sheet& sheet)
{
    const bool selectedOnly = sheet.HasSelection();
    if (unsigned kind = ChoiceSingleKind(sheet, selectedOnly))
        return kind;
    // The second pass searches the whole sheet, so a selection with no matching kind can still
    // yield the kind of an unselected object.
    for (bool selected : {true, false})
        for (unsigned kind : ChoiceMixedOrder)
            if (ChoiceHas(sheet, kind, selected))
                return kind;
    return 0;
}

bool ChooseContextPropertiesPage(const Object& object, int part, String& page)
{
    const unsigned kind = object.GetKind();
    page.Clear();
    if ((kind & ChoiceContextKinds) == 0)
        return false;
    // Kind 8 with part 4 gives "Valeurs". A pair that is not in the table leaves the page empty
    // but still answers true, so the sheet opens on its first page.
    for (const ChoicePage& entry : ChoiceContextPages)
        if (entry.kind == kind && entry.part == part)
        {
            page = String(entry.page);
            break;
        }
    return true;
}

bool PropertiesRunAgain(unsigned kind) { return kind == KindVariableCard || kind == KindGroupCard; }
