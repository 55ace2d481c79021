// Computing a characteristics card (its pivot columns and one cross table per
// characterising variable), selecting the rows of each column, and building,
// painting and writing its parts.
#include "objects/cards/characteristics/CharacteristicsObject.h"

#include "objects/ObjectServices.h"
#include "objects/charts/GraphicCard.h"
#include "objects/labels/Label.h"
#include "objects/results/CardHtmlRows.h"
#include "objects/results/cells/Cells.h"
#include "objects/results/cells/ResultsCell.h"
#include "objects/results/ResultsTexts.h"

#include "core/MissingValue.h"
#include "core/containers/Table.h"
#include "stats/multivariate/CorrespondenceAnalysis.h"
#include "stats/frequencies/StatisticF.h"
#include "stats/frequencies/StatisticFF.h"
#include "stats/frequencies/StatisticFFi.h"
#include "stats/Statistics.h"
#include "survey/Survey.h"
#include "html/HTMLOutputStream.h"

#include <algorithm>

namespace
{

String CharacteristicsBold(const String& text)
{
    return "<B>" + text + "</B>";
}

// "%s" of a string-table text replaced.
String CharacteristicsReplace(const String& text, const String& value)
{
    // Only the first "%s" is replaced, and a text without one comes back unchanged. The inserted
    // value is not searched, so a label that holds "%s" itself stays whole.
    const int at = text.FindText("%s");
    return at < 0 ? text : text.Left(at) + value + text.MidToEnd(at + 2);
}

} // namespace

// Rebuilds the column and row variables from the card's entries, then has ComputeTables cross
// them. Entries up to pivot make the columns and later ones the rows. With pivot 0, every category
// of the first question is a column; with pivot 2, entries 0, 1 and 2 each name one category, and
// the rows begin at entry 3.
void CharacteristicsObject::Recompute()
{
    pivotQuestions.clear();
    pivotRules.clear();
    pivotCategories.clear();
    pivotLabels.RemoveAll();
    otherQuestions.clear();
    otherRules.clear();
    statistics.clear();
    // This pointer refers to what ownAnalysis owns, so it is cleared along with it and never left
    // dangling.
    analysis = nullptr;
    ownAnalysis.reset();
    Samples samples;
    CollectSamples(samples, true);
    // Without a survey, a sheet or a weighting name the pointer stays null and the rules carry no
    // weight.
    const Question* weight = sheet && survey && !sheet->GetWeightingName().IsEmpty()
                                 ? survey->FindQuestion(sheet->GetWeightingName())
                                 : nullptr;
    for (int i = 0; i < variables.GetCount() && i < static_cast<int>(rules.size()); ++i)
    {
        Question* question = FindQuestion(i);
        if (!question)
            continue;
        // Adjusted for the computation only: the stored rules stay as the user set them.
        StatisticRules r = rules[static_cast<std::size_t>(i)];
        r.weightQuestion = weight;
        // Crossing needs categories, so numbers are put in classes, and scales count as numbers
        // only when they are classed as well. A question that is numeric even then is left out.
        r.numbersInClasses = 1;
        if (!r.scaleClasses)
            r.scalesAsNumbers = 0;
        if (r.IsNumeric(*question))
            continue;
        if (i > pivot)
        {
            otherQuestions.push_back(question);
            otherRules.push_back(r);
            continue;
        }
        String name;
        int category = 0;
        ParseEntry(i, name, category);
        // The single pivot question needs no category, so 0 fills its place; its labels are taken
        // from the first table once that is computed.
        if (pivot == 0)
        {
            pivotQuestions.push_back(question);
            pivotRules.push_back(r);
            pivotCategories.push_back(0);
            continue;
        }
        // Categories count from 1, while the labels are indexed from 0. With 5 modalities, 1 to 5
        // pass and read labels 0 to 4; other entries give no column.
        if (category < 1 || category > question->GetModalityCount())
            continue;
        pivotQuestions.push_back(question);
        pivotRules.push_back(r);
        pivotCategories.push_back(category);
        pivotLabels.AddString(question->GetModalities().GetAt(category - 1));
    }
    // Columns from different questions can share a label, such as "Yes". One such pair is enough
    // to prefix every label with its question's name, as in "Q1.Yes", so that the titles follow
    // one pattern.
    for (int a = 0; a < pivotLabels.GetCount(); ++a)
        for (int b = a + 1; b < pivotLabels.GetCount(); ++b)
            if (pivotLabels.GetAt(a) == pivotLabels.GetAt(b))
            {
                for (int k = 0; k < pivotLabels.GetCount(); ++k)
                    *pivotLabels[k] = pivotQuestions[static_cast<std::size_t>(k)]->GetName() + "." +
                                      pivotLabels.GetAt(k);
                // Ends both loops, since another pass could prefix the labels a second time.
                a = b = pivotLabels.GetCount();
            }
    ComputeTables(samples);
}

