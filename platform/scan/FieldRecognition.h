#pragma once

#include "platform/scan/GreyPage.h"
#include "platform/scan/PageFrame.h"

#include <memory>
#include <string>

namespace platform
{

// What a field of a scanned page reads as: the text as 8-bit characters
// (Latin letters as windows-1252 has them, '?' for any other) and, per
// character, '-' where the reading is doubtful and ' ' where it is sure.
struct FieldReading
{
    std::string text;
    std::string uncertainty;
};

// Text and barcode recognition of a zone of a grey page. The text engine is
// started at the first text field and kept for the following ones.
class FieldRecogniser
{
public:
    FieldRecogniser();
    ~FieldRecogniser();
    FieldRecogniser(const FieldRecogniser&) = delete;
    FieldRecogniser& operator=(const FieldRecogniser&) = delete;

    // kind and characterClass as ScanScanField takes them; zone in page
    // pixels. False when nothing was read (the reading is then empty).
    bool Read(const GreyPage& page, const ScanRectangle& zone, int kind, int characterClass, bool border,
              FieldReading& reading);

    // Below this confidence (0 to 100) a character is doubtful.
    static constexpr float DoubtfulBelow = 70.0f;

private:
    bool ReadText(const GreyPage& zone, int kind, int characterClass, FieldReading& reading);
    bool StartText();

    struct TextEngine;
    std::unique_ptr<TextEngine> textEngine;
    bool textStarted = false;
};

// A UTF-8 character as one windows-1252 byte ('?' outside its Latin-1 part).
// The module links no text library of the program's, so it converts here.
char FieldRecognitionByte(const char* utf8);

// The characters a character class of ScanScanField allows; empty for any text.
const char* FieldRecognitionCharacters(int characterClass);

} // namespace platform
