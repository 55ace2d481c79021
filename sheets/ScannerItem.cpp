/*
 * Keeps the reading zones of a printed form as separately allocated entries in an ordered list.
 * Page, question and item find a zone; equality also looks at rectangle, shape and border, so two
 * equal lists stay equal after one of them has been read.
 */
#include "sheets/ScannerItem.h"

#include "survey/Question.h"

ScannerItem::ScannerItem() = default;

ScannerItem::ScannerItem(int page, Question* question, int item, const platform::Rect& rect, int shape, bool border)
    : page(page), item(item), rect(rect), shape(shape), border(border), question(question)
{
    // Without a question the name stays empty.
    if (question)
        variable = question->GetName();
}

ScannerItem::ScannerItem(const ScannerItem& other) = default;
ScannerItem& ScannerItem::operator=(const ScannerItem& other) = default;

bool ScannerItem::operator==(const ScannerItem& other) const
{
    // Questions are compared by address, and the stored name takes no part.
    return page == other.page && question == other.question && item == other.item && rect == other.rect &&
           shape == other.shape && border == other.border;
}

bool ScannerItem::Matches(int otherPage, const Question* otherQuestion, int otherItem) const
{
    return page == otherPage && question == otherQuestion && item == otherItem;
}

void ScannerItem::ResetResults()
{
    darkness = -1;
    code = 0;
    text.Clear();
    uncertainty.Clear();
}

ScannerItems::ScannerItems() = default;
ScannerItems::~ScannerItems() = default;

ScannerItem* ScannerItems::Add(std::unique_ptr<ScannerItem> entry)
{
    entries.push_back(std::move(entry));
    // The pointer stays valid while the list grows, because the vector moves only the owning
    // pointers; RemoveAll ends its life.
    return entries.back().get();
}

void ScannerItems::RemoveAll()
{
    entries.clear();
}

void ScannerItems::CopyTo(ScannerItems& target) const
{
    // Copying a list onto itself would otherwise empty it before it is read.
    if (&target == this)
        return;
    target.RemoveAll();
    for (const auto& entry : entries)
        target.Add(std::make_unique<ScannerItem>(*entry));
}

bool ScannerItems::operator==(const ScannerItems& other) const
{
    if (entries.size() != other.entries.size())
        return false;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!(*entries[i] == *other.entries[i]))
            return false;
    return true;
}

ScannerItem* ScannerItems::Find(int page, const Question* question, int item) const
{
    for (const auto& entry : entries)
        if (entry->Matches(page, question, item))
            return entry.get();
    return nullptr;
}
