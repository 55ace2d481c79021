/*
 * Changes the layout of a survey's answers and questionnaire together, and gathers helpers to
 * open, name and write surveys. The layout changes share one pattern: note where each field lies,
 * change the questions, refresh the state so that offsets and record size are worked out anew,
 * drop the cached page, then rewrite the answers from the old places to the new ones. The
 * questionnaire is saved only after the answers were rewritten; if the rewrite fails, the
 * questions are put back, so that the two files keep describing the same records. Added variables
 * follow the same path, with open texts rewritten in step with the records.
 */
#include "analysis/document/exchange/SurveyTools.h"

#include "analysis/document/exchange/AnswerRewrite.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/DocumentFiles.h"
#include "analysis/document/DocumentPrompts.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/document/questionnaire/QuestionnaireFiles.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/opening/SurveyOpeningServices.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/entry/Durations.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/progress/WaitDialog.h"
#include "analysis/shell/util/TextEditing.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "survey/answers/AnswersFingerprint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace quorin
{


// Converts number questions of kinds 3 and 4 to kind 2 where their answers allow it. The
// candidates are listed first, struck off as the scan meets a value that does not fit, and those
// left are converted in one rewrite. With no observations nothing is struck off, so each candidate
// is converted. True also when there is nothing to convert.
bool NarrowWholeNumberQuestions(SurveyDocument& doc)
{
    std::vector<int> narrowed;
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (doc.Question(q).Type == 4 && (doc.Question(q).TypeNombre == 3 || doc.Question(q).TypeNombre == 4))
            narrowed.push_back(q);
    // One pass through the pages finds the questions whose answers are all
    // whole (the missing 32767 is); memory stays that of a page.
    for (int i = 0; !narrowed.empty() && i < doc.observationCount; i++)
    {
        const unsigned char* record = GetAnswerField(doc, -1, i);
        // Nothing has been changed yet, so giving up here leaves the survey as it was.
        if (!record)
            return false;
        std::erase_if(narrowed, [&](int q) {
            const QuestionRecord& r = doc.Question(q);
            double v = answer_layout::LoadNumericField(record + r.fieldOffset, r.TypeNombre);
            // 12.0 keeps the question in the list; 12.5 strikes it off, and so does 3000000000,
            // which is whole but beyond a signed 32-bit integer.
            return !(std::floor(v) == v && std::fabs(v) < 2147483647.0);
        });
    }
    if (narrowed.empty())
        return true;
    std::vector<AnswerFieldPlace> old;
    // The places of all questions are noted, not just those of the narrowed ones: a narrower field
    // also moves the fields after it. This must come before the refresh, which replaces the
    // offsets.
    for (int q = 0; q < doc.QuestionCount(); q++)
        old.push_back({doc.Question(q).fieldOffset, doc.Question(q).fieldWidth, doc.Question(q).TypeNombre});
    const int oldRecordSize = doc.recordSize;
    for (int q : narrowed)
        doc.Question(q).TypeNombre = 2;
    RefreshSurveyState(doc);
    // The page in memory was read with the old record size and would be misread with the new one.
    DropAnswerPage(doc);
    if (!RewriteAnswersLayout(doc, old, oldRecordSize))
    {
        // The file keeps the old layout: so does the questionnaire.
        for (int q : narrowed)
            doc.Question(q).TypeNombre = old[static_cast<std::size_t>(q)].kind;
        RefreshSurveyState(doc);
        return false;
    }
    DropAnswerPage(doc);
    return SaveSurvey(doc) == 1;
}

namespace
{

// The largest number of answers given to each closed multiple question of
// the list (slots fill from the first; the first empty one ends them).
std::vector<int> LargestAnswerCounts(SurveyDocument& doc, const std::vector<int>& questions, bool& readable)
{
    std::vector<int> largest(questions.size(), 0);
    readable = true;
    for (int i = 0; i < doc.observationCount; i++)
    {
        const unsigned char* record = GetAnswerField(doc, -1, i);
        if (record == nullptr)
        {
            // Counts from part of the file could be too low and cost answers, so the caller must
            // stop when readable is false.
            readable = false;
            break;
        }
        for (std::size_t k = 0; k < questions.size(); k++)
        {
            const QuestionRecord& r = doc.Question(questions[k]);
            int given = 0;
            // One byte per slot, 0 for an empty one: 3, 1, 0, 0 counts as two answers.
            while (given < r.MaxReponses && record[r.fieldOffset + given] != 0)
                given++;
            largest[k] = std::max(largest[k], given);
        }
    }
    return largest;
}

} // namespace

// Cuts the answer slots that no observation uses from the multiple questions. A negative question
// means the whole survey, with a message when nothing can be cut and a confirmation otherwise; a
// single question is handled without either. Returns 1 only when the answers were rewritten and
// the questionnaire saved.
int SimplifyMultipleQuestions(SurveyDocument& doc, int question)
{
    std::vector<int> multiple;
    for (int q = 0; q < doc.QuestionCount(); q++)
        if ((question < 0 || q == question) && (doc.Question(q).Type == 2 || doc.Question(q).Type == 3))
            multiple.push_back(q);
    bool readable = false;
    const std::vector<int> largest = LargestAnswerCounts(doc, multiple, readable);
    if (!readable)
        return 0;
    std::vector<std::pair<int, int>> reduced; // question, its new slot count
    // At least one slot is kept. With 5 slots and at most 2 answers given, the question goes down
    // to 2; if nobody answered, to 1; a question already at its largest count is left out.
    for (std::size_t k = 0; k < multiple.size(); k++)
        if (std::max(largest[k], 1) < doc.Question(multiple[k]).MaxReponses)
            reduced.emplace_back(multiple[k], std::max(largest[k], 1));
    if (question < 0 && reduced.empty())
    {
        ShowShellMessage(0, "Aucune question ferm\xE9" "e multiple ne peut \xEAtre simplifi\xE9" "e.", {});
        return 0;
    }
    if (question < 0 && !Service<DocumentPrompts>::Get().AskYesNo(
                            12076, "Pour certaines questions \xE0 r\xE9ponses multiples, il y a des rangs "
                                   "inutilis\xE9s. Simplifier les questions ? "))
        return 0;
    if (reduced.empty())
        return 0;
    std::vector<AnswerFieldPlace> old;
    std::vector<int> oldSlots;
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        old.push_back({doc.Question(q).fieldOffset, doc.Question(q).fieldWidth, doc.Question(q).TypeNombre});
        // Kept apart because the field places hold no slot count, and the undoing below needs it.
        oldSlots.push_back(doc.Question(q).MaxReponses);
    }
    const int oldRecordSize = doc.recordSize;
    for (const auto& [q, slots] : reduced)
        doc.Question(q).MaxReponses = slots;
    RefreshSurveyState(doc);
    DropAnswerPage(doc);
    OpenWaitDialog(0, doc.observationCount);
    SetWaitText("Simplification des fichiers");
    const bool rewritten = RewriteAnswersLayout(doc, old, oldRecordSize);
    CloseWaitDialog();
    if (!rewritten)
    {
        for (const auto& [q, slots] : reduced)
            doc.Question(q).MaxReponses = oldSlots[static_cast<std::size_t>(q)];
        // Works out the old offsets and record size again from the restored slot counts.
        RefreshSurveyState(doc);
        return 0;
    }
    DropAnswerPage(doc);
    // Set only after the rewrite: a refresh with this mark on would save the new layout while the
    // answers still have the old one.
    doc.modified = true;
    return SaveSurvey(doc) == 1 ? 1 : 0;
}

