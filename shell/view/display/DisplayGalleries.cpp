/*
 * Turns a gallery choice into property values written on the sheet's cards, picked by a mask of
 * kinds. Layouts, colour schemes and chart models go through one helper that fixes the flags of
 * the write, so they differ only in kinds, property numbers and values. The form skin is instead a
 * field of the sheet itself. The gallery menus end the edit before calling in, then mark the
 * objects modified and redraw.
 */
#include "shell/view/display/DisplayGalleries.h"

#include "core/text/Variant.h"
#include "objects/Object.h"
#include "sheets/Sheet.h"

namespace
{

constexpr unsigned GalleryResultKinds = 8 | 16 | 32 | 64 | 128;
// The result kinds without 16, which takes a layout but no colour scheme.
constexpr unsigned GalleryColourKinds = 8 | 32 | 64 | 128;
constexpr int GalleryTableShown = 145;
constexpr int GalleryChartShown = 146;
constexpr int GalleryLabelShown = 60;
constexpr int GalleryScheme = 52;

struct GalleryLayout
{
    unsigned item;
    bool table;
    bool chart;
    bool label;
};

constexpr GalleryLayout GalleryLayouts[] = {
    {33282, true, false, false},
    {33283, false, true, false},
    {33284, true, true, false},
    {33285, true, true, true},
};

void GallerySet(Sheet& sheet, unsigned kinds, int number, const Variant& value)
{
    sheet.SetObjectsProperty(kinds, number, value, false, true, true);
}

} // namespace

void ApplyDisplayLayout(Sheet& sheet, unsigned item)
{
    // Starts with all three parts off, so an item missing from the table writes 0 to each. Item
    // 33284 writes 1, 1 and 0.
    GalleryLayout chosen{item, false, false, false};
    for (const GalleryLayout& layout : GalleryLayouts)
        if (layout.item == item)
            chosen = layout;
    GallerySet(sheet, GalleryResultKinds, GalleryTableShown, Variant(chosen.table ? 1 : 0));
    GallerySet(sheet, GalleryResultKinds, GalleryChartShown, Variant(chosen.chart ? 1 : 0));
    GallerySet(sheet, GalleryResultKinds, GalleryLabelShown, Variant(chosen.label ? 1 : 0));
}

void ApplyColourScheme(Sheet& sheet, const String& scheme)
{
    GallerySet(sheet, GalleryColourKinds, GalleryScheme, Variant(scheme));
    // After the scheme in 52, properties 53 to 57 are each set to -1 on the same cards.
    for (int number = GalleryScheme + 1; number <= GalleryScheme + 5; ++number)
        GallerySet(sheet, GalleryColourKinds, number, Variant(-1));
}

void ApplyChartModel(Sheet& sheet, const String& model)
{
    const Variant value(model);
    // The model's property number depends on the card's kind, and variable cards hold it under two
    // numbers.
    GallerySet(sheet, KindVariableCard, 239, value);
    GallerySet(sheet, KindVariableCard, 244, value);
    GallerySet(sheet, KindGroupCard, 210, value);
    GallerySet(sheet, KindCompoundTable, 232, value);
    sheet.ShowCharts(true, 1);
}

void ApplyFormSkin(Sheet& sheet, const String& skin)
{
    // Assigning the field draws nothing by itself, hence the repaint.
    sheet.skinName = skin;
    sheet.Repaint();
}
