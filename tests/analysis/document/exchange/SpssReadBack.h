#pragma once

#include <string>
#include <utility>
#include <vector>

// What ReadStat itself finds in a .sav file, read without the program's
// adapter, so that the exchange tests check the file and not our reader.
struct SpssReadBack
{
    struct Variable
    {
        std::string name;
        std::string label;
        std::string format;
        int missingCount = 0;
        double firstMissing = 0;
        std::vector<std::pair<double, std::string>> labels;
        std::string labelSet;
        bool text = false;
        int measure = 0; // 0 unknown, 1 nominal, 2 ordinal, 3 scale
    };
    std::vector<Variable> variables;
    std::string fileLabel;
    int rows = -1;
    // cells[row][variable]: numbers as text ("." for system-missing), strings as they are.
    std::vector<std::vector<std::string>> cells;
    bool ok = false;
};

SpssReadBack ReadSpssBack(const std::string& path);

// Writes a small .sav through ReadStat itself: for fixtures of the import.
struct SpssFixtureVariable
{
    std::string name = {};
    std::string label = {};
    int width = 0; // 0 numeric
    std::string format = "F8.0";
    std::vector<std::pair<double, std::string>> labels = {};
    std::vector<std::pair<std::string, std::string>> textLabels = {};
    std::vector<double> missing = {};
    // Declared missing ranges, -HUGE_VAL for LO and HUGE_VAL for HI.
    std::vector<std::pair<double, double>> missingRanges = {};
};
// Values: numbers as text ("." system-missing) or strings.
bool WriteSpssFixture(const std::string& path, const std::vector<SpssFixtureVariable>& variables,
                      const std::vector<std::vector<std::string>>& rows, const std::string& fileLabel = "");
