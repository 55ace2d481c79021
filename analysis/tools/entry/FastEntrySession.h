#pragma once

#include "analysis/tools/entry/EntryFieldTable.h"

#include <functional>
#include <string>
#include <vector>

// The fast entry window's behaviour without its window: one question at a
// time, one small box per answer, typing moves on by itself once an answer
// is complete, Enter follows the routing and each finished observation is
// written at once. Mode 0 enters new observations, mode 1 modifies existing
// ones. The window mirrors the boxes (Edits) and hands over what the user
// does; tests drive the window through its real loop.
namespace quorin
{

struct SurveyDocument;

namespace tools
{

// Window commands.
enum FastEntryControl : int
{
    FastCompleteButton = 3,
    FastMessageLine = 4,
    FastObservationLine = 9,
    FastQuestionList = 10,
    FastInstructionLine = 12,
    FastPreviousObservation = 13,
    FastNextObservation = 14,
    FastGoToButton = 15,
    FastDeleteButton = 16,
    FastTransferButton = 17,
    FastTableButton = 18,
    FastOptionsButton = 19,
    FastTitleLine = 22,
    FastCancelButton = 26,
    FastPreviousQuestion = 101,
    FastNextQuestion = 102,
    FastTakeValuesButton = 103,
    FastAddButton = 104,
    FastClickCaption = 105,
    FastRecentCaption = 106,
    FastClickList = 107,
    FastVariableLine = 108,
    FastRecentList = 109,
    FastFinishButton = 111,
};

// Virtual keys the fast entry reads.
inline constexpr unsigned FastKeyBack = 0x08;
inline constexpr unsigned FastKeyTab = 0x09;
inline constexpr unsigned FastKeyReturn = 0x0D;
inline constexpr unsigned FastKeyEscape = 0x1B;
inline constexpr unsigned FastKeyPageUp = 0x21;
inline constexpr unsigned FastKeyPageDown = 0x22;
inline constexpr unsigned FastKeyF11 = 0x7A;

// Asks ConfirmYesNo kind 1 "Supprimer cette observation ?" or 2 "Compléter
// cette observation avec des non-réponses ?" with the key filters suspended;
// true for Yes.
bool ConfirmWithoutHook(int kind);

// Whether a character typed can belong to an answer of the question's type
// (Backspace always can).
bool IsCharAcceptedFor(int type, unsigned char c);

class FastEntrySession
{
public:
    explicit FastEntrySession(SurveyDocument& doc);

    // False when the window does not open (mode 1 without an observation to show).
    bool Open(int mode);
    void Close();
    // The box whose text changed, with its new text.
    void BoxChanged(int box, const std::string& text, bool shift = false);
    // 1 when the key was used (not passed on).
    int HandleKey(unsigned key, bool shift, bool ctrl);
    void Command(int id);
    // A line of the question list chosen.
    void ChooseQuestion(int q);
    // "Atteindre": the chosen observation (changes written first).
    void GoToObservation(int target) { MoveToObservation(2, target); }
    // A line of the click list or of the recent-values list chosen; a text
    // answer takes it at the caret of its box (npos: at its end).
    void ChooseListLine(const std::string& line, std::size_t caret = std::string::npos);

    bool Ended() const { return ended; }
    int Mode() const { return mode; }
    int CurrentQuestion() const { return currentQuestion; }
    int CurrentObservation() const { return currentObservation; }
    int FocusedBox() const { return focusedBox; }
    const QuestionEdits& Edits() const { return edits; }
    // The boxes shown for the current question.
    std::vector<int> VisibleBoxes() const;
    const std::string& Message() const { return message; }
    std::string ObservationLine() const;
    std::vector<std::string> QuestionLines() const;
    std::vector<std::string> ClickLines() const;
    std::string ClickCaption() const { return clickCaption; }
    // The instruction line of the current question; empty: hidden.
    const std::string& InstructionLine() const { return instruction; }
    std::string AddButtonCaption() const;
    bool AddButtonEnabled() const;
    std::vector<std::string> RecentLines() const;
    bool Dirty() const { return dirty; }
    bool ToTable() const { return toTable; }
    bool ReopenOtherFont() const { return reopenOtherFont; }
    bool ConsultOnly() const;
    bool AnythingWritten() const { return written; }
    bool ObservationsAdded() const { return added; }
    int DeletedCount() const { return deletedCount; }
    bool TextsChanged() const { return textsChanged; }
    EntryFieldTable& Table() { return table; }
    // Called before "&Terminer" with Ctrl held.
    void SetCtrlOnFinish(bool held) { ctrlOnFinish = held; }
    // "Reprendre...": the window runs the take-values command here.
    std::function<void()> takeValues;

    // Shows q (how 1) or the next by the routing (how 2); how 0 loads the observation first.
    void GoToQuestion(int how, int target);
    // Values were put into the fields from elsewhere (taken from another observation).
    void MarkDirty(bool text)
    {
        dirty = true;
        textsChanged = textsChanged || text;
    }
    // Refreshes the boxes of the current question from the fields (after values were taken).
    void RefillCurrent();

private:
    bool Commit(bool mandatory, bool remember);
    void AdvanceField();
    // AdvanceField for an answer complete without Enter.
    void AdvanceByItself();
    void PreviousField();
    void MoveToObservation(int direction, int target = -1);
    bool WriteCurrent();
    void StartNewObservation();
    int FirstAskedQuestion() const;
    void ShowCurrentQuestion();
    void Finish(bool table);
    void DeleteCurrent();
    void AddCategories();
    bool IsFieldFull() const;
    bool WaitEnter() const;
    // The hint that typing moves on by itself (empty when Enter is awaited).
    std::string MoveOnHint() const;
    void ShowError(const AnswerCheck& check);

    SurveyDocument& doc;
    EntryFieldTable table;
    int mode = 0;
    int currentQuestion = 0;
    int currentObservation = 0;
    int firstField = 0;
    int currentField = 0;
    int endField = 0;
    bool dirty = false;
    bool lastAnswerEmpty = false;
    // The last answer moved on to another question by itself: the Enter the
    // user types after it out of habit belongs to that answer.
    bool movedOnByItself = false;
    std::string typedText;
    int deletedCount = 0;
    bool toTable = false;
    bool ended = false;
    bool ctrlOnFinish = false;
    bool reopenOtherFont = false;
    bool written = false;
    bool added = false;
    bool textsChanged = false;
    int focusedBox = 0;
    QuestionEdits edits;
    std::string message;
    std::string clickCaption;
    std::string instruction;
    std::vector<std::string> clickLines;
};

// The question and observation the window remembers between openings.
struct FastEntryMemory
{
    int question = 0;
    int observation = 0;
    bool courierMode = false;
};
FastEntryMemory& TheFastEntryMemory();

} // namespace tools

} // namespace quorin
