#pragma once

#include "dialogs/objects/ObjectPage.h"
#include "dialogs/objects/results/GraphicOptionsDialog.h"
#include "ui/controls/IconButton.h"
#include "ui/controls/SelectColor.h"

#include <vector>

class Object;
struct OwnerDrawItem;

// The part of every result card's "Graphique" page common to all kinds: the
// chart's size, colouring mode and its colours, drawing, ticks and grid, line
// thickness, the options dialog and, for a single card, its 56 series
// colours. The kinds' pages supply the template (these controls under the
// same numbers) and set the single card in their load before the base's.
class ResultsGraphicPage : public ObjectPage
{
public:
    static constexpr int SeriesCount = 56;
    static constexpr int FirstSeriesProperty = 86;
    enum Control : int
    {
        OptionsId = 3,
        WidthOnId = 4,
        WidthId = 5,
        HeightOnId = 6,
        HeightId = 7,
        ColoursLabelId = 8,
        ColourModeId = 9,
        FirstColourId = 10,
        SecondColourId = 11,
        GradientId = 12,
        PaletteId = 13,
        SeriesColoursId = 14,
        DrawingId = 15,
        FilledId = 16,
        LineWidthId = 17,
        TicksId = 18,
        GridId = 19,
    };
    static constexpr int LineWidthItems = 10;
    static constexpr int CustomColoursMode = 1;

    // A linked page turns the card's chart on: every change made on it ticks
    // the first page's "Graphique" box, and its apply writes that box.
    ResultsGraphicPage(ObjectProperties& owner, const char* templateName, bool linked = false);

    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;

    GraphicOptionsDialog& GetOptions() { return options; }
    std::vector<int>& GetSeriesColours() { return series; }
    // The value stored for series j when colour is chosen for it: j for its
    // own default, else the first list entry of that colour, else the colour
    // (flagged when it could be taken for an entry).
    static int EncodeSeriesColour(int j, int colour);
    // The colour of a stored series value.
    static int DecodeSeriesColour(int value);
    // A palette combo item: the name on the left, up to seven swatches on the right.
    static void DrawPaletteItem(const OwnerDrawItem& item);
    // Whether the chart library edits the parameters of charts of that kind
    // (13 drawn, 14 animated by the library).
    static bool LibraryEditsKind(int chartKind);
    // Set by "Carte...": the builder opens the card options once the sheet closed.
    bool WantsCardOptions() const { return cardOptions; }

protected:
    void PrepareControls() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;
    // The common enabling and showing rules; the kinds' refresh runs it first.
    virtual void Refresh();
    void SetSingleCard(Object* card) { single = card; }
    Object* GetSingleCard() const { return single; }
    // The modal runs of the two dialogs (tests drive them).
    virtual int RunOptions(GraphicOptionsDialog& dialog);
    virtual int RunColours(std::vector<int>& colours);
    // "..." of a library chart: the library edits the model shown on the
    // button and the scope's options text (property 80), over the data text
    // of the first card of the scope drawn with that model (LibraryData).
    void EditLibraryOptions(int chartKind, IconButton& button);
    // "Carte...": asks for the card options and closes the sheet as OK.
    void RequestCardOptions();
    // The data text of the first variable card of the scope drawn with the model.
    virtual String LibraryData(const String& model) const;
    // The chart model on its button: the name and the model's picture
    // (none when the cards disagree, the empty name's own picture for no chart).
    void ShowChartModel(IconButton& button, const Variant& name) const;
    // The picture menu of the sheet kind's models under the button; true
    // when one was chosen (then shown on the button).
    bool PickChartModel(IconButton& button, int buttonId);
    // The first page's "Graphique" box of a linked page: ticked, and read as
    // the other pages see it (empty when the kind's sheet has no such page).
    virtual void TickChartBox() {}
    virtual Variant ReadChartBox() const { return Variant(); }

private:
    void EditSeriesColours();

    SelectColor firstColour;
    SelectColor secondColour;
    std::vector<int> series;
    Object* single = nullptr;
    GraphicOptionsDialog options;
    bool cardOptions = false;
    bool linked;
};
