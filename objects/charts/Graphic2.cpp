/*
 * Collects series and points for charts that an outside library draws, turns them into an XML
 * description and shows what the library sends back. Points are added first, then WriteDescription
 * is called, and Layout then fills in a size and calls the virtual Render. GraphicDundas asks the
 * library for a BMP and decodes it into the bitmap that Paint draws. GraphicFlash asks for a movie
 * name and its data, which go to a player window or to a page script. The description survives a
 * layout, so a new size needs no new points.
 */
#include "objects/charts/Graphic2.h"

#include "objects/charts/ChartLibrary.h"
#include "ui/draw/DC.h"
#include "ui/texts/Translation.h"
#include "html/HTMLOutputStream.h"

#include "core/io/OutputStream.h"
#include "core/text/NumberText.h"
#include "core/xml/XMLWriter.h"
#include "platform/image/Bitmap.h"
#include "platform/sys/KnownFolders.h"
#include "platform/win/Windows.h"
#include "core/io/FileSystem.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace
{

constexpr std::size_t FlashDataSize = 32768;
constexpr std::size_t FlashNameSize = 32;
constexpr const char* FlashMovieFolder = "charts/swf";

// The low byte comes first, so 0x0000FF gives 255,0,0 and 0xFF0000 gives 0,0,255.
String DescriptionColour(int colour)
{
    return IntegerText(colour & 0xFF) + "," + IntegerText((colour >> 8) & 0xFF) + "," +
           IntegerText((colour >> 16) & 0xFF);
}

// Without a table the name goes into the description as it is.
String DescriptionName(const String& name, const Translation* table)
{
    String translated = name;
    if (table)
        translated = table->Translate(name);
    return translated;
}

// Replaces the placeholder of one attribute, found as name="%s".
void FillDescriptionPlaceholder(String& text, const char* attribute, int value)
{
    const String placeholder = String(attribute) + "=\"%s\"";
    const int at = text.FindText(placeholder);
    // A text without the placeholder, such as an empty description, stays unchanged.
    if (at < 0)
        return;
    text = text.Left(at) + attribute + "=\"" + IntegerText(value) + "\"" + text.MidToEnd(at + placeholder.GetLength());
}

// Reads count bytes, at most four, with the lowest byte first, so it starts at the last one: 28 00
// 00 00 in hexadecimal gives 40. It checks no bounds; the caller must know that the bytes exist.
std::uint32_t ReadBmpUnsigned(const unsigned char* bytes, std::size_t at, int count)
{
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

// One counter serves all Flash charts of the program, so player windows under the same parent get
// different ids, starting at 1.
int NextFlashControlId()
{
    static int counter = 0;
    return ++counter;
}

} // namespace

Graphic2::Graphic2() = default;

Graphic2::~Graphic2() = default;

void Graphic2::Layout(DC& dc)
{
    Graphic::Layout(dc);
    plot = {0, 0, rect.Width(), 0};
    // The component may grow here, so the square below is taken from the width found afterwards.
    EnsureWidth(200);
    rect.bottom = rect.top + rect.Width();
    plot = {0, 0, rect.Width(), rect.Height()};
    // The old result goes first, so a Render that gives up leaves no picture or data of an earlier
    // size behind. Both calls reach the derived class.
    ReleaseRendering();
    Render(fixedWidth != 0 ? fixedWidth : plot.Width(), fixedHeight != 0 ? fixedHeight : plot.Height());
}

void Graphic2::ReleaseRendering()
{
    renderBuffer.clear();
    // Clearing keeps the memory reserved; this asks for it to be given back, which matters for a
    // buffer that can hold a whole picture.
    renderBuffer.shrink_to_fit();
}

void Graphic2::Render(int, int) {}

// Names are translated while they are added, so descriptionTranslation must be set before. The
// title belongs to the chart, not to the series: the last one given wins.
void Graphic2::AddSeries(const String& name, const String& title)
{
    seriesNames.AddString(DescriptionName(name, descriptionTranslation));
    chartTitle = title;
}

// Adds one entry to each of the three lists, because WriteDescription finds a point's name, value
// and colour by the same index.
void Graphic2::AddPoint(const String& name, double value, int colour, int formatColour)
{
    pointNames.AddString(DescriptionName(name, descriptionTranslation));
    AddValue(value);
    AddCellColour(colour, formatColour);
}

// Attributes are given before the call that writes their element, so width and height belong to
// chart and not to root. The order of the calls is therefore part of the format.
void Graphic2::WriteDescription()
{
    description.Clear();
    BufferOutputStream buffer(description);
    XMLWriter writer(buffer, false, false);
    auto writePoint = [&](const String& name, int i) {
        const double v = ValueAt(i);
        writer.SetAttributeString("name", name);
        // A missing value is written as 0, so the library cannot tell it from a real zero.
        writer.SetAttributeDouble("values", IsMissingValue(v) ? 0.0 : v);
        writer.SetAttributeString("color", DescriptionColour(ColourOf(i, 0)));
        writer.WriteEmptyElement("point");
    };
    writer.BeginElement("root");
    // The size is not known yet; DescriptionForSize puts numbers in place of these two texts at
    // each rendering.
    writer.SetAttributeText("width", "%s");
    writer.SetAttributeText("height", "%s");
    writer.BeginElement("chart");
    writer.BeginElement("series");
    const int seriesCount = seriesNames.GetCount(), pointCount = pointNames.GetCount();
    if (seriesCount >= 2)
    {
        // Points lie series after series, and each series must have the same number of them in the
        // same order. The output is turned round: an inner series element stands for a point name
        // and its points carry the series names. With 2 series and 6 points perSeries is 3, so the
        // first element takes points 0 and 3, the second 1 and 4. Without points perSeries is 0
        // and the loop does not run.
        const int perSeries = pointCount / seriesCount;
        for (int h = 0; h < perSeries; ++h)
        {
            writer.SetAttributeString("name", pointNames.GetAt(h));
            writer.SetAttributeString("format", chartTitle);
            writer.BeginElement("series");
            writer.BeginElement("points");
            for (int i = h; i < pointCount; i += perSeries)
                writePoint(seriesNames.GetAt(i / perSeries), i);
            writer.EndElement();
            writer.EndElement();
        }
    }
    else if (seriesCount == 1)
    {
        writer.SetAttributeString("name", seriesNames.GetAt(0));
        writer.SetAttributeString("format", chartTitle);
        writer.BeginElement("series");
        writer.BeginElement("points");
        for (int i = 0; i < pointCount; ++i)
            writePoint(pointNames.GetAt(i), i);
        writer.EndElement();
        writer.EndElement();
    }
    writer.EndElement();
    writer.SetAttributeInt("legends", showLegends ? 1 : 0);
    writer.SetAttributeInt("names", showNames ? 1 : 0);
    writer.SetAttributeInt("values", showValues ? 1 : 0);
    writer.SetAttributeInt("valuesi", valuesShown ? 1 : 0);
    writer.WriteEmptyElement("display");
    writer.EndElement();
    writer.BeginElement("talvek");
    writer.SetAttributeString("name", font.face);
    writer.SetAttributeInt("size", font.size);
    writer.SetAttributeInt("style", font.style);
    writer.SetAttributeInt("color", textColour);
    if (backgroundColour != -1)
        writer.SetAttributeInt("bkcolor", backgroundColour);
    writer.WriteEmptyElement("font");
    writer.SetAttributeBool("style", relief);
    writer.SetAttributeBool("gradings", gradings);
    writer.SetAttributeBool("grid", grid);
    writer.SetAttributeBool("filled", filled);
    writer.SetAttributeInt("lineWidth", lineWidth);
    writer.WriteEmptyElement("options");
    // The limits are written as a pair; one alone has no effect.
    if (!IsMissingValue(limitMin) && !IsMissingValue(limitMax))
    {
        writer.SetAttributeInt("fix", 1);
        writer.SetAttributeDouble("min", limitMin);
        writer.SetAttributeDouble("max", limitMax);
        writer.WriteEmptyElement("limits");
    }
    if (!IsMissingValue(targetValue))
    {
        writer.SetAttributeInt("enable", 1);
        writer.SetAttributeDouble("value", targetValue);
        writer.SetAttributeInt("color", targetColour);
        writer.WriteEmptyElement("target");
    }
    if (dualDifference || dualTwoParts)
    {
        // The difference wins when both dual options are on. A split of 0 is left out of the
        // description.
        writer.SetAttributeInt("mode", dualDifference ? 1 : 2);
        if (dualSplit != 0)
            writer.SetAttributeInt("median", dualSplit);
        writer.WriteEmptyElement("dual");
    }
    if (!paletteColours.empty())
    {
        String joined;
        for (const int colour : paletteColours)
        {
            // The space separates the colours, since commas already separate the channels: two
            // entries give a text like 255,0,0 0,255,0.
            if (!joined.IsEmpty())
                joined += " ";
            joined += DescriptionColour(colour);
        }
        writer.SetAttributeInt("mode", paletteMode);
        writer.SetAttributeBool("continuous", paletteContinuous);
        writer.SetAttributeString("colors", joined);
        writer.WriteEmptyElement("colors");
    }
    writer.EndElement();
    writer.EndElement();
    // From here on the description is the only holder of the points. Calling this again before new
    // series and points are added would write a description without them.
    seriesNames.RemoveAll();
    pointNames.RemoveAll();
    values.clear();
    colours.clear();
}

String Graphic2::DescriptionForSize(int width, int height) const
{
    // Works on a copy, so the stored description keeps its placeholders for the next size.
    String text = description;
    FillDescriptionPlaceholder(text, "width", width);
    FillDescriptionPlaceholder(text, "height", height);
    return text;
}

std::shared_ptr<platform::Bitmap> DecodeChartBmp(const unsigned char* bytes, std::size_t size, int width, int height)
{
    // The BMP file header takes 14 bytes and the information header 40, so the pixels are expected
    // at byte 54. The size test below also covers the header fields read later, which end before
    // that byte.
    constexpr std::size_t pixelsAt = 54;
    if (!bytes || width <= 0 || height <= 0 || size < pixelsAt)
        return nullptr;
    // Counted in 64 bits because the product can pass 32 bits: 32768 by 32768 pixels of 4 bytes
    // are exactly 2 to the power 32, which would wrap to 0 and pass the size test.
    const std::uint64_t pixelBytes = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4;
    if (pixelsAt + pixelBytes > size)
        return nullptr;
    if (ReadBmpUnsigned(bytes, 14, 4) < 40)
        return nullptr;
    // Width and height are signed in the format; a negative height means that the rows run from
    // top to bottom.
    const auto bmpWidth = static_cast<std::int32_t>(ReadBmpUnsigned(bytes, 18, 4));
    const auto bmpHeight = static_cast<std::int32_t>(ReadBmpUnsigned(bytes, 22, 4));
    const std::uint32_t bits = ReadBmpUnsigned(bytes, 28, 2), compression = ReadBmpUnsigned(bytes, 30, 4);
    if (bmpWidth != width || (bmpHeight != height && bmpHeight != -height) || bits != 32 ||
        (compression != 0 && compression != 3))
        return nullptr;
    auto bitmap = platform::Bitmap::Create(width, height);
    if (!bitmap)
        return nullptr;
    const bool bottomUp = bmpHeight > 0;
    for (int y = 0; y < height; ++y)
    {
        // A bottom-up image stores its last row first: with height 3, row 0 of the picture is row
        // 2 of the file. Rows of 4-byte pixels need no padding.
        const std::size_t row = pixelsAt + static_cast<std::size_t>(bottomUp ? height - 1 - y : y) * width * 4;
        for (int x = 0; x < width; ++x)
        {
            const unsigned char* p = bytes + row + static_cast<std::size_t>(x) * 4;
            // The file holds blue, green, red and a fourth byte. That byte is ignored and the
            // pixel made opaque.
            bitmap->SetPixel(x, y, 0xFF000000u | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0]);
        }
    }
    return bitmap;
}

