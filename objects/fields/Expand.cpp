/*
 * Replaces the names in square brackets in a text by their values. ExpandFields cuts out each
 * bracketed name and hands it to ExpandField, which tries the automatic fields, the caller's extra
 * pairs, the survey's questions and last a script expression; the first match wins.
 * ExpandNamedField serves the automatic fields, with the helpers above it building the longer
 * texts. Encoding for an address or for HTML is applied to the finished value, so the helpers know
 * nothing of it. The page offset of a running report is shared by the whole program and must be
 * set before the text is expanded.
 */
#include "objects/fields/Expand.h"

#include "objects/Object.h"
#include "objects/ObjectServices.h"
#include "ui/texts/Translation.h"

#include "core/text/NumberText.h"
#include "core/text/Variant.h"
#include "core/time/DateTime.h"
#include "script/runtime/Basic.h"
#include "script/runtime/BasicVariable.h"
#include "script/study/QuorinBasic.h"
#include "script/study/QuorinBasicVariables.h"
#include "script/runtime/ScriptLock.h"
#include "stats/hooks/Sample.h"
#include "stats/frequencies/StatisticFd.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"
#include "html/HtmlEscape.h"
#include "html/UrlCoding.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace
{
// Atomic because one thread may set it while another expands a text. A negative value means that
// no report is counting.
std::atomic<int> reportPagesBefore{-1};

String Translated(const String& text, const ObjectStudy* study)
{
    String result = text;
    if (study && study->GetTranslation())
        study->GetTranslation()->TranslateInPlace(result);
    return result;
}

String LongDate()
{
    DateTime now;
    now.SetNow();
    return GetDayName(now.GetDayOfWeek()) + " " + IntegerText(now.day) + " " + GetMonthName(now.month) + " " +
           IntegerText(now.year);
}

String TimeNow()
{
    DateTime now;
    now.SetNow();
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", now.hour, now.minute, now.second);
    return text;
}

// Joins what the study and the sheet select. Without a population of its own the sheet shows the
// study's sample; with one but no current study profile it shows its own alone; with both they are
// joined by "%s pour %s". The weighting follows in all three cases when the sheet names one.
String Population(const ObjectStudy* study, const ObjectSheet* sheet, bool labels)
{
    const String sample = study ? study->DescribeSample(labels) : InterfaceText("Echantillon total");
    if (!sheet)
        return sample;
    String weighting;
    if (!sheet->GetWeightingName().IsEmpty())
        weighting = " " + InterfaceText("(pondération par %s)").Format1(sheet->GetWeightingName());
    const String own = sheet->GetPopulationText(labels);
    if (own.IsEmpty())
        return sample + weighting;
    if (!study || !study->HasCurrentProfile())
        return own + weighting;
    return InterfaceText("%s pour %s").Format2(sample, own) + weighting;
}

String Bold(const String& text)
{
    return "<B>" + text + "</B>";
}

// Builds the scale from entries 1 to 3; entry 0 is not shown. With "<=", "<" and values that
// format as 1%, 5% and 15%, the text reads TS <= 1% < S <= 5% < PS <= 15% < NS, the numbers in
// bold.
String TestLine(const double thresholds[4], const char* comparison, const char* between,
                String (*format)(double, bool), bool grouping)
{
    const String c = String(" ") + comparison + " ";
    const String b = String(" ") + between + " ";
    return "TS" + c + Bold(format(thresholds[1], grouping)) + b + "S" + c + Bold(format(thresholds[2], grouping)) + b +
           "PS" + c + Bold(format(thresholds[3], grouping)) + b + "NS";
}

// The unused flag keeps the signature that TestLine's format pointer asks for. A value that
// formats to nothing stays empty instead of becoming a lone "%".
String PercentText(double value, bool)
{
    const String number = FormatNumber(value, -1, true, false);
    return number.IsEmpty() ? number : number + "%";
}

String CorrelationText(double value, bool grouping)
{
    return FormatNumber(value, -1, true, grouping);
}

String Symbols(const ObjectStudy* study, const ObjectSheet* sheet)
{
    if ((sheet && sheet->IsForm()) || !study)
        return String();
    double chiSquare[4];
    double anova[4];
    double correlation[4];
    study->GetThresholds(chiSquare, anova, correlation);
    const bool grouping = study->UsesThousandsGrouping();
    String text;
    // Chi2 gets a line of its own only when one of its three shown thresholds differs from
    // Anova's. When they agree, the text runs on as "Chi2, Anova : ..." and one scale serves both.
    if (anova[1] != chiSquare[1] || anova[2] != chiSquare[2] || anova[3] != chiSquare[3])
        text = "Chi2 : " + TestLine(chiSquare, "<=", "<", PercentText, grouping) + "\r\n";
    else
        text = "Chi2, ";
    text += "Anova : " + TestLine(anova, "<=", "<", PercentText, grouping) + "\r\n";
    // The comparisons are turned round here because a stronger correlation is a larger number,
    // while the other two tests grow more significant as their percentage falls.
    text += "Corr. : " + TestLine(correlation, ">=", ">", CorrelationText, grouping);
    return text;
}

String ObjectCounts(const ObjectSheet* sheet)
{
    if (!sheet || sheet->IsForm())
        return String();
    struct Word
    {
        unsigned kind;
        const char* singular;
        const char* plural;
    };
    // The order of this table is the order of the text. Three variables and one relation give "3
    // variables, 1 relation" with bold numbers; kinds with no object are left out, and "Aucun
    // objet" stands when none is left.
    static const Word words[] = {
        {KindVariableCard, "variable", "variables"},
        {KindRelation, "relation", "relations"},
        {KindTreeNode, "noeud", "noeuds"},
        {KindGroupCard, "groupe", "groupes"},
        {KindCompoundTable, "tableau composé", "tableaux composés"},
        {KindCharacteristics, "tableau de caractéristiques", "tableaux de caractéristiques"},
    };
    String text;
    for (const Word& word : words)
    {
        const int count = sheet->CountObjects(word.kind);
        if (count == 0)
            continue;
        if (!text.IsEmpty())
            text += ", ";
        text += Bold(IntegerText(count)) + " " + InterfaceText(count == 1 ? word.singular : word.plural);
    }
    return text.IsEmpty() ? InterfaceText("Aucun objet") : text;
}

// Goes through the page's objects and, for each, the questions in survey order. The first question
// that both belongs to a part and is used by the object gives the label, so one page yields one
// section at most.
String CurrentSection(const ObjectStudy* study, const ObjectSheet* sheet, int page)
{
    Survey* survey = study ? study->GetSurvey() : nullptr;
    if (!sheet || page < 0 || !survey)
        return String();
    std::vector<Object*> objects;
    sheet->CollectPageObjects(KindVariableCard | KindGroupCard | KindEntry, page, objects);
    for (Object* object : objects)
        for (int i = 0; i < survey->GetQuestionCount(); ++i)
        {
            const Question* question = survey->GetQuestion(i);
            const auto parts = survey->GetPartsAt(question, true);
            if (!parts.empty() && object->UsesQuestion(*question))
                return survey->GetPartLabel(*parts.front());
        }
    return String();
}

String QuestionValue(const Question& question, const ObjectStudy* study, int record)
{
    const Survey* survey = question.GetOwner();
    const bool numeric = (question.GetType() & TypeNumeric) != 0;
    // Without a valid record a number shows as 0 and any other type as "...", so the text keeps a
    // visible placeholder.
    if (!survey || record < 0 || record >= survey->GetRecordCount())
        return numeric ? "0" : "...";
    // A missing number also takes the text route, so it shows what the question gives for a
    // missing value and not a formatted number.
    if (!numeric || question.IsMissing(record, false))
        return Translated(question.GetValueText(record, -1), study);
    const double value = question.GetNumericValue(record, -1);
    const bool grouping = study && study->UsesThousandsGrouping();
    // The storage kind decides: reals (kinds 3 and 4) show their decimals,
    // the integer kinds a rounded integer whatever decimals they declare.
    const int kind = question.GetRecord().TypeNombre;
    if (kind == 3 || kind == 4)
        return FormatNumber(value, question.GetRecord().NbDecimales, true, grouping);
    return FormatRoundedNumber(value, grouping);
}

String ScriptValue(const String& expression, ObjectStudy* study, ObjectSheet* sheet, int record)
{
    Survey* survey = study ? study->GetSurvey() : nullptr;
    if (!survey)
        return String();
    // Held to the end of the method, so loading, running and reading the result are not mixed with
    // another script. Being recursive, it lets a script that comes back here on the same thread go
    // on.
    std::lock_guard<std::recursive_mutex> lock(ScriptLock());
    QuorinBasic program;
    Basic::LoadCondition(program, expression);
    Samples samples; // borrowed
    // A sheet's own profiles take precedence; the study's active samples serve only when no sheet
    // is given.
    if (sheet)
        sheet->GetProfiles(samples);
    else
        study->GetActiveSamples(samples);
    QuorinBasicVariables table(survey, study->GetStatistics(), &samples, 3, false);
    table.Reset(nullptr, record);
    // A script that fails, or that leaves no result, gives an empty text: the reader of the page
    // sees no error.
    if (Basic::Execute(program, table, -1) != 0)
        return String();
    Variant result;
    if (!BasicVariables::GetResult(table, result))
        return String();
    // Numbers follow the study's own formatting. Only other results are translated, as they may
    // hold words.
    switch (result.GetType())
    {
    case Variant::TypeInteger: return FormatInteger(result.GetIntValue(), study->UsesThousandsGrouping());
    case Variant::TypeReal: return study->FormatNumber(result.GetRealValue());
    default: return Translated(result.ToString(), study);
    }
}
} // namespace

