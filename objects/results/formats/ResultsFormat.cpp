/*
 * Keeps the highlighting rules of result tables, finds the rule a cell matches and spreads rules
 * over rows and columns. Most lookups go through FindFirst, which gives the first rule of a mode
 * that passes a test; condition rules instead fill the shared cell variables and run a script
 * under the script lock. SpreadFormats comes last, once the cells hold their matched rules, and
 * has each cell take its look. Cells point at rules they do not own, so a list has to outlive the
 * cells that use it.
 */
#include "objects/results/formats/ResultsFormat.h"

#include "objects/results/formats/FormatsHandles.h"

#include "objects/ObjectServices.h"
#include "objects/results/cells/Cells.h"
#include "objects/results/cells/ResultsCell.h"
#include "objects/results/formats/ResultsCellVariables.h"
#include "ui/draw/Images.h"

#include "core/MissingValue.h"
#include "core/text/Variant.h"
#include "script/runtime/Basic.h"
#include "script/language/BasicFormulas.h"
#include "script/runtime/ScriptLock.h"

#include <map>
#include <mutex>
#include <unordered_map>

namespace
{

// Indexed by mode, so the order must follow the enum. The names are also written to files:
// renaming one makes saved rules read back as mode -1.
const char* const ModeNames[] = {"OverRepresented", "UnderRepresented", "MaxValues",   "MinValues",  "Interval",
                                 "IntervalCount",   "IntervalPart",     "Progression", "Condition"};

// Both bounds are inclusive and a missing bound is open; a missing value never matches. With inf
// 10 and sup missing, 10 and 5000 match and 9.9 does not. The last parameter is there for
// FindFirst's signature.
bool InBounds(const ResultsFormat& rule, double value, double)
{
    return value != MissingValue && (rule.inf == MissingValue || rule.inf <= value) &&
           (rule.sup == MissingValue || rule.sup >= value);
}

} // namespace

String FormatModeName(int mode)
{
    return mode >= 0 && mode <= FormatCondition ? String(ModeNames[mode]) : String();
}

int FormatModeOfName(const String& name)
{
    for (int mode = 0; mode <= FormatCondition; ++mode)
        if (name.Compare(ModeNames[mode], false) == 0)
            return mode;
    return FormatModeNone;
}

ResultsFormat::ResultsFormat(int mode) : mode(mode), inf(MissingValue), sup(MissingValue) {}

ResultsFormat::ResultsFormat(int mode, int textColour, int fontStyle) : ResultsFormat(mode)
{
    textColor = textColour;
    this->fontStyle = fontStyle;
}

// A setting added to the class must be added here and in the assignment below, or copies of a list
// lose it without notice.
ResultsFormat::ResultsFormat(const ResultsFormat& other)
    : mode(other.mode), significants(other.significants), nValues(other.nValues), nMode(other.nMode),
      inf(other.inf), sup(other.sup), condition(other.condition), apply(other.apply), fillColor(other.fillColor),
      textColor(other.textColor), fontName(other.fontName), fontSize(other.fontSize), fontStyle(other.fontStyle),
      pictogram(other.pictogram)
{
}

ResultsFormat& ResultsFormat::operator=(const ResultsFormat& other)
{
    if (this != &other)
    {
        ResultsFormat copy(other);
        mode = copy.mode;
        significants = copy.significants;
        nValues = copy.nValues;
        nMode = copy.nMode;
        inf = copy.inf;
        sup = copy.sup;
        condition = copy.condition;
        apply = copy.apply;
        fillColor = copy.fillColor;
        textColor = copy.textColor;
        fontName = copy.fontName;
        fontSize = copy.fontSize;
        fontStyle = copy.fontStyle;
        pictogram = copy.pictogram;
        // The picture and the compiled condition belong to the old settings. Without these resets
        // the rule would go on running its former condition.
        pictogramImage.reset();
        pictogramPath.Clear();
        compiled.reset();
    }
    return *this;
}

// Defined here because destroying the compiled condition needs the full Basic type, which the
// header just declares.
ResultsFormat::~ResultsFormat() = default;

std::shared_ptr<platform::Bitmap> ResultsFormat::GetPictogram(const ObjectStudy* study)
{
    if (pictogram.IsEmpty())
        return nullptr;
    const String path = study ? study->ResolvePath(pictogram) : pictogram;
    // A picture that failed to load is null, so the next call tries the file again.
    if (path != pictogramPath || !pictogramImage)
    {
        pictogramPath = path;
        pictogramImage = path.IsEmpty() ? nullptr : LoadImageFile(path.ToUTF8().GetText());
    }
    return pictogramImage;
}

bool ResultsFormat::ConditionHolds(ResultsCellVariables& variables)
{
    // The compiled form is kept until the rule is assigned to, so the condition text has to be
    // final before the first run.
    if (!compiled)
    {
        compiled = std::make_unique<Basic>();
        Basic::LoadCondition(*compiled, condition);
    }
    // A script that fails to run counts as a condition that does not hold, and so does one that
    // leaves no result.
    if (Basic::Execute(*compiled, variables, -1) != 0)
        return false;
    Variant result;
    return BasicVariables::GetResult(variables, result) && ::ConditionHolds(result);
}

