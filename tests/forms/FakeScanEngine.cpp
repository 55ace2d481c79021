/*
 * Stands in for the scan library with plain functions that answer from one shared FakeScanEngine
 * object. A test fills that object's tables and flags, hands the result of Binding() to the code
 * it checks, then reads the log and the last received values back. Zones are told apart by their
 * left edge alone, so two zones with the same left get the same answer. The object outlives a
 * test, which is why Reset() has to come before the next script is written.
 */
#include "FakeScanEngine.h"

#include <algorithm>
#include <cstring>

namespace formstest
{

namespace
{

FakeScanEngine& Fake()
{
    return FakeScanEngine::Get();
}

// The three darkness readers share this and differ in the logged name alone. With darkness holding
// 120 -> 55, a zone whose left is 120 returns 1 and sets fill to 55; a zone at 121 returns 0 and
// leaves fill as it was.
int32_t FakeBox(const char* name, const ScanRect* zone, int32_t* fill)
{
    Fake().log.push_back(std::string(name) + " " + std::to_string(zone->left));
    const auto found = Fake().darkness.find(zone->left);
    if (found == Fake().darkness.end())
        return 0;
    *fill = found->second;
    return 1;
}

int32_t FakeScanRect(const ScanRect* zone, int32_t* fill) { return FakeBox("ScanScanRect", zone, fill); }
int32_t FakeScanOval(const ScanRect* zone, int32_t* fill) { return FakeBox("ScanScanOval", zone, fill); }
int32_t FakeScanLine(const ScanRect* zone, int32_t* fill) { return FakeBox("ScanScanLine", zone, fill); }

// Writes at most length bytes and adds a closing zero when there is room. "AB" into 4 bytes writes
// A, B and 0 and leaves the fourth byte alone; "ABCD" into 4 bytes gets no zero. length must not
// be negative, since the cast would make it huge.
void FakeCopy(const std::string& text, char* buffer, int32_t length)
{
    const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(length));
    std::memcpy(buffer, text.data(), n);
    if (n < static_cast<std::size_t>(length))
        buffer[n] = 0;
}

int32_t FakeScanField(const ScanRect* zone, int32_t kind, int32_t characterClass, const ScanField* field, char* text,
                      int32_t textLength, char* uncertainty, int32_t uncertaintyLength)
{
    FakeScanEngine& f = Fake();
    f.log.push_back("ScanScanField " + std::to_string(zone->left));
    f.lastKind = kind;
    f.lastClass = characterClass;
    f.lastVariable = field->variable;
    f.lastOcr = field->ocr;
    const auto found = f.fields.find(zone->left);
    // A zone with no script reads as two empty texts and the call still returns 1, unlike the
    // darkness readers, which return 0.
    const FakeScanEngine::Field none;
    const FakeScanEngine::Field& read = found == f.fields.end() ? none : found->second;
    FakeCopy(read.text, text, textLength);
    FakeCopy(read.uncertainty, uncertainty, uncertaintyLength);
    return 1;
}

void FakeSetModelCorrection(int32_t count, const int32_t* values)
{
    Fake().log.push_back("ScanSetModelCorrection " + std::to_string(count));
    // Copies the values, so the caller's array may go away afterwards; it must hold at least count
    // entries.
    Fake().corrections.assign(values, values + count);
}

int32_t FakeFindFrame(const ScanRect*, int32_t)
{
    Fake().log.push_back("ScanFindFrame");
    return Fake().frameFound ? 1 : 0;
}
int32_t FakeGetBackground() { return Fake().background; }
int32_t FakeGetErr() { return Fake().error; }
int32_t FakeGetNativeSize() { return Fake().nativeSize; }
int32_t FakeGetScanCode(const ScanRect* box, int32_t* number, int32_t first)
{
    FakeScanEngine& f = Fake();
    f.log.push_back("ScanGetScanCode " + std::to_string(box->left) + " " + std::to_string(first));
    // Asks count() first because operator[] alone would add an entry for an unknown box. Such a
    // box gets the default Code: success with number 0.
    const FakeScanEngine::Code code = f.codes.count(box->left) ? f.codes[box->left] : FakeScanEngine::Code{};
    *number = code.number;
    // The failure code stays in error for FakeGetErr to return, and a later success does not clear
    // it.
    if (!code.ok)
        f.error = code.error;
    return code.ok ? 1 : 0;
}
int32_t FakeLoadImage(const char* path, int32_t)
{
    Fake().log.push_back(std::string("ScanLoadImage ") + path);
    const auto& l = Fake().loadable;
    return std::find(l.begin(), l.end(), std::string(path)) != l.end() ? 1 : 0;
}
void FakeSaveImage(const char* path)
{
    Fake().log.push_back(std::string("ScanSaveImage ") + path);
    Fake().saved.push_back(path);
}
void FakeClear() { Fake().log.push_back("ScanClear"); }
void FakeClearAll() { Fake().log.push_back("ScanClearAll"); }
int32_t FakeAcquire(int32_t, int32_t, int32_t, int32_t*, const ScanPoint*, int32_t)
{
    Fake().log.push_back("ScanAcquire");
    return 0;
}
void FakeSetForceSettings(uint8_t) { Fake().log.push_back("ScanSetForceSettings"); }
// Leaves the rectangle unchanged, so a mapped zone keeps the left edge by which the tables find
// it.
void FakeMapRect(ScanRect* out, const ScanRect* in) { *out = *in; }
int32_t FakeAdjust(ScanRect*, int32_t) { return 1; }

} // namespace

FakeScanEngine& FakeScanEngine::Get()
{
    // Built on the first call and then shared by the whole process, because the entry points are
    // plain functions with no argument that could carry an engine.
    static FakeScanEngine engine;
    return engine;
}

void FakeScanEngine::Reset()
{
    *this = FakeScanEngine{};
}

ScannerBinding FakeScanEngine::Binding() const
{
    ScannerBinding b;
    b.ScanScanRect = FakeScanRect;
    b.ScanScanOval = FakeScanOval;
    b.ScanScanLine = FakeScanLine;
    b.ScanScanField = FakeScanField;
    b.ScanSetModelCorrection = FakeSetModelCorrection;
    b.ScanFindFrame = FakeFindFrame;
    b.ScanGetBackground = FakeGetBackground;
    // Decided when Binding() runs, so exposeError has to be set before that; the other script
    // values are read at the time of each call.
    b.ScanGetErr = exposeError ? FakeGetErr : nullptr;
    b.ScanGetNativeSize = FakeGetNativeSize;
    b.ScanGetScanCode = FakeGetScanCode;
    b.ScanLoadImage = FakeLoadImage;
    b.ScanSaveImage = FakeSaveImage;
    b.ScanClear = FakeClear;
    b.ScanClearAll = FakeClearAll;
    b.ScanAcquire = FakeAcquire;
    b.ScanSetForceSettings = FakeSetForceSettings;
    b.ScanMapRect = FakeMapRect;
    b.ScanAdjustRect = FakeAdjust;
    return b;
}

} // namespace formstest
