#pragma once

#include "objects/labels/Label.h"
#include "objects/layout/Component.h"
#include "ui/draw/Font.h"

#include "core/MissingValue.h"
#include "core/text/String.h"
#include "platform/gdi/Geometry.h"
#include "platform/win/WinTypes.h"

#include <memory>
#include <vector>

class DC;
class HTMLOutputStream;
class Translation;

// The space between texts and the plot, and between texts, in pixels.
inline constexpr int ChartMargin = 3;

// Passes after which a layout or placement loop that should end by itself
// stops and keeps its last state.
inline constexpr int ChartPassLimit = 1000;

// The base of every chart a result card shows: one list of values with one
// optional label and one colour per position, the chart's font and display
// options, and the limits and target line chosen on the card. It lays itself
// out for the width it is given, paints itself and writes itself into a page
// as a picture. Coordinates of the plot and of the labels are relative to the
// component's top-left corner.
class Graphic : public Component
{
public:
    Graphic();
    ~Graphic() override;

    // Measures the font and the labels; every kind calls it first.
    void Layout(DC& dc) override;
    // The width a layout from an empty rectangle takes; the rectangle is kept.
    int GetPreferredWidth(DC& dc) override;
    // Paints the labels that lie wholly inside the component; kinds call it last.
    void Paint(DC& dc) override;

    // Saves the chart as a picture named from the base file and writes its
    // img element; answers the saved path (empty when nothing was saved).
    virtual String WriteImage(HTMLOutputStream& html, const String& baseFile, int background, bool antiAliased,
                              int imageType, int quality);
    // The next position's label in the chart font, then the given face (not
    // empty), size and style (not -1) and colour (not -1).
    virtual void AddStyledLabel(const String& text, const Font& styled, int colour);
    // The next position's label; an empty text gives an empty entry.
    virtual void AddLabel(const String& text);
    // Only a chart with a window of its own (Flash) shows something.
    virtual void ShowInWindow(platform::HWND parent, int scrollX, int scrollY);
    // Only the factorial map keeps a first coordinate.
    virtual void AddCoordinate(double x);
    // The marker rectangle on the page that a card joins across its charts;
    // empty for a chart without one.
    virtual platform::Rect MarkerRect() const { return {}; }
    // The value axis's graduations and grid drawn from top to bottom on the
    // page, for a card that reads several charts against the first one's scale.
    virtual void PaintScaleAcross(DC& dc, int top, int bottom);
    // The width of a category's label beside the plot; 0 without one or for
    // a chart that keeps no category-label margin.
    virtual int CategoryLabelWidth(int category) const;

    void AddValue(double x) { values.push_back(x); }
    void AddColour(int colour) { colours.push_back(colour); }
    // The conditional format's colour unless it is -1.
    void AddCellColour(int colour, int formatColour) { colours.push_back(formatColour != -1 ? formatColour : colour); }
    void AddGroup(int index) { groups.push_back(index); }
    void AddEmptyLabel() { labels.emplace_back(); }
    void DeleteLabel(int i);

    String FormatValue(double x) const;
    // Shade 1 (top faces) three quarters, shade 2 (side faces) two thirds of each channel.
    int ColourOf(int i, int shade) const;
    void EnsureWidth(int w);
    // Answers the plot height found before the change.
    int EnsureHeight(int h);
    void MeasureLabel(DC& dc, Label& label);

    // The label at a position, null for an empty entry or beyond the list.
    Label* LabelAt(int i) const;
    int LabelCount() const { return static_cast<int>(labels.size()); }
    double ValueAt(int i) const;
    int ValueCount() const { return static_cast<int>(values.size()); }

    Font font;
    int textColour = 0;
    int backgroundColour = -1;
    bool relief = true;
    bool gradings = true;
    bool grid = true;
    bool filled = false;
    int lineWidth = 1;
    bool percentValues = false;
    bool valuesShown = false;
    int decimals = 2;
    int percentDecimals = 1;
    int grouping = 0;
    String numberPattern;
    int fixedWidth = 0;
    int fixedHeight = 0;
    double limitMin = MissingValue;
    double limitMax = MissingValue;
    double targetValue = MissingValue;
    int targetColour = 0;
    double targetPosition = MissingValue;
    bool wrapLabels = false;
    bool dualDifference = false;
    bool dualTwoParts = false;
    int dualSplit = 0;
    bool joinNaN = false;
    int paletteMode = 0;
    bool paletteContinuous = false;
    std::vector<int> paletteColours;
    // The study's; not owned.
    const Translation* translation = nullptr;
    std::vector<double> values;
    // Owned; null entries are empty labels.
    std::vector<std::unique_ptr<Label>> labels;
    std::vector<int> colours;
    std::vector<int> groups;
    int fontHeight = 0;
    // The room kept beside the plot for the category labels; 0: their own widest.
    int categoryLabelMargin = 0;
    platform::Rect plot;

protected:
    // The plot moved by the component's origin, for painting.
    platform::Rect PlotOnPage() const;
    // Moves a measured label so that its top-left corner is there.
    static void PlaceLabelAt(Label& label, int left, int top);
    // The label at i, made (empty) when the entry is empty; text replaced.
    void SetLabelText(int i, const String& text);
    Font ScaledFont(int numerator, int denominator) const;
};

// A number truncated to a pixel offset the drawing calls accept.
int ChartPixel(double value);