ResultsFormats::ResultsFormats(const ResultsFormats& other)
{
    *this = other;
}

ResultsFormats& ResultsFormats::operator=(const ResultsFormats& other)
{
    if (this == &other)
        return *this;
    // The copies are complete before the old rules go, so an exception while copying leaves the
    // list as it was. Pointers to the former rules are invalid afterwards; the list keeps its own
    // handle.
    std::vector<std::unique_ptr<ResultsFormat>> copies;
    for (const auto& rule : other.rules)
        copies.push_back(std::make_unique<ResultsFormat>(*rule));
    rules = std::move(copies);
    return *this;
}

ResultsFormats::~ResultsFormats()
{
    ForgetFormatsHandle(this);
}

ResultsFormat* ResultsFormats::Add(std::unique_ptr<ResultsFormat> rule)
{
    // The list holds pointers to rules, so a rule already handed out stays where it is when the
    // list grows.
    rules.push_back(std::move(rule));
    return rules.back().get();
}

bool ResultsFormats::HasMode(int mode) const
{
    for (const auto& rule : rules)
        if (rule->mode == mode)
            return true;
    return false;
}

// The test is a plain function pointer, so the lambdas passed here cannot capture; what they
// compare comes in through a and b.
ResultsFormat* ResultsFormats::FindFirst(int mode, bool (*test)(const ResultsFormat&, double, double), double a,
                                         double b) const
{
    for (const auto& rule : rules)
        if (rule->mode == mode && test(*rule, a, b))
            return rule.get();
    return nullptr;
}

ResultsFormat* ResultsFormats::FindRepresentation(int marker) const
{
    if (marker == 0)
        return nullptr;
    const int mode = marker > 0 ? FormatOverRepresented : FormatUnderRepresented;
    // A rule with significants set refuses markers 1 and -1. Marker -1 thus matches an
    // under-representation rule whose significants is 0 but not one where it is 1, while marker -3
    // matches both.
    return FindFirst(
        mode, [](const ResultsFormat& rule, double m, double) { return !(rule.significants && (m == 1 || m == -1)); },
        marker, 0);
}

// Takes nMode from the first such rule, even if later ones differ. 0 is also the answer when there
// is none, so HasMode is needed to tell the two apart.
int ResultsFormats::MaxValuesMode() const
{
    for (const auto& rule : rules)
        if (rule->mode == FormatMaxValues)
            return rule->nMode;
    return 0;
}

int ResultsFormats::MinValuesMode() const
{
    for (const auto& rule : rules)
        if (rule->mode == FormatMinValues)
            return rule->nMode;
    return 0;
}

ResultsFormat* ResultsFormats::FindMaxValues(int rank) const
{
    // Ranks count from 0: nValues 3 covers ranks 0, 1 and 2. With a rule for 1 value listed before
    // a rule for 3, rank 0 gets the first and ranks 1 and 2 the second; in the reverse order the
    // rule for 1 would never be reached.
    return FindFirst(
        FormatMaxValues, [](const ResultsFormat& rule, double r, double) { return r < rule.nValues; }, rank, 0);
}

ResultsFormat* ResultsFormats::FindMinValues(int rank) const
{
    return FindFirst(
        FormatMinValues, [](const ResultsFormat& rule, double r, double) { return r < rule.nValues; }, rank, 0);
}

ResultsFormat* ResultsFormats::FindInterval(double value) const
{
    return FindFirst(FormatInterval, InBounds, value, 0);
}

ResultsFormat* ResultsFormats::FindIntervalCount(double count) const
{
    return FindFirst(FormatIntervalCount, InBounds, count, 0);
}

ResultsFormat* ResultsFormats::FindIntervalPart(double percentage) const
{
    return FindFirst(FormatIntervalPart, InBounds, percentage, 0);
}

ResultsFormat* ResultsFormats::FindProgression(double value, double previous) const
{
    return FindFirst(
        FormatProgression,
        [](const ResultsFormat&, double v, double p) { return v != MissingValue && p != MissingValue && v > p; },
        value, previous);
}

ResultsFormat* ResultsFormats::FindCondition(ResultsCellVariables& variables) const
{
    for (const auto& rule : rules)
        if (rule->mode == FormatCondition && rule->ConditionHolds(variables))
            return rule.get();
    return nullptr;
}

ResultsFormat* ResultsFormats::FindConditionText(const String& text, int row, const String& rowLabel, int column,
                                                 const String& columnLabel, ResultsCellVariables& variables) const
{
    // Tested first, so that cards without condition rules neither wait for the script lock nor
    // touch the shared variables.
    if (!HasMode(FormatCondition))
        return nullptr;
    // Held from setting the variables until the last condition has run; otherwise another thread
    // could put its own cell into them in between. Text cells pass 0 as their count.
    std::lock_guard<std::recursive_mutex> hold(ScriptLock());
    SetCellVariables(Variant(text), 0, row, rowLabel, column, columnLabel);
    return FindCondition(variables);
}

