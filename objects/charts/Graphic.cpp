/*
 * Holds what the charts share: values, colours, labels, number texts and the growing of the plot
 * area. Label and plot rectangles are relative to the chart's corner and are moved to page
 * coordinates only for painting. Labels are kept by index, with null entries for empty ones, so
 * positions in the list keep their meaning. Layout has to come before Paint or WriteImage, because
 * it measures the labels.
 */
#include "objects/charts/Graphic.h"

#include "objects/charts/ChartImage.h"
#include "platform/gdi/GdiObjects.h"
#include "ui/draw/DC.h"
#include "html/HTMLOutputStream.h"

#include "core/text/NumberPattern.h"
#include "core/text/NumberText.h"

#include <algorithm>
#include <climits>
#include <cmath>

// Cuts the fraction off towards zero and clamps to 32767 either way, which keeps the cast to int
// defined. The first test is written negated so that NaN, which fails every comparison, also gives
// -32767.
int ChartPixel(double value)
{
    if (!(value >= -32767))
        return -32767;
    if (value > 32767)
        return 32767;
    return static_cast<int>(value);
}

Graphic::Graphic()
{
    font.face = "Arial";
    font.size = 8;
}

Graphic::~Graphic() = default;

void Graphic::Layout(DC& dc)
{
    // Needed before the labels are measured, since wrapped labels take their least width from it.
    fontHeight = dc.GetTextMetrics(font).height;
    for (auto& label : labels)
        if (label)
            MeasureLabel(dc, *label);
    targetPosition = MissingValue;
}

// Lays out from an empty rectangle and reads the width that results. Only rect is restored; the
// labels keep the measurements of this trial, so lay out again before painting.
int Graphic::GetPreferredWidth(DC& dc)
{
    const platform::Rect kept = rect;
    rect = {};
    Layout(dc);
    const int width = rect.Width();
    rect = kept;
    return width;
}

void Graphic::Paint(DC& dc)
{
    const int width = rect.Width(), height = rect.Height();
    for (auto& label : labels)
    {
        if (!label)
            continue;
        const platform::Rect& r = label->rect;
        // A label that does not fit wholly inside the chart is left out, not clipped.
        if (r.left < 0 || r.top < 0 || r.right > width || r.bottom > height)
            continue;
        // Moved to the page and back again around the painting, so repeated paints do not shift
        // it.
        label->Offset(rect.left, rect.top);
        label->Paint(dc);
        label->Offset(-rect.left, -rect.top);
    }
}

// A background of -1 means white. The tag is written only once the picture exists, and it names
// the file without its folder.
String Graphic::WriteImage(HTMLOutputStream& html, const String& baseFile, int background, bool antiAliased,
                           int imageType, int quality)
{
    const String path = RenderComponentImage(*this, baseFile, background == -1 ? 0xFFFFFF : background, antiAliased,
                                             imageType, quality);
    if (path.IsEmpty())
        return path;
    const int slash = std::max(path.FindLastChar('/'), path.FindLastChar('\\'));
    html.WriteImage(path.MidToEnd(slash + 1), "chart", String());
    return path;
}

// Overrides only what is given: an empty face and -1 for size, style or colour keep the chart's
// own settings. Empty text still adds an entry, but with no label to style.
void Graphic::AddStyledLabel(const String& text, const Font& styled, int colour)
{
    AddLabel(text);
    Label* label = labels.back().get();
    if (!label)
        return;
    if (!styled.face.IsEmpty())
        label->font.face = styled.face;
    if (styled.size != -1)
        label->font.size = styled.size;
    if (styled.style != -1)
        label->font.style = styled.style;
    if (colour != -1)
        label->colour = colour;
}

void Graphic::AddLabel(const String& text)
{
    if (text.IsEmpty())
    {
        // The null entry keeps later labels at their index.
        labels.emplace_back();
        return;
    }
    auto label = std::make_unique<Label>(1, wrapLabels, false);
    label->font.Copy(font);
    label->colour = textColour;
    label->SetText(text, translation);
    labels.push_back(std::move(label));
}

void Graphic::ShowInWindow(platform::HWND, int, int) {}

void Graphic::AddCoordinate(double) {}

void Graphic::PaintScaleAcross(DC&, int, int) {}

int Graphic::CategoryLabelWidth(int) const
{
    return 0;
}

// Empties the entry but does not remove it, so the other indices stay valid. Indices out of range
// are ignored.
void Graphic::DeleteLabel(int i)
{
    if (i >= 0 && i < LabelCount())
        labels[static_cast<std::size_t>(i)].reset();
}

