#pragma once

#include "core/containers/Array.h"
#include "core/persist/PropertyNumbers.h"
#include "core/text/String.h"
#include "core/text/Strings.h"

// The value encodings that the keyed text and the XML syntax share: items
// separated by single blanks, numbers as Variant writes them, bytes as hex pairs.
namespace PropertyValues
{
// The items of a value split at every blank; empty items are kept.
Strings SplitItems(const String& value);
// "n text": cut at the first blank, else at the first ';', else kept whole.
void SplitIntAndText(const String& value, int& number, String& text);
// Fills the destinations from the items in order; stops at the end of either.
// An empty item gives 0.
void ReadNumbers(const String& value, NumberDestinations destinations);
// The sources joined by blanks; a real equal to the missing value is an empty item.
String WriteNumbers(NumberSources sources);
// Each pair of hexadecimal digits gives one byte; pairs beyond size are
// ignored and an odd last digit is dropped. Returns the bytes stored.
int ReadBytes(const String& value, unsigned char* buffer, int size);
String WriteBytes(const unsigned char* bytes, int count);
// Face names travel with their blanks written as '_'.
String EncodeFaceName(const String& face);
String DecodeFaceName(const String& item);
// Flat x y x y ... coordinates; a last lone coordinate is dropped.
void ReadCoordinates(const String& value, Array<int>& coordinates);
bool IsDecimalInteger(const String& item);
} // namespace PropertyValues
