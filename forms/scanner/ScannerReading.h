#pragma once

#include "core/text/String.h"
#include "core/text/Strings.h"

#include <vector>

class Question;
class ScannerItem;
class ScannerItems;
struct ScannerBinding;

// What reading a text zone needs of its form: the recognition kind of the
// form's first input object of the question (0 none, 1 printed text,
// 2 handwriting, 3 barcode) with that object's "ocr" text, and the study file.
class ScannerFieldSource
{
public:
    virtual ~ScannerFieldSource() = default;
    virtual int GetRecognitionKind(const Question& question, String& ocr) const = 0;
    virtual String GetStudyPath() const = 0;
};

// The thresholds and switches of one reading.
struct ScannerReadOptions
{
    int low = 20;             // "SeuilBas"
    int high = 95;            // "SeuilHaut"
    bool recogniseTexts = true; // "OCR"
};

// Measures one zone of the page through the engine (its results reset
// first). True when read, or when there is nothing to read; false when the
// engine could not measure it or its shape is unknown.
[[nodiscard]] bool ReadScannerItem(ScannerItem& item, int page, const ScannerReadOptions& options,
                                   const ScannerBinding& engine, const ScannerFieldSource& fields);
// Reads every zone in order and stops when failures reach the limit (-1:
// never): the question of the zone that reached it, else null.
Question* ReadScannerPage(ScannerItems& items, int page, const ScannerReadOptions& options, int failureLimit,
                          const ScannerBinding& engine, const ScannerFieldSource& fields);

// The code found for a scale zone's mark position (1 to 100).
int ScannerScaleCode(int position, int categories);

// Stores the answer of the zone at index in the observation. message gets
// the reason when the answer needs checking; false then. ignoreBadlyFilled
// is the setting "IgnorerMalRemplies".
bool ScannerItemToAnswer(const ScannerItems& items, int index, int observation, bool entryChecks,
                         bool ignoreBadlyFilled, String& message);
// The answers of one page: the page's questions are cleared, then answered
// zone by zone. Questions that need checking, with their messages, are
// appended once each. True when none does.
bool ScannerItemsToData(const ScannerItems& items, int observation, int page, bool entryChecks,
                        bool ignoreBadlyFilled, std::vector<Question*>& toCheck, Strings& messages);
