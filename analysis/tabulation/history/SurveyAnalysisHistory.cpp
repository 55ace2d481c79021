/*
 * Keeps the list of analyses run on the open survey and reopens one on request. Recording
 * functions turn the choices of each kind of analysis into two lists; RecordAnalysisLists adds the
 * current display settings, stores the entry and has it saved. ResumeHistoryEntry goes the other
 * way: it makes the entry current, restores its settings and lets an opener refill the shared
 * choices before the window opens. Entries live in the survey document's own records, to which
 * TheAnalysisHistory binds the single history at each call. Both directions must agree on what
 * each list slot means.
 */
#include "analysis/tabulation/history/SurveyAnalysisHistory.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/shell/messages/StatusLine.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/DisplayProfiles.h"
#include "analysis/tabulation/characteristics/CharacteristicsTable.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/generalised/GeneralisedTable.h"
#include "analysis/tabulation/generalised/GeneralisedWindow.h"
#include "analysis/tabulation/means/CategoryMeansServices.h"
#include "analysis/tabulation/means/MeansTable.h"
#include "analysis/tabulation/multi/CompoundTableFile.h"
#include "analysis/tabulation/multi/CompoundTables.h"
#include "analysis/tabulation/multi/MultipleTables.h"
#include "analysis/tabulation/summary/SummaryTables.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "core/Service.h"

#include <algorithm>
#include <vector>