// Makes one cross table per row variable and, when the chart is shown, the analysis behind its
// map. It relies on the lists that Recompute has just filled.
void CharacteristicsObject::ComputeTables(const Samples& samples)
{
    Statistics* list = study ? study->GetStatistics() : nullptr;
    // On these returns statistics stays empty, so BuildTable makes no table and the chart has no
    // analysis. Exactly 100 questions on either side are still computed.
    if (!list || pivotQuestions.empty() || otherQuestions.empty() || pivotQuestions.size() > 100 ||
        otherQuestions.size() > 100)
        return;
    // The four lists of an Items run in parallel: position k holds the question, code, label and
    // rules of one column, so they have to grow together.
    StatisticFFi::Items columns;
    if (pivot > 0)
        for (std::size_t k = 0; k < pivotQuestions.size(); ++k)
        {
            columns.questions.Add(pivotQuestions[k]);
            columns.codes.Add(pivotCategories[k]);
            columns.labels.AddString(pivotLabels.GetAt(static_cast<int>(k)));
            columns.rules.push_back(pivotRules[k]);
        }
    for (std::size_t v = 0; v < otherQuestions.size(); ++v)
    {
        Question* other = otherQuestions[v];
        StatisticFF* table = nullptr;
        // One pivot question makes an ordinary cross table, with the other question in rows and
        // the pivot in columns. The cast gives null when the result is not such a table.
        if (pivot == 0)
            table = dynamic_cast<StatisticFF*>(
                list->GetStatisticXX(samples, *other, *pivotQuestions.front(), otherRules[v], pivotRules.front()));
        else
        {
            // Chosen categories may come from several questions, so both sides are spelled out
            // item by item. The rows are all the categories of the other question, with codes from
            // 1.
            StatisticFFi::Items rows;
            const Strings labels = other->GetModalities();
            for (int k = 0; k < labels.GetCount(); ++k)
            {
                rows.questions.Add(other);
                rows.codes.Add(k + 1);
                rows.labels.AddString(labels.GetAt(k));
                rows.rules.push_back(otherRules[v]);
            }
            table = list->GetStatisticFFi(samples, rows, columns);
        }
        if (table)
            statistics.push_back(table);
    }
    if (pivot == 0 && !statistics.empty() && statistics.front()->GetColumnStatistic())
        pivotLabels = statistics.front()->GetColumnStatistic()->GetLabels();
    // The analysis serves only the chart, so its cost is spared when that part is off.
    if (!parts[ChartPart] || statistics.empty())
        return;
    ArrayList<StatisticFF> tables;
    Table<std::int8_t> flags;
    // The same flags table goes through every call, and what it holds after the last one becomes
    // the mask for the analysis of all the tables.
    for (StatisticFF* table : statistics)
    {
        tables.Add(table);
        table->FlagCells(mode != 0, threshold, minimumCount, overRepresentedOnly != 0, flags);
    }
    Table<bool> mask;
    // The mask keeps whether a cell is flagged and drops the sign of the flag.
    if (mask.SetSize(flags.GetRowCount(), flags.GetColumnCount()))
        for (int r = 0; r < flags.GetRowCount(); ++r)
            for (int c = 0; c < flags.GetColumnCount(); ++c)
                mask(r, c) = flags(r, c) != 0;
    ownAnalysis = std::make_unique<StatisticAFC>(list, tables, &mask);
    ownAnalysis->Compute();
    (void)tables.SetCount(0);
    analysis = ownAnalysis.get();
}

