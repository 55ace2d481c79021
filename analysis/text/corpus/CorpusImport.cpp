/*
 * Turns a text file, or a list of them, into a new survey held in the document. ImportTextCorpus
 * collects the files and the options, then CreateCorpusSurvey lays out the questions, generates
 * records and texts in memory, completes them and only then writes to disk. The order is binding:
 * the layout tells the generation where each question is, and the generation fills the annotation
 * state from which the categories are taken. The file list passes through TheCorpusFiles, which is
 * read again after the options dialog.
 */
#include "analysis/text/corpus/CorpusImport.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/exchange/NewSurveyPlacement.h"
#include "analysis/document/exchange/SurveyTools.h"
#include "analysis/document/exchange/tabulated/TabulatedDialogs.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/questionnaire/DesignerServices.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/text/corpus/CorpusDialogs.h"
#include "analysis/text/corpus/CorpusGeneration.h"
#include "analysis/text/lemma/MainVariables.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>

namespace quorin
{

namespace
{

// The labels are joined with " ; ", so "A" and "B" give "A ; B ; " before NormalizeCategoryLabels
// counts them. These three characters per label are the ones FindOrAddCategory reckons in its size
// limit. Without labels the count stays 0.
void SetCategories(QuestionRecord& q, const std::vector<std::string>& labels)
{
    std::string text;
    for (const std::string& label : labels)
        text += label + " ; ";
    int count = 0;
    if (!labels.empty())
        (void)NormalizeCategoryLabels(text, &count);
    q.Modalites.Set(text.c_str());
    q.NbModalites = count;
}

// The header is built here because it needs the final observation count, which output.records does
// not carry. The chain of && stops at the first failure, so PlaceNewSurvey runs only once both
// replacements are written whole.
bool WriteCorpusFiles(SurveyDocument& doc, const CorpusOutput& output)
{
    std::array<unsigned char, answer_layout::HeaderSize> header = {};
    answer_layout::FillAnswersHeader(header.data(), doc.signature, output.count, doc.version);
    FileReplacement answers;
    FileReplacement texts;
    bool ok = answers.Open(doc.answersFileName) && answers.Write(header.data(), header.size()) &&
              answers.Write(output.records.data(), output.records.size()) && texts.Open(doc.openAnswersFileName) &&
              texts.Write(output.texts.data(), output.texts.size());
    return ok && PlaceNewSurvey(doc, &texts, answers);
}

} // namespace

// Called before the layout, since AppendCorpusQuestions expects an empty document, and again when
// the write fails, so that no half-made survey stays open.
void ResetImportedSurvey(SurveyDocument& doc)
{
    DropAnswerPage(doc);
    DropOpenAnswersCache(doc);
    ReleaseObservationArrays(doc);
    FreeQuestions(doc);
    doc.observationCount = 0;
    doc.surveyFileName.clear();
    doc.answersFileName.clear();
    doc.openAnswersFileName.clear();
}

bool IsCorpusListFile(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    // The unsigned char parameter matters: std::tolower is undefined for the negative values an
    // accented char can have.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".ini";
}

std::vector<CorpusFile> ReadCorpusListFile(const std::string& path)
{
    std::vector<CorpusFile> files;
    const std::string folder = FolderOf(path);
    for (int k = 1; k <= MaxCorpusFiles; k++)
    {
        char key[16];
        std::snprintf(key, sizeof key, "FIC%02d", k);
        std::string value = ReadIniString("FICHIERS", key, "", path, 256);
        // The first gap ends the list: with FIC01 and FIC03 but no FIC02, only FIC01 is read.
        if (value.empty())
            break;
        // A value with a drive colon, a backslash or a leading '/' is used as it stands.
        // Otherwise, for a list in folder "corpus", "a.txt" becomes "corpus/a.txt".
        const bool absolute = value.find(':') != std::string::npos || value.find('\\') != std::string::npos ||
                              value[0] == '/';
        if (!absolute)
            value = (folder.empty() ? std::string(".") : folder) + "/" + value;
        // A missing file stops the reading but keeps the files already collected.
        if (!PathExists(value))
            break;
        files.push_back(MakeCorpusFile(value));
    }
    return files;
}

int CreateCorpusSurvey(SurveyDocument& doc, const std::string& target, const CorpusImportSettings& settings,
                       const std::vector<CorpusFile>& files)
{
    if (files.empty() || target.empty())
        return 0;
    // Checked before the reset, so a refusal leaves the open document as it was. One existing file
    // of the three is enough to refuse.
    for (const char* extension : {".que", ".rep", ".ouv"})
        if (PathExists(WithExtension(target, extension)))
        {
            ShowShellMessage(0, "Le fichier '#' existe d\xE9j\xE0.", {WithExtension(target, extension)});
            return 0;
        }
    ResetImportedSurvey(doc);
    const CorpusLayout layout = AppendCorpusQuestions(doc, settings, files);
    doc.questionnaire.Titre.Set(CorpusSurveyTitle(files).c_str());
    doc.questionnaire.TypeEnquete = 2; // the observations are fragments of text
    // The reset cleared the file names, and WriteCorpusFiles opens its files by them, so the
    // naming has to come between the two.
    NameImportedSurvey(doc, target);
    CorpusAnnotationState state;
    CorpusOutput output;
    WriteCorpusObservations(doc, layout, settings, files, state, output);
    // The categories are known only after every file has been cut; a layout index of -1 means the
    // survey lacks the question.
    if (layout.mark >= 0)
        SetCategories(doc.Question(layout.mark), state.markCategories);
    if (layout.jalon >= 0)
        SetCategories(doc.Question(layout.jalon), state.jalonCategories);
    AssignParts(doc, layout, settings.partCount, output);
    // Line breaks inside the texts as the opening's check wants them, so that
    // the new survey opens without a repair.
    if (output.texts.find('\r') != std::string::npos || output.texts.find('\n') != std::string::npos)
    {
        // The checked text is taken only when no reason is reported; otherwise the generated text
        // is kept.
        OpenAnswersRepair checked = RepairOpenAnswersText(output.texts, doc.textQuestionCount, output.count);
        if (checked.reason.empty())
            output.texts.swap(checked.text);
    }
    doc.observationCount = output.count;
    if (!WriteCorpusFiles(doc, output))
    {
        // The literal is split after \xE9 because the following 'c' would be read as another
        // hexadecimal digit.
        ShowShellMessage(0, "Impossible d'\xE9" "crire sur le disque.", {}, MessageIcon::Warning);
        ResetImportedSurvey(doc);
        return 0;
    }
    PrepareObservations(doc);
    doc.modified = false;
    RefreshSurveyState(doc);
    return 1;
}

int ImportTextCorpus(SurveyDocument& doc, const std::string& path, const std::string& target)
{
    CorpusImportSettings& settings = TheCorpusSettings();
    LoadLevelSeparators(settings);
    const bool fromList = IsCorpusListFile(path);
    // A single file becomes a list of one, so both cases follow the same path.
    std::vector<CorpusFile> files = fromList ? ReadCorpusListFile(path) : std::vector<CorpusFile>{MakeCorpusFile(path)};
    if (files.empty())
        return 0;
    TheCorpusFiles() = files;
    // The shared list is tested again after the dialog and is the one passed on, not the local
    // copy.
    if (RunTextOpenDialog(files.front().path, fromList) != 1 || TheCorpusFiles().empty())
        return 0;
    // Saved before the creation, so accepted separators are kept even if the survey cannot be
    // made.
    SaveLevelSeparators(settings);
    if (!CreateCorpusSurvey(doc, target, settings, TheCorpusFiles()))
        return 0;
    // Only the names can change here; the import stands whatever the answer.
    (void)RunConfirmDetectionDialog(doc, true);
    (void)WriteNewSurveyQuestionnaire(doc);
    // The text's main lexical variables are offered at once; their dialog
    // lets the user decline, and the survey stands either way.
    CreateMainLexicalVariables(doc, 0);
    return 1;
}

} // namespace quorin