namespace quorin
{

namespace
{

// These types are stored in the entries and also index the display profiles, so changing a number
// would misread histories already saved.
constexpr int FlatTableType = 1;
constexpr int CrossTableType = 2;
constexpr int MeansByCriteriaType = 3;
constexpr int CharacteristicsType = 7;
constexpr int CrossedMeansType = 20;
constexpr int GeneralisedType = 22;
// The generalised table's window of every question type.
constexpr int AllQuestionTypes = 255;
// The analyses of chosen criteria, replayed above the tables.
constexpr int FirstCriteriaType = 8, LastCriteriaType = 11;

// The display settings its type (its result kind) has now.
void TakeKindSettings(AnalysisHistoryEntry& entry)
{
    // The entry's type picks the column read here, so it must be set before this is called.
    const ProfileTables& profiles = DisplayProfileTables();
    for (int s = 0; s < HistorySettingCount; ++s)
        entry.SetSetting(s, profiles[static_cast<std::size_t>(s)][static_cast<std::size_t>(entry.Type())]);
}

// The cross table of an entry's two questions in the analysis window.
int OpenCrossTableEntry(const AnalysisHistoryEntry& entry)
{
    // ResumeHistoryEntry has checked the first question; the second is checked here, as the entry
    // may lack it or name one that is gone.
    if (entry.SecondCount() < 1 || !IsValidQuestionIndex(EngineSurvey(), entry.Second(0)))
        return 0;
    const int pair = ProgramCrossPair(entry.First(0), entry.Second(0));
    return pair >= 0 && OpenAnalysisDialog(pair, CrossTableType) != nullptr ? 1 : 0;
}

// The table of means of an entry's row, column and measured questions.
int OpenCrossedMeansEntry(const AnalysisHistoryEntry& entry)
{
    if (entry.FirstCount() < 3)
        return 0;
    // Starts at 1 because ResumeHistoryEntry has already checked question 0. All three are needed,
    // so one missing question opens nothing.
    for (int k = 1; k < 3; ++k)
        if (!IsValidQuestionIndex(EngineSurvey(), entry.First(k)))
            return 0;
    // OpenMeansTable takes no arguments: the row, the column and the single measured question
    // reach it through this shared choice.
    QuestionChoice& chosen = ChosenQuestions();
    chosen.MeansRowQuestion = entry.First(0);
    chosen.MeansColumnQuestion = entry.First(1);
    chosen.CriteriaList = {entry.First(2)};
    chosen.CriteriaCount = 1;
    return OpenMeansTable();
}

// The questions of a list that are still there.
std::vector<int> EntryQuestions(const AnalysisHistoryEntry& entry, bool second)
{
    // Gaps close up: 4, -1, 6 becomes 4, 6, so a position in the result need not be the position
    // in the entry.
    std::vector<int> list;
    const int count = second ? entry.SecondCount() : entry.FirstCount();
    for (int i = 0; i < count; ++i)
    {
        const int q = second ? entry.Second(i) : entry.First(i);
        if (q != NoHistoryQuestion)
            list.push_back(q);
    }
    return list;
}

// A joined, juxtaposed or broken-down table of an entry's lists.
int OpenMultipleEntry(const AnalysisHistoryEntry& entry)
{
    MultipleTablesState& s = MultipleTables();
    s.kind = entry.Type();
    // A joined table is made of the first list alone. The other two kinds have one row question
    // and take their columns from the second list, as questions when juxtaposed and as column
    // codes when broken down.
    if (s.kind == MultipleJoined)
        s.rowVariables = EntryQuestions(entry, false);
    else
    {
        s.rowVariable = entry.First(0);
        (s.kind == MultipleJuxtaposed ? s.columnVariables : s.columnDefinitions) = EntryQuestions(entry, true);
    }
    return OpenJuxtaposedTable();
}

// The table of means of an entry's question by its criteria that still
// exist, built by the analyses that own that kind.
int OpenMeansByCriteriaEntry(const AnalysisHistoryEntry& entry)
{
    CategoryMeansServices* means = Service<CategoryMeansServices>::Find();
    std::vector<int> criteria = EntryQuestions(entry, true);
    // Tested before the shared choice is touched, so a refusal leaves it as it was.
    if (means == nullptr || criteria.empty())
        return 0;
    QuestionChoice& chosen = ChosenQuestions();
    chosen.MeansRowQuestion = entry.First(0);
    chosen.MeansColumnQuestion = -1;
    // Counted before the move below, after which the contents of criteria are unspecified.
    chosen.CriteriaCount = static_cast<int>(criteria.size());
    chosen.CriteriaList = std::move(criteria);
    return means->Open(MeansByCriteriaType) == 1 ? 1 : 0;
}

// A summary table of an entry's questions (texts, numbers, unequal lists).
int OpenSummaryEntry(const AnalysisHistoryEntry& entry)
{
    MultipleTablesState& s = MultipleTables();
    // The kind is passed along with the questions because the three summary types share this one
    // opener.
    s.kind = entry.Type();
    s.rowVariables = EntryQuestions(entry, false);
    return OpenNumericJuxtaposedTable();
}

// The table of numbers of an entry's questions laid out in its column count;
// it keeps the name and number of its group while that group still holds
// those questions. Every question must be there, or the grid would shift.
int OpenNumbersEntry(const AnalysisHistoryEntry& entry)
{
    SummaryNumbersTables* numbers = Service<SummaryNumbersTables>::Find();
    const std::vector<int> questions = EntryQuestions(entry, false);
    // EntryQuestions drops missing questions, so a list shorter than the entry's count means at
    // least one is gone.
    if (numbers == nullptr || questions.empty() || static_cast<int>(questions.size()) != entry.FirstCount())
        return 0;
    // The second list is {columns, group number}: {3, 12} asks for three columns and group 12. An
    // entry without them gets one column and no group.
    const int columns = entry.SecondCount() > 0 ? std::max(1, entry.Second(0)) : 1;
    const int number = entry.SecondCount() > 1 ? entry.Second(1) : -1;
    SummaryEntryChoice group = ChooseSummaryEntry(number, GroupSeries);
    // The group behind that number may have changed since, so its questions must still be the same
    // ones in the same order; otherwise the table opens with a fresh group and number -1.
    const bool same = group.kind == SummaryNumbersKind && group.questions == questions;
    if (!same)
        group.group = grouperec{};
    // Set after the possible reset above, which would wipe it.
    group.group.NbColonnes = columns;
    MultipleTables().rowVariables = questions;
    return numbers->Open(group.group, same ? number : -1, questions) == 1 ? 1 : 0;
}

// The compound tables of the survey, the one chosen last (else the first)
// current.
int OpenCompoundEntry()
{
    if (!EnsureCompoundTables())
        return 0;
    CompoundTableSet& set = CompoundTables();
    if (set.current < 0 || set.current >= static_cast<int>(set.tables.size()))
        set.current = 0;
    MultipleTables().kind = MultipleCompound;
    return OpenJuxtaposedTable();
}

// The generalised table's window of every question type on the entry's
// questions.
int OpenGeneralisedEntry(const AnalysisHistoryEntry& entry)
{
    std::vector<int> questions = EntryQuestions(entry, false);
    // With no question left, the shared settings are not touched.
    if (questions.empty())
        return 0;
    GeneralisedSettings& s = Generalised();
    s.chosen = std::move(questions);
    s.sequenceMode = false;
    return OpenGeneralisedTable(-3, AllQuestionTypes) != nullptr ? 1 : 0;
}

// A new entry goes to disk at once, alone: the rest of the questionnaire
// file stays as it is. A survey never saved keeps its history until it is.
void KeepHistoryWithSurvey()
{
    // Record found the analysis already listed, so there is nothing new to write.
    if (!TheAnalysisHistory().LastRecordWrote())
        return;
    SurveyDocument& doc = EngineSurvey();
    // When the history cannot be written now, the survey is marked modified so that the entry goes
    // with its next save.
    if (SaveSurveyHistory(doc) == 1)
        ShowStatusMessage(FrenchText("Enquête enregistrée"));
    else
        doc.modified = true;
}

} // namespace

int SurveyAnalysisHistory::CountOf(const std::vector<AnalysisRecord>& records)
{
    // Records past HistoryMaxEntries stay in the vector but are not counted.
    return std::min(static_cast<int>(records.size()), HistoryMaxEntries);
}

int SurveyAnalysisHistory::Count() { return CountOf(Records()); }

AnalysisHistoryEntry SurveyAnalysisHistory::Entry(int index) const
{
    // The index is not checked here, so callers keep it within 0..Count() - 1. Questions at or
    // past questionCount come back as "no question", while the stored record keeps them.
    return HistoryEntryOf(Records()[static_cast<std::size_t>(index)], questionCount);
}

void SurveyAnalysisHistory::Bind(std::vector<AnalysisRecord>* records, int questions, std::function<void()> onChange)
{
    // The records are not copied and must outlive the binding. The question count is a snapshot,
    // so a survey that gains or loses questions needs a new bind.
    store = records;
    questionCount = questions;
    changed = std::move(onChange);
}

void SurveyAnalysisHistory::Changed() const
{
    if (changed)
        changed();
}

int SurveyAnalysisHistory::Record(const AnalysisHistoryEntry& entry)
{
    std::vector<AnalysisRecord>& records = Records();
    const int count = CountOf(records);
    // Compared as stored: a question the survey lacks is not another one.
    lastWrote = false;
    // The largest int as question count leaves stored indexes unchanged for the comparison. A
    // match just becomes current: it is neither moved nor given the new entry's settings.
    for (int i = 0; i < count; ++i)
        if (SameHistoryEntry(HistoryEntryOf(records[static_cast<std::size_t>(i)], std::numeric_limits<int>::max()),
                             entry))
            return current = i;
    lastWrote = true;
    // A full history gives up its last slot to the new entry; the earlier entries and their
    // indexes stay.
    if (count < HistoryMaxEntries)
        records.push_back(HistoryRecordOf(entry));
    else
        records[static_cast<std::size_t>(count - 1)] = HistoryRecordOf(entry);
    current = CountOf(records) - 1;
    return current;
}

void SurveyAnalysisHistory::Replace(int index, const AnalysisHistoryEntry& entry)
{
    // Unlike Record, this compares settings too, so an entry with nothing changed is not
    // rewritten.
    if (index < 0 || index >= Count() || Entry(index).words == entry.words)
        return;
    AnalysisRecord& record = Records()[static_cast<std::size_t>(index)];
    // An entry does not carry Plan, so the record rebuilt from it would lose that value; it is
    // held here and put back.
    const int plans = record.Plan;
    record = HistoryRecordOf(entry);
    record.Plan = plans;
}

void SurveyAnalysisHistory::Remove(int index)
{
    if (index < 0 || index >= Count())
        return;
    Records().erase(Records().begin() + index);
    // The current index follows its entry: removing 2 while 4 is current makes it 3, and removing
    // the current entry leaves none.
    if (current == index)
        current = -1;
    else if (current > index)
        --current;
    Changed();
}

void SurveyAnalysisHistory::Clear()
{
    Records().clear();
    current = -1;
}

std::string SurveyAnalysisHistory::Encode() const
{
    std::string bytes;
    const int count = CountOf(Records());
    // Eight bytes of header, the count and the current index, come before 2,308 bytes per entry:
    // two entries take 4,624 bytes. Decode reads the same layout.
    AppendHistoryWord(bytes, count);
    AppendHistoryWord(bytes, Current());
    for (int i = 0; i < count; ++i)
        bytes += EncodeHistoryEntry(Entry(i));
    return bytes;
}

std::optional<SurveyAnalysisHistory> SurveyAnalysisHistory::Decode(const std::string& bytes, int questionCount)
{
    if (bytes.size() < 8)
        return std::nullopt;
    SurveyAnalysisHistory h;
    h.questionCount = questionCount;
    // The stored count is clamped, and each entry is still measured against the bytes present.
    // 5,000 bytes announcing three entries give two, since the third would need 6,932; the
    // complete ones are kept.
    const int stored = std::clamp(ReadHistoryWord(bytes, 0), 0, HistoryMaxEntries);
    for (int i = 0; i < stored; ++i)
    {
        auto e = DecodeHistoryEntry(bytes, 8 + static_cast<std::size_t>(i) * HistoryEntryBytes, questionCount);
        if (!e)
            break;
        h.own.push_back(HistoryRecordOf(*e));
    }
    // Read once the entries are in place, then passed through Current(), so the value kept is the
    // one the accessor reports for these entries.
    h.current = ReadHistoryWord(bytes, 4);
    h.current = h.Current();
    return h;
}

SurveyAnalysisHistory& TheAnalysisHistory()
{
    // One history serves the whole program, and survey remembers which file its current index
    // belongs to. The binding below is renewed at each call because the question count may have
    // changed since the last one.
    static SurveyAnalysisHistory history;
    static std::string survey;
    SurveyDocument& doc = EngineSurvey();
    // Another survey's entries: none of them is current.
    if (doc.surveyFileName != survey)
    {
        survey = doc.surveyFileName;
        history.SetCurrent(-1);
    }
    // The entries go with the survey whenever it is saved.
    history.Bind(&doc.questionnaire.analyses, doc.QuestionCount(), [&doc] { doc.modified = true; });
    return history;
}

int RecordAnalysisLists(int type, const std::vector<int>& first, const std::vector<int>& second, int nonResponseRule)
{
    AnalysisHistoryEntry entry;
    entry.SetType(type);
    entry.SetFirst(first);
    entry.SetSecond(second);
    entry.SetNonResponseRule(nonResponseRule);
    TakeKindSettings(entry);
    const int at = TheAnalysisHistory().Record(entry);
    // Comes after Record because it asks the history whether that call wrote anything.
    KeepHistoryWithSurvey();
    return at;
}

int RecordFlatTableAnalysis(int question) { return RecordAnalysisLists(FlatTableType, {question}, {}); }

int RecordCrossTableAnalysis(int row, int column) { return RecordAnalysisLists(CrossTableType, {row}, {column}); }

void FollowCurrentAnalysisSettings(int type)
{
    SurveyAnalysisHistory& history = TheAnalysisHistory();
    const int at = history.Current();
    // Settings changed in a window of another kind do not belong to the current entry.
    if (at < 0 || history.Entry(at).Type() != type)
        return;
    // A copy gets the new settings and Replace drops it when none differs. The lists stay as they
    // were, so Record still recognises the analysis.
    AnalysisHistoryEntry entry = history.Entry(at);
    TakeKindSettings(entry);
    history.Replace(at, entry);
}

int RecordCrossedMeansAnalysis()
{
    const QuestionChoice& chosen = ChosenQuestions();
    // A missing measured question still fills the third slot with -1, because
    // OpenCrossedMeansEntry and the entry's text read row, column and measured question by
    // position.
    const int measured = chosen.CriteriaList.empty() ? NoHistoryQuestion : chosen.CriteriaList.front();
    return RecordAnalysisLists(CrossedMeansType, {chosen.MeansRowQuestion, chosen.MeansColumnQuestion, measured}, {});
}

int RecordMeansByCriteriaAnalysis()
{
    const QuestionChoice& chosen = ChosenQuestions();
    // The count is kept apart from the list and may disagree with it, so it is held between 0 and
    // the list's size: 5 with three criteria takes three, and a negative count takes none.
    const auto count = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(chosen.CriteriaCount, 0)), 0,
                                               chosen.CriteriaList.size());
    return RecordAnalysisLists(MeansByCriteriaType, {chosen.MeansRowQuestion},
                               std::vector<int>(chosen.CriteriaList.begin(), chosen.CriteriaList.begin() + count));
}

