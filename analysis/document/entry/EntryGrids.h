#pragma once

#include "analysis/document/entry/EntryLayout.h"

#include <string>
#include <vector>

// The two grid pages of question groups in the data-entry window: the
// battery of scales (one row of category boxes per question) and the table
// of numbers (one edit field per question, row by row over the group's
// columns, spread over blocks side by side when the rows do not fit).
namespace quorin
{

struct SurveyDocument;

struct GridText
{
    EntryRect rect;
    std::string text;
    bool centred = false; // the column headers
};

struct BatteryLayout
{
    bool smallFonts = false;
    int rows = 0;
    int columns = 0;
    int rowHeight = 0;
    int headerHeight = 0;
    int columnWidth = 0;
    int labelWidth = 0;
    std::vector<EntryRect> boxes; // row r, column c at boxes[r * columns + c]
    std::vector<GridText> headers;
    std::vector<GridText> rowLabels;
    // The grid's lines, each from (left, top) to (right, bottom), drawn in colour -10.
    std::vector<EntryRect> lines;
};
BatteryLayout LayoutScaleBattery(const SurveyDocument& doc, int q, const EntryRect& area, EntryMeasurer& measure,
                                 const EntryMetrics& metrics);

struct NumberTableLayout
{
    bool smallFonts = false;
    int columns = 1;
    int rows = 0;
    int blocks = 1;
    int rowHeight = 0;
    int headerHeight = 0;
    int fieldWidth = 0;
    int columnWidth = 0;
    std::vector<EntryRect> fields; // question i of the page at fields[i] (control 5050 + i)
    std::vector<GridText> headers;
    std::vector<GridText> rowLabels;
    // The lines between blocks, each from (left, top) to (right, bottom), in colour -10.
    std::vector<EntryRect> lines;
};
NumberTableLayout LayoutNumberTable(const SurveyDocument& doc, int q, const EntryRect& area, EntryMeasurer& measure,
                                    const EntryMetrics& metrics);

// Which grid the page of q is: 2 battery, 3 table of numbers, 0 none.
int EntryGridKind(const SurveyDocument& doc, int q);

} // namespace quorin
