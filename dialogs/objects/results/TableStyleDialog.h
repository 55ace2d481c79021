#pragma once

#include "core/text/Variant.h"
#include "dialogs/study/insertion/SelectMenuIcon.h"
#include "ui/controls/IconButton.h"
#include "ui/controls/SelectColor.h"
#include "ui/window/DialogBases.h"

#include <array>
#include <memory>
#include <vector>

class Cells;
class DC;

// The sample table of the table style preview, 5 x 5 with its titles and
// totals, each cell added as the kind of its place so that the style
// colours it.
void FillTableStyleSample(Cells& table);

// How much a table of that size is reduced to fit in the area: 1 when it
// fits (never enlarged), else the smaller of the two ratios.
double TableStyleScale(const platform::Rect& area, int width, int height);

// Paints the preview frame: white with a black outline, then the table laid
// out at its size, centred 5 pixels inside, reduced on an image first when
// it does not fit. Gives the scale used.
double PaintTableStylePreview(DC& dc, const platform::Rect& frame, Cells& table);

// A style's picture: its picture file, or, for a style that has none, the
// sample table drawn in the style at the size of the picture for no style
// (kept by the style). No style and a name no style has give their pictures.
std::shared_ptr<platform::Bitmap> TableStyleThumbnail(const Variant& name);

// The style picker's entries: no style first, then every style of the
// settings with its picture, four to a row.
std::vector<SelectMenuIcon::Item> BuildTableStyleItems();

// "Mise en forme automatique de tableau": the table style and its five
// colour overrides (-1 the style's own colour, empty where the cards
// disagree) on a preview of the sample table. Only OK writes them back.
class TableStyleDialog : public Dialog
{
public:
    static constexpr const char* TemplateName = "IDD_TABLESTYLE";
    static constexpr int StyleButtonId = 3;
    static constexpr int ModifyId = 4;
    static constexpr int FirstPickerId = 5;
    static constexpr int PreviewId = 10;

    using Colours = std::array<Variant, 5>;

    TableStyleDialog(Variant& styleName, Colours& colours);
    ~TableStyleDialog() override;

    // The number of colours the chosen style uses (0 without a style).
    int GetColourCount() const { return colourCount; }
    Cells& GetPreview() const { return *preview; }
    SelectColor& GetPicker(int index) { return pickers[static_cast<std::size_t>(index)]; }
    // What the style picker's choice does (the first entry: no style).
    void ChooseStyle(const String& name);

protected:
    bool OnInitDialog() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;
    void OnOK() override;

private:
    void BuildPreview();
    void ShowStylePicture();

    Variant& styleName;
    Colours& colours;
    Variant name;
    IconButton styleButton;
    std::array<SelectColor, 5> pickers;
    std::unique_ptr<Cells> preview;
    int colourCount = 0;
};