int RecordCriteriaAnalysis(int type, int nonResponseRule)
{
    // Here the criteria are the analysis's main questions and go in the first list, where
    // ResumeHistoryEntry looks for its first valid question.
    return RecordAnalysisLists(type, ChosenQuestions().CriteriaList, {}, nonResponseRule);
}

int RecordCharacteristicsAnalysis()
{
    // The row question stands alone in the first list and the criteria fill the second, as
    // OpenCharacteristicsEntry reads them back.
    const CharacteristicsSetup& setup = Characteristics();
    return RecordAnalysisLists(CharacteristicsType, {setup.RowQuestion}, setup.Criteria);
}

int RecordSummaryAnalysis(int entry, int series)
{
    const SummaryEntryChoice chosen = ChooseSummaryEntry(entry, series);
    // Kind 0 leaves nothing to record, and -1 is no history index.
    if (chosen.kind == 0)
        return -1;
    // The column count and the group's number travel in the second list, where OpenNumbersEntry
    // takes them from slots 0 and 1. At least one column is recorded.
    if (chosen.kind == SummaryNumbersKind)
        return RecordAnalysisLists(chosen.kind, chosen.questions, {std::max(1, chosen.group.NbColonnes), entry});
    return RecordAnalysisLists(chosen.kind, chosen.questions, {});
}

