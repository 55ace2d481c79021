#pragma once

#include "objects/cards/compound/CompoundObject.h"
#include "objects/results/cells/Cell.h"
#include "objects/results/cells/Cells.h"
#include "tests/objects/cards/CardsTestSupport.h"
#include "tests/support/SurveyAnswers.h"

#include "core/Service.h"
#include "stats/hooks/FormulaEngine.h"
#include "survey/Survey.h"

#include <memory>
#include <string>
#include <vector>

namespace compoundtest
{

// A formula language of the tests' own: "NombreObservations" counts the
// cell's records, "v=x" gives the number x, "t=word" the text; anything
// else fails when run.
class FakeFormula : public CompiledFormula
{
public:
    explicit FakeFormula(std::string text) : text(std::move(text)) {}
    std::string text;
};

class FakeEngine : public FormulaEngine
{
public:
    std::unique_ptr<CompiledFormula> CompileCondition(const String& text) const override
    {
        // Compiling accepts any text and records it, repeats included; an unknown formula fails
        // later, in Execute.
        compiled.emplace_back(text.GetText(), static_cast<std::size_t>(text.GetLength()));
        return std::make_unique<FakeFormula>(compiled.back());
    }
    bool Execute(const CompiledFormula& formula, const FormulaContext& context, FormulaResult& result) const override
    {
        // The cast holds because formulas come from CompileCondition of this same engine.
        const std::string& t = static_cast<const FakeFormula&>(formula).text;
        if (t == "NombreObservations")
        {
            result.numeric = true;
            result.number = context.samples->CountRecords(*context.survey);
            return true;
        }
        if (t.rfind("v=", 0) == 0)
        {
            result.numeric = true;
            // The rest must start with a number, since std::stod throws when it finds none. It
            // stops at the first character that does not fit, so "v=1.5x" gives 1.5.
            result.number = std::stod(t.substr(2));
            return true;
        }
        if (t.rfind("t=", 0) == 0)
        {
            // The numeric flag is not touched here, so it stays as the caller set it.
            result.text = t.substr(2).c_str();
            return true;
        }
        return false;
    }

    // Mutable because CompileCondition is const; the texts stand in the order they were compiled.
    mutable std::vector<std::string> compiled;
};

// The settings double with a label length limit of the test's choosing.
class CompoundSetup : public cardstest::FakeResultsSetup
{
public:
    int GetLabelMaximumLength() const override { return maximum; }
    // Read again at each call, so a test may change it after the fixture has installed the setup.
    int maximum = 1000;
};

struct CompoundFixture
{
    explicit CompoundFixture(int records)
    {
        survey.SetRecordCount(records);
        study.survey = &survey;
    }

    std::unique_ptr<CompoundObject> Card()
    {
        auto card = std::make_unique<CompoundObject>(&sheet);
        // The card keeps pointers to the fixture's study, survey and sheet, so it must not outlive
        // the fixture.
        card->study = &study;
        card->survey = &survey;
        return card;
    }

    // The row question "R" and the column question "C".
    void Axes(const std::vector<int>& rowCodes, const char* rowLabels, const std::vector<int>& columnCodes,
              const char* columnLabels)
    {
        studytest::SetCodes(*studytest::AddQuestion(survey, 1, "R", rowLabels), rowCodes);
        studytest::SetCodes(*studytest::AddQuestion(survey, 1, "C", columnLabels), columnCodes);
    }

    // Rows r1..rN and columns c1..cM, every category answered.
    void Grid(int rows, int columns)
    {
        std::string rowLabels;
        std::string columnLabels;
        for (int r = 1; r <= rows; ++r)
            rowLabels += (r > 1 ? ";r" : "r") + std::to_string(r);
        for (int c = 1; c <= columns; ++c)
            columnLabels += (c > 1 ? ";c" : "c") + std::to_string(c);
        std::vector<int> rowCodes;
        std::vector<int> columnCodes;
        for (int i = 0; i < survey.GetRecordCount(); ++i)
        {
            // The row changes fastest. With 2 rows and 3 columns, records 0 to 5 get the pairs
            // (1,1), (2,1), (1,2), (2,2), (1,3), (2,3), and record 6 starts over. It takes rows
            // times columns records to fill each cell, and both counts must be at least 1 because
            // they divide.
            rowCodes.push_back(i % rows + 1);
            columnCodes.push_back(i / rows % columns + 1);
        }
        Axes(rowCodes, rowLabels.c_str(), columnCodes, columnLabels.c_str());
    }

    void UseAxes(CompoundObject& card) const
    {
        // Mode 1 takes the axis from a question instead of profiles; "R" and "C" are the names
        // that Axes gives.
        card.rowMode = 1;
        card.rowVariable = "R";
        card.columnMode = 1;
        card.columnVariable = "C";
        card.parts[ResultsObject::TablePart] = 1;
    }

    // Profiles of the whole sample, named so.
    void Profiles(CompoundObject& card, const std::vector<const char*>& rows,
                  const std::vector<const char*>& columns) const
    {
        for (const char* name : rows)
        {
            auto* p = card.rowProfiles.Add(new Profile());
            p->SetName(name);
        }
        for (const char* name : columns)
        {
            auto* p = card.columnProfiles.Add(new Profile());
            p->SetName(name);
        }
        card.parts[ResultsObject::TablePart] = 1;
    }

    void Build(CompoundObject& card)
    {
        // The parts show computed results, so the computation has to come first.
        card.Recompute();
        card.BuildChildren();
    }

    cardstest::CardServices services;
    CompoundSetup setup;
    ScopedService<ResultsSetup> installedSetup{&setup};
    FakeEngine engine;
    ScopedService<FormulaEngine> installedEngine{&engine};
    Survey survey;
    cardstest::CardStudy study;
    cardstest::CardSheet sheet;
};

// The text of the table cell that starts at that row and column, without
// its bold markup; "?" when none.
inline std::string CellAt(const Cells& table, int row, int column)
{
    for (int i = 0; i < table.GetCellCount(); ++i)
    {
        const Cell* cell = table.GetCell(i);
        // Only the starting position of a cell matches: a place covered by a cell that begins
        // elsewhere gives "?".
        if (cell->row == row && cell->column == column)
        {
            std::string text = cardstest::Text(cell->GetText());
            for (const char* tag : {"<B>", "</B>"})
                for (std::size_t at; (at = text.find(tag)) != std::string::npos;)
                    text.erase(at, std::string(tag).size());
            return text;
        }
    }
    return "?";
}

} // namespace compoundtest
