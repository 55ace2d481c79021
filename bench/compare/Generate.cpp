// Writes the benchmark survey of a given size in our questionnaire and answers
// files (survey.que, .rep, .ouv) and as SPSS system files for the reference
// package: survey.sav compressed (the form users have: it is the default of
// the programs that write it), survey-plain.sav uncompressed.
// Usage: compare_generate N FOLDER [uniform | realistic]
#include "bench/compare/SyntheticSurvey.h"

#include "core/io/File.h"
#include "survey/Survey.h"

#include <readstat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

// Generates one synthetic survey in memory and writes it in both formats, so that all the files
// hold the same answers. After the questionnaire file, main calls WriteSav twice, with only the
// compression changed. WriteSav declares one variable per question, then sends each observation as
// a row through InsertValue, while ReadStat hands its output to WriteBytes. Check turns each
// library status into a bool, and the first failure stops the remaining writing steps.
ssize_t WriteBytes(const void* data, size_t length, void* context)
{
    return static_cast<ssize_t>(std::fwrite(data, 1, length, static_cast<FILE*>(context)));
}

bool Check(readstat_error_t error, const char* what)
{
    if (error == READSTAT_OK)
        return true;
    std::fprintf(stderr, "compare_generate: %s: %s\n", what, readstat_error_message(error));
    return false;
}

bool InsertValue(readstat_writer_t* writer, const readstat_variable_t* variable, const Question& q, int o)
{
    // Text is handled before the missing test, so an unanswered text question is still written as
    // a string value; the missing value below is for numeric variables only.
    if (q.GetType() == TypeText)
    {
        String text = q.GetValueText(o, -1);
        return Check(readstat_insert_string_value(writer, variable, text.GetText()), "text");
    }
    if (q.IsMissing(o, false))
        return Check(readstat_insert_missing_value(writer, variable), "missing");
    // A closed answer's code is widened to double because WriteSav declares every variable that is
    // not text as a double.
    double v = q.IsClosed() ? q.GetClosedAnswer(o, -1) : q.GetNumericValue(o, -1);
    return Check(readstat_insert_double_value(writer, variable, v), "number");
}

// ReadStat needs this order: output callback, compression and variables first, then begin, the
// rows, and end. A false result covers a failed open, write or close.
bool WriteSav(const Survey& s, const std::string& path, bool compressed, int textWidth)
{
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    readstat_writer_t* writer = readstat_writer_init();
    readstat_set_data_writer(writer, WriteBytes);
    bool ok = Check(readstat_writer_set_compression(writer, compressed ? READSTAT_COMPRESS_ROWS : READSTAT_COMPRESS_NONE),
                    "compression");
    // Kept in question order, so that index i is the same question here and in the row loop.
    std::vector<readstat_variable_t*> variables;
    for (int i = 0; i < s.GetQuestionCount(); i++)
    {
        const Question* q = s.GetQuestion(i);
        bool text = q->GetType() == TypeText;
        // Only strings take a width, so numbers pass 0. The width is fixed before any row is
        // written and must therefore hold the longest text.
        readstat_variable_t* v =
            readstat_add_variable(writer, q->GetName().GetText(), text ? READSTAT_TYPE_STRING : READSTAT_TYPE_DOUBLE,
                                  text ? textWidth : 0);
        readstat_variable_set_measure(v, q->IsClosed() ? READSTAT_MEASURE_NOMINAL : READSTAT_MEASURE_SCALE);
        variables.push_back(v);
    }
    // The row count is announced here, so the loop below must write exactly that many rows.
    ok = ok && Check(readstat_begin_writing_sav(writer, out, s.GetRecordCount()), "begin");
    for (int o = 0; ok && o < s.GetRecordCount(); o++)
    {
        ok = Check(readstat_begin_row(writer), "row");
        for (int i = 0; ok && i < s.GetQuestionCount(); i++)
            ok = InsertValue(writer, variables[static_cast<std::size_t>(i)], *s.GetQuestion(i), o);
        ok = ok && Check(readstat_end_row(writer), "row end");
    }
    ok = ok && Check(readstat_end_writing(writer), "end");
    readstat_writer_free(writer);
    // fclose comes first in the condition so that the file is closed even after a failure; it also
    // flushes the last buffered bytes, so its own error counts.
    return std::fclose(out) == 0 && ok;
}

} // namespace

int main(int argc, char** argv)
{
    synthetic::Shape shape = synthetic::Shape::Uniform;
    // argv[3] is read only when argc is 4; with three arguments the shape stays Uniform.
    if ((argc != 3 && argc != 4) || (argc == 4 && !synthetic::ParseShape(argv[3], shape)))
    {
        std::fprintf(stderr, "usage: compare_generate OBSERVATIONS FOLDER [uniform | realistic]\n");
        return 2;
    }
    int observations = std::atoi(argv[1]);
    std::string folder = argv[2];
    auto s = synthetic::MakeSurvey(observations, shape);
    if (!s->WriteQuestionnaireFile(File((folder + "/survey.que").c_str()), true))
    {
        std::fprintf(stderr, "compare_generate: survey.que not written\n");
        return 1;
    }
    // The width has to follow the shape, since each shape has its own text width.
    const int width = shape == synthetic::Shape::Uniform ? synthetic::UniformTextWidth : synthetic::RealisticTextWidth;
    if (!WriteSav(*s, folder + "/survey.sav", true, width) || !WriteSav(*s, folder + "/survey-plain.sav", false, width))
    {
        std::fprintf(stderr, "compare_generate: survey.sav or survey-plain.sav not written\n");
        return 1;
    }
    std::printf("%d observations, record %d bytes\n", observations, s->GetRecordSize());
    return 0;
}
