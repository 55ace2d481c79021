#pragma once

#include <string>

// How X key symbols become the window layer's keys. Key symbols are passed
// as plain numbers, so that no X header is needed here.
namespace platform
{

// The virtual-key code of a key that is not a character (arrows, function
// keys, Enter, modifiers ...), or of a letter or digit key; 0 for others.
unsigned VirtualKeyOfKeySym(unsigned long keySym);
// The Unicode character a key symbol types, 0 for none.
unsigned UnicodeOfKeySym(unsigned long keySym);
// The byte of the current code page for a Unicode character, 0 when the code
// page has none.
unsigned char CodePageByteOf(unsigned codePoint);
// Text of the current code page as UTF-8 (bytes the code page leaves undefined are dropped).
std::string CodePageToUtf8(const std::string& text);
// The first character of UTF-8 text (0 when the text is empty or damaged).
unsigned FirstCodePoint(const std::string& utf8);
// The key (and whether it needs Shift) that types a code-page character on the
// reference layout of the window layer; false for characters with no key.
bool ReferenceKeyOf(unsigned char c, unsigned* virtualKey, bool* shift);

} // namespace platform