void SetReportPagesBefore(int pages)
{
    reportPagesBefore = pages;
}

Expand::Expand(const String& text) : String(text)
{
}

Expand::Expand(const String& text, const Strings& extraFields) : String(text), extraFields(extraFields)
{
}

bool Expand::ExpandFields(ObjectStudy* study, ObjectSheet* sheet, const Samples* samples, int record, int page,
                          String& result, bool urlEncode, bool htmlEscape) const
{
    // The carets are resolved before brackets are searched for, so the positions below count in
    // the unescaped copy.
    const String text = UnescapeCaret();
    const int length = text.GetLength();
    String out;
    bool found = false;
    int i = 0;
    while (i < length)
    {
        const int open = text.FindChar('[', i);
        if (open < 0)
        {
            out += text.MidToEnd(i);
            break;
        }
        out += text.Mid(i, open - i);
        // An empty pair stands for a literal bracket and does not count as a field: "a[]b" becomes
        // "a[b" and the method still returns false.
        if (open + 1 < length && text[open + 1] == ']')
        {
            out += '[';
            i = open + 2;
            continue;
        }
        found = true;
        // Brackets inside a field are counted, so a script can index: "[x[1]]" reaches depth 2 at
        // the inner bracket, returns to 1, and ends at the last one with the field "x[1]". Without
        // a closing bracket the rest of the text is the field, and the outer loop ends after it.
        int depth = 1;
        int close = open + 1;
        while (close < length && depth > 0)
        {
            if (text[close] == '[')
                ++depth;
            else if (text[close] == ']')
                --depth;
            if (depth > 0)
                ++close;
        }
        const String field = text.Mid(open + 1, close - open - 1);
        String value = ExpandField(field, study, sheet, samples, record, page);
        // The two encodings exclude each other, and the address form wins when both are asked for.
        // The text between the fields is copied as it stands.
        if (urlEncode)
            value = UrlEncode(std::string(value.GetText(), static_cast<std::size_t>(value.GetLength()))).c_str();
        else if (htmlEscape)
            value = EscapeHtmlText(value, false);
        out += value;
        i = close + 1;
    }
    result = out;
    return found;
}