int RecordGeneralisedAnalysis() { return RecordAnalysisLists(GeneralisedType, Generalised().chosen, {}); }

namespace
{

// Decides which types ResumeHistoryEntry goes on to open. A type given a case in
// OpenHistoryAnalysis must be listed here too, or its entry becomes current and no window opens.
bool IsReplayed(int type)
{
    switch (type)
    {
    case FlatTableType: case CrossTableType: case MeansByCriteriaType: case MultipleJoined: case MultipleJuxtaposed:
    case MultipleBrokenDown: case CharacteristicsType: case MultipleTexts: case MultipleNumeric: case MultipleUnequal:
    case MultipleCompound: case CrossedMeansType: case SummaryNumbersKind: case GeneralisedType:
    case StructuredListingType: return true;
    default: return type >= FirstCriteriaType && type <= LastCriteriaType;
    }
}

// The compound tables keep their definitions in their own file: the entry
// names no question.
bool NeedsQuestions(int type) { return type != MultipleCompound; }

// A characteristics table of the entry's question and of the criteria that
// still exist.
int OpenCharacteristicsEntry(const AnalysisHistoryEntry& entry)
{
    CharacteristicsSetup& setup = Characteristics();
    setup.RowQuestion = entry.First(0);
    setup.Criteria = EntryQuestions(entry, true);
    // Missing criteria have been dropped by now; with none left the table is not opened.
    return !setup.Criteria.empty() && OpenCharacteristicsTable() == 1 ? 1 : 0;
}

// The window of a replayed entry whose settings went back.
int OpenHistoryAnalysis(const AnalysisHistoryEntry& entry)
{
    switch (entry.Type())
    {
    case FlatTableType: return OpenAnalysisDialog(entry.First(0), 1) != nullptr ? 1 : 0;
    case CrossTableType: return OpenCrossTableEntry(entry);
    case CharacteristicsType: return OpenCharacteristicsEntry(entry);
    case CrossedMeansType: return OpenCrossedMeansEntry(entry);
    case MeansByCriteriaType: return OpenMeansByCriteriaEntry(entry);
    case MultipleJoined: case MultipleJuxtaposed: case MultipleBrokenDown: return OpenMultipleEntry(entry);
    case MultipleTexts: case MultipleNumeric: case MultipleUnequal: return OpenSummaryEntry(entry);
    case MultipleCompound: return OpenCompoundEntry();
    case SummaryNumbersKind: return OpenNumbersEntry(entry);
    case GeneralisedType: return OpenGeneralisedEntry(entry);
    // What remains of the replayed types is left to the registered analyses: the chosen criteria,
    // 8 to 11, and the structured listing. With none registered the answer is 0.
    default:
    {
        HistoryAnalyses* analyses = Service<HistoryAnalyses>::Find();
        return analyses != nullptr ? analyses->Open(entry) : 0;
    }
    }
}

} // namespace