// Gives the row numbers of the categories that characterise one column, in the order
// SelectPrincipalElements returns them. BuildTable writes them in that order.
std::vector<int> CharacteristicsObject::SelectRows(const StatisticFF& table, int column) const
{
    Matrix probabilities;
    table.GetCellProbabilities(probabilities);
    Table<std::int8_t> marks;
    table.GetCellMarks(marks, false);
    const Array<int> selected = SelectPrincipalElements(column, mode != 0, threshold, minimumCount,
                                                        overRepresentedOnly != 0, table.GetCounts(), probabilities,
                                                        marks);
    std::vector<int> rows;
    for (int i = 0; i < selected.GetCount(); ++i)
        rows.push_back(selected[i]);
    // Zero or less sets no limit. The cut comes after the selection and keeps its beginning: of 12
    // selected rows, a truncation of 5 leaves the first five.
    if (truncation > 0 && static_cast<int>(rows.size()) > truncation)
        rows.resize(static_cast<std::size_t>(truncation));
    return rows;
}

// Lays out one column per pivot category, with the titles in row 0. Merged, all variables share
// one body row; otherwise each has its own body row, below a caption row when variables are shown.
// Columns without any characteristic category are taken out, and their titles go to removedTitles,
// from which MakeNotes writes its sentence.
std::unique_ptr<Cells> CharacteristicsObject::BuildTable(Strings& removedTitles)
{
    removedTitles.RemoveAll();
    if (!parts[TablePart] || statistics.empty())
        return nullptr;
    auto table = std::make_unique<Cells>(border.color);
    ApplyTableSettings(*table);
    const int columns = statistics.front()->GetCounts().GetColumnCount();
    for (int c = 0; c < columns; ++c)
    {
        const String title = c < pivotLabels.GetCount() ? pivotLabels.GetAt(c) : String();
        const StatisticF* pivotStatistic = statistics.front()->GetColumnStatistic();
        // Categories of a single pivot question keep their own colours. Categories picked one by
        // one have no statistic in common, so they are coloured by position.
        const int colour = pivotStatistic && pivot == 0 ? CategoryColour(palette, *pivotStatistic, c)
                                                        : SeriesColour(palette, c, columns);
        table->ColumnTitleCell(std::make_unique<ResultsCell>(*this, nullptr, CharacteristicsBold(title), 1, true,
                                                             -colour),
                               0, c, 1, 1);
    }
    // A column counts as used once any of the tables selects a row for it, so the unused ones are
    // known only after the last table.
    std::vector<bool> used(static_cast<std::size_t>(columns), false);
    int row = 1;
    const bool merged = separateVariables == 0;
    std::vector<String> mergedTexts(static_cast<std::size_t>(columns));
    for (std::size_t v = 0; v < statistics.size(); ++v)
    {
        const StatisticFF& cross = *statistics[v];
        if (!merged && showVariables)
        {
            String caption;
            FormatQuestionCaption(caption, captionMode, *otherQuestions[v]);
            // The caption spans all columns, and row moves on so that the variable's categories
            // land beneath it.
            table->RowTitleCell(std::make_unique<ResultsCell>(*this, nullptr, CharacteristicsBold(caption), 0, true),
                                row++, 0, 1, columns);
        }
        Matrix probabilities;
        cross.GetCellProbabilities(probabilities);
        Table<std::int8_t> marks;
        cross.GetCellMarks(marks, false);
        Matrix percentages;
        Vector rowMargin;
        Vector columnMargin;
        cross.GetPercentages(2, percentages, rowMargin, columnMargin);
        const StatisticF* rowStatistic = cross.GetRowStatistic();
        // The column count comes from the first table, so each table's own count is checked as
        // well.
        for (int c = 0; c < columns && c < cross.GetCounts().GetColumnCount(); ++c)
        {
            String text;
            for (int r : SelectRows(cross, c))
            {
                used[static_cast<std::size_t>(c)] = true;
                // Signs make sense only when rows are chosen by significance. A positive mark
                // gives "+", anything else "-".
                if (mode != 0 && showSigns)
                    text += r < marks.GetRowCount() && marks(r, c) > 0 ? "+" : "-";
                text += rowStatistic && r < rowStatistic->GetCategoryCount() ? rowStatistic->GetLabels().GetAt(r)
                                                                            : String();
                Strings details;
                if (showCounts)
                    details.AddString(CharacteristicsBold(FormatNumberForSheet(cross.GetCounts()(r, c))));
                if (showPercentages)
                    details.AddString(CharacteristicsBold(FormatPercent(percentages(r, c))));
                if (showPValues)
                    details.AddString((merged ? ResultsText(33465, "p") + " = " : String()) +
                                      CharacteristicsBold(FormatPercent(probabilities(r, c))));
                // The brackets appear only when at least one detail is shown. With a count of 12
                // and a percentage text of 40%, a line reads "Yes (12, 40%)", bold tags aside.
                if (details.GetCount() > 0)
                {
                    text += " (";
                    for (int d = 0; d < details.GetCount(); ++d)
                        text += (d > 0 ? ", " : "") + details.GetAt(d);
                    text += ")";
                }
                text += "\r\n";
            }
            // Merged texts are collected per column and become cells after the last variable, when
            // they are complete.
            if (merged)
                mergedTexts[static_cast<std::size_t>(c)] += text;
            else
                table->BodyCell(std::make_unique<ResultsCell>(*this, nullptr, text, 0, true), row, c, 1, 1);
        }
        if (!merged)
            ++row;
    }
    if (merged)
        for (int c = 0; c < columns; ++c)
            table->BodyCell(std::make_unique<ResultsCell>(*this, nullptr, mergedTexts[static_cast<std::size_t>(c)], 0,
                                                          true),
                            row, c, 1, 1);
    // Goes from right to left so that a removal does not shift the columns still to be checked.
    // With columns 1 and 3 unused, 3 goes first and 1 keeps its number; inserting each title at
    // the front restores their order from left to right.
    for (int c = columns - 1; c >= 0; --c)
        if (!used[static_cast<std::size_t>(c)])
        {
            removedTitles.InsertCopy(0, c < pivotLabels.GetCount() ? pivotLabels.GetAt(c) : String());
            table->RemoveColumn(c);
        }
    // Comes after the removal, so that the formats are spread over the columns that remain.
    SpreadFormats(*table, false, true);
    return table;
}

