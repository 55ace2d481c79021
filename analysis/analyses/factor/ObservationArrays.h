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
inline constexpr int ArrayLabels = 4;
inline constexpr int ArrayFactorWork = 8;
// What the factor maps use; a scatter plot of two variables asks only for
// the coordinates (and the labels when it writes them).
inline constexpr int ArrayFactorMaps = ArrayCoordinates | ArrayLabels | ArrayFactorWork;

struct ObservationArrays
{
    int count = 0;
    int mode = 0;
    // ArrayTexts: two text arrays (their use lies with the classification).
    std::vector<std::string> texts;
    std::vector<std::string> secondTexts;
    // ArrayCoordinates: coordinates on five factors and the hidden flags.
    std::vector<std::array<double, 5>> coordinates;
    std::vector<std::int32_t> hidden;
    // ArrayLabels: a label text each.
    std::vector<std::string> labels;
    // ArrayFactorWork: the squared distances, a second integer array and a double array.
    std::vector<double> distances;
    std::vector<std::int32_t> second;
    std::vector<double> values;
    // Always: category codes and the excluded flags.
    std::vector<std::int32_t> codes;
    std::vector<std::int32_t> excluded;
};

ObservationArrays& Observations();
// Sizes the arrays of the mode bits for count observations (those already
// there are kept); zero-filled when made.
void AllocObservationArrays(int mode, int count);
void FreeObservationArrays();

} // namespace quorin
