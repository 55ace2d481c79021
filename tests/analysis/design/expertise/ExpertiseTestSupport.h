#pragma once

#include "analysis/design/expertise/ExpertiseOptions.h"
#include "analysis/design/expertise/ExpertiseReport.h"
#include "analysis/design/expertise/QuestionnaireEvaluation.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Regional.h"

#include <fstream>
#include <string>

// The expertise's options read from the program's own data file (or from a
// file of the test), the decimal point shown as '.', every run state cleared.
class ExpertiseSetupGuard
{
public:
    ExpertiseSetupGuard()
    {
        decimalComma = quorin::Display().decimalComma;
        quorin::Display().decimalComma = false;
        Reset();
    }
    ~ExpertiseSetupGuard()
    {
        Reset();
        quorin::Display().decimalComma = decimalComma;
    }
    static void Reset()
    {
        quorin::ExpertiseSetup() = quorin::ExpertiseSettings{};
        quorin::ExpertiseWording() = quorin::WordingCounts{};
        quorin::ExpertiseRunState() = quorin::ExpertiseRun{};
    }
    static std::string ShippedFile(const char* name) { return std::string(SUITE_SOURCE_DIR "/data/expertise/") + name; }
    // The shipped options file, read.
    static void UseShippedOptions()
    {
        quorin::ExpertiseSetup().optionsPath = ShippedFile("check.txt");
        quorin::ReadExpertiseOptions(false);
    }
    // An options file of the test's own (UTF-8 written as the program's bytes, CR LF).
    static void UseOptions(const std::string& path, const std::string& utf8)
    {
        std::ofstream out(path, std::ios::binary);
        const std::string bytes = quorin::FrenchText(utf8.c_str());
        for (char c : bytes)
        {
            if (c == '\n')
                out << '\r';
            out << c;
        }
        out.close();
        quorin::ExpertiseSetup().optionsPath = path;
        quorin::ReadExpertiseOptions(false);
    }

private:
    bool decimalComma = true;
};
