#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

// "Générer automatiquement des réponses": made-up observations added to the
// open survey (random, empty or copies of the last one), or random values
// given to one variable of the existing observations.
namespace quorin
{

struct SurveyDocument;

namespace tools
{

enum GenerationModes
{
    RandomAnswers = 1,
    EmptyAnswers = 2,
    IdenticalAnswers = 3,
    RandomValues = 4,
};

struct GeneratorSettings
{
    int mode = RandomAnswers;
    int count = 120;
    bool texts = false;
    bool noAnswers = false;
    bool deleteExisting = false;
    std::string format; // mode 4: the mask of a code question or the quota text of a closed one
    int question = -1;  // mode 4: the variable given random values
};
GeneratorSettings& Generator();

// Called after each new observation is made, before Escape is polled (tests).
struct GeneratorHooks
{
    std::function<void(int made)> afterObservation;
};
GeneratorHooks& GeneratorServices();

// One answer as the generator makes it.
struct GeneratedAnswer
{
    std::array<unsigned char, 256> categories = {};
    double number = 0.0;
    double date = 0.0;
    std::string text;
};

// Per category (from 1) what the draws of mode 4 still may give; empty when
// no allowance is in force.
using Allowances = std::vector<double>;

// kind 1, 2 (integers): rand mod trunc(high - low + 1) + trunc(low); 3, 4
// (decimals): low + (high - low) x rand / 32767; others 0. An undefined
// (32767) low counts as 0, an undefined high as 10000.
double RandomNumber(double low, double high, int kind);
// '*' a capital (the first a consonant, then vowel and consonant in turn),
// '#' a digit 1 to 9, '@' the observation's number (index + 1) on three
// digits, on six from 1000; any other character as itself.
std::string ExpandTextMask(const std::string& mask, int observation);
std::string RandomSentence();
// A random answer to question q for observation i (mask: mode 4's, when given).
GeneratedAnswer GenerateRandomAnswer(const SurveyDocument& doc, int q, int i, const GeneratorSettings& settings,
                                     Allowances* allowances);
// The allowances of a quota text ("30 ; 70") for a closed question of that
// many categories: each as a percentage of their sum; empty unless the
// text gives one number per category.
Allowances ReadAllowances(const std::string& text, int categories);

// Modes 1 to 3: the observations added (the existing ones first deleted when
// asked), the files written whole and the survey reopened. Escape stops the
// generation before the observation just made. False when nothing was written.
bool GenerateAnswers(SurveyDocument& doc, const GeneratorSettings& settings);
// Mode 4: the question's value replaced in every observation.
bool RandomizeValues(SurveyDocument& doc, const GeneratorSettings& settings);
// IDD_131_GENEREREP, then the generation on OK.
int ShowGenerateAnswers(SurveyDocument& doc);

} // namespace tools

} // namespace quorin
