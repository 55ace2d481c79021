/*
 * Decides which chart types a result kind offers in a display form and which type a table ends up
 * with when one is asked for. ChooseChartType tests the request and, on a refusal, falls back to
 * the head of the list that FillChartTypes builds. The order inside each list therefore matters:
 * moving another entry to the front changes what a refused request turns into.
 */
#include "analysis/tabulation/windows/ChartTypes.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/windows/TableView.h"

namespace quorin
{

namespace
{

constexpr int ChartMapForm = 3;
constexpr int ChartFormChart = 1;
constexpr int ChartSurface = 4;

bool ChartQuestionIsScaleOrNumeric(int q)
{
    const SurveyDocument& doc = EngineSurvey();
    // The index is checked before doc.Question(q) is read, so a table whose row question is not
    // valid simply does not qualify by type.
    return IsNumericQuestion(doc, q) || (IsValidQuestionIndex(doc, q) && doc.Question(q).Type == 5);
}

} // namespace

std::vector<ChartTypeItem> FillChartTypes(int kind, int form)
{
    if (form == ChartMapForm)
    {
        if (kind == 3)
            return {{"Carte factorielle", 0}, {"Matrice des corrélations", 1}, {"Graphe des corrélations", 2},
                    {"Tableau des contributions", 3}};
        return {{"Carte factorielle", 0}};
    }
    switch (kind)
    {
    case 1:
        return {{"Histogrammes", 0}, {"Secteurs", 2}, {"Barres", 6},  {"Profils", 7},
                {"Aires", 13},       {"Radars", 11},  {"Anneaux", 12}, {"Histogrammes 'surface'", 4}};
    case 2: case 4: case 5: case 6: case 15:
    {
        // Outside the chart form these kinds offer nothing, so callers must cope with an empty
        // list.
        if (form != ChartFormChart)
            return {};
        std::vector<ChartTypeItem> items = {{"Barres", 6}, {"Secteurs", 2}, {"Profils", 7}, {"Aires", 13}, {"Radars", 11},
                                            {"Anneaux", 12}, {"Histogrammes accolés", 0}, {"Histogrammes empilés", 1}};
        if (kind != 5 && kind != 6)
            items.push_back({"Baromètre", 5});
        return items;
    }
    case 3:
        return {{"Barres", 6}, {"Profils", 7}, {"Aires", 13}, {"Radars", 11}, {"Profils verticaux", 8},
                {"Dispersion par critère", 10}, {"Dispersion par modalité", 9}, {"Graphique deux critères", 15}};
    case 13: return {{"Barres", 6}, {"Profils", 7}, {"Aires", 13}, {"Radars", 11}, {"Graphique deux critères", 15}};
    case 19: return {{"Baromètre", 5}};
    case 20: return {{"Barres", 6}, {"Profils", 7}, {"Aires", 13}, {"Radars", 11}, {"Anneaux", 12}};
    case 21: return form == ChartFormChart ? std::vector<ChartTypeItem>{{"Profils", 7}, {"Aires", 13}, {"Radars", 11}}
                                           : std::vector<ChartTypeItem>{};
    case 23: return {{"Profils", 7}, {"Graphique deux critères", 15}};
    default: return {};
    }
}

int ChooseChartType(ResultTable& t, int code, std::string* refusal)
{
    std::string why;
    const bool pieLike = code == 2 || code == 11 || code == 12;
    // Kinds 5 and 6 refuse the three round types only while rows are selected; a column selection
    // goes on to the next tests.
    if (pieLike && (t.Kind == 5 || t.Kind == 6) && t.SelectionAxis == SelectionRows && SelectedElementCount(t) > 0)
        why = LoadScreenString(13213);
    else if (code == ChartSurface && !ChartQuestionIsScaleOrNumeric(t.RowQuestion()))
        why = LoadScreenString(7018);
    else
        (void)ChartTypeAllowed(code, &why);
    if (!why.empty())
    {
        // A non-empty text is what marks a refusal. For kind 2 in the chart form a refused 4
        // becomes 6, the first entry; with an empty list the table keeps its type. The replacement
        // is not tested again.
        const std::vector<ChartTypeItem> items = FillChartTypes(t.Kind, t.DisplayForm);
        code = items.empty() ? t.ChartType() : items.front().code;
    }
    // Written on acceptance too, so the caller's string is emptied then; a null pointer is
    // allowed.
    if (refusal)
        *refusal = why;
    t.ChartType() = code;
    // The title of another chart would not fit: the drawing makes its default one.
    t.subtitle.clear();
    return code;
}

} // namespace quorin
