#pragma once

#include "analysis/analyses/factor/AcpComputation.h"
#include "platform/win/WinTypes.h"

#include <string>
#include <vector>

// The principal components analysis of the chosen numeric and scale
// questions over the selected observations: its process-wide state, its
// preparation (result table of kind 8 and map block), its passes over the
// answers (1 sums, 2 coordinates, 3 colour and label codes), the projection
// threshold and the nearest typology class.
namespace quorin
{

inline constexpr int AcpResultKind = 8;
// Above this many selected observations the map opens without them.
inline constexpr int AcpShownObservationLimit = 500;
// Message numbers (ShowMessage).
inline constexpr int MessageOutOfMemory = 888;
inline constexpr int MessageNotConverged = 889;
inline constexpr int MessageZeroDeviation = 903;
inline constexpr int MessageNoValidObservation = 3201;

struct AcpState
{
    // The principal-components flag of the map window's analyses.
    bool active = false;
    platform::HWND dialog = nullptr;
    // 1 "Ignorer", 0 "Valeur 0".
    int nonResponseRule = 1;
    bool allScales = false;
    bool coordinatesStale = false;
    // The largest coordinate in magnitude of the last map drawing (the 3D export's scale).
    double extent = 1.0;
    AcpComputation work;
    // The result's texts beside the table's title and comment.
    std::string notesText;
    std::string extraText;
    // The label length of the labelling question, in characters.
    int labelLength = 20;
};

AcpState& Acp();
// The chosen criteria (the list the multi-variable analyses share).
std::vector<int>& AcpCriteria();

// 1 when prepared: the previous analysis freed, the table (kind 8), its map
// block and the observation arrays made, the axes and factor count set.
// 0 after message 888 when a block cannot be made.
[[nodiscard]] int PrepareAcp();
// Pass 1, the correlations, the factors, pass 2: 1, or 0 after the message
// (3201, 903 or 889) with the error left in Acp().work.error.
[[nodiscard]] int ComputeAcp();
// The factors again for the map block's factorCount (the axes dialog's "Calculer").
[[nodiscard]] int RecomputeAcpFactors();
// Pass 2 alone; 0 when the user stopped it.
int ComputeAcpCoordinates();
// Pass 3: each observation's category of the colouring question and label text.
int ComputeAcpCodes();
void MarkFarObservations();
// The table, the map block and the analysis's state released.
void FreeAcp();
// Whether an observation is drawn on the map: selected, not excluded, not hidden.
bool IsAcpPointShown(int observation);

} // namespace quorin