int ResumeHistoryEntry(int index)
{
    SurveyAnalysisHistory& history = TheAnalysisHistory();
    if (index < 0 || index >= history.Count())
        return 0;
    // Held as a copy, so the steps below keep working on it whatever closing the view or recording
    // does to the stored records.
    const AnalysisHistoryEntry entry = history.Entry(index);
    CloseActiveView();
    history.Record(entry);
    // The entry is already current at this point, and a 0 returned from here on does not undo
    // that.
    if (!IsReplayed(entry.Type()))
        return 0;
    // A compound table names no question. For the other types just the first question is checked
    // here, and each opener deals with the rest.
    if (NeedsQuestions(entry.Type()) &&
        (entry.FirstCount() < 1 || !IsValidQuestionIndex(EngineSurvey(), entry.First(0))))
        return 0;
    // The settings go back after the checks, so a refused entry leaves the profiles alone, and
    // before the window opens, so it finds them in place. They replace the present settings of
    // this type.
    ProfileTables& profiles = DisplayProfileTables();
    for (int s = 0; s < HistorySettingCount; ++s)
        profiles[static_cast<std::size_t>(s)][static_cast<std::size_t>(entry.Type())] = entry.Setting(s);
    return OpenHistoryAnalysis(entry);
}

void HistoryAnalysesInFront::InstallInFront()
{
    HistoryAnalyses* before = Service<HistoryAnalyses>::Install(this);
    // Installing the same object again can hand back the object itself; taking that as next would
    // make Open call itself without end.
    if (before != this)
        next = before;
}

int HistoryAnalysesInFront::Open(const AnalysisHistoryEntry& entry)
{
    // An object passes on the types it does not own to the one installed before it; at the end of
    // the chain the answer is 0.
    if (Owns(entry.Type()))
        return OpenOwn(entry);
    return next != nullptr ? next->Open(entry) : 0;
}

void InstallAnalysisHistory()
{
    // The menus count the history of the survey open when they ask.
    class EngineSurveyHistory : public AnalysisHistory
    {
    public:
        int Count() override { return TheAnalysisHistory().Count(); }
    };
    // Static because the service is given a pointer that must stay valid after this function
    // returns.
    static EngineSurveyHistory installed;
    Service<AnalysisHistory>::Install(&installed);
}

} // namespace quorin
