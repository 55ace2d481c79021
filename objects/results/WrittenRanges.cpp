/*
 * Decides whether a card's properties are written, by comparing them with the sheet's default
 * card, which it also finds.
 */
#include "objects/results/WrittenRanges.h"

#include "objects/Object.h"
#include "objects/ObjectServices.h"

bool WrittenRanges::operator()(int first, int last) const
{
    // The null test must precede the comparison.
    return style || !standard || !card.HasSameProperties(*standard, first, last);
}

const Object* FindDefaultCard(const Object& card, unsigned kind)
{
    const Object* standard = card.GetSheet() ? card.GetSheet()->GetDefaultObject(kind) : nullptr;
    return standard != &card ? standard : nullptr;
}
