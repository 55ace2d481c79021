/*
 * Turns the numbering settings into one 32-bit value per observation and hands the vector to the
 * variable pipeline, which writes it as a new variable. The values are computed first, then the
 * document's question template is filled, then Append stores the vector under the class-number
 * kind, whose computation picks one element for the observation being written. The vector must
 * therefore hold one element per observation, in file order. A position without a number holds
 * 32767.
 */
#include "analysis/tools/numbering/Numbering.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Folding.h"
#include "analysis/tools/pipeline/AppendVariable.h"
#include "analysis/tools/pipeline/KindTable.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "core/que/QuestionnaireRecords.h"

#include <algorithm>
#include <cstdio>

namespace quorin::tools
{

namespace
{

constexpr std::int32_t NoValue = 32767;

// The runs of equal answers (case ignored) to the grouping question, in file
// order: the length of each.
std::vector<int> Runs(SurveyDocument& doc, int q)
{
    // Only neighbours are compared, so the answers A, a, B, A give runs of 2, 1 and 1: a value
    // that returns later opens a new run.
    std::vector<int> runs;
    std::string previous;
    for (int i = 0; i < doc.observationCount; i++)
    {
        const std::string text = FormatAnswer(doc, q, i, GetAnswerField(doc, -1, i), 45);
        if (i == 0 || !SameFoldedText(text, previous))
            runs.push_back(0);
        runs.back()++;
        previous = text;
    }
    return runs;
}

int Append(SurveyDocument& doc, std::vector<std::int32_t> values)
{
    // The vector and the kind must be in the pipeline before the call, since the values are read
    // from there during the commit.
    Pipeline().observationClassNumbers = std::move(values);
    Pipeline().combinationKind = ClassNumbersKind;
    return tools::AppendNewVariable(doc, ComputeWait);
}

} // namespace

NumberingSettings& Numbering()
{
    static NumberingSettings settings;
    return settings;
}

std::string CheckPartCount(int n)
{
    if (n < FewestParts)
        return FrenchText("Le nombre de parties doit être au moins 1.");
    if (n > MostParts)
        return FrenchText("Le nombre de parties ne peut dépasser 255.");
    return "";
}

std::vector<std::int32_t> ObservationNumbers(SurveyDocument& doc, const NumberingSettings& s)
{
    std::vector<std::int32_t> values(static_cast<std::size_t>(std::max(0, doc.observationCount)), NoValue);
    if (s.overAll)
    {
        std::int32_t next = 1;
        for (int i = 0; i < doc.observationCount; i++)
            if (IsObservationSelected(doc, i) != 0)
                values[static_cast<std::size_t>(i)] = next++;
        return values;
    }
    // The run lengths add up to the observation count, so i passes through every element and no
    // 32767 is left.
    std::size_t i = 0;
    for (int run : Runs(doc, s.groupingQuestion))
        for (int j = 0; j < run; j++)
            values[i++] = j;
    return values;
}

std::vector<std::int32_t> PartNumbers(SurveyDocument& doc, const NumberingSettings& s)
{
    const int n = std::max(1, s.partCount);
    std::vector<std::int32_t> values(static_cast<std::size_t>(std::max(0, doc.observationCount)), NoValue);
    if (s.overAll)
    {
        // Ten observations in 3 parts give p = 3; index 9 would reach part 4 and min keeps it in
        // part 3, so the sizes are 3, 3 and 4. With fewer observations than parts p is 0, and all
        // get the last part without a division by zero.
        const int p = doc.observationCount / n;
        for (int i = 0; i < doc.observationCount; i++)
            values[static_cast<std::size_t>(i)] = p == 0 ? n : std::min(i / p + 1, n);
        return values;
    }
    std::size_t i = 0;
    for (int run : Runs(doc, s.groupingQuestion))
    {
        // A run of 7 in 3 parts has q = 2 and gives 1 1 2 2 3 3 3.
        const int q = run / n;
        for (int j = 0; j < run; j++)
            values[i++] = q == 0 ? 1 : std::min(j / q + 1, n);
    }
    return values;
}

std::string PartCategories(int n)
{
    std::string text;
    const std::string prefix = PaperText("Partie_");
    for (int k = 1; k <= n; k++)
    {
        // From 10 parts on the number is padded with a zero, so 12 parts are numbered 01 to 12.
        char label[32];
        std::snprintf(label, sizeof label, n <= 9 ? "%s%d" : "%s%02d", prefix.c_str(), k);
        text += label;
        text += k < n ? " ; " : " ;";
    }
    return text;
}

int NumberObservations(SurveyDocument& doc)
{
    std::vector<std::int32_t> values = ObservationNumbers(doc, Numbering());
    QuestionRecord& t = doc.questionTemplate;
    CopyQuestion(*InitQuestion(), t);
    t.Variable.Set(PaperText("NUMERO").substr(0, 40).c_str());
    std::string label = PaperText("Numéro de l'observation");
    if (doc.selection.currentStratum > 0)
        label += " (" + StratumName(doc, doc.selection.currentStratum) + ")";
    t.Libelle.Set(label.c_str());
    t.Type = 4;
    t.TypeNombre = 2;
    return Append(doc, std::move(values));
}

int MakeParts(SurveyDocument& doc)
{
    const int n = Numbering().partCount;
    if (!CheckPartCount(n).empty())
        return -1;
    std::vector<std::int32_t> values = PartNumbers(doc, Numbering());
    QuestionRecord& t = doc.questionTemplate;
    CopyQuestion(*InitQuestion(), t);
    t.Variable.Set(PaperText("PARTIES").substr(0, 40).c_str());
    t.Libelle.Set(PaperText("Mise en parties des observations").c_str());
    // The part number is stored as a one-byte category code, so the category list must name the
    // parts in the same order.
    t.Type = 1;
    t.NbModalites = n;
    t.Modalites.Set(PartCategories(n).c_str());
    return Append(doc, std::move(values));
}

} // namespace quorin::tools
