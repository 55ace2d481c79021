/*
 * Loads and saves questionnaire files in two formats and derives what the answer files need from
 * the questions. ReadSurveyFile takes the whole file into memory, picks the reader from its first
 * token, refuses a record the answer files cannot hold, and calls CompleteDescription unless a
 * quick read was asked for. On the way out, WriteSurveyFile takes its number from
 * SurveyFileVersion, and the save flags choose both the format and the generation. Failures to
 * read travel as SurveyFileError codes, which SurveyFileErrorText turns into messages.
 */
#include "analysis/document/questionnaire/QuestionnaireFiles.h"

#include "analysis/document/questionnaire/DesignerServices.h"
#include "analysis/document/DocumentFiles.h"
#include "analysis/document/questionnaire/OlderQuestionnaire.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "core/io/DurableFile.h"
#include "core/io/FileHandle.h"
#include "core/que/QueCodec.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "survey/answers/AnswersFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace quorin
{

namespace
{

// Whether the answer files can hold the questions' record, as talvek
// requires of it: every code no wider than the widest code answer, the
// record within the largest, counted in 64 bits (a file's widths are any
// numbers).
bool FitsAnswerFiles(const QuestionnaireDescription& d)
{
    std::int64_t size = AnswersRecordHeaderSize;
    for (const QuestionRecord* q : d.questions)
    {
        if (!q)
            continue;
        if (q->Type == 7 && q->NbCarCode > MaxCodeWidth)
            return false;
        // Types 1 and 5 count one answer whatever the file says, the value CompleteDescription
        // gives them later; this check runs before that completion.
        const int maxAnswers = q->Type == 1 || q->Type == 5 ? 1 : q->MaxReponses;
        // A type 7 question without a width is counted at 255, the larger of the two defaults
        // CompleteDescription may give it.
        size += answer_layout::AnswerFieldWidth(q->Type, maxAnswers, q->TypeNombre,
                                                q->Type == 7 && q->NbCarCode <= 0 ? 255 : q->NbCarCode);
        if (size > MaxRecordSize)
            return false;
    }
    return true;
}

int SystemError(int error)
{
    if (error == ENOENT || error == ENOTDIR)
        return SurveyFileMissing;
    if (error == EACCES || error == EPERM)
        return SurveyFileAccessDenied;
    return SurveyFileUnreadable;
}

// The first token of the file's first 10 bytes (tab, blank and '=' end it).
std::string FirstToken(const std::string& bytes)
{
    // A file starting with "Version=3000" gives "Version"; a token that runs past the tenth byte
    // is cut there.
    std::string head = bytes.substr(0, 10);
    std::size_t start = head.find_first_not_of("\t =");
    if (start == std::string::npos)
        return "";
    std::size_t end = head.find_first_of("\t =", start);
    return head.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool IsClosedType(int type) { return type == 1 || type == 2 || type == 3 || type == 5; }

// The tests run from the lowest generation to the highest and a later match overwrites an earlier
// one, so their order matters. A closed question with 10 categories and a list of 900 characters
// gets 2000, then 3000, and fails the 1001 test, so 3000 stands.
int QuestionNeeds(const QuestionRecord& q)
{
    int categories = q.NbModalites;
    int length = q.Modalites.GetLength();
    int need = 0;
    bool closed = IsClosedType(q.Type);
    if (closed && (categories > 30 || length > 500))
        need = 2000;
    if (closed && (categories >= 51 || length >= 801))
        need = 3000;
    if (q.Type == 7 || q.Type == 8)
        need = 3000;
    if (closed && (categories >= 51 || length >= 1001))
        need = 4000;
    if (q.Type == 7 && q.NbCarCode >= 14)
        need = 4000;
    if ((closed || q.Type == 6 || q.Type == 8) && (categories >= 101 || length >= 3001))
        need = 5000;
    if (q.Type == 4 && q.TypeNombre == 4)
        need = 5000;
    return need;
}

} // namespace

const char* SurveyFileErrorText(int error)
{
    switch (error)
    {
    case SurveyFileNotQuestionnaire:
        return "Ce fichier n'est pas un fichier cr\xE9\xE9 avec le Quorin ou bien a \xE9t\xE9 endommag\xE9. "
               "L'ouverture est impossible.";
    case SurveyFileTooNew:
        return "Ce fichier a \xE9t\xE9 cr\xE9\xE9 avec une version post\xE9rieure du logiciel. "
               "L'ouverture est impossible.";
    case SurveyFileAccessDenied:
        return "Le fichier est en 'Lecture seule'. L'ouverture est impossible.";
    default:
        return nullptr;
    }
}

int CheckOlderVersion(int number, bool& byteSwapped)
{
    if (number >= 3000)
        return 0;
    // 1010 gives 1000 with the normal order, 2000 gives 2000, and 500 gives 1000 with byteSwapped
    // set. A refused number leaves byteSwapped as it was.
    byteSwapped = number < 1000;
    return number < 2000 ? 1000 : 2000;
}

int ReadSurveyFile(QuestionnaireDescription& d, int quick, DescriptionLayout& layout)
{
    // The path is kept aside because the readers below fill d, and it is put back after either of
    // them has run, failed or not.
    std::string path = d.filePath.GetText();
    FileHandle in;
    if (!in.OpenRead(d.filePath))
        return SystemError(in.GetLastError());
    std::string bytes;
    if (!in.ReadAll(bytes))
        return SurveyFileUnreadable;
    in.Close();
    std::string token = FirstToken(bytes);
    if (token.empty())
        return SurveyFileNotQuestionnaire;
    int result = SurveyFileRead;
    if (token == "Version")
    {
        int read = ReadQuestionnaireDescriptionBytes(bytes.data(), bytes.size(), d, QueReadAll);
        result = read == QueReadDone ? SurveyFileRead
                 : read == QueReadTooNew ? SurveyFileTooNew
                                          : SurveyFileNotQuestionnaire;
    }
    else
    {
        bool digits = token.find_first_not_of("0123456789") == std::string::npos;
        int number = digits && token.size() < 9 ? std::atoi(token.c_str()) : 0;
        if (!digits || CheckOlderVersion(number, layout.byteSwapped) == 0)
            return SurveyFileNotQuestionnaire;
        if (ReadOlderSurveyBytes(bytes.data(), bytes.size(), d, 0) != 0)
            result = SurveyFileNotQuestionnaire;
    }
    d.filePath = String(path.c_str());
    // Checked before completion, so field offsets and the record size are computed from widths
    // already known to fit.
    if (result == SurveyFileRead && !FitsAnswerFiles(d))
        result = SurveyFileNotQuestionnaire;
    if (result == SurveyFileRead && quick != 1)
        CompleteDescription(d, layout);
    return result;
}

int RequiredVersion(const QuestionnaireDescription& d, std::vector<int>* needs)
{
    int highest = 0;
    if (needs)
        needs->clear();
    // A null question still adds a 0 to needs, which keeps that list in step with d.questions.
    for (const QuestionRecord* q : d.questions)
    {
        int need = q ? QuestionNeeds(*q) : 0;
        highest = std::max(highest, need);
        if (needs)
            needs->push_back(need);
    }
    bool designed = !d.jumps.empty() || !d.analyses.empty() || !d.plans.empty();
    if (designed)
    {
        if (highest >= 5000)
            return 5000;
        // Jumps ask for 4000, analyses and plans for 3000. With a highest need of 2000, one
        // analysis gives 3000 and one jump gives 4000.
        return !d.jumps.empty() || highest >= 4000 ? 4000 : 3000;
    }
    if (highest >= 4000)
        return highest;
    bool structured = !d.crossTables.empty() || !d.samples.empty() || !d.groups.empty() || !d.parts.empty();
    if (highest >= 3000 || structured)
        return 3000;
    return highest >= 2000 ? 2000 : 1000;
}

int SurveyFileVersion(const QuestionnaireDescription& d, const OlderSaveFlags& flags, int programVersion)
{
    if (flags.firstOlderForm || flags.secondOlderForm)
        return flags.firstOlderForm ? 2000 : 1010;
    int own = programVersion % 1000;
    // RequiredVersion does not exceed 5000, so without a generation flag the base is 5000. A
    // program version of 5012 keeps 12 as its own part: 5012 unflagged, 3012 with generation3000.
    int generation = flags.generation3000 ? 3000 : flags.generation4000 ? 4000 : std::max(RequiredVersion(d), 5000);
    return generation + own;
}

int WriteSurveyFile(QuestionnaireDescription& d, const OlderSaveFlags& flags, int programVersion)
{
    const int version = SurveyFileVersion(d, flags, programVersion);
    if (flags.firstOlderForm || flags.secondOlderForm)
    {
        if (!WriteOlderSurveyFile(d, version))
            return 0;
        d.Version = version;
        return version;
    }
    // The keyed writer gets no version argument, so the number has to be in d before the call.
    d.Version = version;
    return WriteQuestionnaireDescription(nullptr, d) == 0 ? d.Version : 0;
}

int GetDefaultNumericFormat()
{
    std::string value = ReadIniString("QUORIN", "VersionEnquete", "5000", QuorinIni());
    return std::atoi(value.c_str()) == 4000 ? 3 : 4;
}

void CompleteDescription(QuestionnaireDescription& d, DescriptionLayout& layout)
{
    // Reset first, so a layout can be reused. Field offsets start after 16 bytes: widths 4 and 2
    // give offsets 16 and 20 and a record of 22.
    layout.recordSize = 16;
    layout.textQuestionCount = 0;
    layout.formatKinds.clear();
    int position = 0;
    for (QuestionRecord* q : d.questions)
    {
        if (!q)
            continue;
        if (q->Type == 7 && q->NbCarCode <= 0)
            q->NbCarCode = d.Version == 3000 ? 13 : 255;
        if (q->Type == 1 || q->Type == 5)
            q->MaxReponses = 1;
        // Null questions add no entry, so formatKinds lines up with q->index and not with the
        // position in d.questions.
        layout.formatKinds.push_back(q->Type == 7 || q->Type == 8 ? DeriveFormatKind(*q) : 0);
        ComputeFieldWidth(*q);
        q->fieldOffset = layout.recordSize;
        layout.recordSize += q->fieldWidth;
        layout.textQuestionCount += q->Type == 6 ? 1 : 0;
        q->index = position++;
    }
    std::string path = d.filePath.GetText();
    std::string answers = WithExtension(path, ".rep");
    layout.answersPath.clear();
    layout.openAnswersPath.clear();
    d.observationCount = 0;
    if (PathExists(answers))
    {
        layout.answersPath = answers;
        long long size = SizeOfFile(answers);
        // The division drops an incomplete last record: with 1000 bytes and records of 20, 680 /
        // 20 gives 34 observations. A file shorter than the 320 bytes in front counts as empty.
        d.observationCount = size < 320 ? 0 : static_cast<int>((size - 320) / layout.recordSize);
    }
    std::string open = WithExtension(path, ".ouv");
    if (PathExists(open))
        layout.openAnswersPath = open;
}

int ReadSurveySummary(const std::string& path, std::string& title, std::string& second, std::string& third)
{
    QuestionnaireDescription d;
    d.filePath = String(path.c_str());
    DescriptionLayout layout;
    if (ReadSurveyFile(d, 1, layout) != SurveyFileRead)
    {
        title = second = third = "???";
        return 0;
    }
    title = d.Titre.Get();
    if (title.empty())
    {
        // With no separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is
        // the name. "data/Etude.que" gives "Etude".
        std::string name = path.substr(path.find_last_of("/\\") + 1);
        title = name.substr(0, name.rfind('.'));
    }
    second = d.Commentaire.Get();
    third = d.Organisme.Get();
    return 1;
}

} // namespace quorin
