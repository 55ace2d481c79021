#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The per-observation work arrays that the factorial, classification and
// numeric-class analyses share, sized by the open survey's observation
// count and kept until freed.
namespace quorin
{

inline constexpr int ArrayTexts = 1;
inline constexpr int ArrayCoordinates = 2;

struct ObservationArrays
{
    int count = 0;
    int mode = 0;
    // Bit 1: two text arrays (their use lies with the classification).
    std::vector<std::string> texts;
    std::vector<std::string> secondTexts;
    // Bit 2: labels, coordinates on five factors, squared distances, hidden flags.
    std::vector<std::string> labels;
    std::vector<std::array<double, 5>> coordinates;
    std::vector<double> distances;
    std::vector<std::int32_t> hidden;
    // Always: category codes, a second integer array, a double array and the excluded flags.
    std::vector<std::int32_t> codes;
    std::vector<std::int32_t> second;
    std::vector<double> values;
    std::vector<std::int32_t> excluded;
};

ObservationArrays& Observations();
// Sizes the arrays of the mode bits for count observations (those already
// there are kept); zero-filled when made.
void AllocObservationArrays(int mode, int count);
void FreeObservationArrays();

} // namespace quorin
