#pragma once

#include "core/text/String.h"
#include "platform/sys/DynamicLibrary.h"

class CompoundObject;

// The outside compound-table editor, loaded from the Modules folder when
// made and released with it.
class TabcompLibrary
{
public:
    TabcompLibrary();

    // Whether the library and its entry were found.
    bool IsAvailable() const { return entry != nullptr; }
    // Hands the card's definition to the editor; the card reads the answer
    // back only when the editor changed it and its text is a whole compound
    // definition. True when the card changed.
    bool Edit(CompoundObject& card, const String& databasePath) const;
    // The buffer's size for a definition of that length.
    static std::size_t Capacity(std::size_t length);

private:
    platform::DynamicLibrary library;
    void* entry = nullptr;
};
