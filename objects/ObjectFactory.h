#pragma once

#include <memory>

class Object;
class ObjectSheet;

// Page objects made by kind bit (ObjectKind), for the sheets that create their
// default-style objects and read objects back. Each group of kinds registers
// its makers once at start-up (the programs and the tests call the group's
// Register…Kinds function); a kind with no maker makes nothing.
using ObjectMaker = std::unique_ptr<Object> (*)(ObjectSheet* sheet);

// Registers the maker of one kind; a later registration of the kind replaces
// it. A kind that is not a single bit is ignored. Returns the maker replaced.
ObjectMaker RegisterObjectKind(unsigned kind, ObjectMaker maker);

// A new object of the kind on the sheet; null when no maker is registered
// for it or the kind is not a single bit.
std::unique_ptr<Object> MakeObject(unsigned kind, ObjectSheet* sheet);

// Whether a maker is registered for the kind.
bool IsObjectKindRegistered(unsigned kind);
