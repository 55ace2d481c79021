#pragma once

#include <cstddef>

// Heap text blocks: n usable bytes and one more that always holds 0, so a block
// of n bytes holds a zero-ended text of n characters. A block is owned by one
// pointer variable; the functions that move or free it take that variable's
// address and update it. Blocks come from malloc and go back through FreeBlock.
namespace quorin
{

// A zero-filled block of n + 1 bytes (a negative n counts 0).
char* AllocBlock(int n);
// Resizes to n + 1 bytes, keeping the contents up to the smaller size, puts 0
// at byte n and stores the new address in the variable.
char* ResizeBlock(char** block, int n);
// Frees the block and sets the variable to null; nothing when already null.
void FreeBlock(char** block);
// Appends the text; a null or empty text changes nothing and gives the current
// text length, else the new size (old length + appended length + 1). A null
// block variable is given a new block first.
int AppendToBlock(const char* text, char** block);
// Grows the block by n bytes and appends at most n characters of the text.
char* AppendCharsToBlock(const char* text, char** block, int n);
// Copies n bytes, source first; the ranges may overlap.
void CopyBytes(const void* source, void* destination, std::size_t n);

} // namespace quorin