bool IsSafeMovieName(const char* name, std::size_t size)
{
    // The search for the zero stops at the buffer's end, so a name that fills the buffer without
    // one is refused and not read past.
    const void* end = std::memchr(name, 0, size);
    if (!end || end == name)
        return false;
    const std::size_t length = static_cast<std::size_t>(static_cast<const char*>(end) - name);
    for (std::size_t i = 0; i < length; ++i)
    {
        // As plain char, bytes from 128 up could be negative and would fall under the control byte
        // test.
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 32 || c == 127 || c == '/' || c == '\\' || c == '\'' || c == '"' || c == '<' || c == '>')
            return false;
        // Single dots pass: bar.3 is accepted and bar..3 is not.
        if (c == '.' && i + 1 < length && name[i + 1] == '.')
            return false;
    }
    return true;
}

void GraphicDundas::ReleaseRendering()
{
    Graphic2::ReleaseRendering();
    picture.reset();
}

// Each early return leaves picture empty, and the component keeps the square that Layout gave it.
void GraphicDundas::Render(int width, int height)
{
    const ChartGetImageEntry getImage = GetChartLibrary().getImage;
    if (!getImage || width <= 0 || height <= 0 || width > ChartLibraryMaximumSide || height > ChartLibraryMaximumSide)
        return;
    // Exactly the size DecodeChartBmp needs: 4 bytes per pixel and 54 of headers, so 200 by 200
    // takes 160054 bytes. The side limit tested above keeps this below 270 million.
    const std::uint64_t size = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4 + 54;
    renderBuffer.assign(static_cast<std::size_t>(size), 0);
    const String text = DescriptionForSize(width, height);
    if (!getImage(modelName.GetText(), text.GetText(), libraryOptions.GetText(), renderBuffer.data(),
                  renderBuffer.size(), "bmp"))
        return;
    picture = DecodeChartBmp(renderBuffer.data(), renderBuffer.size(), width, height);
    if (!picture)
        return;
    // The picture can have a fixed size other than the square, so component and plot follow it,
    // but only once decoding has succeeded.
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    plot = {0, 0, width, height};
}