// Declared ahead so that the overloads can call it; the default for the last argument stands here
// alone, since C++ does not allow it to be repeated at the definition.
bool AppendVariableBy(SurveyDocument& doc, int computationKind, const NewVariableValue& given,
                      const NewVariableFiller& fill, const NewVariableText& text = {});

namespace
{

// What the open answers file holds clean of a text: no separator of its own,
// no tab, no blank beside a separator (the opening's check would repair them).
std::string StorableNewText(std::string text)
{
    // The order matters: unstorable characters become blanks first, so that those at either end
    // are trimmed with the rest.
    std::replace_if(text.begin(), text.end(), [](char c) { return !IsStorableTextChar(c); }, ' ');
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    if (text.size() > static_cast<std::size_t>(answer_layout::LongestText))
        text.resize(static_cast<std::size_t>(answer_layout::LongestText));
    // The cut at the longest length can fall just after a blank, so the end is trimmed a second
    // time.
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// The open answers as the program holds them, each observation's texts (held
// texts: the file before the variable was added) followed by its new one.
struct NewTexts
{
    std::string text;
    std::vector<std::int32_t> lengths;
};

// Walks through the held texts by the old lengths and rebuilds each observation's block. Texts A
// and B followed by the end mark become A, separator, B, separator, the new text, end mark. An
// observation without a block gets just its new text and the end mark, with no separator before
// it.
NewTexts TextsWithNewOne(const SurveyDocument& doc, const std::string& held, const NewVariableText& text)
{
    NewTexts out;
    // Room for the texts held plus a separator and an end mark per observation; the new texts may
    // still make it grow.
    out.text.reserve(held.size() + static_cast<std::size_t>(doc.observationCount) * 2);
    std::size_t at = 0;
    for (int i = 0; i < doc.observationCount; i++)
    {
        // An observation beyond the known lengths counts as having no texts.
        const std::size_t length = static_cast<std::size_t>(i) < doc.textLengths.size()
                                       ? static_cast<std::size_t>(doc.textLengths[static_cast<std::size_t>(i)])
                                       : 0;
        std::string block = at < held.size() ? held.substr(at, length) : std::string();
        at += length;
        if (!block.empty() && block.back() == answer_layout::ObservationEnd)
        {
            // The last text is no longer last: no blank stays before its separator.
            block.pop_back();
            while (!block.empty() && block.back() == ' ')
                block.pop_back();
            block += answer_layout::TextSeparator;
        }
        block += StorableNewText(text(i));
        block += answer_layout::ObservationEnd;
        // The length includes the end mark, so the lengths add up to the whole text and the next
        // reading can slice it by them.
        out.lengths.push_back(static_cast<std::int32_t>(block.size()));
        out.text += block;
    }
    return out;
}

// The records in the new layout and the open answers file of the texts
// given, replaced as one signed set.
bool ReplaceAnswerSet(SurveyDocument& doc, const std::vector<AnswerFieldPlace>& old, int oldRecordSize,
                      const std::function<void(unsigned char* record)>& complete, const std::string& texts)
{
    if (doc.openAnswersFileName.empty() && !CreateOpenAnswersFile(doc))
        return false;
    const std::string bytes = EncodeOpenAnswers(doc, texts, true);
    // Computed from the encoded bytes, exactly as they go to the file, and from the observation
    // count; the same value is stored in the answers file and ties the two files together.
    const std::uint64_t fingerprint = AnswerSetFingerprint(doc.observationCount, bytes);
    FileReplacement answers;
    FileReplacement openAnswers;
    // Each step runs only if the one before succeeded, and the placing comes last, so a failed
    // write never reaches it. The fingerprint goes in after the records have been written.
    return answers.Open(doc.answersFileName) &&
           WriteAnswersRecords(
               doc, old, oldRecordSize, [&complete](unsigned char* record, const unsigned char*, int) { complete(record); },
               answers) &&
           answers.WriteAt(AnswersFingerprintOffset, &fingerprint, sizeof fingerprint) &&
           openAnswers.Open(doc.openAnswersFileName) && openAnswers.Write(bytes.data(), bytes.size()) &&
           PlaceRewrittenSet(doc, &openAnswers, answers);
}

} // namespace

// Returned by reference so that a caller can install its own function; empty until then, in which
// case AppendNewVariable uses the rewrite below.
std::function<bool(SurveyDocument& doc, int computationKind)>& NewVariablePipeline()
{
    static std::function<bool(SurveyDocument&, int)> pipeline;
    return pipeline;
}

bool AppendNewVariable(SurveyDocument& doc, int computationKind)
{
    // Only this overload looks at the pipeline: the others bring their own values and go straight
    // to the rewrite.
    if (NewVariablePipeline())
    {
        if (!NewVariablePipeline()(doc, computationKind))
            return false;
        doc.modified = true;
        return SaveSurvey(doc) == 1;
    }
    return AppendVariableBy(doc, computationKind, {}, {});
}

bool AppendNewVariable(SurveyDocument& doc, int computationKind, const NewVariableValue& given)
{
    return AppendVariableBy(doc, computationKind, given, {});
}

bool AppendNewVariable(SurveyDocument& doc, int computationKind, const NewVariableFiller& fill)
{
    return AppendVariableBy(doc, computationKind, {}, fill);
}

bool AppendNewVariable(SurveyDocument& doc, int computationKind, const NewVariableText& text)
{
    return AppendVariableBy(doc, computationKind, {}, {}, text);
}

// The rewrite of the answers with the new variable: its answers given by
// fill, or its numeric value by given, or computed by its kind.
bool AppendVariableBy(SurveyDocument& doc, int computationKind, const NewVariableValue& given,
                      const NewVariableFiller& fill, const NewVariableText& text)
{
    const bool withAnswers = doc.observationCount > 0 && !doc.answersFileName.empty();
    // Type 6 is the open text question; for another type the text function is not used.
    const bool withTexts = withAnswers && text && doc.questionTemplate.Type == 6;
    // The texts held before the layout changes: their lengths are the old layout's.
    std::string heldTexts;
    if (withTexts && EnsureOpenAnswersCache(doc))
        heldTexts = doc.openAnswers.text;
    std::vector<AnswerFieldPlace> old;
    for (int q = 0; q < doc.QuestionCount(); q++)
        old.push_back({doc.Question(q).fieldOffset, doc.Question(q).fieldWidth, doc.Question(q).TypeNombre});
    const int oldRecordSize = doc.recordSize;
    // The count before the append is the new question's index, used again to remove it if the
    // rewrite fails.
    const int added = doc.QuestionCount();
    (void)AppendQuestion(doc);
    // Not saved before its answers exist: the refresh would write the new layout first.
    doc.modified = false;
    RefreshSurveyState(doc);
    DropAnswerPage(doc);
    const QuestionRecord& variable = doc.Question(added);
    const DurationSettings duration = TheDurationSettings();
    int observation = 0;
    const auto compute = [&](unsigned char* record) {
        unsigned char* field = record + variable.fieldOffset;
        // The callback receives no observation number, so it counts the calls itself.
        const int current = observation++;
        if (fill)
        {
            // The rewrite hands the records over in file order.
            fill(current, field, variable);
            return;
        }
        if (variable.Type != 4)
            return; // other kinds start empty
        // The caller's value comes first, then the duration when that kind was asked for;
        // otherwise the number is stored as 32767, the mark of no answer.
        const double value = given                                   ? given(record, current)
                             : computationKind == DurationComputation ? ComputeDuration(doc, duration, record)
                                                                      : 32767.0;
        answer_layout::StoreNumericField(field, variable.TypeNombre, value);
    };
    NewTexts texts;
    if (withTexts)
        texts = TextsWithNewOne(doc, heldTexts, text);
    // Without observations there is nothing to rewrite, and adding the question is enough.
    const bool rewritten = !withAnswers || (withTexts ? ReplaceAnswerSet(doc, old, oldRecordSize, compute, texts.text)
                                                      : RewriteAnswersLayout(doc, old, oldRecordSize, compute));
    DropAnswerPage(doc);
    if (withTexts && rewritten)
    {
        // The held texts are the new file's.
        doc.textLengths = std::move(texts.lengths);
        // The earlier check was of the file just replaced; it is reset and the size read again, so
        // that what is noted about the file matches the new one.
        doc.checkedOpenAnswers = CheckedOpenAnswers{};
        doc.openAnswersSize = SizeOfFile(doc.openAnswersFileName);
        HoldOpenAnswers(doc, std::move(texts.text));
    }
    if (!rewritten)
    {
        // The file keeps the old layout: so does the questionnaire.
        doc.questions.erase(doc.questions.begin() + added);
        // The two lists run in parallel, one entry per question, so the same index leaves both.
        doc.runtime.erase(doc.runtime.begin() + added);
        RefreshSurveyState(doc);
        return false;
    }
    doc.modified = true;
    return SaveSurvey(doc) == 1;
}

// Works out the version that the questionnaire file would get, without writing it. PlaceNewSurvey
// needs it for the answers header, which is written before the questionnaire. Identifiers are
// assigned first, as they are when the file is written, so that both calls describe the same
// survey.
int NewSurveyFileVersion(SurveyDocument& doc)
{
    AssignIdentifiers(doc);
    QuestionnaireDescription description;
    SurveyToDescription(doc, description);
    const int version = SurveyFileVersion(description, doc.saveFlags, ProgramVersionNumber());
    description.questions.clear();
    return version;
}

bool WriteNewSurveyQuestionnaire(SurveyDocument& doc)
{
    AssignIdentifiers(doc);
    QuestionnaireDescription description;
    SurveyToDescription(doc, description);
    int written = WriteSurveyFile(description, doc.saveFlags, ProgramVersionNumber());
    description.questions.clear();
    // On failure the document keeps its version and its modified mark.
    if (written == 0)
        return false;
    doc.version = written;
    doc.questionnaire.Version = written;
    doc.modified = false;
    return true;
}

// Clears category values that merely repeat the category's number. Values 1, 2, 3 for three
// categories are all replaced by 32767 and the question is marked as having none; with 1, 2, 5 a
// single difference is enough to keep all three and mark them present. A question without
// categories counts as having defaults. Only closed types 1, 2, 3 and type 5 are looked at.
void DropDefaultCategoryValues(SurveyDocument& doc)
{
    for (auto& record : doc.questions)
    {
        QuestionRecord& q = *record;
        if (q.Type != 1 && q.Type != 2 && q.Type != 3 && q.Type != 5)
            continue;
        bool defaults = true;
        // Slot 0 is not used: categories count from 1, and the array's size limits the loop
        // whatever the question declares.
        for (int k = 1; defaults && k <= q.NbModalites && k < ModalityArraySize; k++)
            defaults = q.Ponderations[static_cast<std::size_t>(k)] == k;
        if (defaults)
        {
            for (int k = 1; k <= q.NbModalites && k < ModalityArraySize; k++)
                q.Ponderations[static_cast<std::size_t>(k)] = 32767.0;
            q.weightsPresent = 0;
        }
        else
            q.weightsPresent = 1;
    }
    doc.modified = true;
}

bool OpenSurveyFile(SurveyDocument& doc, const std::string& path, int mode)
{
    // If the open survey refuses to close, the document is left with it and its name is not
    // touched.
    if (doc.surveyOpen && CloseSurvey(doc) == 0)
        return false;
    doc.surveyFileName = path;
    OpenSurvey(doc, mode);
    return doc.surveyOpen;
}

bool ReopenSurveyInItsStage(SurveyDocument& doc, const std::string& path)
{
    SurveyOpeningServices* services = Service<SurveyOpeningServices>::Find();
    // Read before the opening, which may change it; -1 when no service can tell, and then the
    // stage is not switched.
    const int stage = services != nullptr ? services->CurrentStage() : -1;
    if (!OpenSurveyFile(doc, path, OpenKeepStage))
        return false;
    if (services != nullptr && stage >= 0)
        services->SwitchToStage(stage);
    return true;
}

// Gives the document the names of a survey to be made: with "C:\a\enq.que" as target, the name is
// "enq" and the answer files are "enq.rep" and "enq.ouv" in the same folder.
void NameImportedSurvey(SurveyDocument& doc, const std::string& target)
{
    doc.surveyFileName = target;
    doc.surveyFolder = FolderOf(target);
    doc.surveyName = std::filesystem::path(target).stem().string();
    doc.answersFileName = WithExtension(target, ".rep");
    doc.openAnswersFileName = WithExtension(target, ".ouv");
    // Cleared before the refresh, which could otherwise save the document under the names just
    // given.
    doc.modified = false;
    RefreshSurveyState(doc);
}

} // namespace quorin
