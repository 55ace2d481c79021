// Runs what the suite can already do and says what it did.
#include "core/MissingValue.h"
#include "core/Service.h"
#include "core/text/CodePages.h"
#include "core/text/NumberText.h"
#include "core/text/String.h"
#include "core/text/Strings.h"
#include "core/text/Variant.h"
#include "script/language/BasicFormulas.h"
#include "script/runtime/BasicVariable.h"
#include "script/samples/ConditionText.h"
#include "script/study/QuorinBasic.h"
#include "script/study/QuorinBasicVariables.h"
#include "script/ScriptServices.h"
#include "script/study/StudyScriptHooks.h"
#include "survey/files/DBase.h"
#include "stats/texts/CrossTableText.h"
#include "stats/texts/FlatTable.h"
#include "stats/frequencies/StatisticFF.h"
#include "stats/frequencies/StatisticF.h"
#include "stats/Statistics.h"
#include "tools/demo/ConsolePrompts.h"

#include <cstdio>

namespace {

// The terminal speaks UTF-8; the program's texts are code-page bytes.
void Show(const char* label, const String& text) { std::printf("  %-22s %s\n", label, text.ToUTF8().GetText()); }

String Hex(const String& bytes)
{
    String out;
    char two[4];
    for (int i = 0; i < bytes.GetLength(); i++)
    {
        std::snprintf(two, sizeof two, i ? " %02X" : "%02X", static_cast<unsigned char>(bytes[i]));
        out.AppendText(two);
    }
    return out;
}

void ShowTexts()
{
    String label = Literal("Libellé de la question :\tÂge à l'été\r\n(en années)");
    std::printf("A French label, held as windows-1252 bytes (%d bytes):\n", label.GetLength());
    Show("single line", label.ToSingleLine());
    Show("upper, no accents", label.ToSingleLine().ToUpperNoAccents());
    Show("caret form", label.EscapeCaret());
    Show("caret form read back", label.EscapeCaret().UnescapeCaret().ToSingleLine());
    String utf8 = Literal("été").ToUTF8();
    std::printf("  %-22s %s -> %s\n", "bytes, then UTF-8", Hex(Literal("été")).GetText(), Hex(utf8).GetText());
    std::printf("  %-22s %d\n", "finds \"AGE A L'ETE\"", label.Find("AGE A L'ETE", false));
    std::printf("  %-22s %s\n", "base-36 of \"abc\"", String("abc").ToBase36Groups().GetText());
    String message = Literal("Le fichier %s contient %s réponses (100%%).");
    Show("message", message.Format2("enquete.rep", FormatInteger(1234, true)));
}

void ShowNumbers()
{
    SetDecimalChars('*', ',');
    std::printf("\nNumbers shown with ',' as the language's decimal character:\n");
    const double values[] = {1234567.891, 2.675, 0.001, -0.125, 1e20, 0.1 + 0.2, MissingValue};
    const int decimals[] = {2, 2, 2, 2, -1, -1, 2};
    for (int i = 0; i < 7; i++)
    {
        String text = FormatNumber(values[i], decimals[i], true, true);
        String plain = FormatNumber(values[i], decimals[i], false, false);
        double back = 0;
        bool read = ParseNumber(plain.GetText(), back);
        std::printf("  %-22.17g -> \"%s\" (file form \"%s\", read back: %s%s)\n", values[i],
                    text.ToUTF8().GetText(), plain.GetText(), read ? "" : "no",
                    read ? FormatReal("%.12lg", back).GetText() : "");
    }
    SetDecimalChars('*', '.');
}

void ShowLists()
{
    StringTokens parts(Literal("Oui;Non;;Ne sait pas").GetText(), ';');
    std::printf("\nCategories split at ';': %d parts\n", parts.GetCount());
    for (int i = 0; i < parts.GetCount(); i++)
        Show("part", "[" + parts.GetAt(i) + "]");
    Variant values[] = {Variant(2.5), Variant(" 42 "), Variant(MissingValue), Variant(255)};
    std::printf("Values: ");
    for (const Variant& v : values)
        std::printf("[%s -> %d] ", v.ToString().GetText(), v.ToInt());
    std::printf("\n255 as \"%%04X\": %s\n", values[3].Format("%04X").GetText());
}

// The flat table of the first closed question, counted by the statistics engine.
void ShowFlatTable(const Survey& survey)
{
    for (int i = 0; i < survey.GetQuestionCount(); i++)
    {
        const Question* question = survey.GetQuestion(i);
        if (!question->IsClosed())
            continue;
        Statistics statistics;
        Samples all;
        StatisticRules rules;
        StatisticF* frequencies = statistics.GetStatisticF(all, *question, rules);
        if (!frequencies)
            return;
        std::printf("\nFlat table of %s (%s):\n", question->GetName().GetText(), question->GetLabel().ToUTF8().GetText());
        String table = FormatFlatTable(*frequencies, 0);
        table.Replace("\r\n", "\n", true);
        std::printf("%s", table.ToUTF8().GetText());
        return;
    }
}

// The cross table of the first two single-answer closed questions, with its chi-square.
void ShowCrossTable(const Survey& survey)
{
    const Question* pair[2] = {nullptr, nullptr};
    for (int i = 0, found = 0; i < survey.GetQuestionCount() && found < 2; i++)
    {
        const Question* question = survey.GetQuestion(i);
        if (question->GetType() == 1)
            pair[found++] = question;
    }
    if (!pair[1])
        return;
    Statistics statistics;
    Samples all;
    StatisticRules rules;
    auto* table = dynamic_cast<StatisticFF*>(statistics.GetStatisticXX(all, *pair[0], *pair[1], rules, rules));
    if (!table)
        return;
    std::printf("\nCross table of %s by %s:\n", pair[0]->GetName().GetText(), pair[1]->GetName().GetText());
    String text = DescribeCrossTable(*table);
    text.Replace("\r\n", "\n", true);
    std::printf("%s\n", text.ToUTF8().GetText());
}

// A profile on the first category of the first single-answer question, and a
// study script that reads the survey through its variables and members.
void ShowStudyScripts(DBase& survey)
{
    const Question* question = survey.FindFirstQuestion(1);
    if (!question)
        return;
    String condition = WriteSingleCodeCondition(*question, 1, false);
    Statistics statistics;
    Sample* sample = statistics.GetSample(survey, condition, -1);
    std::printf("\nProfile %s: %d of %d observations\n", condition.ToUTF8().GetText(),
                sample ? sample->CountRecords() : 0, survey.GetRecordCount());
    String script = "\"" + question->GetName() + " : \" & " + question->GetName() + ".Mode & \" (\" & " +
                    question->GetName() + ".Effectif(1) & \" / \" & NombreObservations() & \")\"";
    QuorinBasic program;
    Basic::LoadCondition(program, script);
    QuorinBasicVariables table(&survey, &statistics, nullptr, 3, false);
    table.Reset(nullptr, 0);
    Variant result;
    int error = Basic::Execute(program, table, 0);
    if (error == 0 && BasicVariables::GetResult(table, result))
        Show("most cited", result.ToString());
    else
        Show("script error", Basic::GetErrorText(error));
}

// The sample survey of data/samples, written by our own survey writer.
void ShowSampleSurvey()
{
    File path(SUITE_SOURCE_DIR "/data/samples/enquete.que");
    DBase survey(path, "enquete");
    std::printf("\nSample survey %s:\n", path.GetText());
    if (!survey.Open(0, false, nullptr))
    {
        std::printf("  could not be opened\n");
        return;
    }
    Show("title", survey.GetTitle());
    for (int i = 0; i < survey.GetQuestionCount(); i++)
    {
        const Question* q = survey.GetQuestion(i);
        // Padded by characters: the code page has one byte per character, UTF-8 not.
        String type = QuestionTypeName(q->GetType());
        std::printf("  %2d. %-10s %s%*s %s\n", i + 1, q->GetName().GetText(), type.ToUTF8().GetText(),
                    17 - type.GetLength(), "", q->GetLabel().ToUTF8().GetText());
    }
    std::printf("  %d observations; first: ", survey.GetRecordCount());
    for (int i = 0; i < survey.GetQuestionCount() && survey.GetRecordCount() > 0; i++)
        std::printf("%s[%s]", i ? " " : "", survey.GetQuestion(i)->GetValueText(0, -1).ToUTF8().GetText());
    std::printf("\n");
    ShowFlatTable(survey);
    ShowCrossTable(survey);
    ShowStudyScripts(survey);
}

// Every service that the libraries reach from above (core/Service.h). The demo
// reads no settings file, draws nothing and asks nothing: the script is all
// it installs.
void InstallServices()
{
    InstallScriptServices();
    static ConsolePrompts prompts;
    Service<UserPrompts>::Install(&prompts);
}

} // namespace

int main()
{
    InstallServices();
    std::printf("Code page: %s\n", GetCodePageName());
    ShowTexts();
    ShowNumbers();
    ShowLists();
    ShowSampleSurvey();
    return 0;
}
