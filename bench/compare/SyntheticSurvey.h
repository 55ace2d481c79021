#pragma once

#include <cstdint>
#include <memory>
#include <string>

class Survey;

// The survey of the side-by-side benchmark: 40 closed questions of 2 to 12
// categories, 8 numeric questions, 2 open texts; about 3 % of the answers
// missing. Two shapes of answers: uniform (categories equally likely,
// numbers of two of each stored width, texts of 8 to 20 letters: the best
// case of a compact store) and realistic (category c drawn with a weight of
// 1/c, numbers of a wide range with decimals stored as doubles, texts of
// words, 0 to 60 characters, a tenth left empty). The same seed gives the
// same survey.
namespace synthetic
{

inline constexpr int ClosedCount = 40;
inline constexpr int NumericCount = 8;
inline constexpr int TextCount = 2;
inline constexpr int CrossPairs = 10;
// The width of the texts in the .sav files of each shape.
inline constexpr int UniformTextWidth = 20;
inline constexpr int RealisticTextWidth = 60;

struct Sequence
{
    std::uint64_t state = 20261215;
    std::uint32_t Next()
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(state >> 33);
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
};

enum class Shape
{
    Uniform,
    Realistic
};
// "uniform" or "realistic"; false for anything else.
bool ParseShape(const std::string& name, Shape& shape);

int CategoryCount(int closed);
// Names: f1..f40, n1..n8, t1, t2.
std::string ClosedName(int closed);
std::string NumericName(int numeric);
// The questions, without observations.
std::unique_ptr<Survey> MakeQuestions(Shape shape);
// The questions and their answers.
std::unique_ptr<Survey> MakeSurvey(int observations, Shape shape);

} // namespace synthetic