// The base's Paint is not called, so labels added to the chart do not appear over the picture.
void GraphicDundas::Paint(DC& dc)
{
    if (picture)
        dc.DrawImageRect(*picture, PlotOnPage());
}

// Every layout comes through here and takes the player window away; ShowInWindow has to be called
// again to bring it back. movieName keeps its old value, but without chartData no window is made
// from it.
void GraphicFlash::ReleaseRendering()
{
    Graphic2::ReleaseRendering();
    chartData.Clear();
    player.Destroy();
}

void GraphicFlash::Render(int width, int height)
{
    const ChartGetFlashEntry getFlash = GetChartLibrary().getFlash;
    if (!getFlash)
        return;
    renderBuffer.assign(FlashDataSize, 0);
    char name[FlashNameSize];
    std::memset(name, 0, sizeof name);
    const String text = DescriptionForSize(width, height);
    if (!getFlash(modelName.GetText(), text.GetText(), libraryOptions.GetText(),
                  reinterpret_cast<char*>(renderBuffer.data()), renderBuffer.size(), name, sizeof name))
        return;
    // Data that fills the whole buffer has no zero byte; then the full buffer length is taken.
    const void* zero = std::memchr(renderBuffer.data(), 0, renderBuffer.size());
    const std::size_t length = zero ? static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - renderBuffer.data())
                                    : renderBuffer.size();
    chartData = String::FromBytes(reinterpret_cast<const char*>(renderBuffer.data()), static_cast<int>(length));
    // The name is read as a text only after the check has found its ending zero. A refused name
    // leaves movieName empty, and ShowInWindow then makes no window.
    movieName = IsSafeMovieName(name, sizeof name) ? String(name) + ".swf" : String();
}

