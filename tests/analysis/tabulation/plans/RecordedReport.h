/*
 * Stands in for the report output during a test: it accepts each call with a fixed result and
 * keeps what it was handed, so a test can check afterwards which pieces came, in what order and
 * how often the report was begun and ended.
 */
#pragma once

#include "analysis/shell/transfer/WordProcessorLink.h"
#include "analysis/shell/transfer/ReportOutput.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{

struct Piece
{
    int code;
    std::string text;
};

// The report as the plan run hands it its pieces.
class RecordedReport : public quorin::ReportOutput
{
public:
    int Begin() override
    {
        ++begun;
        return 1;
    }
    int CreateDocument() override { return create; }
    int Paste(int code) override
    {
        // The text is taken from the clipboard element at this moment, so it must already hold the
        // piece being pasted.
        pieces.push_back({code, quorin::LastClipboardElement().text});
        return 0;
    }
    int Failed() override { return 0; }
    void End() override { ++ended; }

    int Count(int code) const
    {
        return static_cast<int>(std::count_if(pieces.begin(), pieces.end(), [code](const Piece& p) { return p.code == code; }));
    }
    std::vector<Piece> pieces;
    // Returned by CreateDocument; a test sets another value to change that result.
    int begun = 0, ended = 0, create = 1;
};

} // namespace
