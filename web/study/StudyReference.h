#pragma once

#include <string>

// The answer references a study hands out: 16 characters, the 8 of the
// reference at the even places and, at the odd places, the first 8 decimal
// digits of their Adler-32 checksum, least significant first.

// The 16-character reference built on 8 characters.
std::string ExtendStudyReference(const std::string& eight);
// True when the text is such a reference (exact comparison).
bool IsStudyReference(const std::string& text);