String Expand::ExpandField(const String& field, ObjectStudy* study, ObjectSheet* sheet, const Samples* samples,
                           int record, int page) const
{
    // Tried first, so an extra field or a question with the same name as an automatic field cannot
    // be reached through brackets.
    const int number = FindFieldName(field);
    if (number >= 0)
        return ExpandNamedField(number, study, sheet, samples, record, page);
    // Steps over name and value pairs. The bound i + 1 leaves out a last name without a value: of
    // three entries only the first pair is tried.
    for (int i = 0; i + 1 < extraFields.GetCount(); i += 2)
        if (extraFields.GetAt(i).Compare(field, false) == 0)
            return extraFields.GetAt(i + 1);
    Survey* survey = study ? study->GetSurvey() : nullptr;
    if (survey)
    {
        const Question* question = survey->FindQuestion(field);
        if (!question)
            question = survey->FindQuestionByVariable(field);
        if (question)
            return QuestionValue(*question, study, record);
    }
    // Whatever matched nothing is run as an expression, so a mistyped name usually ends as an
    // empty text.
    return ScriptValue(field, study, sheet, record);
}

String Expand::ExpandNamedField(int number, ObjectStudy* study, ObjectSheet* sheet, const Samples* samples,
                                int record, int page) const
{
    Survey* survey = study ? study->GetSurvey() : nullptr;
    const Translation* translation = study ? study->GetTranslation() : nullptr;
    switch (number)
    {
    case FieldDate: return LongDate();
    case FieldTime: return TimeNow();
    case FieldOrganisation: return survey ? survey->GetOrganisation(translation) : String();
    case FieldPeriod: return survey ? survey->GetPeriod(translation) : String();
    case FieldUser:
    {
        const char* user = std::getenv("USER");
        return user ? String(user) : String();
    }
    case FieldDatabase: return study ? study->GetDatabaseDisplayName() : String();
    case FieldStudyTitle: return study ? study->GetTitle() : String();
    case FieldCommentary: return survey ? survey->GetComment(translation) : String();
    case FieldViewName: return sheet ? sheet->GetName() : String();
    case FieldPopulation: return Population(study, sheet, false);
    case FieldPopulationLabels: return Population(study, sheet, true);
    case FieldObservationCount:
    {
        if (!study)
            return String();
        // The caller's samples decide the count when given, then the sheet's profiles, then the
        // study's active samples.
        if (samples)
            return IntegerText(study->CountRecords(samples));
        Samples list; // borrowed
        if (sheet)
            sheet->GetProfiles(list);
        else
            study->GetActiveSamples(list);
        return IntegerText(study->CountRecords(&list));
    }
    case FieldPageCount: return sheet ? IntegerText(sheet->GetPageCount()) : String();
    case FieldSymbols: return Symbols(study, sheet);
    case FieldThresholds: return sheet && !sheet->IsForm() ? sheet->GetThresholdsText() : String();
    case FieldObjects: return ObjectCounts(sheet);
    // Records count from 0 inside and from 1 on paper: record 0 shows as 1, and a negative number,
    // meaning no record, as "###".
    case FieldObservation: return record < 0 ? String("###") : IntegerText(record + 1);
    case FieldPage:
        if (page < 0)
            return "###";
        // Pages count from 0 as well. With 10 pages printed before this sheet, its page 2 shows as
        // 13; outside a report it shows as 3.
        if (reportPagesBefore >= 0)
            return IntegerText(reportPagesBefore + page + 1);
        return IntegerText(page + 1);
    case FieldCurrentSection: return CurrentSection(study, sheet, page);
    default: return String();
    }
}
