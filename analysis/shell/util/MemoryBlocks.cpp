/*
 * Manages zero-ended heap text through the caller's pointer variable. The functions that grow a
 * block measure its text with strlen, reallocate, write the new end and then store the address
 * back, so copies of the old pointer must not be used afterwards. A failed allocation ends the
 * process.
 */
#include "analysis/shell/util/MemoryBlocks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quorin
{

namespace
{

[[noreturn]] void OutOfMemory()
{
    std::fputs("quorin: out of memory\n", stderr);
    std::abort();
}

// Callers never test for a failed allocation: stop loudly instead of handing
// back a null block they would write through.
void* CheckedRealloc(void* block, std::size_t size)
{
    // The callers here ask for at least one byte, so a null result means failure and not an empty
    // block.
    void* grown = std::realloc(block, size);
    if (grown == nullptr)
        OutOfMemory();
    return grown;
}

} // namespace

char* AllocBlock(int n)
{
    const std::size_t size = static_cast<std::size_t>(n > 0 ? n : 0) + 1;
    void* block = std::calloc(size, 1);
    if (block == nullptr)
        OutOfMemory();
    return static_cast<char*>(block);
}

char* ResizeBlock(char** block, int n)
{
    // Bytes gained by growing are not zeroed, except byte n.
    const std::size_t size = static_cast<std::size_t>(n > 0 ? n : 0);
    char* resized = static_cast<char*>(CheckedRealloc(*block, size + 1));
    resized[size] = 0;
    *block = resized;
    return resized;
}

void FreeBlock(char** block)
{
    if (*block == nullptr)
        return;
    std::free(*block);
    *block = nullptr;
}

int AppendToBlock(const char* text, char** block)
{
    if (*block == nullptr)
        *block = AllocBlock(0);
    const std::size_t length = std::strlen(*block);
    if (text == nullptr || *text == 0)
        return static_cast<int>(length);
    const std::size_t added = std::strlen(text);
    // The new size comes from the text and not from the old block: "ab" in a 100-byte block plus
    // "cde" leaves 6 bytes. The added text must not lie inside the block, which may move here.
    char* grown = static_cast<char*>(CheckedRealloc(*block, length + added + 1));
    std::memcpy(grown + length, text, added + 1);
    *block = grown;
    return static_cast<int>(length + added + 1);
}

char* AppendCharsToBlock(const char* text, char** block, int n)
{
    if (*block == nullptr)
        *block = AllocBlock(0);
    const std::size_t length = std::strlen(*block);
    const std::size_t room = static_cast<std::size_t>(n > 0 ? n : 0);
    char* grown = static_cast<char*>(CheckedRealloc(*block, length + room + 1));
    std::size_t copied = 0;
    while (text != nullptr && copied < room && text[copied] != 0)
    {
        grown[length + copied] = text[copied];
        copied++;
    }
    grown[length + copied] = 0;
    *block = grown;
    return grown;
}

void CopyBytes(const void* source, void* destination, std::size_t n)
{
    // With n at 0 neither pointer is used.
    if (n > 0)
        std::memmove(destination, source, n);
}

} // namespace quorin