// The player window shows the movie, so nothing is drawn on the page itself.
void GraphicFlash::Paint(DC&) {}

void GraphicFlash::ShowInWindow(platform::HWND parent, int scrollX, int scrollY)
{
    const platform::HWND existing = player.GetSafeHwnd();
    // A player made for another parent cannot be reused; it is destroyed and made again below.
    if (existing && platform::GetParent(existing) != parent)
        player.Destroy();
    if (!player.GetSafeHwnd() && !movieName.IsEmpty() && !chartData.IsEmpty())
    {
        // From component to window coordinates: a component at 100 with the view scrolled by 30
        // gives 70. This is worked out only when the window is made; later calls do not move it.
        platform::Rect where = plot;
        where.Offset(rect.left - scrollX, rect.top - scrollY);
        if (player.Create(where, parent, NextFlashControlId()))
        {
            player.SetMovie(String(platform::GetProgramFolder().c_str()) + "/" + FlashMovieFolder + "/" + movieName);
            player.SetVariables("&dataXML=" + chartData);
        }
    }
    if (player.GetSafeHwnd())
    {
        // Runs on every call, so an existing player starts its movie again too.
        player.Stop();
        player.Play();
    }
}

String GraphicFlash::WriteImage(HTMLOutputStream& html, const String& baseFile, int, bool, int, int)
{
    const String dataFile = baseFile + ".xml";
    // Mode x makes fopen fail when the file exists, so an earlier data file is kept. The script
    // below refers to the file either way.
    if (!chartData.IsEmpty())
        if (std::FILE* file = std::fopen(ToNativePath(dataFile).c_str(), "wbx"))
        {
            std::fwrite(chartData.GetText(), 1, static_cast<std::size_t>(chartData.GetLength()), file);
            std::fclose(file);
        }
    // Both kinds of slash count, so out/chart.xml becomes chart.xml in the script.
    const int slash = std::max(dataFile.FindLastChar('/'), dataFile.FindLastChar('\\'));
    html.WriteTagWithAttributes("script", "type=\"text/javascript\"", true);
    html.WriteRaw("AC_RunContent('/" + String(FlashMovieFolder) + "/" + movieName + "', " +
                  IntegerText(plot.Width()) + ", " + IntegerText(plot.Height()) + ", true, '&dataURL=" +
                  dataFile.MidToEnd(slash + 1) + "');\r\n");
    html.WriteTag("/script", true);
    // No picture was saved, which the empty path tells the caller.
    return String();
}