// Builds the text under the table to match how SelectRows chose: by citations in mode 0, otherwise
// by significance, with over-represented categories alone as a special case.
String CharacteristicsObject::MakeNotes(const Strings& removedTitles) const
{
    String text = mode == 0 ? ResultsText(33436, "Le tableau montre les modalités les plus citées")
                  : overRepresentedOnly
                      ? ResultsText(33438, "Le tableau montre les modalités significativement sur-représentées")
                      : ResultsText(33437, "Le tableau montre les modalités les plus significatives");
    // Added before the full stop, so the minimum count belongs to the first sentence.
    if (minimumCount != 0)
        text += " " + CharacteristicsReplace(ResultsText(33866, "(effectif minimum : %s)"),
                                             Variant(minimumCount).ToString());
    text += ".\r\n";
    if (removedTitles.GetCount() > 0)
    {
        String list;
        // Titles are quoted and joined with commas: A and B give "'A', 'B'", which then fills the
        // gap in the sentence.
        for (int i = 0; i < removedTitles.GetCount(); ++i)
            list += (i > 0 ? ", " : "") + CharacteristicsReplace("'%s'", removedTitles.GetAt(i));
        text += CharacteristicsReplace(ResultsText(33422, "Les modalités %s n'ont aucun élément caractéristique."),
                                       list) +
                "\r\n";
    }
    return text;
}

// A card whose parts all come out empty would have nothing to show or click, so its title is
// switched on and the parts are built again. The switch stays on afterwards.
void CharacteristicsObject::BuildChildren()
{
    BuildOnce();
    if (GetChildCount() == 0)
    {
        parts[TitlePart] = 1;
        BuildOnce();
    }
}

