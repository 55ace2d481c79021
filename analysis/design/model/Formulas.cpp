/*
 * Reads and edits the formula held in each question's Basic text, working straight on the survey
 * document and keeping no state of its own. Whether a formula runs automatically is stored twice,
 * as AutomaticVariableBit on the question and as automaticKind in its runtime entry; FormulaState
 * wants both, so the edits change them together. The display functions build on HasFormula and
 * FormulaState, while the edits also mark the document modified.
 */
#include "analysis/design/model/Formulas.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/texts/ScreenTexts.h"

#include <cstdio>

namespace quorin
{

namespace
{

constexpr const char* FormulaTypeCodes[] = {"FU", "FM", "FO", "ON", "FE", "OT", "OC", "OD"};
constexpr std::size_t HeaderWidth = 60;
constexpr std::size_t MaxHeaderDashes = 40;

bool IsFormulaQuestion(const SurveyDocument& doc, int q) { return q >= 0 && q < doc.QuestionCount(); }

bool HasFormula(const SurveyDocument& doc, int q) { return IsFormulaQuestion(doc, q) && HasText(doc.Question(q).Basic); }

// Yields 0 when the runtime table is shorter than the question list, so such a question counts as
// not automatic.
int AutomaticKindOf(const SurveyDocument& doc, int q)
{
    return static_cast<std::size_t>(q) < doc.runtime.size() ? doc.runtime[static_cast<std::size_t>(q)].automaticKind : 0;
}

std::string FormulaHeaderLine(const SurveyDocument& doc, int q)
{
    const QuestionRecord& r = doc.Question(q);
    const int type = r.Type;
    // Types count from 1 and the array from 0: type 3 reads index 2, "FO". A type outside 1 to 8
    // leaves the parentheses empty.
    const char* code = type >= 1 && type <= 8 ? FormulaTypeCodes[type - 1] : "";
    char line[200];
    std::snprintf(line, sizeof line, "----------%d - %s (%s) %s", q + 1, r.Variable.Get(), code,
                  FormulaState(doc, q) == 2 ? "auto" : "----");
    std::string header = line;
    // The test keeps the unsigned subtraction from wrapping round on a long header. A header of 27
    // characters gets 33 dashes and reaches 60.
    if (header.size() < HeaderWidth)
        header.append(std::min(HeaderWidth - header.size(), MaxHeaderDashes), '-');
    return header;
}

} // namespace

int FormulaState(const SurveyDocument& doc, int q)
{
    if (!HasFormula(doc, q))
        return 0;
    const bool automatic = (doc.Question(q).Attributs & AutomaticVariableBit) != 0 &&
                           AutomaticKindOf(doc, q) == BasicCalculationKind;
    return automatic ? 2 : 1;
}

FormulasText BuildFormulasText(const SurveyDocument& doc)
{
    FormulasText out;
    out.positions.assign(static_cast<std::size_t>(doc.QuestionCount()), -1);
    int count = 0;
    // Counted ahead because the total heads the text and shifts every offset recorded below. A
    // single formula gets no such line.
    for (int q = 0; q < doc.QuestionCount(); q++)
        count += HasFormula(doc, q) ? 1 : 0;
    if (count > 1)
        out.text = FillPlaceholders(FrenchText("# variables calculées"), {std::to_string(count)}) + "\r\n\r\n";
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        if (!HasFormula(doc, q))
            continue;
        // Taken before the header is appended, so the byte offset points at its first dash.
        out.positions[static_cast<std::size_t>(q)] = static_cast<int>(out.text.size());
        out.text += FormulaHeaderLine(doc, q) + "\r\n" + doc.Question(q).Basic->GetText() + "\r\n\r\n";
    }
    return out;
}

std::string FormulaListLabel(const SurveyDocument& doc, int q)
{
    if (!IsFormulaQuestion(doc, q))
        return "";
    std::string label = std::to_string(q + 1) + "-" + doc.Question(q).Variable.Get();
    const int state = FormulaState(doc, q);
    if (state > 0)
        label += " *";
    if (state == 2)
        label += "*";
    return label;
}

void DeleteFormula(SurveyDocument& doc, int q)
{
    if (!IsFormulaQuestion(doc, q))
        return;
    QuestionRecord& r = doc.Question(q);
    r.Basic.reset();
    if (AutomaticKindOf(doc, q) == BasicCalculationKind)
    {
        doc.Runtime(q).automaticKind = 0;
        r.Attributs &= ~AutomaticVariableBit;
    }
    doc.modified = true;
}

void SetAutomaticCalculation(SurveyDocument& doc, int q, bool on)
{
    // The runtime size is checked too, because the bit and the kind must change as a pair.
    if (!IsFormulaQuestion(doc, q) || static_cast<std::size_t>(q) >= doc.runtime.size())
        return;
    QuestionRecord& r = doc.Question(q);
    if (on)
        r.Attributs |= AutomaticVariableBit;
    else
        r.Attributs &= ~AutomaticVariableBit;
    doc.Runtime(q).automaticKind = on ? BasicCalculationKind : 0;
    doc.modified = true;
}

void ApplyAutomaticCalculation(SurveyDocument& doc, const std::vector<int>& selected, bool on)
{
    for (int q : selected)
        if (HasFormula(doc, q))
            SetAutomaticCalculation(doc, q, on);
}

int CombinedFormulaState(const SurveyDocument& doc, const std::vector<int>& selected)
{
    // States 1 and 2 combine to 3, a mixed selection; an empty selection gives 0.
    int combined = 0;
    for (int q : selected)
    {
        const int state = FormulaState(doc, q);
        if (state == 0)
            return 0;
        combined |= state;
    }
    return combined;
}

int StepFormula(const SurveyDocument& doc, int q, int step)
{
    // Starting from -1 with step 1 finds the first formula. The step must not be 0, or k would
    // never move.
    for (int k = q + step; k >= 0 && k < doc.QuestionCount(); k += step)
        if (HasFormula(doc, k))
            return k;
    return -1;
}

} // namespace quorin
