#pragma once

#include "objects/layout/Component.h"

#include <memory>
#include <vector>

// How the width of a child is taken when the columns are sized.
enum class WidthMode
{
    Minimum,
    Preferred,
    Maximum,
};

// A component that holds child components on a grid of rows and columns:
// columns are sized from what the children can take, each child is laid out
// at the width of its columns and placed in its cell. The children belong to
// the container; their list order is that of layout, painting and hit tests.
class Container : public Component
{
public:
    Container() = default;
    ~Container() override;

    void Layout(DC& dc) override;
    int GetPreferredWidth(DC& dc) override;
    int GetMaximumWidth(DC& dc) override;
    int GetMinimumWidth(DC& dc) override;
    void Offset(int dx, int dy) override;
    void Paint(DC& dc) override;

    // Takes the child over; its placement is set before the next layout.
    Component* Add(std::unique_ptr<Component> child);
    // Columns listed here all get the width of the widest of them.
    void AddIndex(int column);
    // The first child whose rectangle holds the point; null when none does.
    Component* FindChildAt(int x, int y) const;
    void RemoveAll();

    int GetChildCount() const { return static_cast<int>(children.size()); }
    Component* GetChild(int index) const { return children[static_cast<std::size_t>(index)].get(); }

    // The columns in a mode, on the table given (grown as children need);
    // returns their sum.
    int ComputeColumnWidths(DC& dc, WidthMode mode, std::vector<int>& widths);

protected:
    std::vector<std::unique_ptr<Component>> children;
    std::vector<int> equalColumns;

private:
    void GrowColumns(DC& dc, std::vector<int>& widths, int available);
    void MeasureGrid(std::vector<int>& columns, std::vector<int>& rows) const;
    void PlaceChild(Component& child, const std::vector<int>& columns, const std::vector<int>& rows);
};
