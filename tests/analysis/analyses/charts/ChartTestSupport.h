/*
 * Builds result tables directly in memory, so that drawing code can be tested without running a
 * tabulation. Both builders number rows and columns from 1 and put the totals last, with matching
 * labels and flags. A test draws on a Canvas through its dc, then compares Canvas::Pixel with
 * AsPixel of the expected colour. The chart state and chart font are reached through shared
 * accessors, so ChartTest saves them before a test and puts them back after it.
 */
#pragma once

#include "analysis/analyses/charts/ChartModel.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/tabulation/ResultTable.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Result tables made by hand for the chart drawers, a white bitmap to draw
// them on, and the chart settings back to their first values around each test.
namespace charts_test
{

// A flat table (kind 1): one data row per count, the total row last.
inline std::unique_ptr<quorin::ResultTable> FlatTable(const std::vector<double>& counts)
{
    auto t = std::make_unique<quorin::ResultTable>();
    t->Kind = 1;
    // The total row is included: counts {30, 70} give three rows holding 30, 70 and 100 in column
    // 1. An empty list leaves a single total row of 0.
    t->RowCount = static_cast<int>(counts.size()) + 1;
    t->ColumnCount = 2;
    double total = 0.0;
    for (std::size_t i = 0; i < counts.size(); i++)
    {
        const int r = static_cast<int>(i) + 1;
        t->Cells[r][1] = counts[i];
        t->RowLabels[static_cast<std::size_t>(r)] = "c" + std::to_string(r);
        t->RowFlags[static_cast<std::size_t>(r)] = quorin::FlagData;
        total += counts[i];
    }
    t->Cells[t->RowCount][1] = total;
    t->RowLabels[static_cast<std::size_t>(t->RowCount)] = "TOTAL";
    t->RowFlags[static_cast<std::size_t>(t->RowCount)] = quorin::FlagTotal;
    t->subtitle = "Titre";
    return t;
}

// A cross table (kind 2) of the values, row after row, totals added.
inline std::unique_ptr<quorin::ResultTable> CrossTable(const std::vector<std::vector<double>>& values)
{
    auto t = std::make_unique<quorin::ResultTable>();
    t->Kind = 2;
    const int rows = static_cast<int>(values.size());
    // The first row sets the width, so no later row may be shorter: the loop below reads that many
    // values from each without a check.
    const int columns = rows == 0 ? 0 : static_cast<int>(values[0].size());
    t->RowCount = rows + 1;
    t->ColumnCount = columns + 1;
    for (int r = 1; r <= rows; r++)
        for (int c = 1; c <= columns; c++)
        {
            const double v = values[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
            t->Cells[r][c] = v;
            // Totals accumulate on top of cells that must start at 0. {{10, 30}, {1, 1}} gives row
            // totals 40 and 2, column totals 11 and 31, and 42 in the corner.
            t->Cells[r][columns + 1] += v;
            t->Cells[rows + 1][c] += v;
            t->Cells[rows + 1][columns + 1] += v;
        }
    for (int r = 1; r <= rows + 1; r++)
    {
        t->RowLabels[static_cast<std::size_t>(r)] = r <= rows ? "r" + std::to_string(r) : "TOTAL";
        t->RowFlags[static_cast<std::size_t>(r)] = r <= rows ? quorin::FlagData : quorin::FlagTotal;
    }
    for (int c = 1; c <= columns + 1; c++)
    {
        t->ColumnHeaders[static_cast<std::size_t>(c)] = c <= columns ? "k" + std::to_string(c) : "TOTAL";
        t->ColumnFlags[static_cast<std::size_t>(c)] = c <= columns ? quorin::FlagData : quorin::FlagTotal;
    }
    for (int k = 0; k < quorin::ResultSlots; k++)
    {
        // Every slot gets its own number, not just the rows and columns in use, so the display
        // order is the natural one.
        t->RowOrder[static_cast<std::size_t>(k)] = k + 1;
        t->ColumnOrder[static_cast<std::size_t>(k)] = k + 1;
    }
    t->subtitle = "Titre";
    return t;
}

struct Canvas
{
    explicit Canvas(int width = 900, int height = 700)
    {
        bitmap = platform::Bitmap::Create(width, height);
        bitmap->Fill(0xFFFFFFFF);
        dc = platform::DeviceContext::CreateForBitmap(bitmap);
    }
    // The pixel as 0xRRGGBB.
    std::uint32_t Pixel(int x, int y)
    {
        // Drawing still pending in the context has to reach the bitmap before it is read.
        dc->Flush();
        return bitmap->GetPixel(x, y) & 0xFFFFFF;
    }
    // Declared before dc, so the context is destroyed first and its bitmap outlives it.
    std::shared_ptr<platform::Bitmap> bitmap;
    std::unique_ptr<platform::DeviceContext> dc;
};

// A colour value 0x00BBGGRR as the bitmap's 0xRRGGBB.
inline std::uint32_t AsPixel(platform::ColorRef c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

class ChartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A derived fixture calls this SetUp before changing any chart state, and this TearDown
        // after its own clean-up.
        savedState = quorin::Charts();
        savedFont = quorin::CurrentSettings().chartFont;
        quorin::CurrentSettings().chartFont = {"Liberation Sans", 8};
    }
    void TearDown() override
    {
        quorin::Charts() = savedState;
        quorin::CurrentSettings().chartFont = savedFont;
    }

private:
    quorin::ChartState savedState;
    quorin::FontSetting savedFont;
};

} // namespace charts_test
