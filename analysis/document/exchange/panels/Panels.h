#pragma once

#include "analysis/document/SurveyDocument.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Panels: another survey whose observations (the panelists) carry further
// variables, tied to the open survey's observations by a key variable. Both
// surveys are read whole into a side each while an operation runs; values
// of the variables both hold are copied from one side to the other, and the
// changed side's answer files are replaced through temporary files.
namespace quorin
{

inline constexpr const char* PanelPathSetting = "ficpanel";
inline constexpr const char* PanelKeySetting = "chvarclefpanel";

// One survey read for a panel operation: its questionnaire, every record and
// every observation's text parts, and the matches with the other side.
struct PanelSide
{
    SurveyDocument doc;
    std::string records; // observationCount records of doc.recordSize bytes
    // Per observation, the text of each text question in questionnaire order.
    std::vector<std::vector<std::string>> texts;
    // Per question: the other side's matching question, -1 for none.
    std::vector<int> questionMatch;
    // Per observation: the other side's matched observation, -1 for none.
    std::vector<int> observationMatch;

    int Count() const { return doc.observationCount; }
    unsigned char* Record(int i);
    const unsigned char* Record(int i) const;
};

// The panel of the open survey and what an operation keeps (one for the program).
struct PanelState
{
    std::string panelPath;
    std::string key;
    std::string savedSurveyPath;
    bool mergeMode = false;
    // Per panel observation: 1 for a retained panelist.
    std::vector<std::int32_t> retained;
};
PanelState& ThePanelState();

// A key of section "quorin" of the open survey's settings file (".v50").
bool WriteSurveySetting(const SurveyDocument& doc, const char* key, const std::string& value);

// The numeric presence rule: a value within 32767 .. 32767.32767 is missing.
bool IsValuePresent(double value);
// Whether question q holds a value in observation i of the side.
bool IsFieldPresent(const PanelSide& side, int q, int i);
// Types 1 and 5 match, 2 and 3 with the same MaxReponses, numbers of one
// storage, codes of one length, texts and dates of their own kind.
bool SameQuestionStructure(const QuestionRecord& a, const QuestionRecord& b);
// The question of that variable name, compared without regard to case; -1.
int FindPanelVariable(const SurveyDocument& doc, const std::string& name);

// Reads a survey's questionnaire, records and texts; false when it cannot be read.
bool LoadPanelSide(PanelSide& side, const std::string& questionnairePath);
// The open survey as a side: copies of its questions, its records and texts.
bool TakePanelSide(PanelSide& side, SurveyDocument& open);
// Writes the side's records and texts back as its answer files, each through
// a temporary file; false when a file could not be replaced (it is then as it was).
bool WritePanelSide(PanelSide& side);

// Each target question's matching source question; the number of matches.
int MatchQuestionsByName(PanelSide& target, const PanelSide& source);
// Each target observation's first source observation with an equal key
// (closed: every slot; numbers and dates as doubles, two missing values
// equal; texts without surrounding blanks and codes without regard to case).
void MatchObservationsByKey(const PanelSide& source, PanelSide& target, const std::string& key);
// The present values of matching questions go into the matched target
// observations, and the target's answer files are written; false when they
// could not be.
bool CopyMatchedValues(const PanelSide& source, PanelSide& target);

// 0 when the key is a variable of the same type on both sides; otherwise the
// message shown (13082).
int CheckPanelKey(const PanelSide& panel, const PanelSide& survey, const std::string& key);

// Panelist selection over the retained flags of the panel's observations.
// Drops the retained panelists whose key is already in the survey; their count.
int RemoveAlreadyPresent(const PanelSide& panel, const PanelSide& survey, const std::string& key,
                         std::vector<std::int32_t>& retained);
// Keeps number of the retained panelists, chosen at random (0: all); the count kept.
int RandomReducePanelists(std::vector<std::int32_t>& retained, int number,
                          const std::function<unsigned()>& random = {});
// The '|'-joined, '*'-ended text run of one observation's text parts.
std::string BuildPanelTextRun(const std::vector<std::string>& parts);
// One new observation of the survey per retained panelist (mode 1 first drops
// the survey's observations), filled from the panel; false when the answer
// files could not be written.
bool AddPanelistObservations(PanelSide& panel, PanelSide& survey, const std::vector<std::int32_t>& retained,
                             int mode);

// Reads the panel and the open survey for an operation (outside merge mode
// the panel and its key come from the survey's settings); 1 ready, 0 after
// the message that says why not.
int PreparePanelSides(SurveyDocument& doc, PanelState& state, PanelSide& panel, PanelSide& survey);
// The open survey is read again after a panel operation, so that changed files show.
void ReopenAfterPanelWork(SurveyDocument& doc, const PanelState& state);
// Question q of observation i as shown in lists (texts as typed).
std::string PanelFieldText(PanelSide& side, int q, int i);

// The whole "Mettre à jour le panel" over the open survey's settings: the
// question (13083) names the panel's full path before any panel file changes.
// 1 when the panel was rewritten.
int UpdatePanel(SurveyDocument& doc, PanelState& state);
// The values of the variables both hold go from the panel into the open
// survey's observations of the same key; 1 when the survey was rewritten.
int CompletePanelValues(SurveyDocument& doc, PanelState& state);

} // namespace quorin
