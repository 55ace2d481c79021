/*
 * Runs the data-entry window as a state machine over one observation at a time. Open picks new
 * entry or modification and loads the slots, Type and KeyDown pass keys through the filter, and
 * Command checks the page, moves or asks to finish. Each command ends in EndOfCommand, which
 * appends a finished new observation and then closes the window if endEntry is set. In modify
 * mode, changes are written when moving to another observation or on closing. The flags in state
 * carry these requests between the steps, so a request to finish or close takes effect only there.
 */
#include "analysis/document/entry/EntrySession.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/DocumentHooks.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/entry/AutomaticValues.h"
#include "analysis/document/entry/EntryRouting.h"
#include "analysis/document/entry/EntrySettings.h"
#include "analysis/document/entry/viewer/ObservationNavigation.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/document/entry/EntryTexts.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Dates.h"
#include "analysis/shell/util/NumberFormat.h"

#include <algorithm>

namespace quorin
{

namespace
{

std::string SessionNumberText(const QuestionRecord& r, const EntrySlot& slot)
{
    double v = r.TypeNombre == 1   ? slot.value
               : r.TypeNombre == 2 ? slot.longValue
               : r.TypeNombre == 3 ? static_cast<double>(slot.floatValue)
                                   : slot.doubleValue;
    // The missing-value mark shows as an empty field, not as the number 32767.
    if (v == 32767.0)
        return {};
    int decimals = r.TypeNombre >= 3 ? r.NbDecimales : 0;
    return FormatDecimalText(false, decimals, v);
}

} // namespace

EntrySession::EntrySession(SurveyDocument& document) : doc(document) {}

bool EntrySession::Open(int mode)
{
    EntryMode() = 2;
    if (!doc.answersLoaded)
        PrepareObservations(doc);
    if (mode == 0)
    {
        if (doc.selection.currentStratum != 0)
        {
            // New observations are entered with the whole survey current, so an active stratum is
            // switched off first.
            doc.selection.currentStratum = 0;
            ApplyCurrentStratum(doc);
        }
        state.modifyMode = false;
        // One past the last observation is the place of the new one, which doesn't exist until it
        // is written.
        state.currentObservation = doc.observationCount;
        state.currentQuestion = 0;
    }
    else
    {
        if (doc.observationCount == 0)
            return false;
        // An active stratum that selects nothing leaves no observation to modify.
        if (doc.selection.currentStratum != 0 && doc.selection.selectedCount == 0)
            return false;
        TheNavigation().restrictToStratum = true;
        state.modifyMode = true;
        if (state.currentQuestion < 0 || state.currentQuestion >= doc.QuestionCount())
            state.currentQuestion = 0;
        state.currentQuestion = FirstQuestionOfPage(doc, state.currentQuestion);
        // The saved number may lie beyond the end after deletions. Starting the forward search one
        // place earlier gives the current observation itself a chance to be chosen.
        int from = std::min(state.currentObservation, doc.observationCount - 1);
        int found = FindNextObservation(doc, from - 1, 0, NavigateForward);
        state.currentObservation = found >= 0 && found < doc.observationCount ? found : 0;
    }
    // The slots must be allocated and bound before LoadCurrent fills them and ShowQuestion reads
    // them.
    AllocEntrySlots(doc, state.entry);
    BindSlotControls(doc, state.entry);
    ResetChangeFlags();
    HideEntryMessage(state);
    LoadCurrent();
    ShowQuestion(state.currentQuestion);
    return true;
}

void EntrySession::ResetChangeFlags()
{
    state.observationChanged = false;
    // The two finishing flags belong to new entry alone, so modify mode leaves them untouched.
    if (!state.modifyMode)
        state.observationDone = state.saveWhenDone = false;
    state.textChanged = false;
    doc.currentTextsChanged = false;
}

void EntrySession::LoadCurrent() { LoadObservationIntoEntry(doc, state, state.currentObservation); }

void EntrySession::FillPageFields()
{
    state.fields.clear();
    int q = state.currentQuestion;
    if (q < 0 || q >= doc.QuestionCount())
        return;
    std::vector<int> page = PageQuestions(doc, q);
    // Number questions on one page take consecutive fields: three of them use NumberFieldId, then
    // + 1 and + 2.
    int number = 0;
    for (int p : page)
    {
        const QuestionRecord& r = doc.Question(p);
        const EntrySlot& slot = state.entry.slots[static_cast<std::size_t>(doc.Runtime(p).firstSlot)];
        switch (r.Type)
        {
        case 3:
            // At most 15 ranks are given a field, even if the question allows more answers.
            for (int k = 0; k < std::min(r.MaxReponses, 15); k++)
            {
                int v = state.entry.slots[static_cast<std::size_t>(doc.Runtime(p).firstSlot + k)].value;
                state.fields[RankFieldId + k] = v ? std::to_string(v) : std::string();
            }
            break;
        case 4: state.fields[NumberFieldId + number++] = SessionNumberText(r, slot); break;
        case 6: state.fields[TextFieldId] = slot.ownedText; break;
        case 7: state.fields[NumberFieldId] = slot.codeText; break;
        case 8:
            state.fields[NumberFieldId] =
                slot.dateValue == 0 ? std::string() : FormatDateValue(slot.dateValue, doc.Runtime(p).dateFormatKind);
            break;
        default: break;
        }
    }
}

void EntrySession::ShowQuestion(int q)
{
    // FillPageFields reads currentQuestion, so it is set first. Half-typed digits and the battery
    // row belong to the page being left and are dropped below. The question number must be valid,
    // since the record is read without a check.
    state.currentQuestion = q;
    FillPageFields();
    RebuildCheckedBoxes(doc, state);
    state.typedDigits.clear();
    state.batteryRow = 0;
    const QuestionRecord& r = doc.Question(q);
    // The category questions have no edit field, so the focus value 0 makes Type add no
    // characters.
    focusedField = r.Type == 3 ? RankFieldId : r.Type == 6 ? TextFieldId : (r.Type == 4 || r.Type == 7 || r.Type == 8) ? NumberFieldId : 0;
    if (TheEntrySettings().consultOnly)
        focusedField = 0;
}

bool EntrySession::FieldsReadOnly() const { return TheEntrySettings().consultOnly; }

std::string EntrySession::NextButtonCaption() const
{
    // The last page of a new observation has the finishing caption, because going on from there
    // stores the observation.
    if (!state.modifyMode && LastQuestionOfPage(doc, state.currentQuestion) >= doc.QuestionCount() - 1)
        return EntryScreenText(284);
    return "-&>";
}

std::string EntrySession::ObservationCounterText() const
{
    // The message arguments are shared, so values left by an earlier message are cleared. With 20
    // observations stored, a new one passes 21 and 20.
    ClearMessageArguments();
    MessageArguments()[0] = std::to_string(state.currentObservation + 1);
    MessageArguments()[1] = std::to_string(doc.observationCount);
    std::string text = EntryScreenText(state.modifyMode ? 153 : 155);
    FillPlaceholders(text);
    return text;
}

std::string EntrySession::QuestionCounterText() const
{
    return std::to_string(state.currentQuestion + 1) + " / " + std::to_string(doc.QuestionCount());
}

bool EntrySession::Valid()
{
    if (ValidateCurrentEntry(doc, state))
        return true;
    ShowEntryError(state);
    return false;
}

bool EntrySession::WriteCurrent(int i)
{
    // The slots are copied into the document before the write, which takes only the document and
    // the observation number.
    StoreEntrySlots(doc, state, i);
    if (state.modifyMode && state.textChanged)
        doc.currentTextsChanged = true;
    // writeFailed describes the latest attempt, while anythingWritten stays true once a write has
    // succeeded.
    writeFailed = !WriteObservation(doc, i);
    anythingWritten = anythingWritten || !writeFailed;
    return !writeFailed;
}

void EntrySession::MoveToObservation(int target)
{
    // If the write fails, the move is abandoned and the typed answers stay current.
    if (state.observationChanged && !WriteCurrent(state.currentObservation))
        return;
    state.currentObservation = target;
    LoadCurrent();
    ResetChangeFlags();
    ShowQuestion(state.currentQuestion);
}

void EntrySession::GoToObservation(int target)
{
    if (!state.modifyMode || target < 0 || target >= doc.observationCount || target == state.currentObservation)
        return;
    MoveToObservation(target);
}

void EntrySession::FinishObservation(bool save)
{
    // This only records the request. EndOfCommand does the writing, and does so in new entry
    // alone.
    state.observationDone = true;
    state.saveWhenDone = save;
}

void EntrySession::NextPage()
{
    int q = state.currentQuestion;
    int last = LastQuestionOfPage(doc, q);
    bool lastPage = last >= doc.QuestionCount() - 1;
    if (state.modifyMode)
    {
        if (lastPage)
        {
            PlayAlertSound(1);
            return;
        }
        // A route to the end stops at the last question here, since there is no new observation to
        // finish: with 12 questions, 12 becomes 11.
        ShowQuestion(std::min(NextQuestionToAsk(doc, state, q, 2), doc.QuestionCount() - 1));
        return;
    }
    // Leaving the last page finishes the observation without consulting its jumps.
    int next = lastPage ? doc.QuestionCount() : NextQuestionToAsk(doc, state, q, 2);
    if (next >= doc.QuestionCount())
        FinishObservation(true);
    else
        ShowQuestion(next);
}

void EntrySession::PreviousPage()
{
    if (state.currentQuestion == 0)
    {
        PlayAlertSound(1);
        return;
    }
    // Going back follows questionnaire order, not the route taken, so it can show a page that a
    // jump had passed over.
    ShowQuestion(FirstQuestionOfPage(doc, state.currentQuestion - 1));
}

void EntrySession::DeleteCurrent()
{
    if (!EntryConfirm(305))
        return;
    int i = state.currentObservation;
    // Observations are only flagged here and removed when the window closes. The resize gives
    // those without a flag a zero, and the test below keeps deletedCount right if one is deleted
    // twice.
    doc.deletedFlags.resize(static_cast<std::size_t>(doc.observationCount), 0);
    if (!doc.deletedFlags[static_cast<std::size_t>(i)])
    {
        doc.deletedFlags[static_cast<std::size_t>(i)] = 1;
        doc.deletedCount++;
    }
    state.passNextValidation = true;
    state.observationChanged = true;
    int left = static_cast<int>(std::count(doc.deletedFlags.begin(), doc.deletedFlags.end(), 0));
    // With nothing left to show, the window closes without writing the pending edits.
    if (left == 0)
    {
        state.observationChanged = false;
        state.endEntry = true;
        return;
    }
    int target = i;
    // The next unflagged observation is preferred, then the nearest earlier one. Of five, deleting
    // 4 when 3 is already flagged moves back to 2.
    while (target < doc.observationCount - 1 && doc.deletedFlags[static_cast<std::size_t>(target)])
        target++;
    while (target > 0 && doc.deletedFlags[static_cast<std::size_t>(target)])
        target--;
    state.currentObservation = target;
    // Edits to the deleted observation are forgotten here, so the next move doesn't write them
    // under another number.
    ResetChangeFlags();
    LoadCurrent();
    ShowQuestion(state.currentQuestion);
}

void EntrySession::Finish()
{
    if (state.modifyMode)
    {
        if (Valid())
            state.endEntry = true;
        return;
    }
    if (!state.observationChanged)
    {
        state.endEntry = true;
        return;
    }
    if (!Valid())
        return;
    bool lastPage = LastQuestionOfPage(doc, state.currentQuestion) >= doc.QuestionCount() - 1;
    // An observation left before its last page is kept only on confirmation. Otherwise endEntry
    // alone is set and the answers are dropped.
    if (lastPage || EntryConfirm(306))
        FinishObservation(true);
    state.endEntry = true;
}

void EntrySession::Command(int id)
{
    // Numbers from RankFieldId up belong to edit fields. Only real commands clear the previous
    // message.
    if (id < RankFieldId)
        HideEntryMessage(state);
    switch (id)
    {
    case 2:
    case 3:
        // Nothing typed: there is nothing to complete, and Escape leaves as
        // "Terminer" does, storing nothing.
        if (!state.modifyMode && !state.observationChanged)
            state.endEntry = id == 2;
        else if (Valid() && EntryConfirm(306) && !state.modifyMode)
            FinishObservation(true);
        break;
    case 4: HideEntryMessage(state); break;
    case 6:
        if (Valid())
            NextPage();
        break;
    case 7:
        if (Valid())
            PreviousPage();
        break;
    case 13:
    case 14:
        if (state.modifyMode && Valid())
        {
            int target = FindNextObservation(doc, state.currentObservation, 0, id == 13 ? NavigateBackward : NavigateForward);
            // The search returning the same number means there is nowhere to go, so nothing is
            // written or reloaded.
            if (target != state.currentObservation)
                MoveToObservation(target);
        }
        break;
    case 16:
        if (state.modifyMode)
            DeleteCurrent();
        break;
    case 18:
    case 20:
        (id == 18 ? state.openDataTableAfter : state.switchToFastEntry) = true;
        // Clearing the change flag makes EndWindow skip its write, so unsaved edits are abandoned
        // on the way to the other window.
        state.observationChanged = false;
        state.endEntry = true;
        break;
    case 26:
        if (state.modifyMode)
        {
            // Cancelling closes the window without writing. In new entry it reloads the slots and
            // starts again at the first question instead.
            state.observationChanged = false;
            state.endEntry = true;
        }
        else
        {
            LoadCurrent();
            ResetChangeFlags();
            ShowQuestion(0);
        }
        break;
    case 111: Finish(); break;
    default: break;
    }
    EndOfCommand();
}

void EntrySession::EndOfCommand()
{
    if (!state.modifyMode && state.observationDone)
    {
        if (state.saveWhenDone)
        {
            // Writing at observationCount appends. This runs before the closing test below, so
            // Finish can ask for both and the observation is stored first.
            if (!WriteCurrent(doc.observationCount))
            {
                // The typed answers stay on screen: nothing was lost.
                state.observationDone = state.saveWhenDone = false;
                // A close requested by the same command is withdrawn too, or EndWindow would empty
                // the slots.
                state.endEntry = false;
                return;
            }
            observationsAdded = true;
        }
        // The count is read again after the write, so that the next observation gets its own
        // place.
        state.currentObservation = doc.observationCount;
        PlayAlertSound(0);
        LoadCurrent();
        ResetChangeFlags();
        ShowQuestion(0);
    }
    if (state.endEntry)
        EndWindow();
}

void EntrySession::EndWindow()
{
    // Pending modifications are written while the slots still hold them and currentObservation
    // still fits the numbering. Failure keeps the window open.
    if (state.modifyMode && state.observationChanged && !WriteCurrent(state.currentObservation))
    {
        state.endEntry = false;
        return;
    }
    state.entry = EntrySlots();
    bool marked = std::any_of(doc.deletedFlags.begin(), doc.deletedFlags.end(), [](std::int32_t f) { return f != 0; });
    // Deletions come after the write, which uses the number from before any removal.
    if (marked)
        ApplyDeletions(doc);
    TheNavigation().restrictToProfile = false;
    TheNavigation().restrictToStratum = false;
}

void EntrySession::ChooseQuestion(int q)
{
    if (q < 0 || q >= doc.QuestionCount())
        return;
    if (Valid())
        ShowQuestion(FirstQuestionOfPage(doc, q));
}

void EntrySession::Type(const std::string& keys)
{
    for (unsigned char c : keys)
    {
        // A key may close the window, and the rest of the string must not reach slots already
        // emptied.
        if (state.endEntry)
            return;
        bool inText = focusedField == TextFieldId;
        EntryKeyResult r = OnEntryChar(doc, state, c, inText);
        // Keys the filter has handled don't go into the field as text, nor do any when no field
        // has the focus or consultation is read-only.
        if (r.eaten || focusedField == 0 || FieldsReadOnly())
            continue;
        std::string& field = state.fields[focusedField];
        if (c == EntryKeyBack)
        {
            if (!field.empty())
                field.pop_back();
        }
        else
            field += static_cast<char>(c);
        state.observationChanged = true;
        if (inText)
            state.textChanged = true;
    }
}

void EntrySession::KeyDown(unsigned key, bool shift)
{
    EntryKeyResult r = OnEntryKeyDown(doc, state, key, shift, focusedField == TextFieldId);
    // A command from the filter comes first. Escape and Enter get their default effect only if the
    // filter left them alone, and Enter adds a line break only in the text field.
    if (r.command)
        Command(r.command);
    else if (!r.eaten && key == EntryKeyEscape)
        Command(2);
    else if (!r.eaten && key == EntryKeyReturn && focusedField == TextFieldId)
        state.fields[TextFieldId] += "\r\n";
}

void EntrySession::Tick() { OnEntryDigitTimer(state); }

void EntrySession::Click(int k)
{
    if (TheEntrySettings().consultOnly)
        return;
    int type = doc.Question(state.currentQuestion).Type;
    // Ranked questions (type 3) are answered through their rank fields, so a click on a box does
    // nothing there.
    if (type == 1 || type == 2 || type == 5)
        ToggleCategory(doc, state, k);
}

} // namespace quorin
