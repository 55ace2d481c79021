#pragma once

#include "analysis/analyses/factor/McaFactors.h"
#include "analysis/tabulation/MapBlock.h"
#include "platform/win/WinTypes.h"

#include <array>
#include <string>
#include <vector>

// The multiple correspondence analysis of the chosen closed questions over
// the selected observations: its category entries (non-response entries of
// each answer slot, then the categories, question by question), the Burt
// table held in chunks of rows, the pass that fills it, the removal of the
// empty entries, the extraction and the pass that places the observations.
// One analysis at a time.
namespace quorin
{

struct SurveyDocument;

inline constexpr int McaResultKind = 9;
// The Burt table is refused above this many entries (before any allocation).
inline constexpr int McaMaximumEntries = 8000;
// A non-response entry's code is this plus its slot (0-based).
inline constexpr int McaNonResponseCode = 255;
inline constexpr int McaMaximumQuestions = 255;
inline constexpr int McaPassBurt = 6;
inline constexpr int McaPassCoordinates = 7;

struct McaEntry
{
    int question = 0;
    // 1..NbModalites, or 255 + slot for an empty answer slot.
    int code = 0;
    // The empty answer slot's entry (a category numbered 255 is not one).
    bool nonResponse = false;
    std::array<double, 5> coordinates{};
    bool present = false;
    bool kept = false;
    double mass = 0.0;
    // Its diagonal Burt value.
    double count = 0.0;
    double rootCount = 0.0;
    // In percent, negative when the coordinate is.
    std::array<double, 5> contributions{};
    LabelBox label;
};

// The rows of the Burt table in chunks of rowsPerChunk rows of n doubles.
class McaBurtTable
{
public:
    // false (nothing kept) when n is 0 or above McaMaximumEntries.
    bool Allocate(int n);
    void Clear();
    int Size() const { return n; }
    int RowsPerChunk() const { return rowsPerChunk; }
    int ChunkCount() const { return static_cast<int>(chunks.size()); }
    double* Row(int i);
    const double* Row(int i) const;
    double& At(int i, int j) { return Row(i)[j]; }
    double At(int i, int j) const { return Row(i)[j]; }
    // Keeps the rows and columns flagged, in order.
    void Compact(const std::vector<bool>& kept);
    // The whole table row-major, the lower triangle mirrored from the upper one.
    std::vector<double> Symmetric() const;

private:
    int n = 0;
    int rowsPerChunk = 1;
    std::vector<std::vector<double>> chunks;
};

// rowsPerChunk = max(1, 8000 / n); as many chunks as the n rows fill.
int McaRowsPerChunk(int n);
int McaChunkCount(int n);

struct McaState
{
    bool active = false;
    bool prepared = false;
    platform::HWND dialog = nullptr;
    // 0 non-responses ignored (observations with an unanswered question
    // excluded), 1 counted as categories of their own.
    int nonResponseOption = 0;
    std::vector<int> questions;
    int slots = 0;
    std::vector<McaEntry> entries;
    // Entries at preparation, before the removal step.
    int preparedEntries = 0;
    int removedEntries = 0;
    int removedCategories = 0;
    McaBurtTable burt;
    // Per entry of the preparation: its place after the removal step (-1 removed).
    std::vector<int> keptIndex;
    // The entries (of the preparation) the current observation has.
    std::vector<int> present;
    McaFactors factors;
    std::string notesText;
    std::string commentText;
    // The map's extent of the last drawing.
    double extent = 1.0;
};

McaState& Mca();

// The entries of these questions in table order: per question its
// MaxReponses non-response entries, then its NbModalites categories.
std::vector<McaEntry> BuildMcaEntries(const SurveyDocument& doc, const std::vector<int>& questions);
// Whether the record has the entry: a category in one of the question's
// slots, or the slot of a non-response entry empty.
bool McaEntryInRecord(const SurveyDocument& doc, const McaEntry& entry, const unsigned char* record);

// The entries of the preparation that the record has, in table order, each once.
void McaPresentEntries(const SurveyDocument& doc, const McaState& state, const unsigned char* record,
                       std::vector<int>& present);

// 1 when prepared from the chosen questions (AcpCriteria): entries, Burt
// table, observation arrays, result table of kind 9 with its map block,
// typology table. 0 after message 888 or the entry limit's message.
[[nodiscard]] int PrepareMca();
// Pass kind 6 for one record.
void AccumulateMcaObservation(int observation, const unsigned char* record);
// The empty entries dropped (and non-response ones when they are ignored).
void RemoveEmptyMcaEntries();
// Pass 6, removal, factors, pass 7: 1, or 0 after the message.
[[nodiscard]] int ComputeMca();
// The factors of the Burt table ComputeMca made, to factorCount of them (the
// axes dialog asks for more), with the categories' and the observations'
// coordinates and the titles; 0 when the extraction failed.
int ExtractMcaFactors(SurveyDocument& doc, McaState& s, MapBlock& block);
// The axes dialog's recomputation: the factors again with factorCount; a map
// given more factors is fitted again.
int RecomputeMcaFactors(int factorCount);
// Pass kind 7 for one record.
void ComputeMcaObservationCoordinates(int observation, const unsigned char* record);
void FreeMca();

// The text of the entry limit.
std::string McaTooManyEntriesText();

} // namespace quorin
