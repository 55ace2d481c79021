#pragma once

#include "core/text/String.h"
#include "objects/results/ChartModels.h"
#include "shell/datafiles/ColourTables.h"

#include <memory>
#include <vector>

class InputStream;
class XMLReader;
class XMLWriter;

namespace platform
{
class Bitmap;
}

// A named colour palette of the catalogue.
struct Palette
{
    String name; // in the interface language
    ColourTable colours;
};

// A media folder of the catalogue, relative to the program folder.
struct MediaPath
{
    String folder;
    String title; // in the interface language
};

// The look of a web form: a row of the catalogue, or an inline text that
// begins with "<skin".
struct FormSkin
{
    String name;
    String image;      // "img"
    String commandBar; // "commandbar"
    String model;
    String css;
    String html;       // "codehtml"
    String background; // "bkgtalvek"
    int backgroundOffset = 0; // "offsetbkg"
    // Loaded on first use; null when the file is missing.
    std::shared_ptr<platform::Bitmap> loadedImage;
    std::shared_ptr<platform::Bitmap> loadedBackground;
    bool imageTried = false;
    bool backgroundTried = false;

    // Reads the skin element the reader stands on.
    void Read(XMLReader& reader);
    // False when the text is no skin element.
    [[nodiscard]] bool ReadInline(const String& text);
    // A named skin as its name alone; an unnamed one with its attributes that
    // are set and its HTML code; nothing for a skin with neither.
    void Write(XMLWriter& writer) const;
    // The name of a named skin, else the inline text of Write.
    String ToText() const;
};

inline bool IsInlineSkin(const String& text) { return text.Left(5) == "<skin"; }

// A pictogram set of the question controls.
struct Pictos
{
    String name;
    String image;
    String noChoice; // "nc"
    std::shared_ptr<platform::Bitmap> loadedImage;
    bool imageTried = false;

    // The name followed by 1 to 5 and ".png", then the "nc" image.
    std::vector<String> GetImageNames() const;
};

// What contenus.xml holds.
struct ContentsCatalogue
{
    std::vector<Palette> palettes;
    std::vector<MediaPath> mediaPaths;
    std::vector<GraphicModel> graphicModels;
    std::vector<FormSkin> skins;
    std::vector<Pictos> pictos;
};

// Appends what the file holds; names and titles in the language of the code.
// False, and nothing appended, without the XML declaration and the root element.
bool ReadContentsCatalogue(InputStream& input, const String& languageCode, ContentsCatalogue& catalogue);
