/*
 * Adds the observations of another survey's answers file to the end of the open survey.
 * AppendObservationsFromSurvey first compares the two questionnaires, then checks the size of the
 * other file, its open answers and the free space, and only then builds the combined records and
 * texts in memory. They are written as one new set, after which the observations are prepared
 * again. Until that write, a refusal leaves the open survey as it was. The records are joined byte
 * for byte, which is why both questionnaires must give them the same form.
 */
#include "analysis/tools/restructure/Append.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/DocumentPrompts.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/questionnaire/QuestionnaireFiles.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tools/restructure/NewAnswerSet.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/sys/SystemInfo.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <sys/stat.h>

namespace quorin::tools
{

namespace
{

// Two paths naming one file, whatever links or spellings lead to it.
bool SameFile(const std::string& a, const std::string& b)
{
    // Compares device and file number rather than the paths. If either file can't be examined, the
    // answer is false.
    struct stat first {};
    struct stat second {};
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

void Warn(const char* french, std::vector<std::string> arguments = {})
{
    ShowShellMessage(0, FrenchText(french).c_str(), std::move(arguments), MessageIcon::Warning);
}

// Returns an empty string when no file is chosen, which the caller takes as a cancel.
std::string ChooseAnswersFile(const SurveyDocument& doc)
{
    std::string chosen;
    if (!Service<ShellMessages>::Get().ChooseFileToOpen(
            FrenchText("Sélectionner le fichier de réponses à rassembler"), "", "Fichiers Quorin(*.rep)|*.REP|",
            doc.surveyFolder, &chosen))
        return {};
    return chosen;
}

// The numbers (from 1) of the questions that differ, ", "-separated; empty
// when the questionnaires fit. count set when the question counts differ.
std::string DifferingQuestions(const SurveyDocument& doc, const QuestionnaireDescription& other, bool& count)
{
    // The caller must test count before the list: with different question counts the list stays
    // empty, just as it does for matching questionnaires.
    count = static_cast<int>(other.questions.size()) != doc.QuestionCount();
    std::string list;
    if (count)
        return list;
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        const QuestionRecord* theirs = other.questions[static_cast<std::size_t>(q)];
        // A question missing from the other description counts as different. If the third and
        // seventh differ, the list reads "3, 7".
        if (theirs == nullptr || !QuestionCompatibility()(doc.Question(q), *theirs))
            list += (list.empty() ? "" : ", ") + std::to_string(q + 1);
    }
    return list;
}

// The document's own function takes precedence when set. The caller treats a negative result as
// unknown and skips the space check.
long long FreeBytes(const SurveyDocument& doc)
{
    return doc.freeSpace ? doc.freeSpace(doc.surveyFileName) : platform::GetFreeBytesOf(doc.surveyFolder);
}

} // namespace

int& AssembleMode()
{
    static int mode = 0;
    return mode;
}

// Types 1 and 5 can stand for each other, and so can 2 and 3 if they allow the same number of
// answers. Numbers need the same storage form and codes the same length, because the appended
// bytes are not converted.
bool QuestionsCompatible(const QuestionRecord& ours, const QuestionRecord& other)
{
    switch (ours.Type)
    {
    case 1:
    case 5: return other.Type == 1 || other.Type == 5;
    case 2:
    case 3: return (other.Type == 2 || other.Type == 3) && other.MaxReponses == ours.MaxReponses;
    case 4: return other.Type == 4 && other.TypeNombre == ours.TypeNombre;
    case 6:
    case 8: return other.Type == ours.Type;
    case 7: return other.Type == 7 && other.NbCarCode == ours.NbCarCode;
    default: return true;
    }
}

// Returns the check by reference so that another can be put in its place; it must never be left
// empty, since calling an empty std::function throws.
std::function<bool(const QuestionRecord&, const QuestionRecord&)>& QuestionCompatibility()
{
    static std::function<bool(const QuestionRecord&, const QuestionRecord&)> check = QuestionsCompatible;
    return check;
}

bool AppendObservationsFromSurvey(SurveyDocument& doc, const std::string& path)
{
    // A path that does not exist is not an error: the user is asked to choose a file instead.
    const std::string answers = PathExists(path) ? path : ChooseAnswersFile(doc);
    if (answers.empty())
        return false;
    if (SameFile(answers, doc.answersFileName))
    {
        Warn("Il n'est pas possible de rassembler un fichier sur lui-même.");
        return false;
    }
    QuestionnaireDescription other;
    // The other questionnaire is looked for beside its answers file, under the same name with the
    // .que extension.
    other.filePath = String(WithExtension(answers, ".que").c_str());
    DescriptionLayout layout;
    if (ReadSurveyFile(other, 1, layout) != SurveyFileRead)
    {
        Warn("Le questionnaire de '#' ne peut pas être lu.", {answers});
        return false;
    }
    bool countDiffers = false;
    const std::string differing = DifferingQuestions(doc, other, countDiffers);
    if (countDiffers)
    {
        Warn("Ce fichier de réponses n'est pas conforme au questionnaire de l'enquête en cours.\r\n\r\n"
             " Le nombre de questions est différent.");
        return false;
    }
    if (!differing.empty())
    {
        Warn("Ce fichier de réponses n'est pas conforme au questionnaire de l'enquête en cours.\r\n\r\n Les questions "
             "# sont différentes par le type , par le nombre de réponses possibles ou par l'option 'Nombre décimal'.",
             {differing});
        return false;
    }
    std::string theirRecords;
    const long long size = SizeOfFile(answers);
    // What follows the header must be a whole number of our records: with records of 40 bytes, 80
    // bytes make 2 observations and 90 are refused. The length is compared again after reading, in
    // case the file changed in between.
    if (size < answer_layout::HeaderSize || (size - answer_layout::HeaderSize) % doc.recordSize != 0 ||
        !ReadWholeFile(answers, theirRecords) || static_cast<long long>(theirRecords.size()) != size)
    {
        Warn("Le fichier des réponses '#' est incomplet.", {answers});
        return false;
    }
    const int n = static_cast<int>((size - answer_layout::HeaderSize) / doc.recordSize);
    std::string theirTexts;
    if (doc.textQuestionCount > 0)
    {
        const std::string openAnswers = WithExtension(answers, ".ouv");
        if (!PathExists(openAnswers) || SameFile(openAnswers, doc.openAnswersFileName) ||
            !ReadWholeFile(openAnswers, theirTexts))
        {
            // Cleared because a failed read may have left part of the file; from here on, empty
            // means that their texts are absent.
            theirTexts.clear();
            if (!Service<DocumentPrompts>::Get().AskYesNo(
                    0, FrenchText("Le fichier à rassembler contenant les réponses aux questions ouvertes textes est "
                                  "absent. Compléter par des non-réponses ?")
                           .c_str()))
                return false;
        }
    }
    // Without their texts, a blank entry is reckoned at the number of text questions plus 2 bytes
    // per observation. With records of 40 bytes, 100 observations and 3 text questions, that is
    // 4000 + 500 = 4500 bytes.
    const long long needed = static_cast<long long>(doc.recordSize) * n +
                             (doc.textQuestionCount == 0 ? 0
                              : theirTexts.empty()       ? static_cast<long long>(doc.textQuestionCount + 2) * n
                                                         : static_cast<long long>(theirTexts.size()));
    const long long room = FreeBytes(doc);
    if (room >= 0 && room < needed)
    {
        Warn("Impossible d'écrire sur le disque.");
        return false;
    }
    // Our records and texts, then theirs, placed as one new set.
    std::string records;
    std::string texts;
    // The count is raised to at least 0 before the conversion, as a negative one would become a
    // huge unsigned size.
    const std::size_t ours = static_cast<std::size_t>(std::max(0, doc.observationCount)) * static_cast<std::size_t>(doc.recordSize);
    if (ours > 0)
    {
        std::string file;
        if (!ReadWholeFile(doc.answersFileName, file) || file.size() < answer_layout::HeaderSize + ours)
            return false;
        // Takes exactly the counted records, so anything after them in the file is left out.
        records = file.substr(answer_layout::HeaderSize, ours);
        if (doc.textQuestionCount > 0 && PathExists(doc.openAnswersFileName) && !LoadOpenAnswers(doc, texts))
            return false;
    }
    // Their header is dropped and their records go last, so the existing observations keep their
    // numbers. The texts are joined in the same order below, to stay in step with the records.
    records += theirRecords.substr(answer_layout::HeaderSize);
    const int before = doc.observationCount;
    if (!WriteNewAnswerSet(doc, records, before + n, doc.textQuestionCount > 0 ? texts + theirTexts : std::string()))
    {
        Warn("Impossible d'écrire sur le disque.");
        return false;
    }
    // Counts and arrays still describe the smaller set; they are discarded before
    // PrepareObservations builds them again.
    doc.selection.countsValid = false;
    ReleaseObservationArrays(doc);
    PrepareObservations(doc);
    return true;
}

} // namespace quorin::tools