ResultsFormat* ResultsFormats::FindConditionValue(double value, double count, int row, const String& rowLabel,
                                                  int column, const String& columnLabel,
                                                  ResultsCellVariables& variables) const
{
    if (value == MissingValue || !HasMode(FormatCondition))
        return nullptr;
    std::lock_guard<std::recursive_mutex> hold(ScriptLock());
    SetCellVariables(Variant(value), count, row, rowLabel, column, columnLabel);
    return FindCondition(variables);
}

ResultsFormat* FixedColourFormat(int colour)
{
    if (colour == -1)
        return nullptr;
    // One rule per colour, kept for the whole run, so that cells of
    // different colours never share (and repaint with) one rule.
    static std::mutex lock;
    // Allocated and never freed, so cells that still point at a rule when the process exits keep a
    // valid one.
    static std::map<int, std::unique_ptr<ResultsFormat>>* rules = new std::map<int, std::unique_ptr<ResultsFormat>>;
    std::lock_guard<std::mutex> hold(lock);
    std::unique_ptr<ResultsFormat>& rule = (*rules)[colour];
    // The lookup above inserts an empty pointer for a colour not seen before, which is filled
    // here.
    if (!rule)
        rule = std::make_unique<ResultsFormat>(FormatModeNone, colour, -1);
    return rule.get();
}

namespace
{

struct Source
{
    int row;
    int column;
    const ResultsFormat* rule;
};

// Row titles are the cells of column 0 and column titles those of row 0, if the table has them.
// Apply 4 reaches the source's row except its title, 2 the title alone, and 6 both. In a table
// without row titles, 4 includes column 0 and 2 reaches nothing.
bool Targets(const Source& source, const ResultsCell& cell, bool hasRowTitles, bool hasColumnTitles)
{
    const int apply = source.rule->apply;
    if (cell.row == source.row && (apply & (ApplyRow | ApplyRowTitle)))
    {
        const bool inTitle = hasRowTitles && cell.column == 0;
        if (((apply & ApplyRow) && !inTitle) || ((apply & ApplyRowTitle) && inTitle))
            return true;
    }
    if (cell.column == source.column && (apply & (ApplyColumn | ApplyColumnTitle)))
    {
        const bool inTitle = hasColumnTitles && cell.row == 0;
        if (((apply & ApplyColumn) && !inTitle) || ((apply & ApplyColumnTitle) && inTitle))
            return true;
    }
    return false;
}

} // namespace

void SpreadFormats(Cells& table, bool hasRowTitles, bool hasColumnTitles)
{
    std::vector<ResultsCell*> cells;
    for (int i = 0; i < table.GetCellCount(); ++i)
        if (auto* cell = dynamic_cast<ResultsCell*>(table.GetCell(i)))
            cells.push_back(cell);
    std::vector<std::pair<ResultsCell*, Source>> sources;
    // Sources are collected before any spreading, so a cell that receives a rule does not pass it
    // on to its own row and column.
    for (ResultsCell* cell : cells)
        if (cell->format && cell->format->apply != ApplyCell)
            sources.push_back({cell, Source{cell->row, cell->column, cell->format}});
    // A rule reaches only its own row and column: the cells are looked up by
    // both, in table order, and the first rule to reach a cell keeps it.
    std::unordered_map<int, std::vector<ResultsCell*>> byRow, byColumn;
    if (!sources.empty())
        for (ResultsCell* cell : cells)
        {
            byRow[cell->row].push_back(cell);
            byColumn[cell->column].push_back(cell);
        }
    const std::vector<ResultsCell*> none;
    auto line = [&none](const std::unordered_map<int, std::vector<ResultsCell*>>& index, int key)
        -> const std::vector<ResultsCell*>& {
        const auto found = index.find(key);
        return found == index.end() ? none : found->second;
    };
    for (const auto& [sourceCell, source] : sources)
        for (const auto* reached : {&line(byRow, source.row), &line(byColumn, source.column)})
            for (ResultsCell* cell : *reached)
                if (!cell->format && Targets(source, *cell, hasRowTitles, hasColumnTitles))
                    cell->format = source.rule;
    // A rule without the cell bit leaves the cell that matched it. This has to follow the
    // spreading: emptied earlier, a source with apply 4 would get its own rule back as part of its
    // row.
    for (const auto& [sourceCell, source] : sources)
        if (!(source.rule->apply & ApplyCell) && sourceCell->format == source.rule)
            sourceCell->format = nullptr;
    // Runs for cells without a rule too, and after the last change of format, so the call is
    // needed even when nothing spreads.
    for (ResultsCell* cell : cells)
        cell->ApplyFormat();
}
