#pragma once

#include "sheets/SheetServices.h"

#include <string>

// What the form benchmarks share: sheet settings without smoothing and a
// category list "modalite 1;modalite 2;…".
class BenchFormSettings : public SheetSettings
{
public:
    bool UsesSmoothing() const override { return false; }
    int GetLastFormNumber() const override { return 128; }
    void SetLastFormNumber(int) override {}
    int GetJpegQuality() const override { return 80; }
};

inline std::string BenchCategories(int count)
{
    std::string labels;
    for (int i = 0; i < count; ++i)
        labels += (i ? ";modalite " : "modalite ") + std::to_string(i + 1);
    return labels;
}
