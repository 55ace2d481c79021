#pragma once

#include "core/text/String.h"

#include <vector>

struct ScannerBinding;

// A scanner model of the reading settings: its name and the correction
// values handed to the engine (an even count).
struct ScannerModel
{
    String name;
    std::vector<int> corrections;
};

// The scanner models of the process, kept in "Scanners.txt": one model a
// line, "name;value;value...", the models of the first group before the
// first empty line.
class ScannerModels
{
public:
    // Replaces the list with the file's models; a file that does not open
    // leaves the list empty. No message either way.
    void Load(const String& path);
    // The file's text: the first group, an empty line, the others; CR LF.
    [[nodiscard]] bool Save(const String& path) const;
    void ReadText(const String& text);
    String WriteText() const;

    // Hands the selected model's corrections to the engine, when the
    // selection names a model.
    void ApplySelected(const ScannerBinding& engine) const;

    std::vector<ScannerModel> models;
    int selected = 0;        // the settings' "Modèle"
    int firstGroupCount = 0; // models before the first empty line
};

// The one list of the process, filled at start-up and written at exit.
ScannerModels& GetScannerModels();
