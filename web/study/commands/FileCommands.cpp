// Study commands over files of the study's pages folder: translations,
// quota cells and shortcut pages. Names a request gives are plain names.
#include "web/study/Server.h"

#include "core/containers/Array.h"
#include "core/io/FileSystem.h"
#include "core/io/OutputStream.h"
#include "core/text/NumberText.h"
#include "core/text/StdString.h"
#include "study/Study.h"
#include "survey/files/DBase.h"
#include "survey/Question.h"
#include "ui/texts/Translation.h"
#include "web/http/HTTPRequest.h"
#include "web/study/ServedStudy.h"
#include "web/study/StudyFiles.h"
#include "web/study/exports/DataExports.h"
#include "web/study/exports/ExportFile.h"

#include <cstdio>
#include <fstream>

namespace
{

// "_" put in front of a name that does not begin with it.
std::string FileCommandsWorkName(const std::string& name) { return name[0] == '_' ? name : "_" + name; }

// The query of a shortcut page as the page holds it: the characters that
// could leave the template's address (quotes, angle brackets, control
// bytes) are percent-encoded, which a query text never needs in clear.
std::string FileCommandsShortcutQuery(const std::string& query)
{
    std::string out;
    for (const char c : query)
    {
        // Made unsigned first: where char is signed, a byte such as 0xE9 would be negative and
        // pass for a control byte.
        const auto byte = static_cast<unsigned char>(c);
        // "%" is not in the list, so escapes already in the query stay as they are: "a%20b" is
        // copied unchanged.
        if (byte < 0x20 || byte == 0x7F || c == '"' || c == '\'' || c == '<' || c == '>' || c == '\\')
        {
            // Room for "%", two hexadecimal digits and the closing zero: a double quote, 0x22,
            // becomes "%22".
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            out += escaped;
        }
        else
            out.push_back(c);
    }
    return out;
}

// Codes count from 1 and the labels from 0. A code outside the list gives an empty label instead
// of an access past its end.
String FileCommandsLabel(const Question& question, int code, const Translation* translation)
{
    const Strings labels = question.GetModalities();
    const String label = code >= 1 && code <= labels.GetCount() ? labels.GetAt(code - 1) : String();
    return translation != nullptr ? translation->Translate(label) : label;
}

// One line per quota cell: each question's modality (the last question
// varying fastest), the cell's target (empty past the targets) and count.
void FileCommandsWriteQuotas(OutputStream& out, char separator, const Questions& questions, const Array<int>& targets,
                             const Array<int>& counts, const Translation* translation)
{
    CSVOutputStream csv(out, separator);
    for (int cell = 0; cell < counts.GetCount(); ++cell)
    {
        std::vector<int> codes(static_cast<std::size_t>(questions.GetCount()));
        int rest = cell;
        // Reads the cell's index as a number whose digits are the modalities, last question first.
        // With questions of 2 and 3 modalities, cell 4 gives 4 % 3 + 1 = 2 for the last, leaves 1,
        // then gives 1 % 2 + 1 = 2 for the first. Each modality count must be above zero, as it
        // divides.
        for (int q = questions.GetCount() - 1; q >= 0; --q)
        {
            const int modalities = questions[q]->GetModalityCount();
            codes[static_cast<std::size_t>(q)] = rest % modalities + 1;
            rest /= modalities;
        }
        // A second pass, because the codes were found from the last question back while the
        // columns follow the questions' order.
        for (int q = 0; q < questions.GetCount(); ++q)
            csv.AddField(FileCommandsLabel(*questions[q], codes[static_cast<std::size_t>(q)], translation));
        // The empty field keeps the count in its own column when there are fewer targets than
        // cells.
        csv.AddField(cell < targets.GetCount() ? FormatRoundedNumber(targets[cell], false) : String());
        csv.AddField(FormatRoundedNumber(counts[cell], false));
        csv.EndLine();
    }
}

} // namespace

std::string Server::GetTranslations()
{
    Study* document = study->GetStudyDocument();
    if (document == nullptr)
        return {};
    const std::string path = TextExportFile(request->GetParameterText("file"), "txt");
    const bool written = document->ExportTranslations(FromNativePath(path.c_str()), context.utf8);
    return AnswerWrittenFile(written, path);
}

std::string Server::LoadTranslationsFile()
{
    Study* document = study->GetStudyDocument();
    const std::string file = request->GetParameterText("file");
    if (document == nullptr || !SafeLeafName(file))
        return {};
    // The file read always begins with "_": a request for "fr.txt" reads "_fr.txt", and "_fr.txt"
    // keeps its name. The name is checked before this, as it becomes part of a path.
    const std::string path = StudyPagesFile(FileCommandsWorkName(file));
    (void)document->ImportTranslations(FromNativePath(path.c_str()));
    // Sent whatever the import returned.
    return AnswerLinkOk();
}

std::string Server::WriteQuotasFile()
{
    Study* document = study->GetStudyDocument();
    if (document == nullptr || !document->database)
        return {};
    Questions questions;
    Array<int> targets;
    Array<int> counts;
    // Fills the three lists together. The writer finds a cell's modalities from its index in
    // counts alone, so the questions must keep the order and number they have here.
    document->quota.GetCounts(*document->database, questions, targets, counts);
    const std::string path = CSVExportFile(request->GetParameterText("file"));
    const char separator = ExportSeparator(request->GetParameterText("sep"), GetDecimalChar());
    const bool written = WriteExportFile(path, [&](OutputStream& out) {
        FileCommandsWriteQuotas(out, separator, questions, targets, counts, document->translation);
    });
    return AnswerWrittenFile(written, path);
}

std::string Server::CreateShortcut()
{
    std::string message;
    // Comes before the parameters are looked at, so a refused login gets its message page even
    // when the name or query is unusable.
    if (!CheckLogin(message))
        return WriteMessagePage(message, 453);
    Study* document = study->GetStudyDocument();
    const std::string name = request->GetParameterText("shcut");
    const std::string newQuery = request->GetParameterText("newquery");
    if (document == nullptr || newQuery.empty() || !SafeLeafName(name))
        return {};
    // The extension is added here, after the check of the name: "accueil" gives "accueil.htm",
    // both in the pages folder and in the address of the final message.
    const std::string leaf = name + ".htm";
    String page;
    // The shortcut leads back to the path of the present request, with the new query after the
    // "?".
    document->BuildShortcutPage(page, FromStdString(name), FromStdString(GetServerURL() + request->path + "?"),
                                FromStdString(FileCommandsShortcutQuery(newQuery)));
    const bool written = WriteExportFile(StudyPagesFile(leaf), [&](OutputStream& out) {
        out.Write(page.GetText(), page.GetLength());
    });
    if (!written)
        return {};
    // \xE9 is "é" as a single Latin-1 byte.
    return WriteMessagePage("Le raccourci \"" + GetServerURL() + "/" + leaf + "\" a \xE9t\xE9 cr\xE9\xE9", 200);
}
