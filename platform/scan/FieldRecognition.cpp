#include "platform/scan/FieldRecognition.h"

#include "platform/scan/ScanApi.h"

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>
#include <zbar.h>

#include <dlfcn.h>

#include <algorithm>
#include <vector>

namespace platform
{

namespace
{

// White added around a cut-out zone: the recognisers read badly at the edge.
constexpr int FieldRecognitionPadding = 16;
// A printed frame around the field is left out by this share of the zone's smaller side.
constexpr double FieldRecognitionBorderShare = 0.12;

ScanRectangle FieldRecognitionInner(const ScanRectangle& zone, bool border)
{
    if (!border)
        return zone;
    const int side = std::min(zone.right - zone.left, zone.bottom - zone.top);
    const int margin = std::max(2, static_cast<int>(side * FieldRecognitionBorderShare));
    return {zone.left + margin, zone.top + margin, zone.right - margin, zone.bottom - margin};
}

// The zone cut out of the page onto white paper with a margin.
GreyPage FieldRecognitionCut(const GreyPage& page, const ScanRectangle& zone)
{
    GreyPage cut;
    const int w = zone.right - zone.left, h = zone.bottom - zone.top;
    if (w <= 0 || h <= 0)
        return cut;
    cut.dpi = page.dpi;
    cut.Reset(w + 2 * FieldRecognitionPadding, h + 2 * FieldRecognitionPadding, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const int px = zone.left + x, py = zone.top + y;
            if (px >= 0 && py >= 0 && px < page.width && py < page.height)
                cut.pixels[static_cast<std::size_t>(y + FieldRecognitionPadding) * cut.width + x +
                           FieldRecognitionPadding] = page.At(px, py);
        }
    return cut;
}

// Fewer dark pixels than this, once specks are gone, is an empty field.
constexpr int FieldRecognitionLeastInk = 24;

// Takes off the dark pixels with no dark neighbour (scanner specks, which the
// text engine would read as letters) and tells whether ink is left.
bool FieldRecognitionCleanInk(GreyPage& cut)
{
    std::vector<std::size_t> specks;
    int ink = 0;
    for (int y = 0; y < cut.height; ++y)
        for (int x = 0; x < cut.width; ++x)
        {
            if (!cut.IsDark(x, y))
                continue;
            bool alone = true;
            for (int dy = -1; dy <= 1 && alone; ++dy)
                for (int dx = -1; dx <= 1 && alone; ++dx)
                    alone = (dx == 0 && dy == 0) || !cut.IsDark(x + dx, y + dy);
            if (alone)
                specks.push_back(static_cast<std::size_t>(y) * cut.width + x);
            else
                ++ink;
        }
    for (std::size_t at : specks)
        cut.pixels[at] = 255;
    return ink >= FieldRecognitionLeastInk;
}

bool FieldRecognitionBarcode(const GreyPage& cut, FieldReading& reading)
{
    zbar::ImageScanner scanner;
    scanner.set_config(zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 1);
    zbar::Image image(static_cast<unsigned>(cut.width), static_cast<unsigned>(cut.height), "Y800",
                      cut.pixels.data(), cut.pixels.size());
    if (scanner.scan(image) <= 0)
        return false;
    for (auto symbol = image.symbol_begin(); symbol != image.symbol_end(); ++symbol)
    {
        reading.text = symbol->get_data();
        reading.uncertainty.assign(reading.text.size(), ' ');
        image.set_data(nullptr, 0);
        return !reading.text.empty();
    }
    image.set_data(nullptr, 0);
    return false;
}

} // namespace

struct FieldRecogniser::TextEngine
{
    tesseract::TessBaseAPI api;
};

FieldRecogniser::FieldRecogniser() = default;
FieldRecogniser::~FieldRecogniser()
{
    if (textEngine)
        textEngine->api.End();
}

char FieldRecognitionByte(const char* utf8)
{
    const auto* b = reinterpret_cast<const unsigned char*>(utf8);
    if (b[0] < 0x80)
        return static_cast<char>(b[0]);
    // Two-byte sequences up to U+00FF are the Latin-1 letters.
    if ((b[0] == 0xC2 || b[0] == 0xC3) && (b[1] & 0xC0) == 0x80)
        return static_cast<char>(((b[0] & 0x03) << 6) | (b[1] & 0x3F));
    return '?';
}

const char* FieldRecognitionCharacters(int characterClass)
{
    switch (characterClass)
    {
    case SCAN_CLASS_NUMBER:
        return "0123456789+-.,";
    case SCAN_CLASS_CODE:
        return "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    case SCAN_CLASS_DATE:
        return "0123456789/-.";
    default:
        return "";
    }
}

// The text engine splits its work between threads that wait for each other
// at every step: on a busy machine they wait far longer than they work. With
// dynamic adjustment the thread runtime gives it only the cores that are idle.
// The runtime comes with the text engine; without it nothing is changed.
namespace
{
void FieldRecognitionAdjustThreads()
{
    using SetDynamic = void (*)(int);
    if (auto set = reinterpret_cast<SetDynamic>(dlsym(RTLD_DEFAULT, "omp_set_dynamic")))
        set(1);
}
} // namespace

// French and English models, French alone or English alone: the first that loads.
bool FieldRecogniser::StartText()
{
    if (textStarted)
        return textEngine != nullptr;
    textStarted = true;
    FieldRecognitionAdjustThreads();
    auto engine = std::make_unique<TextEngine>();
    for (const char* languages : {"fra+eng", "fra", "eng"})
        if (engine->api.Init(nullptr, languages, tesseract::OEM_LSTM_ONLY) == 0)
        {
            engine->api.SetVariable("debug_file", "/dev/null");
            textEngine = std::move(engine);
            return true;
        }
    return false;
}

bool FieldRecogniser::ReadText(const GreyPage& cut, int kind, int characterClass, FieldReading& reading)
{
    if (!StartText())
        return false;
    tesseract::TessBaseAPI& api = textEngine->api;
    api.SetPageSegMode(tesseract::PSM_SINGLE_LINE);
    api.SetVariable("tessedit_char_whitelist", FieldRecognitionCharacters(characterClass));
    api.SetImage(cut.pixels.data(), cut.width, cut.height, 1, cut.width);
    api.SetSourceResolution(cut.dpi);
    if (api.Recognize(nullptr) != 0)
        return false;
    std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    if (it)
        do
        {
            std::unique_ptr<char[]> symbol(it->GetUTF8Text(tesseract::RIL_SYMBOL));
            if (!symbol || symbol[0] == 0)
                continue;
            if (it->IsAtBeginningOf(tesseract::RIL_WORD) && !reading.text.empty())
            {
                reading.text += ' ';
                reading.uncertainty += ' ';
            }
            // Handwriting has no recogniser of its own: every character of it
            // is doubtful, for the operator to check on the scanner form.
            const bool doubtful = kind == SCAN_KIND_HANDWRITING || it->Confidence(tesseract::RIL_SYMBOL) < DoubtfulBelow;
            reading.text += FieldRecognitionByte(symbol.get());
            reading.uncertainty += doubtful ? '-' : ' ';
        } while (it->Next(tesseract::RIL_SYMBOL));
    api.Clear();
    return !reading.text.empty();
}

bool FieldRecogniser::Read(const GreyPage& page, const ScanRectangle& zone, int kind, int characterClass, bool border,
                           FieldReading& reading)
{
    reading = FieldReading{};
    if (page.IsEmpty())
        return false;
    GreyPage cut = FieldRecognitionCut(page, FieldRecognitionInner(zone, border));
    if (cut.IsEmpty() || !FieldRecognitionCleanInk(cut))
        return false;
    if (kind == SCAN_KIND_BARCODE)
        return FieldRecognitionBarcode(cut, reading);
    return ReadText(cut, kind, characterClass, reading);
}

} // namespace platform
