#pragma once

#include "analysis/document/questionnaire/QuestionnaireFiles.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "survey/answers/LockFileRoutines.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The open survey of the analysis program: one process-wide record with the
// questionnaire, the names of its files, the layout and count of its answers,
// the per-observation arrays and the selection of observations. The
// operations live beside it by concern (QuestionTable.h, SurveyState.h,
// AnswerFiles.h, AnswerPaging.h, Selection.h) and take it as their first
// argument; the program's one instance is TheSurvey().
namespace quorin
{

// A question's place before the designer's first edit of the table: its own index.
inline constexpr int UnsetPlace = -2;

// Run-time fields of a question that the questionnaire files never store.
// Its field offset and width are the record's fieldOffset and fieldWidth.
struct QuestionRuntime
{
    // The designer's fields: the group code (family x 1000 + group index, 0
    // or -1 in no group), the part the question lies in (-1 none), its index
    // before the current edit of the table (-1 for a question created since),
    // and its pending change (2 added, 4 deleted).
    int groupCode = 0;
    int partIndex = -1;
    int previousIndex = UnsetPlace;
    int variableChangeState = 0;

    int firstSlot = 0;
    // The question's part of the current observation's texts (SplitOpenTexts).
    const char* openText = nullptr;
    int openTextLength = -1;
    int selected = 0;
    std::array<int, 2> marks = {};
    int listExclusion = 0;
    int dateFormatKind = 0;
    // The variable name as loaded or last saved (40 characters at most).
    std::string loadedVariable;
    // 1 to 9 for an automatic variable (VariableAutomatique), else 0.
    int automaticKind = 0;
    // The change waiting for the variable pipeline's commit: 2 added,
    // 4 deleted, 8 recomputed (several may be set); 0 when none.
    int pending = 0;
};

// The buffer of whole records that the analyses read through GetAnswerField.
struct AnswerPage
{
    std::vector<unsigned char> bytes; // empty: no page
    int first = 0;
    int end = 0;
    bool toFill = false;
};

// The open answers file held in memory for GetOpenAnswerText.
struct OpenAnswersCache
{
    bool loaded = false;
    std::string text;
    std::vector<std::int64_t> starts;
    std::string current;
};

// The open answers file as PrepareObservations last found it clean: the
// file's identity and the layout it was checked for. While they hold, the
// next preparation keeps its text lengths rather than scanning it again.
struct CheckedOpenAnswers
{
    bool valid = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    int texts = 0;
    int observations = 0;

    bool operator==(const CheckedOpenAnswers&) const = default;
};

struct SelectionState
{
    std::unique_ptr<FilterRecord> activeFilter;
    // What the condition editor works on; points at the active filter, a
    // stratum or a new record, owned elsewhere (or by pendingFilter).
    FilterRecord* currentFilter = nullptr;
    std::unique_ptr<FilterRecord> pendingFilter;
    bool filterActive = false;
    // Stratum n is strata[n - 1]; 0 is the whole sample.
    std::vector<std::unique_ptr<FilterRecord>> strata;
    int currentStratum = 0;
    int selectedCount = 0;
    bool countsValid = false;
};

struct SurveyDocument
{
    static constexpr int AnswerBufferBytes = 640000;
    static constexpr int CompactionBufferBytes = 128000;

    SurveyDocument();
    ~SurveyDocument();
    SurveyDocument(const SurveyDocument&) = delete;
    SurveyDocument& operator=(const SurveyDocument&) = delete;

    int QuestionCount() const { return static_cast<int>(questions.size()); }
    QuestionRecord& Question(int i) { return *questions[static_cast<std::size_t>(i)]; }
    const QuestionRecord& Question(int i) const { return *questions[static_cast<std::size_t>(i)]; }
    QuestionRuntime& Runtime(int i) { return runtime[static_cast<std::size_t>(i)]; }

    // Questionnaire (in questionnaire order; runtime beside it, same size).
    std::vector<std::unique_ptr<QuestionRecord>> questions;
    std::vector<QuestionRuntime> runtime;
    QuestionRecord questionTemplate;
    std::array<int, 9> questionTypeCounts = {};
    int slotCount = 0;
    int version = 0;
    bool modified = false;
    // Older forms brought up to date in memory while opening: written with the
    // next save, never by opening and closing alone.
    bool upgradedOnOpening = false;
    // The questionnaire's history as it was read, before this opening's line.
    std::string historyAsRead;

    // Files.
    std::string surveyFileName;
    std::string surveyName;
    std::string surveyFolder;
    std::string answersFileName;
    std::string openAnswersFileName;

    // Answers.
    int observationCount = 0;
    int recordSize = answer_layout::RecordHeaderSize;
    int textReserve = 0;
    int textQuestionCount = 0;
    long long diskCapacity = 0;
    std::string signature; // without its terminator
    std::array<unsigned char, answer_layout::HeaderSize> answersHeader = {};
    // The header the close would write, as it stood once the survey was open:
    // an unchanged survey's answers file is not rewritten.
    std::string answersHeaderAtOpening;
    long long openAnswersSize = 0;
    bool byteSwapped = false;
    // The open answers file carries the UTF-8 mark (a UTF-8 survey of the main program).
    bool openAnswersUtf8 = false;
    bool answersLoaded = false;

    // Per observation (observationCount entries while answersLoaded).
    std::vector<std::int32_t> filterMask;
    std::vector<std::int32_t> stratumMask;
    std::vector<std::int32_t> deletedFlags;
    std::vector<std::int32_t> textLengths;
    std::vector<std::int32_t> entryMarks;
    int deletedCount = 0;
    CheckedOpenAnswers checkedOpenAnswers;

    std::vector<unsigned char> currentRecord;
    std::string currentTexts;
    // Set by the data-entry window when it changed the texts of an existing
    // observation: the next write replaces them in the open answers file.
    bool currentTextsChanged = false;
    bool lastWriteOk = false;
    double lastWriteTime = 0;

    bool hasNumericOrDate = false;
    bool hasTextQuestion = false;
    bool hasCategoryValues = false;
    bool categoryValuesOn = false;

    int workStage = -1;
    bool surveyOpen = false;
    bool lockWritten = false;
    lock_file::Identity lockIdentity;
    // The live mark of this program in the lock file while lockWritten.
    std::unique_ptr<lock_file::Holder> lockHolder;
    // Opened anyway over the lock of a live program: what its save under way
    // keeps aside is its own to settle, so opening leaves it alone.
    bool lockOverridden = false;
    int weightQuestion = -1;
    bool weightingOn = false;
    // HasStudyPublication's answer (-1 not asked yet) and the page it found.
    int studyPublication = -1;
    std::string studyPage;

    AnswerPage page;
    OpenAnswersCache openAnswers;
    SelectionState selection;

    // Free bytes where a path lies; the real file system unless a test says.
    std::function<long long(const std::string&)> freeSpace;
    // A test's way to make a replacement of the answer files (a compaction, a
    // repair of the open answers) fail once the new content is ready.
    std::function<bool()> replacementCheck;
    // A test's way to end the program between two writes of an observation:
    // called with 1 once its texts are on the disk, 2 once its record is,
    // 3 once its header is.
    std::function<void(int)> writeStep;

    // The questionnaire-level items of the questionnaire file (header texts,
    // stored password, languages, parts, groups, samples, analyses, plans,
    // routings, cross tables). Its question table stays empty: the questions
    // are the records above.
    QuestionnaireDescription questionnaire;
    // Set only while the survey is converted for an older program.
    OlderSaveFlags saveFlags;
};

// The program's open survey.
SurveyDocument& TheSurvey();

} // namespace quorin
