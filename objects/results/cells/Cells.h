#pragma once

#include "objects/layout/Container.h"
#include "objects/results/cells/Cell.h"
#include "objects/results/formats/TableStyle.h"

#include <memory>
#include <vector>

class HTMLOutputStream;
class Translation;
class Variant;

// A frame drawn around a range of cells: first column, first row, end
// column and end row (the last ones included).
struct CellFrame
{
    int firstColumn = 0;
    int firstRow = 0;
    int endColumn = 0;
    int endRow = 0;
};

// The table of a result card: cells on a grid of rows and columns with
// spans, dressed from a table style by the kind of each cell, painted,
// written as an HTML table or as plain text.
class Cells : public Container
{
public:
    // The border colour of the card's pen; -1 none.
    explicit Cells(int borderColour);
    ~Cells() override;

    int GetMinimumWidth(DC& dc) override;
    void Paint(DC& dc) override;

    // Each kind applies the style it chooses, places the cell with margins
    // of 3 pixels, adds it and returns it.
    virtual Cell* BodyCell(std::unique_ptr<Cell> cell, int row, int column, int rowSpan, int columnSpan);
    virtual Cell* ColumnTitleCell(std::unique_ptr<Cell> cell, int row, int column, int rowSpan, int columnSpan);
    virtual Cell* TotalColumnCell(std::unique_ptr<Cell> cell, int row, int column, int rowSpan, int columnSpan);
    virtual Cell* TotalColumnTitleCell(std::unique_ptr<Cell> cell, int row, int column, int rowSpan,
                                       int columnSpan);
    virtual Cell* CornerCell(std::unique_ptr<Cell> cell, int row, int column, int rowSpan, int columnSpan);
    virtual Cell* TotalCornerCell(std::unique_ptr<Cell> cell, int row, int column, int rowSpan, int columnSpan);
    virtual Cell* RowTitleCell(std::unique_ptr<Cell> cell, int row, int column, int rowSpan, int columnSpan);
    virtual Cell* TotalRowCell(std::unique_ptr<Cell> cell, int row, int column, int rowSpan, int columnSpan);
    virtual Cell* TotalRowTitleCell(std::unique_ptr<Cell> cell, int row, int column, int rowSpan, int columnSpan);

    // Keeps a copy of the style (none: no style) without its picture; the
    // colours (five, or null) replace the style's table colours where they
    // are 0 or more, and every reference of its cell styles is resolved.
    void SetStyle(const TableStyle* style, const int* colours = nullptr);
    const TableStyle* GetStyle() const { return tableStyle.get(); }

    void RemoveColumn(int column);
    void Transpose();
    // Nothing at all for a table without cells.
    void WriteHTML(HTMLOutputStream& html, const Translation* table);
    String GetText() const;

    int GetCellCount() const { return GetChildCount(); }
    Cell* GetCell(int index) const;

    // The settings' table style of that id (case and accents ignored); null when none.
    static TableStyle* FindTableStyle(const String& name);
    // The preview picture of a style by name: the built-in pictures for no
    // name (33033) and for an unknown one (33025).
    static std::shared_ptr<platform::Bitmap> TableStylePicture(const Variant& name);
    static String GetHTMLBgColorAttribute(int colour) { return FormatBgColorAttribute(colour); }

    int borderColour;
    std::vector<CellFrame> frames;
    std::vector<int> columnWidths;

protected:
    // The style choices of the kinds; the transposed table swaps them.
    virtual const CellStyle* BodyStyle(int row, int column) const;
    virtual const CellStyle* ColumnTitleStyle(int row, int column) const;
    virtual const CellStyle* TotalColumnStyle(int row, int column) const;
    virtual const CellStyle* TotalColumnTitleStyle(int row, int column) const;
    virtual const CellStyle* CornerStyle(int row, int column) const;
    virtual const CellStyle* TotalCornerStyle(int row, int column) const;
    virtual const CellStyle* RowTitleStyle(int row, int column) const;
    virtual const CellStyle* TotalRowStyle(int row, int column) const;
    virtual const CellStyle* TotalRowTitleStyle(int row, int column) const;

    Cell* Place(std::unique_ptr<Cell> cell, const CellStyle* style, int row, int column, int rowSpan,
                int columnSpan);
    // Body styles alternating on the first index when the style has both
    // even/row and odd/row, else on the second with even/col and odd/col.
    const CellStyle* AlternatingStyle(int rowIndex, int columnIndex) const;

    std::unique_ptr<TableStyle> tableStyle;

private:
    void PaintFrames(DC& dc);
    // The cells by their starting row and column (the first one added wins).
    std::vector<std::vector<Cell*>> StartGrid() const;
};

// The same table whose styling follows the transposed layout.
class CellsTranspose : public Cells
{
public:
    using Cells::Cells;

protected:
    const CellStyle* BodyStyle(int row, int column) const override;
    const CellStyle* ColumnTitleStyle(int row, int column) const override;
    const CellStyle* TotalColumnStyle(int row, int column) const override;
    const CellStyle* TotalColumnTitleStyle(int row, int column) const override;
    const CellStyle* CornerStyle(int row, int column) const override;
    const CellStyle* TotalCornerStyle(int row, int column) const override;
    const CellStyle* RowTitleStyle(int row, int column) const override;
    const CellStyle* TotalRowStyle(int row, int column) const override;
    const CellStyle* TotalRowTitleStyle(int row, int column) const override;
};
