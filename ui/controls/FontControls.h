#pragma once

#include "core/containers/Array.h"
#include "core/text/Variant.h"
#include "ui/controls/IconButton.h"
#include "ui/controls/SelectColor.h"

#include <functional>
#include <vector>

// One font of a face as the font system lists it. A raster face has fixed
// sizes: the system lists each of them as a font that is not scalable (a
// bitmap strike: fontconfig's "scalable" false with its pixel size), with its
// cell height and internal leading in pixels. Every face installed here is
// scalable.
struct FaceFont
{
    bool raster = false;
    int height = 0;
    int internalLeading = 0;
};

// The fonts of a face; the default lists the screen's fonts.
using FaceFontLister = std::function<std::vector<FaceFont>(const String& face)>;

// The point size of a raster font: MulDiv(height - internal leading, 72, logPixelsY), rounded to nearest.
int RasterFontPointSize(int height, int internalLeading, int logPixelsY);
// The sizes a face offers (unsorted, possibly repeated): a raster font its
// own size, any other font the 17 standard sizes.
std::vector<int> SizesOfFace(const std::vector<FaceFont>& fonts, int logPixelsY);
// 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48.
const std::vector<int>& StandardFontSizes();

// The values the font controls show and read back; an empty Variant is
// "not set" or "mixed".
struct FontValues
{
    Variant face;      // text
    Variant size;      // points
    Variant style;     // 1 bold, 2 italic, 4 underline
    Variant alignment; // 0 left, 1 centre, 2 right
    Variant colourA;
    Variant colourB;
};

// Binds a dialog's face and size combo boxes, style and alignment buttons and
// two colour pickers to six values.
class FontControls
{
public:
    FontControls();

    // Ids of 0 leave that group out (bold 0: no style buttons, left 0: no
    // alignment buttons, colour 0: no picker). The buttons follow each other:
    // italic and underline after bold, centre and right after left.
    void Attach(platform::HWND faceCombo, platform::HWND sizeCombo, platform::HWND dialog, int boldId, int italicId,
                int underlineId, int leftId, int centreId, int rightId, int colourAId, int colourBId);
    void FillSizes();
    void Show();
    void Read();

    void OnStyle(int commandId);
    void OnAlignment(int commandId);
    bool PickColourA() { return colourA.Pick(); }
    bool PickColourB() { return colourB.Pick(); }

    FontValues& GetValues() { return values; }
    const Array<int>& GetSizes() const { return sizes; }
    IconButton& GetStyleButton(int i) { return styleButtons[i]; }
    IconButton& GetAlignmentButton(int i) { return alignmentButtons[i]; }
    SelectColor& GetColourA() { return colourA; }
    SelectColor& GetColourB() { return colourB; }
    // Replaces the screen's font list (a face without fonts offers no size).
    void SetFaceFontLister(FaceFontLister lister) { faceFonts = std::move(lister); }

private:
    void FillFaces();
    void InsertSize(int size);
    String SelectedFace() const;

    FontValues values;
    platform::HWND faceCombo = nullptr;
    platform::HWND sizeCombo = nullptr;
    IconButton styleButtons[3];
    IconButton alignmentButtons[3];
    SelectColor colourA;
    SelectColor colourB;
    int boldId = 0;
    int leftId = 0;
    Array<int> sizes;
    FaceFontLister faceFonts;
};
