// The questionnaire of a survey as the study's data engine reads it: its
// title, then every question with its name, type and label.
#include "core/Service.h"
#include "core/io/File.h"
#include "core/text/String.h"
#include "script/ScriptServices.h"
#include "survey/QuestionTypes.h"
#include "survey/files/DBase.h"
#include "tools/demo/ConsolePrompts.h"

#include <algorithm>
#include <cstdio>

namespace
{

void PrintQuestionnaire(DBase& survey)
{
    std::printf("Questionnaire de « %s » : %d questions, %d observations\n", survey.GetTitle().ToUTF8().GetText(),
                survey.GetQuestionCount(), survey.GetRecordCount());
    for (int i = 0; i < survey.GetQuestionCount(); i++)
    {
        const Question* q = survey.GetQuestion(i);
        // Padded by characters: the code page has one byte per character, UTF-8 not.
        const String type = QuestionTypeName(q->GetType());
        std::printf("  %2d. %-10s %s%*s %s\n", i + 1, q->GetName().GetText(), type.ToUTF8().GetText(),
                    std::max(0, 17 - type.GetLength()), "", q->GetLabel().ToUTF8().GetText());
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: suite_demo <survey.que>\n");
        return 2;
    }
    // The data engine reaches the script and its questions through these.
    InstallScriptServices();
    static ConsolePrompts prompts;
    Service<UserPrompts>::Install(&prompts);
    File path(argv[1]);
    DBase survey(path, path.GetNameWithoutExtension());
    if (!survey.Open(0, false, nullptr))
    {
        std::fprintf(stderr, "%s : l'enquête ne s'ouvre pas\n", argv[1]);
        return 1;
    }
    PrintQuestionnaire(survey);
    return 0;
}