void CharacteristicsObject::BuildOnce()
{
    // The part pointers do not own their components. They are reset with the removal, because
    // painting and writing take a pointer that is not null as a part that exists.
    RemoveAll();
    titlePart = nullptr;
    descriptionLabel = nullptr;
    label = nullptr;
    tablePart = nullptr;
    notesPart = nullptr;
    chartPart = nullptr;
    mapCompanion = nullptr;
    legendPart = nullptr;
    const Question* first = FindQuestion(0);
    const int colouring = sheet ? sheet->GetVariableColouring() : 0;
    // Colouring by type needs the rules of the first variable, colouring by part only the
    // question. Other modes, or a missing first question, fall back to the description group's
    // background.
    titleColour = colouring == 1 && first && !rules.empty() ? ColourOfQuestionType(first, rules.front())
                  : colouring == 3 && first                 ? ColourOfQuestionPart(first)
                                                            : groups[DescriptionGroup].background;
    // Moves on only when a part is really made, so absent parts leave no empty row.
    int row = 0;
    if (parts[TitlePart])
    {
        auto made = MakeGroupLabel(DescriptionGroup, String(), true);
        made->SetText(GetName(), GetStudyTranslation());
        // The pointer has to be taken before the move below, after which made is empty. The other
        // parts follow the same order.
        titlePart = made.get();
        AddComponent(std::move(made), row++, 0, 1, 1);
    }
    if (auto made = MakeDescriptionLabel())
    {
        descriptionLabel = made.get();
        AddComponent(std::move(made), row++, 0, 1, 1);
    }
    if (auto made = MakeLabel())
    {
        label = made.get();
        AddComponent(std::move(made), row++, 0, 1, 1);
    }
    Strings removed;
    // Kept because row has moved on by the time the chart may be placed beside the table.
    const int tableRow = row;
    if (auto made = BuildTable(removed))
    {
        tablePart = made.get();
        AddComponent(std::move(made), row++, 0, 1, 1);
    }
    // The notes explain the table and name its removed columns, so they are left out when there is
    // no table.
    if (parts[ValuesPart] && tablePart)
    {
        auto made = MakeGroupLabel(ValuesGroup, MakeNotes(removed), true);
        notesPart = made.get();
        AddComponent(std::move(made), row++, 0, 1, 1);
    }
    if (parts[ChartPart] && analysis)
    {
        std::unique_ptr<Label> message;
        // BuildMap may give a map, a message or both, so each is placed on its own. The message
        // follows the map, or takes its place when there is none.
        auto map = BuildMap(analysis, static_cast<int>(otherQuestions.size()),
                            ResultsText(33442, "L'analyse factorielle n'a pas de sens sur un tel groupe de variables."),
                            message);
        // Beside the table means column 1 of the table's row: with the table in row 2, the map is
        // in row 2 and the message in row 3. Otherwise both go in column 0 from the next free row.
        const bool beside = chartPosition == 0 && tablePart;
        int chartRow = beside ? tableRow : row;
        if (map)
        {
            chartPart = map.get();
            Component* placed = AddComponent(std::move(map), chartRow++, beside ? 1 : 0, 1, 1);
            if (chartPosition == 0)
                placed->align = AlignLeft | AlignBottom;
        }
        if (message)
        {
            mapCompanion = message.get();
            AddComponent(std::move(message), chartRow, beside ? 1 : 0, 1, 1);
        }
    }
}

void CharacteristicsObject::Layout(DC& dc)
{
    CardObject::Layout(dc);
    // The limits and axis crossings are read back from the chart, so the base layout has to run
    // first. With fitting 2 the stored values are left as they are.
    if (chartPart && map.fitting != 2)
    {
        map.left = chartPart->xMin;
        map.bottom = chartPart->yMin;
        map.right = chartPart->xMax;
        map.top = chartPart->yMax;
        map.verticalAxisX = chartPart->xOrigin;
        map.horizontalAxisY = chartPart->yOrigin;
    }
}

