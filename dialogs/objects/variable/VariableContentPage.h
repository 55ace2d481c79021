#pragma once

#include "dialogs/objects/ObjectPage.h"
#include "dialogs/objects/PendingTicks.h"


class VariableObject;

// "Contenu" of variable cards: which parts the card shows (title and its
// text, description, remarkable values, flat table, column titles and
// widths, chart) and, for a single card, its question. The other pages of
// the sheet tick its part boxes when the user changes what those parts
// show: at once when the page exists, else at its first load.
class VariableContentPage : public ObjectPage
{
public:
    enum Control : int
    {
        TitleId = 3,
        TitleTextOnId = 4,
        TitleTextId = 5,
        VariableNameId = 6,
        NumberId = 7,
        DescriptionId = 8,
        ValuesId = 9,
        TableId = 10,
        ColumnTitlesId = 11,
        WidthsOnId = 12,
        WidthsId = 13,
        ChartId = 14,
        QuestionLabelId = 15,
        QuestionId = 16,
        QuestionButtonId = 17,
    };

    explicit VariableContentPage(ObjectProperties& owner);

    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;

    // Ticks the box now, or at the first load when the page is not made yet.
    void RequestTick(int id);
    // The box as the other pages see it: its state when the page is made,
    // else 1 when a tick waits, else empty.
    Variant ReadTick(int id) const;

    // The content page of the sheet, null when it has none.
    static VariableContentPage* Of(const ObjectProperties& owner);

protected:
    void PrepareControls() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;

private:
    void Refresh() const;
    void EditChosenQuestion();

    PendingTicks pending;
    VariableObject* single = nullptr;
};
