#pragma once

#include <string>

// Memory is low when the memory committed by all processes exceeds one and a
// half times the physical memory. False when the system does not tell.
bool MemoryIsLow();

// The same test over the text of /proc/meminfo (its "Committed_AS" and
// "MemTotal" lines).
bool MemoryIsLowIn(const std::string& meminfo);
