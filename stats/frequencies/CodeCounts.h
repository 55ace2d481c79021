#pragma once

#include <cstdint>
#include <vector>

class Question;

// Whole-column counts of closed answers held as one-byte codes, for the
// counting loops of tables with every record counted at weight one: one pass
// over the codes with no call per record.

// How many of the first n observations hold each code 0 to 255 at the
// question's first position (a code beyond the categories keeps its own
// entry). False when the question is not closed or its codes are wider than
// a byte.
bool CountFirstCodes(const Question& question, int n, std::uint64_t counts[256]);

// The same for the pairs of first codes of two questions: counts[a * 256 + b].
bool CountFirstCodePairs(const Question& a, const Question& b, int n, std::vector<std::uint32_t>& counts);

// A code as the counting loops read it: 0 outside the question's categories.
int CountedCode(const Question& question, int code);
