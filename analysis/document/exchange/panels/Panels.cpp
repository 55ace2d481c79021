/*
 * Copies values between a survey and a panel, matching questions by name and observations by a
 * key. Each of the two is held whole in memory as a side: fixed-size records in one buffer, texts
 * split per observation, and two match arrays where -1 means no counterpart. PreparePanelSides
 * settles the path and key and loads both sides, a matching step fills the target's
 * observationMatch, CopyMatchedValues moves the values, and WritePanelSide replaces the target's
 * files. When the target is the survey, its files change behind the open document, which
 * ReopenAfterPanelWork then reads again.
 */
#include "analysis/document/exchange/panels/Panels.h"
#include "analysis/document/exchange/panels/PanelDialogs.h"
#include "analysis/document/questionnaire/DesignerServices.h"

#include "analysis/document/answers/AnswerValues.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/DocumentFiles.h"
#include "analysis/document/DocumentPrompts.h"
#include "analysis/document/PassWait.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/textpanel/SurveyFactsFill.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Dates.h"
#include "analysis/shell/util/FileUtilities.h"
#include "analysis/shell/util/NumberFormat.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"
#include "core/text/String.h"
#include "platform/sys/IniFile.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <unordered_map>

#include <sys/stat.h>

namespace quorin
{

namespace
{

constexpr int PanelMatchingText = 13005;
constexpr int PanelTransferText = 13084;

// Questions of these types hold category numbers, one byte per answer slot, and a zero byte is an
// empty slot.
bool PanelIsClosed(int type) { return type == 1 || type == 2 || type == 3 || type == 5; }

std::string PanelUpper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(UpperChar(static_cast<unsigned char>(c)));
    return text;
}

std::string PanelTrimBlanks(const std::string& text)
{
    // A text made of blanks and tabs alone has no first character to keep and becomes empty.
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The index of question q among the text questions, -1 for another type.
int PanelTextSlot(const SurveyDocument& doc, int q)
{
    if (doc.Question(q).Type != 6)
        return -1;
    int slot = 0;
    // Texts are stored apart from the records and numbered among themselves: with types 6, 1, 6,
    // question 2 has slot 1.
    for (int k = 0; k < q; k++)
        slot += doc.Question(k).Type == 6 ? 1 : 0;
    return slot;
}

// The result is a reference, either into the side's texts or to a shared empty string when q is no
// text question or has no part stored. It must not be kept across a change to those texts.
const std::string& PanelTextOf(const PanelSide& side, int q, int i)
{
    static const std::string none;
    const int slot = PanelTextSlot(side.doc, q);
    const auto& parts = side.texts[static_cast<std::size_t>(i)];
    return slot < 0 || slot >= static_cast<int>(parts.size()) ? none : parts[static_cast<std::size_t>(slot)];
}

// The key of observation i as comparable bytes, by the key question's type.
std::string PanelKeyOf(const PanelSide& side, int q, int i)
{
    const QuestionRecord& r = side.doc.Question(q);
    const unsigned char* field = side.Record(i) + r.fieldOffset;
    if (PanelIsClosed(r.Type))
    {
        // Trailing empty slots are dropped, so that the same answers compare equal when the two
        // questions allow different numbers of them: 3 0 0 and 3 0 both give the single byte 3.
        std::string slots(reinterpret_cast<const char*>(field), static_cast<std::size_t>(std::max(r.MaxReponses, 1)));
        while (!slots.empty() && slots.back() == '\0')
            slots.pop_back();
        return slots;
    }
    if (r.Type == 4 || r.Type == 8)
    {
        double value = r.Type == 4 ? answer_layout::LoadNumericField(field, r.TypeNombre) : answer_layout::LoadDouble(field);
        if (value == 0)
            value = 0; // one key for 0 and -0
        // The eight bytes of the value serve as the key, so numbers match only when they are
        // exactly equal. Numbers stored in different formats are compared after conversion to
        // double.
        std::string bytes(sizeof value, '\0');
        std::memcpy(bytes.data(), &value, sizeof value);
        return bytes;
    }
    // A code that fills its field has no closing zero, so the length is limited by the field
    // width. Upper case makes the comparison ignore case.
    if (r.Type == 7)
        return PanelUpper(std::string(reinterpret_cast<const char*>(field),
                                      strnlen(reinterpret_cast<const char*>(field),
                                              static_cast<std::size_t>(std::max(r.fieldWidth, 0)))));
    return PanelUpper(PanelTrimBlanks(PanelTextOf(side, q, i)));
}

// The first observation of each key, so that a match costs one look-up.
std::unordered_map<std::string, int> IndexPanelKeys(const PanelSide& side, int q)
{
    std::unordered_map<std::string, int> index;
    index.reserve(static_cast<std::size_t>(side.Count()));
    // emplace leaves an existing entry alone, so with key A at observations 2 and 5 the index
    // answers 2.
    for (int i = 0; i < side.Count(); i++)
        index.emplace(PanelKeyOf(side, q, i), i);
    return index;
}

std::vector<std::string> SplitPanelTextRun(const std::string& run, int parts)
{
    std::vector<std::string> out;
    std::size_t at = 0;
    for (int k = 0; k < parts; k++)
    {
        // The run "ab|cd*" with two parts gives ab and cd. When the run ends early, the start is
        // held at its size and the missing parts come out empty, so the result has exactly the
        // number of parts asked for.
        const std::size_t end = std::min(run.find_first_of("|*", at), run.size());
        out.push_back(run.substr(std::min(at, run.size()), end - std::min(at, run.size())));
        at = end + 1;
    }
    return out;
}

bool ReplacePanelFile(const std::string& path, const std::string& first, const std::string& second)
{
    FileReplacement out;
    // The calls are chained so that Commit is reached only when the file was opened and both
    // pieces were written.
    return out.Open(path) && out.Write(first.data(), first.size()) && out.Write(second.data(), second.size()) &&
           out.Commit();
}

} // namespace

unsigned char* PanelSide::Record(int i)
{
    // The index must lie between 0 and Count() - 1, as nothing is checked here. The pointer goes
    // stale when records is resized. The product is taken in size_t, so a large file does not
    // overflow an int.
    return reinterpret_cast<unsigned char*>(records.data()) + static_cast<std::size_t>(i) * doc.recordSize;
}

const unsigned char* PanelSide::Record(int i) const
{
    return reinterpret_cast<const unsigned char*>(records.data()) + static_cast<std::size_t>(i) * doc.recordSize;
}

PanelState& ThePanelState()
{
    static PanelState state;
    return state;
}

bool WriteSurveySetting(const SurveyDocument& doc, const char* key, const std::string& value)
{
    if (doc.surveyFileName.empty())
        return false;
    const std::string path = NativePath(WithExtension(doc.surveyFileName, ".v50"));
    // A missing key reads as an empty value: no file is made to hold one.
    if (value.empty() && !PathExists(path))
        return true;
    // The settings file travels with the survey's other files and is read
    // and written by whoever may open them.
    struct stat questionnaire;
    // Only the read and write bits are taken over from the questionnaire: 0755 becomes 0644, 0660
    // stays 0660. If its mode cannot be read, 0644 is used.
    const unsigned mode = stat(NativePath(doc.surveyFileName).c_str(), &questionnaire) == 0
                              ? static_cast<unsigned>(questionnaire.st_mode & 0666)
                              : 0644u;
    return platform::IniFile::WriteString(path, "quorin", key, value, mode);
}

// Numbers from 32767 to 32767.32767, both included, stand for no answer; 32766.9 and 32768 are
// ordinary values.
bool IsValuePresent(double value) { return !(value >= 32767.0 && value <= 32767.32767); }

bool IsFieldPresent(const PanelSide& side, int q, int i)
{
    const QuestionRecord& r = side.doc.Question(q);
    const unsigned char* field = side.Record(i) + r.fieldOffset;
    // Each storage form has its own sign of absence: a zero first byte, the reserved number range,
    // an empty text or a date of 0. An unknown type counts as absent, so it is never copied.
    switch (r.Type)
    {
    case 1: case 2: case 3: case 5: case 7:
        return field[0] != 0;
    case 4:
        return IsValuePresent(answer_layout::LoadNumericField(field, r.TypeNombre));
    case 6:
        return !PanelTextOf(side, q, i).empty();
    case 8:
        return answer_layout::LoadDouble(field) != 0;
    default:
        return false;
    }
}

bool SameQuestionStructure(const QuestionRecord& a, const QuestionRecord& b)
{
    // The call demands this output, but only its verdict on compatibility matters here.
    bool countsChanged = false;
    return IsCompatibleQuestionEdit(a, b, countsChanged);
}

int FindPanelVariable(const SurveyDocument& doc, const std::string& name)
{
    // Names are compared without regard to case, and the first question that fits wins.
    const std::string wanted = PanelUpper(name);
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (PanelUpper(doc.Question(q).Variable.Get()) == wanted)
            return q;
    return -1;
}

namespace
{

// Every record and text of the survey read into the side (whose questions
// have that survey's layout).
bool ReadPanelAnswers(PanelSide& side, SurveyDocument& from)
{
    const int count = std::max(from.observationCount, 0);
    const std::size_t size = static_cast<std::size_t>(from.recordSize);
    side.records.assign(static_cast<std::size_t>(count) * size, '\0');
    side.texts.assign(static_cast<std::size_t>(count), {});
    // Without text questions, a text file or a loaded cache, the observations still get their
    // parts below, all empty.
    const bool texts = from.textQuestionCount > 0 && !from.openAnswersFileName.empty() && EnsureOpenAnswersCache(from);
    bool ok = true;
    for (int i = 0; ok && i < count; i++)
    {
        // Question -1 asks for the whole record, of which recordSize bytes are copied. The first
        // record that cannot be had ends the loop, and the side is then incomplete and reported as
        // failed.
        const unsigned char* record = GetAnswerField(from, -1, i);
        ok = record != nullptr;
        if (ok)
            std::memcpy(side.records.data() + static_cast<std::size_t>(i) * size, record, size);
        std::string run;
        if (ok && texts && static_cast<std::size_t>(i) < from.openAnswers.starts.size())
        {
            const auto start = static_cast<std::size_t>(from.openAnswers.starts[static_cast<std::size_t>(i)]);
            run = from.openAnswers.text.substr(std::min(start, from.openAnswers.text.size()),
                                               static_cast<std::size_t>(from.textLengths[static_cast<std::size_t>(i)]));
        }
        // Each observation read gets one part per text question, in question order, which is what
        // PanelTextSlot counts on.
        side.texts[static_cast<std::size_t>(i)] = SplitPanelTextRun(run, from.textQuestionCount);
    }
    DropAnswerPage(from);
    // Both match arrays get their full length with no match, so they can be indexed before a
    // matching step has run.
    side.questionMatch.assign(static_cast<std::size_t>(side.doc.QuestionCount()), -1);
    side.observationMatch.assign(static_cast<std::size_t>(count), -1);
    return ok;
}

} // namespace

bool LoadPanelSide(PanelSide& side, const std::string& questionnairePath)
{
    SurveyDocument& doc = side.doc;
    if (LoadSurveyLocked(doc, questionnairePath) != 1)
        return false;
    // Nothing of the panel's questionnaire is saved by a panel operation.
    doc.modified = false;
    doc.surveyFileName = questionnairePath;
    BuildStructureSignature(doc);
    doc.answersFileName = WithExtension(questionnairePath, ".rep");
    // The name stays empty unless text questions and a text file are found further down;
    // ReadPanelAnswers takes an empty name as no texts.
    doc.openAnswersFileName.clear();
    doc.observationCount = 0;
    // A panel without an answers file is accepted: it loads with 0 observations and its questions
    // can still be used.
    if (!PathExists(doc.answersFileName))
        doc.answersFileName.clear();
    RefreshSurveyState(doc);
    if (!doc.answersFileName.empty())
    {
        if (CheckAnswersFile(doc, 127) == 0)
        {
            // The questionnaire was locked by the load, so this early way out has to release it as
            // well.
            UnlockSurvey(doc);
            return false;
        }
        if (doc.textQuestionCount > 0 && PathExists(WithExtension(questionnairePath, ".ouv")))
            doc.openAnswersFileName = WithExtension(questionnairePath, ".ouv");
        PrepareObservations(doc);
    }
    doc.observationCount = std::max(doc.observationCount, 0);
    const bool ok = ReadPanelAnswers(side, doc);
    DropOpenAnswersCache(doc);
    UnlockSurvey(doc); // read whole: the panel is another program's again
    return ok;
}

bool TakePanelSide(PanelSide& side, SurveyDocument& open)
{
    SurveyDocument& doc = side.doc;
    for (int q = 0; q < open.QuestionCount(); q++)
    {
        // The questions are copied into records the side owns, while the answers are read through
        // the open document itself. Both must therefore have the same layout when ReadPanelAnswers
        // copies whole records.
        auto record = InitQuestion();
        CopyQuestion(open.Question(q), *record);
        record->index = q;
        doc.questions.push_back(std::move(record));
        doc.runtime.push_back(open.Runtime(q));
    }
    doc.surveyFileName = open.surveyFileName;
    doc.surveyName = open.surveyName;
    // A survey without answers yet gets the usual name, so that WritePanelSide knows which file to
    // create.
    doc.answersFileName = open.answersFileName.empty() ? WithExtension(open.surveyFileName, ".rep")
                                                       : open.answersFileName;
    doc.openAnswersFileName = open.openAnswersFileName;
    doc.version = open.version;
    doc.answersHeader = open.answersHeader;
    doc.openAnswersUtf8 = open.openAnswersUtf8;
    RefreshSurveyState(doc);
    BuildStructureSignature(doc);
    doc.observationCount = std::max(open.observationCount, 0);
    return ReadPanelAnswers(side, open);
}

std::string BuildPanelTextRun(const std::vector<std::string>& parts)
{
    std::string run;
    // The inverse of SplitPanelTextRun: ab and cd become "ab|cd*". The last separator is turned
    // into the end mark, and no parts at all give an empty run.
    for (const std::string& part : parts)
        run += part + '|';
    if (!run.empty())
        run.back() = '*';
    return run;
}

bool WritePanelSide(PanelSide& side)
{
    SurveyDocument& doc = side.doc;
    if (doc.answersFileName.empty())
        doc.answersFileName = WithExtension(doc.surveyFileName, ".rep");
    const std::string header = RewrittenAnswersHeader(doc);
    // The texts first: a failure there leaves both files as they were.
    if (doc.textQuestionCount > 0)
    {
        std::string text;
        for (const auto& parts : side.texts)
            text += BuildPanelTextRun(parts);
        // A survey that had no text file gets one as soon as it has text questions, even if all of
        // its texts are empty.
        if (doc.openAnswersFileName.empty())
            doc.openAnswersFileName = WithExtension(doc.surveyFileName, ".ouv");
        if (!ReplacePanelFile(doc.openAnswersFileName, EncodeOpenAnswers(doc, text, true), ""))
            return false;
    }
    // The header and the records go out in one replacement, so the count in the file cannot part
    // from the records that follow it.
    return ReplacePanelFile(doc.answersFileName, header, side.records);
}

int MatchQuestionsByName(PanelSide& target, const PanelSide& source)
{
    int count = 0;
    target.questionMatch.assign(static_cast<std::size_t>(target.doc.QuestionCount()), -1);
    for (int q = 0; q < target.doc.QuestionCount(); q++)
    {
        const int s = FindPanelVariable(source.doc, target.doc.Question(q).Variable.Get());
        // An equal name is not enough: the two questions must also be compatible in structure, or
        // the raw bytes copied later would be read wrongly.
        if (s >= 0 && SameQuestionStructure(target.doc.Question(q), source.doc.Question(s)))
        {
            target.questionMatch[static_cast<std::size_t>(q)] = s;
            count++;
        }
    }
    return count;
}

void MatchObservationsByKey(const PanelSide& source, PanelSide& target, const std::string& key)
{
    // The matches are stored in the target and point into the source. They are reset first, so
    // that a key missing on either side leaves every observation unmatched.
    target.observationMatch.assign(static_cast<std::size_t>(target.Count()), -1);
    const int sq = FindPanelVariable(source.doc, key);
    const int tq = FindPanelVariable(target.doc, key);
    if (sq < 0 || tq < 0)
        return;
    PassWait wait(LoadScreenString(PanelMatchingText));
    // The source is indexed once, so each target observation costs one look-up. Of several source
    // observations with the same key the first is used, while several targets may share one
    // source.
    const std::unordered_map<std::string, int> index = IndexPanelKeys(source, sq);
    for (int i = 0; i < target.Count(); i++)
    {
        wait.Step(i, target.Count());
        const auto found = index.find(PanelKeyOf(target, tq, i));
        if (found != index.end())
            target.observationMatch[static_cast<std::size_t>(i)] = found->second;
    }
}

// The question matches are worked out here, but observationMatch must already be filled by the
// caller. The target's files are written at the end even if nothing matched.
bool CopyMatchedValues(const PanelSide& source, PanelSide& target)
{
    (void)MatchQuestionsByName(target, source);
    PassWait wait(LoadScreenString(PanelTransferText));
    for (int i = 0; i < target.Count(); i++)
    {
        wait.Step(i, target.Count());
        const int m = target.observationMatch[static_cast<std::size_t>(i)];
        if (m < 0 || m >= source.Count())
            continue;
        for (int q = 0; q < target.doc.QuestionCount(); q++)
        {
            const int s = target.questionMatch[static_cast<std::size_t>(q)];
            // A value absent from the source leaves the target's own value in place, so a copy
            // fills in and overwrites but does not erase.
            if (s < 0 || !IsFieldPresent(source, s, m))
                continue;
            const QuestionRecord& r = target.doc.Question(q);
            if (r.Type == 6)
            {
                const int slot = PanelTextSlot(target.doc, q);
                auto& parts = target.texts[static_cast<std::size_t>(i)];
                // An observation may hold fewer parts than the slot needs; the list is lengthened
                // before the text is stored.
                if (slot >= static_cast<int>(parts.size()))
                    parts.resize(static_cast<std::size_t>(slot) + 1);
                parts[static_cast<std::size_t>(slot)] = PanelTextOf(source, s, m);
                continue;
            }
            const QuestionRecord& from = source.doc.Question(s);
            const int width = std::min(r.fieldWidth, from.fieldWidth);
            unsigned char* to = target.Record(i) + r.fieldOffset;
            // The whole field is cleared before the shorter of the two widths is copied. With 3
            // bytes going into a field of 5, the last two become 0 instead of keeping the end of
            // the old value.
            std::memset(to, 0, static_cast<std::size_t>(r.fieldWidth));
            std::memcpy(to, source.Record(m) + from.fieldOffset, static_cast<std::size_t>(std::max(width, 0)));
        }
    }
    return WritePanelSide(target);
}

int CheckPanelKey(const PanelSide& panel, const PanelSide& survey, const std::string& key)
{
    const int pq = FindPanelVariable(panel.doc, key);
    const int sq = FindPanelVariable(survey.doc, key);
    // The types must be equal because PanelKeyOf builds its bytes by type: the same answer held as
    // a number and as a text would never match.
    if (pq >= 0 && sq >= 0 && panel.doc.Question(pq).Type == survey.doc.Question(sq).Type)
        return 0;
    ShowShellMessage(13082,
                     "La variable clef '#' n'a pas le m\xEAme type dans l'enqu\xEAte en cours et dans le panel !",
                     {key});
    return 13082;
}

int RemoveAlreadyPresent(const PanelSide& panel, const PanelSide& survey, const std::string& key,
                         std::vector<std::int32_t>& retained)
{
    const int pq = FindPanelVariable(panel.doc, key);
    const int sq = FindPanelVariable(survey.doc, key);
    if (pq < 0 || sq < 0)
        return 0;
    const std::unordered_map<std::string, int> present = IndexPanelKeys(survey, sq);
    int count = 0;
    // Flags are only cleared here, never set, and the count covers just those that were retained
    // before.
    for (int i = 0; i < panel.Count() && i < static_cast<int>(retained.size()); i++)
        if (retained[static_cast<std::size_t>(i)] != 0 && present.count(PanelKeyOf(panel, pq, i)) != 0)
        {
            retained[static_cast<std::size_t>(i)] = 0;
            count++;
        }
    return count;
}

int RandomReducePanelists(std::vector<std::int32_t>& retained, int number, const std::function<unsigned()>& random)
{
    const int kept = static_cast<int>(std::count_if(retained.begin(), retained.end(), [](std::int32_t r) { return r != 0; }));
    // A number of 0 or less means no reduction, and a number that is not below the retained count
    // changes nothing. Past this test at least one flag is set, so size is not 0.
    if (number <= 0 || kept <= number)
        return kept;
    std::mt19937 generator(std::random_device{}());
    const int size = static_cast<int>(retained.size());
    // One flag is cleared per round. At least number flags remain set throughout, so the search
    // below finds one and ends.
    for (int n = kept - number; n > 0; n--)
    {
        // The draw gives a starting place, and the search moves on from there to the next set
        // flag, going round at the end. With flags 1 0 1 1 and a draw of 5, it starts at 1, finds
        // 2 and leaves 1 0 0 1.
        int r = static_cast<int>((random ? random() : generator()) % static_cast<unsigned>(size));
        while (retained[static_cast<std::size_t>(r)] == 0)
            r = (r + 1) % size;
        retained[static_cast<std::size_t>(r)] = 0;
    }
    return number;
}

bool AddPanelistObservations(PanelSide& panel, PanelSide& survey, const std::vector<std::int32_t>& retained,
                             int mode)
{
    std::vector<int> chosen;
    for (int i = 0; i < panel.Count() && i < static_cast<int>(retained.size()); i++)
        if (retained[static_cast<std::size_t>(i)] != 0)
            chosen.push_back(i);
    // Tested before the clearing below, so that replacing the observations with nobody leaves the
    // survey's answers as they are.
    if (chosen.empty())
        return true;
    SurveyDocument& doc = survey.doc;
    if (mode == 1)
    {
        survey.records.clear();
        survey.texts.clear();
        doc.observationCount = 0;
    }
    // Taken after the clearing for mode 1, where it is 0, and before the new observations are
    // counted in.
    const int existing = doc.observationCount;
    doc.observationCount += static_cast<int>(chosen.size());
    // Existing records stay in front and the added ones start as zero bytes, which
    // CopyMatchedValues then fills for the questions both sides hold.
    survey.records.resize(static_cast<std::size_t>(doc.observationCount) * doc.recordSize, '\0');
    survey.texts.resize(static_cast<std::size_t>(doc.observationCount),
                        std::vector<std::string>(static_cast<std::size_t>(doc.textQuestionCount)));
    survey.observationMatch.assign(static_cast<std::size_t>(existing), -1);
    // With 3 observations present and panelists 2 and 7 chosen, the matches read -1 -1 -1 2 7: the
    // old observations are passed over and each new one takes its own panelist.
    survey.observationMatch.insert(survey.observationMatch.end(), chosen.begin(), chosen.end());
    return CopyMatchedValues(panel, survey);
}

int PreparePanelSides(SurveyDocument& doc, PanelState& state, PanelSide& panel, PanelSide& survey)
{
    // Kept for ReopenAfterPanelWork, which needs the path once the document has been closed.
    state.savedSurveyPath = doc.surveyFileName;
    // In merge mode the caller has already put the path and key into the state, and the survey's
    // settings are not consulted.
    if (!state.mergeMode)
    {
        state.panelPath = ReadSurveySetting(doc, PanelPathSetting);
        state.key = ReadSurveySetting(doc, PanelKeySetting);
    }
    // A panel not yet chosen, gone or keyed by a variable the survey lacks is
    // asked for (the choice checks what it is given, and keeps it).
    if ((!PathExists(state.panelPath) || state.key.empty() || FindPanelVariable(doc, state.key) < 0) &&
        !ChoosePanel(doc, state))
        return 0;
    // The open survey is copied only if the panel could be read; a failure of either leaves the
    // sides unfit for use.
    const bool read = LoadPanelSide(panel, state.panelPath) && TakePanelSide(survey, doc);
    // Reading the panel filled the shell's facts with it: they are the open survey's again.
    FillShellSurveyFacts(doc);
    if (!read)
        return 0;
    return CheckPanelKey(panel, survey, state.key) == 0 ? 1 : 0;
}

void ReopenAfterPanelWork(SurveyDocument& doc, const PanelState& state)
{
    // If the survey does not close, the document is left open as it stands and nothing is loaded
    // over it.
    if (CloseSurvey(doc) != 1)
        return;
    doc.surveyFileName = state.savedSurveyPath;
    OpenSurvey(doc, OpenKeepStage);
}

// What a present value reads as, and nothing for an absent one: the labels of
// the chosen categories up to the first empty slot, a number with its
// decimals, the code, the date by its mask, the text.
std::string PanelFieldText(PanelSide& side, int q, int i)
{
    if (PanelTextSlot(side.doc, q) >= 0)
        return PanelTextOf(side, q, i);
    if (!IsFieldPresent(side, q, i))
        return std::string();
    const QuestionRecord& r = side.doc.Question(q);
    const unsigned char* field = side.Record(i) + r.fieldOffset;
    switch (r.Type)
    {
    case 1: case 2: case 3: case 5:
    {
        std::string text;
        // Types 2 and 3 can hold several answers and are read up to MaxReponses; the others read
        // one byte.
        const int slots = r.Type == 2 || r.Type == 3 ? std::max(1, r.MaxReponses) : 1;
        // With three slots holding 2 5 0, the labels of categories 2 and 5 are joined by a
        // semicolon and the reading stops at the zero.
        for (int k = 0; k < slots && field[k] != 0; k++)
            text += (k > 0 ? " ; " : "") + GetCategoryLabel(side.doc, q, field[k]);
        return text;
    }
    case 4:
        // Only number formats 3 and 4 show decimals; the others are written with none.
        return FormatDecimalText(true, r.TypeNombre == 3 || r.TypeNombre == 4 ? r.NbDecimales : 0,
                                 answer_layout::LoadNumericField(field, r.TypeNombre));
    case 7:
        return std::string(reinterpret_cast<const char*>(field),
                           strnlen(reinterpret_cast<const char*>(field), static_cast<std::size_t>(std::max(r.NbCarCode, 0))));
    case 8: return FormatDateValue(answer_layout::LoadDouble(field), side.doc.Runtime(q).dateFormatKind);
    default: return std::string();
    }
}

int UpdatePanel(SurveyDocument& doc, PanelState& state)
{
    PanelSide panel;
    PanelSide survey;
    int done = 0;
    if (PreparePanelSides(doc, state, panel, survey) == 1)
    {
        // The full path, so that the user sees which files are rewritten.
        const std::string question =
            FillPlaceholders("Modifier le panel '#' en fonction des valeurs saisies dans cette enqu\xEAte ?",
                             {state.panelPath});
        // Asked before any matching, so a refusal leaves the panel's files untouched and the
        // result is 0.
        if (Service<DocumentPrompts>::Get().AskYesNo(13083, question.c_str()))
        {
            // The roles are turned round here: the survey is the source and the panel the target,
            // so the panel's files are the ones rewritten. The open document is unaffected and is
            // not reopened.
            MatchObservationsByKey(survey, panel, state.key);
            done = CopyMatchedValues(survey, panel) ? 1 : 0;
        }
    }
    return done;
}

int CompletePanelValues(SurveyDocument& doc, PanelState& state)
{
    PanelSide panel;
    PanelSide survey;
    int done = 0;
    if (PreparePanelSides(doc, state, panel, survey) == 1)
    {
        // The panel is the source and the survey the target. The match must come first, as
        // CopyMatchedValues skips observations without one.
        MatchObservationsByKey(panel, survey, state.key);
        done = CopyMatchedValues(panel, survey) ? 1 : 0;
    }
    // Only a successful write is followed by a reopening; after a failure or a cancelled choice
    // the document stays as it was.
    if (done == 1)
        ReopenAfterPanelWork(doc, state);
    return done;
}

} // namespace quorin