// Null means either an index out of range or an empty entry. The list keeps ownership of the
// label.
Label* Graphic::LabelAt(int i) const
{
    if (i < 0 || i >= LabelCount())
        return nullptr;
    return labels[static_cast<std::size_t>(i)].get();
}

double Graphic::ValueAt(int i) const
{
    if (i < 0 || i >= ValueCount())
        return MissingValue;
    return values[static_cast<std::size_t>(i)];
}

// A number pattern wins over everything else, the percent sign included. The sign is only
// appended, with no multiplying: 12 gives "12%".
String Graphic::FormatValue(double x) const
{
    if (!numberPattern.IsEmpty())
        return FormatNumberByPattern(x, numberPattern);
    // The range test comes before the cast, so whole numbers too big for an int go on to the
    // general formatting.
    if (x == std::floor(x) && x >= INT_MIN && x <= INT_MAX)
    {
        String text = FormatInteger(static_cast<int>(x), grouping != 0);
        if (percentValues)
            text += "%";
        return text;
    }
    if (percentValues)
    {
        String text = FormatNumber(x, percentDecimals, true, grouping != 0);
        if (!text.IsEmpty())
            text += "%";
        return text;
    }
    return FormatNumber(x, decimals, true, grouping != 0);
}

// Colours repeat when there are more items than colours. Shade 1 takes three quarters of each
// channel and other non-zero shades two thirds: the default 0xC0C0C0 becomes 0x909090 or 0x808080.
// A colour of -1 is passed through unshaded.
int Graphic::ColourOf(int i, int shade) const
{
    int colour = 0xC0C0C0;
    if (!colours.empty() && i >= 0)
        colour = colours[static_cast<std::size_t>(i) % colours.size()];
    if (colour == -1 || shade == 0)
        return colour;
    const int numerator = shade == 1 ? 3 : 2, denominator = shade == 1 ? 4 : 3;
    int shaded = 0;
    for (int channel = 0; channel < 3; ++channel)
    {
        const int value = (colour >> (8 * channel)) & 0xFF;
        shaded |= (value * numerator / denominator) << (8 * channel);
    }
    return shaded;
}

// Moves the plot's and the chart's right edges by the same amount, so the margin between them is
// kept. A fixed width wins even if that shrinks the plot; otherwise it only grows.
void Graphic::EnsureWidth(int w)
{
    const int target = fixedWidth != 0 ? fixedWidth : std::max(w, plot.Width());
    const int change = target - plot.Width();
    plot.right += change;
    rect.right += change;
}

// Works like EnsureWidth, but answers the plot's height from before the change.
int Graphic::EnsureHeight(int h)
{
    const int before = plot.Height();
    const int target = fixedHeight != 0 ? fixedHeight : std::max(h, before);
    const int change = target - before;
    plot.bottom += change;
    rect.bottom += change;
    return before;
}

void Graphic::MeasureLabel(DC& dc, Label& label)
{
    // Starts from an empty rectangle so that an earlier layout does not influence the new
    // measurement.
    label.rect = {};
    int width = label.GetPreferredWidth(dc);
    // Keeps wrapped labels from becoming too narrow: with a font height of 14 they get at least 42
    // pixels.
    if (wrapLabels)
        width = std::max(width, 3 * fontHeight);
    label.rect.right = width;
    label.Layout(dc);
}

platform::Rect Graphic::PlotOnPage() const
{
    platform::Rect onPage = plot;
    onPage.Offset(rect.left, rect.top);
    return onPage;
}

void Graphic::PlaceLabelAt(Label& label, int left, int top)
{
    label.Offset(left - label.rect.left, top - label.rect.top);
}

// Fills the list with empty entries up to the index. An existing label keeps its font and colour.
// The new text is not measured here, so a layout must follow.
void Graphic::SetLabelText(int i, const String& text)
{
    if (i < 0)
        return;
    while (LabelCount() <= i)
        labels.emplace_back();
    auto& entry = labels[static_cast<std::size_t>(i)];
    if (!entry)
    {
        entry = std::make_unique<Label>(1, wrapLabels, false);
        entry->font.Copy(font);
        entry->colour = textColour;
    }
    entry->SetText(text, nullptr);
}

Font Graphic::ScaledFont(int numerator, int denominator) const
{
    // Multiplies before dividing, as 3 / 4 alone would be 0 in whole numbers: size 8 gives 6. The
    // denominator must not be zero.
    Font scaled(font.face, font.size * numerator / denominator, font.style);
    return scaled;
}
