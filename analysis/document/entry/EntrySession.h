#pragma once

#include "analysis/document/entry/EntryKeyboard.h"
#include "analysis/document/entry/EntryState.h"

#include <string>

// The data-entry window's procedure without its window: opening, the
// commands of its buttons, the keys of its filter, moving between pages and
// observations, and when an observation is written. The dialog forwards its
// messages here; tests drive it directly.
namespace quorin
{

struct SurveyDocument;

class EntrySession
{
public:
    explicit EntrySession(SurveyDocument& doc);

    // RunEntryWindow's opening: mode 0 direct entry, other modes modify.
    // False when the window does not open (modify without observation).
    bool Open(int mode);
    // A command of the window (WM_COMMAND id).
    void Command(int id);
    // Characters typed in the focused field, through the key filter.
    void Type(const std::string& keys);
    // A key-down message through the key filter (Enter, Escape, page keys).
    void KeyDown(unsigned key, bool shift = false);
    // The 700 ms timer.
    void Tick();
    // A click on category box k of the page.
    void Click(int k);
    void Focus(int field) { focusedField = field; }
    // Chooses a question in the combo (modify mode).
    void ChooseQuestion(int q);
    // "Atteindre": the page is checked before the dialog opens (false shows the
    // error), then the chosen observation becomes current (changes written).
    bool CheckPage() { return Valid(); }
    void GoToObservation(int target);

    bool Ended() const { return state.endEntry; }
    EntryState& State() { return state; }
    int FocusedField() const { return focusedField; }
    // Control 6's caption, controls 9 and 10.
    std::string NextButtonCaption() const;
    std::string ObservationCounterText() const;
    std::string QuestionCounterText() const;
    bool FieldsReadOnly() const;
    // Whether the last write failed (the window stays open).
    bool LastWriteFailed() const { return writeFailed; }
    // Whether observations were appended, or any observation written, while open.
    bool ObservationsAdded() const { return observationsAdded; }
    bool AnythingWritten() const { return anythingWritten; }

private:
    void ShowQuestion(int q);
    void FillPageFields();
    void ResetChangeFlags();
    void LoadCurrent();
    bool WriteCurrent(int i);
    void MoveToObservation(int target);
    void DeleteCurrent();
    void FinishObservation(bool save);
    void EndOfCommand();
    void EndWindow();
    bool Valid();
    void NextPage();
    void PreviousPage();
    void Finish();

    SurveyDocument& doc;
    EntryState state;
    int focusedField = 0;
    bool writeFailed = false;
    bool observationsAdded = false;
    bool anythingWritten = false;
};

} // namespace quorin
