// Prints the observations of a survey's answers file, one line each, for the
// browser tests to compare with what they sent: the questions' variables on
// the first line, then per observation the values tab-separated (a closed
// question's codes joined by ";", other answers as their texts in UTF-8,
// tabs and line breaks as blanks).
#include "core/io/FileSystem.h"
#include "survey/files/DBase.h"
#include "survey/Question.h"

#include <cstdio>
#include <string>

namespace
{

std::string OneLine(const String& text)
{
    std::string line = text.ToUTF8().GetText();
    for (char& c : line)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    return line;
}

std::string AnswerText(const Question& question, int observation)
{
    if (question.IsMissing(observation, false))
        return std::string();
    if (!question.IsClosed())
        return OneLine(question.GetValueText(observation, -1));
    std::string codes;
    const Array<int> answers = question.GetAnswerCodes(observation);
    for (int i = 0; i < answers.GetCount(); ++i)
        codes += (i > 0 ? ";" : "") + std::to_string(answers[i]);
    return codes;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s survey.que\n", argv[0]);
        return 2;
    }
    const File file = FromNativePath(argv[1]);
    DBase survey(file, "answers");
    survey.SetDatabaseFile(file);
    if (!survey.Open(0, false, nullptr))
    {
        std::fprintf(stderr, "%s: the survey does not open\n", argv[1]);
        return 1;
    }
    std::string out;
    for (int q = 0; q < survey.GetQuestionCount(); ++q)
        out += (q > 0 ? "\t" : "") + OneLine(survey.GetQuestion(q)->GetName());
    out += "\n";
    for (int o = 0; o < survey.GetRecordCount(); ++o)
    {
        for (int q = 0; q < survey.GetQuestionCount(); ++q)
            out += (q > 0 ? "\t" : "") + AnswerText(*survey.GetQuestion(q), o);
        out += "\n";
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
