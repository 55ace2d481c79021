#pragma once

#include "core/que/QuestionnaireRecords.h"

#include <string>

// The pieces a plan run pastes into the report for the current result: each
// goes through the clipboard with its element code, and every element ends
// with the end piece.
namespace quorin
{

// The element codes of the pieces.
enum PlanPieceCode : int
{
    PieceEnd = -1,
    PiecePlain = 0,
    PieceSecondText = 1,
    PiecePicture = 4,
    PieceHeading = 8,
    PieceTitle = 16,
    PieceCaption = 32,
    PieceTableText = 4096,
};

// Nothing for an empty text.
void PlanPaste(const std::string& text, int code);
// A blank line pasted as the end of an element.
void EndPlanElement();
// The first line of the current result's title (Verbose bit 1, code 16),
// then the rest trimmed (bit 2, with secondCode).
void PlanTitlePieces(const PlanRecord& plan, int secondCode);
// The result's commentary, the text shown under it (Verbose bit 16), when it
// holds a word.
void PlanLegend(const PlanRecord& plan);
// The current result's table (a picture, or text in the text-report mode).
void PlanTable();
// The current result's chart, drawn as the item's chart type when it has one.
void PlanChart(const PlanRecord& plan, int item);
// When the item wants its main chart and the current table allows a
// factor map: the caption "Carte factorielle", then the map.
void PlanFactorMap(const PlanRecord& plan, int item);
// The current result's first title line in the progress window.
void ShowPlanElementName();

} // namespace quorin
