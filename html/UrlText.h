#pragma once

#include "core/io/File.h"

// The text functions of addresses, below every layer that writes pages.

// Splits a URL text. schemeAndHost gets "http://host" (empty when the text has
// no "scheme://"), path the part after the "/" that follows the host and port,
// up to a ":" followed by a digit; port the port after the host, else the one
// after that ":", else 0. Any out may be null. A text without "://" (a local
// path such as "C:\dir\f.txt") is all path.
void SplitURL(const String& text, String* schemeAndHost, File* path, int* port);

// The path part of a URL text (see SplitURL).
File GetURLPath(const String& text);

// The text lower-cased without accents, keeping only ASCII letters, digits
// and the characters ".", "&", "-" and "_".
File MakeUrlName(const String& text);
