/*
 * Turns the values taken in the generalised table into one new question of the survey.
 * CreateVariableFromTable first numbers the taken values in newCategory of the shared table data,
 * then fills the survey's question template, then hands AppendNewVariable a function that computes
 * one observation's answer. Those functions go through TakenValues, which reads newCategory back,
 * so NumberTakenValues has to run before an answer is computed. A newCategory of 0 marks a value
 * left out of the variable.
 */
#include "analysis/tabulation/generalised/TableVariable.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/exchange/SurveyTools.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/tabulation/generalised/GeneralisedTable.h"
#include "analysis/tabulation/generalised/GeneralisedText.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quorin
{

namespace
{

// Shared by the category texts and their separators in PrepareClosedTemplate.
constexpr std::size_t CategoryTextRoom = 10000;

// There is no range check: v must lie in 0..valueCount - 1.
GeneralisedValue& Value(int v) { return GeneralisedTableData().values[static_cast<std::size_t>(v)]; }

// The taken values of the observation's list, in list order.
std::vector<int> TakenValues(int observation)
{
    std::vector<int> taken;
    const std::uint32_t* list = ObservationValues(observation);
    // The list holds value indexes plus 1 and ends at a 0 or after GeneralisedListSlots - 1
    // entries: 5, 2, 0 stands for values 4 and 1. An index past the table, or a value without a
    // number, is passed over.
    for (int k = 0; k < GeneralisedListSlots - 1 && list[k] != 0; k++)
    {
        const int v = static_cast<int>(list[k]) - 1;
        if (v < GeneralisedTableData().valueCount && Value(v).newCategory > 0)
            taken.push_back(v);
    }
    return taken;
}

bool IsNameUsed(const SurveyDocument& doc, const std::string& name)
{
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (name == doc.Question(q).Variable.Get())
            return true;
    return false;
}

void PrepareClosedTemplate(QuestionRecord& t, int taken)
{
    const GeneralisedData& data = GeneralisedTableData();
    t.Type = data.mostValues > 1 ? 2 : 1;
    t.MaxReponses = data.mostValues > 1 ? std::min(data.mostValues, taken) : 1;
    t.NbModalites = taken;
    // The 3 is the length of the " ; " separator, so the joined texts stay within the room. With
    // 255 values, 10000 / 255 - 3 leaves 36 characters each, and 255 * 36 + 254 * 3 = 9942. The
    // test on taken avoids a division by zero.
    const std::size_t cut = taken > 0 ? CategoryTextRoom / static_cast<std::size_t>(taken) - 3 : 0;
    std::vector<std::string> texts(static_cast<std::size_t>(taken));
    // Each text goes to the place of its number, because answers are stored as these numbers and
    // the table's own order can differ.
    for (int v = 0; v < data.valueCount; v++)
        if (Value(v).newCategory > 0)
            texts[static_cast<std::size_t>(Value(v).newCategory - 1)] = Value(v).text.substr(0, cut);
    std::string joined;
    for (const std::string& text : texts)
        joined += (joined.empty() ? "" : " ; ") + text;
    t.Modalites.Set(joined.c_str());
}

// Writes one observation's answer in the form the variable's type asks for; a type without a
// branch leaves the field as it is. Text is cut at the field's width and gets no terminating zero.
void StoreAnswer(int observation, unsigned char* field, const QuestionRecord& variable)
{
    const TableAnswer answer = ComputeTableAnswer(observation);
    if (variable.Type == 1 || variable.Type == 2)
    {
        // One byte holds one category number, which the limit of 255 taken values allows. Slots
        // past the field's width are dropped, and bytes past the answer keep what the field held.
        for (std::size_t k = 0; k < answer.slots.size() && k < static_cast<std::size_t>(variable.fieldWidth); k++)
            field[k] = static_cast<unsigned char>(answer.slots[k]);
    }
    else if (variable.Type == 4)
        answer_layout::StoreNumericField(field, variable.TypeNombre, answer.number);
    else if (variable.Type == 7)
        std::memcpy(field, answer.text.data(),
                    std::min(answer.text.size(), static_cast<std::size_t>(std::max(variable.fieldWidth, 0))));
}

} // namespace

int NumberTakenValues()
{
    GeneralisedData& data = GeneralisedTableData();
    // Numbers from an earlier run are cleared first, or values no longer in a row would still
    // count as taken.
    for (int v = 0; v < data.valueCount; v++)
        Value(v).newCategory = 0;
    int next = 0;
    for (int v : RowsTaken())
    {
        // Rows past the limit keep 0, so TakenValues skips them and the answers omit them.
        if (next == MaxTakenValues)
            break;
        Value(v).newCategory = ++next;
    }
    return next;
}

TableAnswer ComputeTableAnswer(int observation)
{
    // Slots gather each taken value, while number and text keep the last one: "3" then "7" gives
    // two slots, number 7 and text "7". Without a value to read as a number, number keeps its
    // initial 32767.
    TableAnswer answer;
    for (int v : TakenValues(observation))
    {
        answer.slots.push_back(Value(v).newCategory);
        // The non-response text read as a number would invent a 0: only
        // values that are numbers replace the one kept.
        if (Value(v).text != NonResponseText())
            answer.number = ParseNumberText(Value(v).text.c_str());
        answer.text = Value(v).text.substr(0, 255);
    }
    return answer;
}

std::string ComputeTableTextAnswer(int observation)
{
    std::string text;
    for (int v : TakenValues(observation))
    {
        std::string value = Value(v).text;
        // "very good" and "poor" then give "very_good poor ", where a blank separates values and
        // no longer words.
        if (Generalised().linkWords)
            std::replace(value.begin(), value.end(), ' ', '_');
        text += value + " ";
    }
    return text;
}

std::string DateFormatName(int kind)
{
    // The literals are split after \xE9 because a hex escape takes in the hex digits that follow
    // it, and the letter e is one.
    static const char* const formats[] = {"Date", "Date longue", "Ann\xE9" "e", "Mois", "Mois/Ann\xE9" "e",
                                          "Jour du mois", "Jour de la semaine", "Heure/Minutes", "Heure ronde",
                                          "Date/heure", "Dur\xE9" "e"};
    return kind >= 0 && kind <= 10 ? formats[kind] : "";
}

std::string DefaultTableVariableName(const SurveyDocument& doc)
{
    if (GeneralisedTableData().types.dates)
    {
        std::string name = DateFormatName(Generalised().dateFormat);
        // A format without a name, or whose name a question already bears, falls through to the
        // default name.
        if (!name.empty() && !IsNameUsed(doc, name))
            return name;
    }
    return MakeDefaultQuestionName(doc);
}

bool IsTableVariableNameUsed(const SurveyDocument& doc, const std::string& name) { return IsNameUsed(doc, name); }

int CreateVariableFromTable(SurveyDocument& doc, const std::string& name)
{
    const GeneralisedSettings& s = Generalised();
    // These checks come before the numbering and the template, so a refused name changes neither.
    if (!GeneralisedTableData().built || name.empty() || name.size() > 40 || IsNameUsed(doc, name))
        return 0;
    const int taken = NumberTakenValues();
    if (taken == 0)
        return 0;
    // The template is overwritten from InitQuestion() so that an earlier use of it does not carry
    // over into the new variable.
    CopyQuestion(*InitQuestion(), doc.questionTemplate);
    QuestionRecord& t = doc.questionTemplate;
    // Settings 2, 3 and 4 make open variables; another value makes a closed one.
    switch (s.newVariableType)
    {
    case 3:
        t.Type = 4;
        t.TypeNombre = 4;
        t.NbModalites = 1;
        break;
    case 2: t.Type = 6; break;
    case 4: t.Type = 7; break;
    default: PrepareClosedTemplate(t, taken); break;
    }
    t.Variable.Set(name.c_str());
    t.Libelle.Set(name.c_str());
    // Type 6 takes the joined text of the taken values; the other types go to StoreAnswer, which
    // has no branch for type 6.
    const bool appended =
        t.Type == 6 ? AppendNewVariable(doc, TableValuesComputation, NewVariableText(ComputeTableTextAnswer))
                    : AppendNewVariable(doc, TableValuesComputation, StoreAnswer);
    if (!appended)
        return 0;
    // This works on the question just appended, now the last one. Its result is dropped because
    // the variable exists by then, so the answer stays 1.
    if (t.Type == 2)
        (void)SimplifyMultipleQuestions(doc, doc.QuestionCount() - 1);
    return 1;
}

} // namespace quorin
