#pragma once

#include "script/study/ScannerLibrary.h"

#include <map>
#include <string>
#include <vector>

namespace formstest
{

// A scripted reading engine: answers per zone (by its left edge), a log of
// calls. One at a time; Reset() between tests.
struct FakeScanEngine
{
    struct Code
    {
        bool ok = true;
        int number = 0;
        int error = 0;
    };
    struct Field
    {
        std::string text;
        std::string uncertainty;
    };

    std::map<int, int> darkness;      // zone left -> darkness; a zone missing fails
    std::map<int, Field> fields;      // zone left -> texts read
    std::map<int, Code> codes;        // code box left -> reading
    bool frameFound = true;
    int background = 40;
    int error = 0;
    int nativeSize = 0;
    bool exposeError = true;          // false: the binding has no ScanGetErr
    std::vector<std::string> loadable; // image files ScanLoadImage accepts
    std::vector<std::string> log;
    std::vector<std::string> saved;    // paths given to ScanSaveImage
    std::vector<int> corrections;      // last ScanSetModelCorrection values
    int lastKind = -1, lastClass = -1;
    std::string lastVariable, lastOcr;

    static FakeScanEngine& Get();
    void Reset();
    // The binding whose entry points answer from this script.
    ScannerBinding Binding() const;
};

} // namespace formstest
