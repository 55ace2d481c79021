/*
 * Turns export requests into files. Each export method picks a path, gathers style and separator,
 * and hands WriteExportFile a lambda that calls the matching writer of DataExports;
 * AnswerWrittenFile then redirects to the file or reports the failure. The path is a new work file
 * unless the request gives a plain file name. The lambdas capture locals by reference, which holds
 * because WriteExportFile runs them before it returns.
 */
#include "web/study/Server.h"

#include "core/io/FileSystem.h"
#include "core/io/OutputStream.h"
#include "core/text/NumberText.h"
#include "core/text/StdString.h"
#include "study/Study.h"
#include "survey/files/DBase.h"
#include "web/http/HTTPRequest.h"
#include "web/study/ParameterReaders.h"
#include "web/study/ServedStudy.h"
#include "web/study/StudyFiles.h"
#include "web/study/exports/DataExports.h"
#include "web/study/exports/ExportFile.h"

#include <filesystem>
#include <functional>

namespace
{

// The request's file name when it is a plain one; empty otherwise.
std::string RequestedExportName(const std::string& file)
{
    // A name that fails the test is dropped whole, not repaired; the callers then take a new work
    // file.
    return SafeLeafName(file) ? file : std::string();
}

std::string StemOfLeaf(const std::string& leaf)
{
    // Only the last extension goes: "a.b.csv" gives "a.b". A name whose only dot comes first, such
    // as ".csv", stays whole, so a leaf that is not empty never gives an empty stem.
    const std::size_t dot = leaf.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? leaf : leaf.substr(0, dot);
}

ValueTextStyle ExportStyle(const Study* study, const HTTPRequest& request)
{
    ValueTextStyle style;
    // The item mode comes from the request, grouping and translation from the study. Without a
    // study the defaults stay: no grouping, no translation.
    style.mode = ReadItemMode(request);
    if (study != nullptr)
    {
        style.grouping = study->thousandsSeparator != 0;
        style.translation = study->translation;
    }
    return style;
}

String ExpandExportRecord(const String& text, int record, void* context)
{
    // The context must be the Server that ExportTemplateText stored in the job; the cast cannot
    // check it.
    const Server& server = *static_cast<const Server*>(context);
    return FromStdString(server.ExpandRequestFields(ToStdString(text), record));
}

} // namespace

std::string Server::CSVExportFile(const std::string& file) const
{
    const std::string name = RequestedExportName(file);
    if (name.empty())
        return NewStudyWorkFile("csv");
    // The requested extension is replaced: "report.txt" is written as "report.csv".
    return StudyPagesFile(StemOfLeaf(name) + ".csv");
}

std::string Server::TextExportFile(const std::string& file, const std::string& extension) const
{
    const std::string name = RequestedExportName(file);
    // The extension must pass the same test as the name. If it fails, the file becomes a new work
    // file ending in "txt", even when the name was good.
    if (name.empty() || !SafeLeafName(extension))
        return NewStudyWorkFile(SafeLeafName(extension) ? extension : "txt");
    const std::string stem = StemOfLeaf(name);
    // "list.doc" with the extension "txt" gives "_list.txt", and "_list.doc" gives the same name,
    // as the underscore is not doubled. Reading stem[0] relies on StemOfLeaf keeping the stem
    // filled.
    return StudyPagesFile((stem[0] == '_' ? "" : "_") + stem + "." + extension);
}

std::string Server::ExportCSV(const std::vector<const Question*>& variables, const std::vector<int>& records,
                              bool withNumbers, bool withLabels)
{
    const std::string path = CSVExportFile(request->GetParameterText("file"));
    // The values follow the order of the fields in VariablesExport. The two flags are both bool,
    // so swapping them would still compile.
    VariablesExport table{variables, records, withNumbers, withLabels,
                          ExportStyle(study->GetStudyDocument(), *request)};
    const char separator = ExportSeparator(request->GetParameterText("sep"), GetDecimalChar());
    const bool written = WriteExportFile(path, [&](OutputStream& out) { WriteVariablesCSV(out, separator, table); });
    return AnswerWrittenFile(written, path);
}

std::string Server::ExportText(const std::vector<const Question*>& variables, const std::vector<int>& records,
                               const std::string& extension)
{
    const std::string path = TextExportFile(request->GetParameterText("file"), extension);
    VariablesExport table{variables, records, false, false, ExportStyle(study->GetStudyDocument(), *request)};
    const bool written = WriteExportFile(path, [&](OutputStream& out) { WriteVariablesText(out, table); });
    return AnswerWrittenFile(written, path);
}

std::string Server::ExportRecordCSV(int record)
{
    const Study* document = study->GetStudyDocument();
    // The card reads the survey directly, so a study without a database is refused before any file
    // is created.
    if (document == nullptr || !document->database)
        return WriteMessagePage("Requ\xEAte incompl\xE8te !", 450);
    const std::string path = CSVExportFile(request->GetParameterText("file"));
    const ValueTextStyle style = ExportStyle(document, *request);
    const char separator = ExportSeparator(request->GetParameterText("sep"), GetDecimalChar());
    const bool written = WriteExportFile(path, [&](OutputStream& out) {
        // For a record outside the survey the card still lists the questions, with empty values,
        // because ExportValueText returns an empty text.
        WriteRecordCardCSV(out, separator, *document->database, record, style);
    });
    return AnswerWrittenFile(written, path);
}

std::string Server::ExportRecordText(int record, const std::string& extension)
{
    const Study* document = study->GetStudyDocument();
    if (document == nullptr || !document->database)
        return WriteMessagePage("Requ\xEAte incompl\xE8te !", 450);
    const std::string path = TextExportFile(request->GetParameterText("file"), extension);
    const ValueTextStyle style = ExportStyle(document, *request);
    const bool written = WriteExportFile(
        path, [&](OutputStream& out) { WriteRecordCardText(out, *document->database, record, style); });
    return AnswerWrittenFile(written, path);
}

std::string Server::ExportTemplateText(const std::string& text, const std::vector<int>& records,
                                       const std::vector<const Question*>& variables, const std::string& extension)
{
    const std::string path = TextExportFile(request->GetParameterText("file"), extension);
    TemplateExport job;
    job.text = FromStdString(text);
    job.records = records;
    job.variables = variables;
    // The expander and its context belong together: ExpandExportRecord casts the context back to
    // this server. The job is used up within this call, so the pointer stays valid.
    job.expand = &ExpandExportRecord;
    job.context = this;
    // Only the translation is taken from the style; the job uses it for its headings.
    job.translation = ExportStyle(study->GetStudyDocument(), *request).translation;
    const bool written = WriteExportFile(path, [&](OutputStream& out) { WriteTemplateText(out, job); });
    return AnswerWrittenFile(written, path);
}
