#pragma once

#include <cstddef>

// Bytes from the system's random source, drawn a block at a time per thread:
// names and references of every page need a few, and one system call per
// byte was a measurable part of a page. A forked child draws its own block.
// False only when the system gives none.
bool FillRandomBytes(void* target, std::size_t size);
