#pragma once

class Object;

// Which property ranges a card's files write: every one for a style, else
// those that differ from the sheet's default card of its kind (every one
// when the sheet has none).
class WrittenRanges
{
public:
    // standard is null for a style and when the sheet has no default card.
    WrittenRanges(const Object& card, const Object* standard, bool style)
        : card(card), standard(standard), style(style)
    {
    }

    bool operator()(int first, int last) const;
    bool IsStyle() const { return style; }

private:
    const Object& card;
    const Object* standard;
    bool style;
};

// The sheet's default object of that kind; null when there is none or it is
// the card itself.
const Object* FindDefaultCard(const Object& card, unsigned kind);

template <class Card>
const Card* DefaultCardOf(const Card& card, unsigned kind)
{
    return dynamic_cast<const Card*>(FindDefaultCard(card, kind));
}
