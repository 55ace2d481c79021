#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Survey;

// The view of one observation handed to a data-entry hook library
// (forms/hooks/HookRecordLayout.h gives the layout). The program reads back
// only what it wrote, from its own list of entries and with the type codes it
// built, so a library that changes an offset, a type or the count can make it
// read nothing outside the block; the block is freed as a whole.
class HookRecord
{
public:
    // The record of observation o, every question of the survey in survey
    // order. Null when o is no observation of the survey.
    static std::unique_ptr<HookRecord> Build(const Survey& survey, int o);

    // The block to hand to the library.
    void* GetData() { return block.data(); }
    std::size_t GetSize() const { return block.size() * sizeof(std::uint64_t); }
    int GetObservation() const { return observation; }

    // Writes back into observation o each entry whose apply flag is not 0 and
    // whose value differs from the value built (arrays and texts by content),
    // and appends its question index to changed when given. A date is written
    // back plus 693,595; a code byte the library left alone keeps the
    // question's code, even one above 255.
    void Apply(Survey& survey, int o, std::vector<int>* changed);

private:
    struct Entry
    {
        int type = 0;
        int positions = 0;
        std::uint32_t payload = 0;  // offset of the array or text buffer, 0 for none
        std::uint32_t capacity = 0; // bytes of the array or text buffer, terminator excluded
        std::uint64_t builtValue = 0;
        std::string builtPayload;
    };

    HookRecord() = default;
    unsigned char* Bytes() { return reinterpret_cast<unsigned char*>(block.data()); }
    bool ApplyEntry(Survey& survey, int o, int i, const Entry& entry);

    std::vector<std::uint64_t> block; // 8-byte aligned
    std::vector<Entry> entries;
    int observation = -1;
};
