#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The process-wide state through which a tool of the analysis program
// describes a new variable and how each observation's value is computed.
// The template itself is the open survey's question template
// (SurveyDocument::questionTemplate): tools fill it, the pipeline copies it.
namespace quorin
{

struct SurveyDocument;

// The pending marks of a question (QuestionRuntime::pending); several may be set.
inline constexpr int MarkAdded = 2;
inline constexpr int MarkDeleted = 4;
inline constexpr int MarkRecomputed = 8;

// The wait texts of a rewrite: -6 "Calcul en cours..." (and the stratum
// question), any other value "Reformatage en cours...".
inline constexpr int ComputeWait = -6;
inline constexpr int ReformatWaitKind = -5;

// The value of the current observation, one slot per storage form; the
// no-answer value of every number slot is 32767.
struct CurrentValue
{
    double number = 32767.0;  // TypeNombre 4, and the source of TypeNombre 3
    double date = 32767.0;
    float single = 32767.0F;  // TypeNombre 3
    std::int32_t whole = 32767;  // TypeNombre 2
    std::int16_t small = 32767;  // TypeNombre 1
    std::array<unsigned char, 256> text = {};       // code variables
    std::array<unsigned char, 256> categories = {}; // closed variables, 0 ends the list
};

struct VariablePipeline
{
    int combinationKind = 0;
    CurrentValue current;
    // A growing text: the new open-text variable's text of the observation.
    std::string currentText;
    bool nameGiven = false;
    bool nameConfirmed = false;
    bool replaceMode = false;
    int replacedIndex = -1;
    bool onlyCurrentStratum = false;
    // The name dialog makes the name unique on opening unless a caller says not.
    bool makeNameUnique = true;
    int currentQuestion = 0;
    int currentObservation = 0;
    // Kind 25's values: one per observation, 32767 = no value.
    std::vector<std::int32_t> observationClassNumbers;
};

VariablePipeline& Pipeline();

// The text slot empty, every category byte 0, the doubles and the float
// 32767.0, the two integers 32767.
void ClearCurrentValue();
// Every number slot from one value: the integers take its whole part when it
// fits them, else 32767.
void SetCurrentNumber(double value);

// The marks of question q.
int& PendingMark(SurveyDocument& doc, int q);
bool HasMark(SurveyDocument& doc, int q, int mark);
void ClearPendingMarks(SurveyDocument& doc);

// The free-space reader of the disk check: free bytes where a path lies, -1
// when they cannot be read. Empty: the file system is asked (tests set it).
struct PipelineHooks
{
    std::function<long long(const std::string& path)> freeSpace;
};
PipelineHooks& PipelineServices();

} // namespace quorin
