#include "analysis/tabulation/history/SurveyAnalysisHistory.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/tabulation/DisplayProfiles.h"
#include "analysis/tabulation/characteristics/CharacteristicsTable.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "core/Service.h"

#include <algorithm>
#include <vector>

namespace quorin
{

namespace
{

constexpr int FlatTableType = 1;
constexpr int CharacteristicsType = 7;

// An analysis of a type (its result kind) with its two lists and the
// kind's display settings.
int RecordTableAnalysis(int type, const std::vector<int>& first, const std::vector<int>& second)
{
    AnalysisHistoryEntry entry;
    entry.SetType(type);
    entry.SetFirst(first);
    entry.SetSecond(second);
    const ProfileTables& profiles = DisplayProfileTables();
    for (int s = 0; s < HistorySettingCount; ++s)
        entry.SetSetting(s, profiles[static_cast<std::size_t>(s)][static_cast<std::size_t>(type)]);
    return TheAnalysisHistory().Record(entry);
}

} // namespace

int SurveyAnalysisHistory::Record(const AnalysisHistoryEntry& entry)
{
    const auto same = std::find_if(entries.begin(), entries.end(),
                                   [&](const AnalysisHistoryEntry& e) { return SameHistoryEntry(e, entry); });
    if (same != entries.end())
        return current = static_cast<int>(same - entries.begin());
    if (Count() < HistoryMaxEntries)
        entries.push_back(entry);
    else
        entries.back() = entry;
    return current = Count() - 1;
}

void SurveyAnalysisHistory::Remove(int index)
{
    if (index < 0 || index >= Count())
        return;
    entries.erase(entries.begin() + index);
    if (current == index)
        current = -1;
    else if (current > index)
        --current;
}

void SurveyAnalysisHistory::Clear()
{
    entries.clear();
    current = -1;
}

std::string SurveyAnalysisHistory::Encode() const
{
    std::string bytes;
    AppendHistoryWord(bytes, static_cast<std::int32_t>(entries.size()));
    AppendHistoryWord(bytes, current);
    for (const AnalysisHistoryEntry& e : entries)
        bytes += EncodeHistoryEntry(e);
    return bytes;
}

std::optional<SurveyAnalysisHistory> SurveyAnalysisHistory::Decode(const std::string& bytes, int questionCount)
{
    if (bytes.size() < 8)
        return std::nullopt;
    SurveyAnalysisHistory h;
    const int stored = std::clamp(ReadHistoryWord(bytes, 0), 0, HistoryMaxEntries);
    for (int i = 0; i < stored; ++i)
    {
        auto e = DecodeHistoryEntry(bytes, 8 + static_cast<std::size_t>(i) * HistoryEntryBytes, questionCount);
        if (!e)
            break;
        h.entries.push_back(*e);
    }
    const int current = ReadHistoryWord(bytes, 4);
    h.current = current >= 0 && current < h.Count() ? current : -1;
    return h;
}

SurveyAnalysisHistory& TheAnalysisHistory()
{
    static SurveyAnalysisHistory history;
    return history;
}

int RecordFlatTableAnalysis(int question) { return RecordTableAnalysis(FlatTableType, {question}, {}); }

int RecordCharacteristicsAnalysis()
{
    const CharacteristicsSetup& setup = Characteristics();
    return RecordTableAnalysis(CharacteristicsType, {setup.RowQuestion}, setup.Criteria);
}

int ResumeHistoryEntry(int index)
{
    SurveyAnalysisHistory& history = TheAnalysisHistory();
    if (index < 0 || index >= history.Count())
        return 0;
    const AnalysisHistoryEntry entry = history.Entries()[static_cast<std::size_t>(index)];
    CloseActiveView();
    history.Record(entry);
    const int type = entry.Type();
    if ((type != FlatTableType && type != CharacteristicsType) || entry.FirstCount() < 1 ||
        !IsValidQuestionIndex(EngineSurvey(), entry.First(0)))
        return 0;
    ProfileTables& profiles = DisplayProfileTables();
    for (int s = 0; s < HistorySettingCount; ++s)
        profiles[static_cast<std::size_t>(s)][static_cast<std::size_t>(type)] = entry.Setting(s);
    if (type == FlatTableType)
        return OpenAnalysisDialog(entry.First(0), 1) != nullptr ? 1 : 0;
    CharacteristicsSetup& setup = Characteristics();
    setup.RowQuestion = entry.First(0);
    setup.Criteria.clear();
    for (int k = 0; k < entry.SecondCount(); ++k)
        if (IsValidQuestionIndex(EngineSurvey(), entry.Second(k)))
            setup.Criteria.push_back(entry.Second(k));
    return !setup.Criteria.empty() && OpenCharacteristicsTable() == 1 ? 1 : 0;
}

void InstallAnalysisHistory() { Service<AnalysisHistory>::Install(&TheAnalysisHistory()); }

} // namespace quorin
