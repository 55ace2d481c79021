#pragma once

#include "dialogs/objects/ObjectPage.h"
#include "dialogs/objects/PendingTicks.h"
#include "dialogs/objects/cards/TabcompLibrary.h"
#include "study/profiles/Profile.h"
#include "ui/controls/IconButton.h"

#include <array>
#include <vector>

class CompoundObject;

// "Contenu" of compound cards: the name of a single card and the parts
// shown. Other pages tick its part boxes (at once, or at its next load).
class CompoundContentPage : public ObjectPage
{
public:
    enum Control : int
    {
        NameId = 3,
        NameShownId = 4,
        DescriptionId = 5,
        ValuesId = 6,
        TableId = 7,
        WidthsOnId = 8,
        WidthsId = 9,
        ChartId = 10,
    };

    explicit CompoundContentPage(ObjectProperties& owner);

    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    void RequestTick(int id);
    Variant ReadTick(int id) const;
    static CompoundContentPage* Of(const ObjectProperties& owner);

protected:
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;

private:
    void Refresh() const;

    PendingTicks pending;
    CompoundObject* single = nullptr;
};

// "Valeurs" of compound cards: no controls of its own; it shows the values
// as "Contenu" says.
class CompoundValuesPage : public ObjectPage
{
public:
    explicit CompoundValuesPage(ObjectProperties& owner);
    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    void LoadFromObjects(unsigned, bool, bool) override {}
};

// "Tableau" of compound cards: totals, sort order, truncation and
// percentages for every card; for a single card its rows and columns
// (profiles or one question), its cells, "Transposer" and the outside
// editor "Assistant...".
class CompoundTablePage : public ObjectPage
{
public:
    enum Control : int
    {
        TotalsId = 3,
        TotalsKindId = 4,
        TotalsPlaceId = 5,
        SortId = 6,
        SortOrderId = 7,
        TruncateId = 8,
        TruncateCountId = 9,
        RowsFrameId = 10,
        RowModeId = 11,
        RowQuestionId = 12,
        RowRulesId = 13,
        RowListId = 14,
        RowAddId = 15,
        RowRemoveId = 16,
        RowConditionId = 17,
        RowUpId = 18,
        RowDownId = 19,
        RowNameLabelId = 20,
        RowNameId = 21,
        RowDescriptionId = 22,
        ColumnsFrameId = 23,
        ColumnModeId = 24,
        CellsFrameId = 36,
        CellModeId = 37,
        CellQuestionId = 38,
        ValueKindId = 39,
        ExpressionButtonId = 40,
        ExpressionId = 41,
        PercentsId = 42,
        PercentBaseId = 43,
        FormatsId = 44,
        NumbersId = 45,
        TransposeId = 46,
        AssistantId = 47,
    };
    // The offset from a row control to its column control.
    static constexpr int ColumnOffset = 13;
    enum CellMode : int
    {
        CountCells = 0,
        MeanCells = 1,
        SumCells = 2,
        ScriptCells = 3,
    };

    explicit CompoundTablePage(ObjectProperties& owner);

    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;

    std::vector<Profile> rowProfiles;
    std::vector<Profile> columnProfiles;
    bool HasAssistant() const { return tabcomp.IsAvailable(); }

    // The cell mode and question a cell expression stands for.
    static int ReadCellExpression(const String& cells, const Survey* survey, const Question*& question);

protected:
    void PrepareControls() override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;
    // Timer 1: a table inserted through the assistant ("Tableau composé...",
    // the importance / performance table) takes its pending type and opens
    // the editor without a click.
    bool OnTimer(platform::UINT_PTR id) override;

private:
    void Refresh() const;
    std::vector<Profile>& Side(bool columns) { return columns ? columnProfiles : rowProfiles; }
    void ShowProfiles(bool columns, int selected);
    void OnProfileSelected(bool columns);
    bool OnSideCommand(bool columns, int offsetId, unsigned code);
    void Transpose();
    void RunAssistant();
    void EditExpression();

    std::array<IconButton, 10> buttons;
    TabcompLibrary tabcomp;
    CompoundObject* single = nullptr;
    std::vector<int> questionIndexes;     // combo 38's entries, as places in the survey
};
