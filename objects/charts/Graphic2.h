#pragma once

#include "objects/charts/Flash.h"
#include "objects/charts/Graphic.h"

#include "core/text/Strings.h"

#include <memory>
#include <vector>

namespace platform
{
class Bitmap;
}

// The base of the charts that the outside chart library draws: it collects
// series, points and options and writes them as the chart description, the
// XML text the library reads.
class Graphic2 : public Graphic
{
public:
    Graphic2();
    ~Graphic2() override;

    // The plot is the whole square component; renders again at every layout.
    void Layout(DC& dc) override;
    virtual void ReleaseRendering();
    virtual void Render(int width, int height);

    void AddSeries(const String& name, const String& title);
    void AddPoint(const String& name, double value, int colour, int formatColour);
    // Writes the description and empties the names, values and colours.
    void WriteDescription();
    // The description with its two size placeholders replaced.
    String DescriptionForSize(int width, int height) const;

    String modelName = "pie1";
    String libraryOptions;
    const Translation* descriptionTranslation = nullptr;
    bool showLegends = false;
    bool showNames = false;
    bool showValues = false;
    String chartTitle;
    Strings seriesNames;
    Strings pointNames;
    std::vector<unsigned char> renderBuffer;
    String description;
};

// A picture drawn by the library from the description.
class GraphicDundas : public Graphic2
{
public:
    void Paint(DC& dc) override;
    void ReleaseRendering() override;
    void Render(int width, int height) override;

    std::shared_ptr<platform::Bitmap> picture;
};

// A Flash movie named by the library, played in a player window on screen
// and through a page script in HTML.
class GraphicFlash : public Graphic2
{
public:
    void Paint(DC& dc) override;
    String WriteImage(HTMLOutputStream& html, const String& baseFile, int background, bool antiAliased,
                      int imageType, int quality) override;
    void ShowInWindow(platform::HWND parent, int scrollX, int scrollY) override;
    void ReleaseRendering() override;
    void Render(int width, int height) override;

    Flash player;
    String movieName;
    // The chart data the library gave, up to its first zero byte.
    String chartData;
};

// Largest side of a picture asked of the library.
inline constexpr int ChartLibraryMaximumSide = 8192;
// The picture of a 32-bit BMP file image of exactly that size; null when the
// image is not one.
std::shared_ptr<platform::Bitmap> DecodeChartBmp(const unsigned char* bytes, std::size_t size, int width, int height);
// True for a movie name the library may give: zero-ended within its buffer,
// not empty, without folder, "..", quote, angle bracket or control byte.
bool IsSafeMovieName(const char* name, std::size_t size);