void CharacteristicsObject::PaintFor(DC& dc, int record)
{
    if (!IsVisibleFor(record))
        return;
    // The frames are painted before the base class paints the parts, which would otherwise be
    // covered by the backgrounds.
    if (titlePart)
        DrawFrame(dc, rect, titlePart->cell, titleColour, true, -1);
    if (tablePart)
        DrawFrame(dc, rect, tablePart->cell, groups[TableGroup].background, false, -1);
    if (notesPart)
        DrawFrame(dc, rect, notesPart->cell, groups[ValuesGroup].background, false, -1);
    if (chartPart)
        DrawFrame(dc, rect, chartPart->cell, groups[ChartGroup].background, false, -1);
    // The message shares the chart's colour, so that both look like one part.
    if (mapCompanion)
        DrawFrame(dc, rect, mapCompanion->cell, groups[ChartGroup].background, false, -1);
    CardObject::PaintFor(dc, record);
}

// Writes the parts as rows of one HTML table, with the notes last, although on screen they stand
// directly under the table. The counter numbers the pictures and is shared with the caller, and
// files receives the names of those written.
void CharacteristicsObject::WriteHTML(HTMLOutputStream& html, DC*, const String&, int record, int page,
                                      bool fillCell, const String& imageBase, int& counter, Strings& files)
{
    if (!IsVisibleFor(record))
        return;
    const Translation* translation = GetStudyTranslation();
    // Set only when table and chart stand side by side: the page then has two columns, and the
    // rows above must stretch over both.
    const String span = chartPosition == 0 && tablePart && chartPart ? String(" colspan=\"2\"") : String();
    html.WriteTagWithAttributes("table", GetHTMLTableAttributes(fillCell), true);
    if (titlePart)
        WriteCardPartRowHTML(html, *titlePart, titleColour, span, translation);
    if (descriptionLabel)
        WriteCardPartRowHTML(html, *descriptionLabel, groups[DescriptionGroup].background, span, translation);
    if (label)
    {
        // The label's text is expanded for this record and page before its row is written, from
        // sourceText when there is one, else from the card's own text.
        String expanded;
        (void)ExpandText(expanded, sourceText.IsEmpty() ? GetText() : sourceText, label, record, page, nullptr);
        WriteCardPartRowHTML(html, *label, background, span, translation);
    }
    if (tablePart)
        WriteCardTableCellHTML(html, *tablePart, groups[TableGroup].background, span, translation);
    if (chartPart)
    {
        // Beside the table, the chart's cell continues the table's row, so a row is opened only
        // when the chart stands alone.
        if (span.IsEmpty())
            html.WriteTag("tr", true);
        html.WriteTagWithAttributes(
            "td", "align=\"center\" " + Cells::GetHTMLBgColorAttribute(groups[ChartGroup].background), false);
        // The picture's name is imageBase followed by the counter. A card without a sheet uses
        // format 0, quality 80 and no smoothing.
        const String file = chartPart->WriteImage(html, imageBase + Variant(counter).ToString(),
                                                  groups[ChartGroup].background, sheet && sheet->UsesAntiAliasing(),
                                                  sheet ? sheet->GetImageFormat() : 0,
                                                  sheet ? sheet->GetImageQuality() : 80);
        html.WriteTag("/td", true);
        html.WriteTag("/tr", true);
        // No name comes back when the chart wrote no picture file, and the list then stays as it
        // is.
        if (!file.IsEmpty())
            files.AddString(file);
        // Raised even when no file was written, so the next picture still gets a number of its
        // own.
        ++counter;
    }
    if (mapCompanion)
        WriteCardPartRowHTML(html, *mapCompanion, groups[ChartGroup].background, String(), translation);
    if (notesPart)
        WriteCardPartRowHTML(html, *notesPart, groups[ValuesGroup].background, String(), translation);
    html.WriteTag("/table", true);
}

// Collects the texts in the order the parts were built, each ended by a line break, with an empty
// line to close the card. The chart and its message are left out, and the record is not used.
void CharacteristicsObject::GetPlainText(int, String& text) const
{
    text.Clear();
    // The casts bring the pointers to one type, which the braced list needs to be looped over.
    for (const Label* part : {static_cast<const Label*>(titlePart), static_cast<const Label*>(descriptionLabel),
                              static_cast<const Label*>(label)})
        if (part)
            text += part->GetText() + "\r\n";
    if (tablePart)
        text += tablePart->GetText() + "\r\n";
    if (notesPart)
        text += notesPart->GetText() + "\r\n";
    text += "\r\n";
}
