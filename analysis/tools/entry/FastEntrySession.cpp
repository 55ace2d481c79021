/*
 * Runs keyboard entry question by question: mode 0 adds new observations behind the existing ones,
 * mode 1 goes through those already there. Changes arrive through BoxChanged, HandleKey and
 * Command; Commit turns the edits into field values and validates them, and GoToQuestion moves on,
 * writing the observation when mode 0 passes the last question. Open must succeed first, since it
 * builds the field table the other methods index, and Close frees it and keeps the position for
 * the next session. What is to be displayed is left in members such as edits, focusedBox, message
 * and clickLines.
 */
#include "analysis/tools/entry/FastEntrySession.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/entry/EntryLayout.h"
#include "analysis/document/entry/EntryRouting.h"
#include "analysis/document/entry/EntrySettings.h"
#include "analysis/document/entry/viewer/ObservationNavigation.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/document/questionnaire/DesignerServices.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/WindowHelpers.h"
#include "analysis/shell/util/Dates.h"
#include "analysis/shell/util/Words.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tools/entry/ClickLists.h"
#include "analysis/tools/entry/TakeValues.h"

#include <algorithm>
#include <utility>

namespace quorin::tools
{

// One instance serves all sessions, which is how the position saved by Close reaches the next
// Open.
FastEntryMemory& TheFastEntryMemory()
{
    static FastEntryMemory memory;
    return memory;
}

bool ConfirmWithoutHook(int kind)
{
    // The suspension lasts until the function returns, so it covers the whole time the question is
    // on screen.
    const KeyFilterSuspension suspended;
    return ConfirmYesNo(kind) == 1;
}

// Backspace passes before the type is looked at, as the lists below would refuse it for most
// numbered types. The space and 'n' are let through for types 1 to 5 because BoxChanged reads them
// as "no answer" in mode 0.
bool IsCharAcceptedFor(int type, unsigned char c)
{
    if (c == FastKeyBack)
        return true;
    const bool digit = c >= '0' && c <= '9';
    switch (type)
    {
    case 6: return c != '*' && c != '|' && c != '\t';
    case 7: return c != '*' && c != '?' && c != ' ' && c != '\t';
    case 8: return digit || c == '/' || c == 'm' || c == 'h' || c == ' ' || c == ':';
    case 1:
    case 2:
    case 3:
    case 4:
    case 5: return digit || c == ' ' || c == 'n' || c == ',' || c == '.' || c == '-';
    default: return true;
    }
}

FastEntrySession::FastEntrySession(SurveyDocument& document) : doc(document) {}

// The setting counts in mode 1 only; new observations can be typed whatever it says.
bool FastEntrySession::ConsultOnly() const { return mode == 1 && TheEntrySettings().consultOnly; }

bool FastEntrySession::Open(int how)
{
    // Any value other than 0 becomes 1, so the rest of the class has just two modes to tell apart.
    mode = how == 0 ? 0 : 1;
    deletedCount = 0;
    // The remembered take-values choices are asked again at each opening.
    TheTakeValuesChoices().useDirectly = false;
    ended = toTable = reopenOtherFont = written = added = textsChanged = false;
    if (!doc.answersLoaded)
        PrepareObservations(doc);
    FastEntryMemory& memory = TheFastEntryMemory();
    if (mode == 1)
    {
        // Leaves before the field table is built: there is nothing to go through without
        // observations, or with a stratum that selects none.
        if (doc.observationCount == 0 || (doc.selection.currentStratum != 0 && doc.selection.selectedCount == 0))
            return false;
        TheNavigation().restrictToStratum = true;
        // A remembered question that is the last one, or out of range, starts again at the first.
        currentQuestion = memory.question >= 0 && memory.question < doc.QuestionCount() - 1 ? memory.question : 0;
        const int from = std::clamp(memory.observation, 0, doc.observationCount - 1);
        // The search begins one before the remembered observation so that this one is itself a
        // candidate: for 7 it starts from 6. Without a usable result the first observation is
        // taken.
        const int found = FindNextObservation(doc, from - 1, 0, NavigateForward);
        currentObservation = found >= 0 && found < doc.observationCount ? found : 0;
    }
    else
    {
        if (doc.selection.currentStratum != 0)
        {
            doc.selection.currentStratum = 0;
            ApplyCurrentStratum(doc);
        }
        currentQuestion = 0;
        // An index equal to the count stands for a new observation that is not written yet;
        // WriteCurrent recognises an addition by it.
        currentObservation = doc.observationCount;
    }
    (void)BuildEntryFieldTable(doc, table);
    EntryMode() = 1;
    // Comes after the table is built, because it loads the observation into the slots.
    GoToQuestion(0, mode == 0 ? FirstAskedQuestion() : currentQuestion);
    return true;
}

void FastEntrySession::Close()
{
    TheFastEntryMemory().question = currentQuestion;
    // After mode 0 this can equal the observation count; Open clamps it to the last observation
    // when mode 1 reads it.
    TheFastEntryMemory().observation = currentObservation;
    FreeEntryFieldTable(table);
    TheNavigation().restrictToProfile = false;
    TheNavigation().restrictToStratum = false;
}

// Questions with an automaticKind are passed over, as entry should start on one the user answers.
// If there is none, 0 is returned so that callers still get an index.
int FastEntrySession::FirstAskedQuestion() const
{
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (doc.runtime[static_cast<std::size_t>(q)].automaticKind == 0)
            return q;
    return 0;
}

bool FastEntrySession::WaitEnter() const { return (PassageOptions() & PassageWaitEnter) != 0; }

std::string FastEntrySession::MoveOnHint() const
{
    const int type = doc.Question(currentQuestion).Type;
    // The hint appears only where a full field really moves on, so it follows the same
    // wait-for-Enter option as IsFieldFull. An empty result adds no line to the instructions.
    if (WaitEnter() || !HasCategoryBoxes(type) || ConsultOnly() || firstField >= static_cast<int>(table.widths.size()))
        return {};
    const int width = table.widths[static_cast<std::size_t>(firstField)];
    return (width == 1 ? FrenchText("Une touche par réponse") : std::to_string(width) + FrenchText(" touches par réponse")) +
           FrenchText(" : la saisie passe seule à la suite.");
}

// Compares the typed length with the width of the current slot: with 12 categories the width is 2,
// so "1" waits for another key and "12" is full. The range test is needed because AdvanceField can
// step currentField past the question's last slot.
bool FastEntrySession::IsFieldFull() const
{
    if (WaitEnter() || currentField < 0 || currentField >= static_cast<int>(table.widths.size()))
        return false;
    return static_cast<int>(typedText.size()) >= table.widths[static_cast<std::size_t>(currentField)];
}

void FastEntrySession::ShowError(const AnswerCheck& check)
{
    message = EntryErrorText(check.code);
    PlayAlertSound(1);
    if (ConsultOnly())
        return;
    const int type = doc.Question(currentQuestion).Type;
    // The offending entry counts from 0 within the question, so entry 2 puts the focus on box
    // 1002. Other types have a single box.
    focusedBox = HasCategoryBoxes(type) ? FirstCategoryBox + check.offendingEntry : VisibleBoxes().front();
}

// Reads the edits into the fields first, because validation works on the fields. A refused answer
// therefore already stands in the table, but the false result keeps callers from moving on or
// writing.
bool FastEntrySession::Commit(bool mandatory, bool remember)
{
    const int q = currentQuestion;
    ReadQuestionEdits(doc, table, q, edits);
    const AnswerCheck check = ValidateCurrentAnswer(doc, table, q, mandatory);
    // AnswerEmpty is -1, so an empty but permitted answer passes here and is only noted in
    // lastAnswerEmpty, which AdvanceField uses.
    if (check.code > 0)
    {
        ShowError(check);
        return false;
    }
    lastAnswerEmpty = check.code == AnswerEmpty;
    message.clear();
    const int type = doc.Question(q).Type;
    // Category numbers are not kept as recent values, and neither is an answer the user did not
    // touch.
    if (remember && dirty && !HasCategoryBoxes(type))
        AddRecentValue(doc, table, q, typedText);
    return true;
}

bool FastEntrySession::WriteCurrent()
{
    (void)PackRecordFields(doc, table, currentObservation);
    if (mode == 1)
        doc.currentTextsChanged = textsChanged;
    // Must be worked out before the write, while the count is still the one the observation was
    // opened against.
    const bool appended = currentObservation >= doc.observationCount;
    if (!WriteObservation(doc, currentObservation))
    {
        message = FrenchText("L'observation n'a pas pu être écrite.");
        return false;
    }
    written = true;
    added = added || appended;
    // Cleared only after a successful write, so a failed one leaves the edits marked as unsaved.
    dirty = false;
    return true;
}

void FastEntrySession::StartNewObservation()
{
    currentObservation = doc.observationCount;
    GoToQuestion(0, FirstAskedQuestion());
}

// With how 0 the observation is loaded afresh and unsaved edits are lost; with 1 the edits are
// kept and target is taken as given; with 2 target is ignored and the routing chooses the next
// question.
void FastEntrySession::GoToQuestion(int how, int target)
{
    if (how == 0)
    {
        (void)LoadObservationFields(doc, table, currentObservation);
        dirty = false;
        textsChanged = false;
        typedText.clear();
    }
    else
    {
        // The answer being left must be in the fields before the routing runs, since its
        // conditions are evaluated on them.
        ReadQuestionEdits(doc, table, currentQuestion, edits);
        if (how == 2)
        {
            table.state.currentQuestion = currentQuestion;
            target = NextQuestionToAsk(doc, table.state, currentQuestion, 1);
        }
    }
    // Past the last question, mode 1 returns to the first question of the same observation, while
    // mode 0 writes the observation and opens a new one. If the write fails, the current question
    // stays as it is, with its message.
    if (target >= doc.QuestionCount())
    {
        if (mode == 1)
            target = 0;
        else
        {
            if (!WriteCurrent())
                return;
            PlayAlertSound(0);
            StartNewObservation();
            return;
        }
    }
    // The upper bound is held at 0 or more because std::clamp requires it not to lie below the
    // lower one.
    currentQuestion = std::clamp(target, 0, std::max(doc.QuestionCount() - 1, 0));
    table.state.currentQuestion = currentQuestion;
    edits = FillQuestionEdits(doc, table, currentQuestion);
    firstField = currentField = FirstEntryOf(doc, currentQuestion);
    // One past the last slot of the question, the limit AdvanceField tests against.
    endField = firstField + EntryCountOf(doc, currentQuestion);
    typedText.clear();
    ShowCurrentQuestion();
}

// Rebuilds the edits from the fields, so after a Commit the boxes show the values as stored; edits
// not committed are replaced.
void FastEntrySession::RefillCurrent()
{
    edits = FillQuestionEdits(doc, table, currentQuestion);
    ShowCurrentQuestion();
}

std::vector<int> FastEntrySession::VisibleBoxes() const
{
    const QuestionRecord& r = doc.Question(currentQuestion);
    std::vector<int> boxes;
    // Boxes are capped at CategoryBoxCount: a question with 60 entries shows 1000 to 1049.
    if (HasCategoryBoxes(r.Type))
        for (int k = 0; k < std::min(EntryCountOf(doc, currentQuestion), CategoryBoxCount); k++)
            boxes.push_back(FirstCategoryBox + k);
    else
        boxes.push_back(r.Type == 4 ? NumberBox : r.Type == 6 ? TextBox : CodeOrDateBox);
    return boxes;
}

void FastEntrySession::ShowCurrentQuestion()
{
    const QuestionRecord& r = doc.Question(currentQuestion);
    focusedBox = ConsultOnly() ? 0 : VisibleBoxes().front();
    // Each question's recent values are built the first time it is shown; recentBuilt stops them
    // from being built again at later visits.
    if (!HasCategoryBoxes(r.Type) && RecentValuesOn() && !table.recentBuilt[static_cast<std::size_t>(currentQuestion)])
        BuildRecentValues(doc, table, currentQuestion);
    clickLines.clear();
    clickCaption.clear();
    if (r.Type == 8)
        clickLines.push_back(FrenchText("<Aujourd'hui>"));
    else if (HasCategoryBoxes(r.Type))
    {
        // Line k - 1 must hold category k, because ChooseListLine turns the position of a line
        // back into the category number.
        clickCaption = FrenchText("Modalités de réponse : ");
        for (int k = 1; k <= r.NbModalites; k++)
            clickLines.push_back(GetCategoryLabel(doc, currentQuestion, k));
    }
    else if (r.Type == 6 || r.Type == 7)
    {
        const ClickList list = r.Type == 7 ? CodeFileClickList(r.FichierCodes.Get()) : GlossaryClickList(r.FichierCodes.Get());
        clickCaption = list.caption;
        clickLines = list.lines;
    }
    // The answer-instruction, routing and restriction parts, each as its entry option allows.
    instruction = BuildQuestionInstructions(doc, currentQuestion, 2 | 4 | 8);
    if (const std::string hint = MoveOnHint(); !hint.empty())
        instruction += (instruction.empty() ? "" : "\r\n") + hint;
}

std::vector<std::string> FastEntrySession::ClickLines() const { return clickLines; }

std::vector<std::string> FastEntrySession::RecentLines() const
{
    std::vector<std::string> lines;
    const std::string& list = table.recentValues.empty() ? std::string()
                                                         : table.recentValues[static_cast<std::size_t>(currentQuestion)];
    std::size_t at = 0;
    // Each line ends with CR LF, so "a\r\nb\r\n" gives two lines and no empty third. A last line
    // without the ending is still taken.
    while (at < list.size())
    {
        const std::size_t end = list.find("\r\n", at);
        lines.push_back(list.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? list.size() : end + 2;
    }
    return lines;
}

std::string FastEntrySession::AddButtonCaption() const
{
    const int type = doc.Question(currentQuestion).Type;
    if (type == 7)
        return FrenchText("Liste de codes...");
    if (type == 6)
        return FrenchText("Glossaire...");
    return FrenchText("Ajouter une modalité...");
}

bool FastEntrySession::AddButtonEnabled() const
{
    const int type = doc.Question(currentQuestion).Type;
    return !ConsultOnly() && (HasCategoryBoxes(type) || type == 6 || type == 7);
}

std::string FastEntrySession::ObservationLine() const
{
    // Observations are counted from 0 inside and from 1 on screen; the total is added only in mode
    // 1.
    std::string line = FrenchText("Observation n° ") + std::to_string(currentObservation + 1);
    if (mode == 1)
        line += "/" + std::to_string(doc.observationCount);
    return line;
}

std::vector<std::string> FastEntrySession::QuestionLines() const
{
    std::vector<std::string> lines;
    for (int q = 0; q < doc.QuestionCount(); q++)
        lines.push_back(FormatQuestionLine(doc, table, q, TheEntrySettings().categoryDisplay));
    return lines;
}

// Goes to the next box of the same question, or through the routing to the next question. With
// slots 20 to 22, leaving 20 focuses box 1001 and leaving 22 ends the question. An empty answer
// also ends it, even when boxes remain.
void FastEntrySession::AdvanceField()
{
    if (!Commit(true, true))
        return;
    currentField++;
    if (lastAnswerEmpty || currentField >= endField)
        GoToQuestion(2, 0);
    else
        focusedBox = FirstCategoryBox + (currentField - firstField);
}

// Stays within the question and commits nothing; on the first box it does nothing.
void FastEntrySession::PreviousField()
{
    if (currentField <= firstField)
        return;
    currentField--;
    focusedBox = FirstCategoryBox + (currentField - firstField);
}

void FastEntrySession::BoxChanged(int box, const std::string& text, bool shift)
{
    if (ended || ConsultOnly())
        return;
    // Typing anything ends the chance that the next Enter is swallowed by HandleKey.
    movedOnByItself = false;
    edits[box] = text;
    typedText = text.substr(0, 32000);
    const bool categoryBox = box >= FirstCategoryBox && box < FirstCategoryBox + CategoryBoxCount;
    // The box number gives the slot: box 1002 is the third entry, firstField + 2. Single-box
    // questions use their first slot.
    currentField = categoryBox ? firstField + (box - FirstCategoryBox) : firstField;
    if (PassageOptions() & PassageStarIsEnter)
    {
        // '*' and the micro sign act as Enter: the sign is one byte of the
        // program's code page (a UTF-8 pair is taken whole too).
        std::string cleaned;
        for (std::size_t i = 0; i < typedText.size(); i++)
        {
            if (typedText[i] == '*' || typedText[i] == '\xB5')
                continue;
            if (typedText.compare(i, 2, "\xC2\xB5") == 0)
            {
                i++;
                continue;
            }
            cleaned += typedText[i];
        }
        if (cleaned != typedText)
        {
            // The cleaned text must replace the edit before the key is handled, since Commit reads
            // the edits and would otherwise see the sign as part of the answer.
            edits[box] = typedText = cleaned;
            dirty = true;
            (void)HandleKey(FastKeyReturn, shift, false);
            return;
        }
    }
    dirty = true;
    const int type = doc.Question(currentQuestion).Type;
    if (type == 6)
        textsChanged = true;
    if (mode == 1)
    {
        // In mode 1 free text is validated at every change. It is not remembered here, or each
        // half-typed state would become a recent value.
        if (type == 6)
            (void)Commit(true, false);
        if (IsFieldFull())
            AdvanceByItself();
        return;
    }
    // In mode 0 a lone "n" or a leading space means no answer: the box is emptied and, if
    // validation allows that, the next question follows. Types 6 and 7 are left out because such
    // characters can belong to their answers.
    if (type != 6 && type != 7 && (typedText == "n" || (!typedText.empty() && typedText[0] == ' ')))
    {
        edits[box].clear();
        typedText.clear();
        if (Commit(true, true))
            GoToQuestion(2, 0);
        return;
    }
    if (IsFieldFull())
        AdvanceByItself();
}

// Position is compared before and after because AdvanceField may be refused or only reach the next
// box. The flag is set only when the question or the observation really changed.
void FastEntrySession::AdvanceByItself()
{
    const int question = currentQuestion, observation = currentObservation;
    AdvanceField();
    movedOnByItself = currentQuestion != question || currentObservation != observation;
}

// Returns 1 for a key that is used up here and 0 for one that is not, F11 included although it
// changes the list display.
int FastEntrySession::HandleKey(unsigned key, bool shift, bool ctrl)
{
    if (ended)
        return 0;
    const int type = doc.Question(currentQuestion).Type;
    if (ctrl && type == 6)
        return 0;
    // Someone used to pressing Enter may do so just after the entry moved on by itself; that Enter
    // would commit the new question untouched, so it is dropped. The exchange comes first in the
    // condition so that any key clears the flag and only the very next one can be dropped.
    if (std::exchange(movedOnByItself, false) && key == FastKeyReturn && !shift && typedText.empty())
        return 1;
    switch (key)
    {
    case FastKeyTab:
        if (!ConsultOnly())
        {
            if (shift)
                PreviousField();
            else
                AdvanceField();
        }
        return 1;
    case FastKeyReturn:
        if (shift)
        {
            // Going back does not demand an answer and takes the question just before in order,
            // without asking the routing.
            if (Commit(false, true))
                GoToQuestion(1, std::max(currentQuestion - 1, 0));
        }
        else if (Commit(true, true))
        {
            // On the last question mode 1 stays put; GoToQuestion would wrap round to the first.
            if (mode == 1 && currentQuestion >= doc.QuestionCount() - 1)
                RefillCurrent();
            else
                GoToQuestion(2, 0);
        }
        return 1;
    case FastKeyPageUp:
    case FastKeyPageDown:
        // In mode 0 the key is used up without effect, as there is only the new observation.
        if (mode == 1)
            MoveToObservation(key == FastKeyPageUp ? 0 : 1);
        return 1;
    case FastKeyF11:
        // Runs through 0, 1, 2 and back to 0: number and label, label, number.
        TheEntrySettings().categoryDisplay = (TheEntrySettings().categoryDisplay + 1) % 3;
        return 0;
    default: return 0;
    }
}

// Direction 0 searches backwards, 2 uses the given target, and other values search forwards.
void FastEntrySession::MoveToObservation(int direction, int target)
{
    if (!ConsultOnly())
    {
        // The current answer must be valid before leaving, but the record is written only if
        // something changed.
        if (!Commit(true, true))
            return;
        if (dirty && !WriteCurrent())
            return;
    }
    if (direction != 2)
        target = FindNextObservation(doc, currentObservation, 0, direction == 0 ? NavigateBackward : NavigateForward);
    if (target < 0 || target >= doc.observationCount || target == currentObservation)
        return;
    // Set before GoToQuestion, whose how 0 loads whatever currentObservation names. The question
    // stays the same, so one answer can be followed across observations.
    currentObservation = target;
    GoToQuestion(0, currentQuestion);
}

void FastEntrySession::ChooseQuestion(int q)
{
    if (q < 0 || q >= doc.QuestionCount())
        return;
    // An answer is demanded only when moving forward; going back or choosing the current question
    // may leave it empty.
    if (!ConsultOnly() && !Commit(q > currentQuestion, true))
        return;
    if (q != currentQuestion)
        GoToQuestion(1, q);
    else
        RefillCurrent();
}

void FastEntrySession::ChooseListLine(const std::string& line, std::size_t caret)
{
    if (ConsultOnly() || HasWordChar(line.c_str()) == 0)
        return;
    const QuestionRecord& r = doc.Question(currentQuestion);
    std::string text = line;
    int box = VisibleBoxes().front();
    if (HasCategoryBoxes(r.Type))
    {
        const auto& lines = clickLines;
        const auto found = std::find(lines.begin(), lines.end(), line);
        if (found == lines.end())
            return;
        // The answer is the position counted from 1: the third line gives "3". It goes to the box
        // in use, not always the first.
        text = std::to_string(found - lines.begin() + 1);
        box = FirstCategoryBox + (currentField - firstField);
    }
    else if (r.Type == 7)
        text = line.substr(0, line.find_first_of(":\t="));
    else if (r.Type == 8 && line[0] == '<')
        text = FormatDateValue(GetCurrentDateValue(), doc.runtime[static_cast<std::size_t>(currentQuestion)].dateFormatKind);
    else if (r.Type == 6)
    {
        const bool replace = (PassageOptions() & PassageReplaceValue) != 0;
        text = edits[box];
        // The insertion point is limited to the text length, because std::string::insert throws
        // beyond it.
        text = replace ? line : text.insert(std::min(caret, text.size()), line);
        textsChanged = true;
    }
    edits[box] = text;
    typedText = text;
    dirty = true;
    // Not remembered here: dirty stays set, so the commit made when the entry moves on, by itself
    // or on Enter, adds the recent value once.
    if (!Commit(true, false))
        return;
    if (!WaitEnter())
        AdvanceByItself();
}

void FastEntrySession::Finish(bool tableAfter)
{
    if (mode == 1)
    {
        if (!ConsultOnly())
        {
            // In mode 1 a refused answer or a failed write keeps the session open.
            if (!Commit(true, true))
                return;
            if (dirty && !WriteCurrent())
                return;
        }
    }
    else if (dirty && Commit(true, true) &&
             (currentQuestion >= doc.QuestionCount() - 1 || ConfirmWithoutHook(2)))
        (void)WriteCurrent();
    ended = true;
    toTable = tableAfter;
    reopenOtherFont = !tableAfter && ctrlOnFinish;
}

void FastEntrySession::DeleteCurrent()
{
    if (mode != 1 || ConsultOnly() || !ConfirmWithoutHook(1))
        return;
    // The flags may cover fewer observations than there are; the added ones start as not deleted.
    doc.deletedFlags.resize(static_cast<std::size_t>(doc.observationCount), 0);
    auto& flags = doc.deletedFlags;
    // Deletion only sets a flag here, and both counters move just once per observation.
    if (!flags[static_cast<std::size_t>(currentObservation)])
    {
        flags[static_cast<std::size_t>(currentObservation)] = 1;
        doc.deletedCount++;
        deletedCount++;
    }
    // Keeps the edits of the deleted observation from being written later.
    dirty = false;
    int target = -1;
    // Looks for the next observation not deleted, wrapping round: with 5 observations and 3
    // current, it tries 4, 0, 1, 2, then 3. If all are flagged, the session ends.
    for (int step = 1; step <= doc.observationCount && target < 0; step++)
    {
        const int i = (currentObservation + step) % doc.observationCount;
        if (!flags[static_cast<std::size_t>(i)])
            target = i;
    }
    if (target < 0)
    {
        ended = true;
        return;
    }
    currentObservation = target;
    GoToQuestion(0, currentQuestion);
}

void FastEntrySession::AddCategories()
{
    QuestionRecord& r = doc.Question(currentQuestion);
    if (r.NbModalites >= 255)
    {
        const KeyFilterSuspension suspended;
        ShowShellMessage(0, "Le nombre maximum de modalités (#) est atteint.", {"255"});
        return;
    }
    std::string answer;
    {
        const KeyFilterSuspension suspended;
        if (AskString(FrenchText("Ajouter une modalité :"), answer, true) != 1)
            return;
    }
    std::string categories = r.Modalites.Get();
    (void)NormalizeCategoryLabels(categories);
    // Semicolons separate several labels and empty pieces are skipped, so "rouge;;vert" adds two.
    // The last piece ends at the text length, which then puts at beyond it and stops the loop.
    std::size_t at = 0;
    // Pieces past the 255th category are left out.
    while (at <= answer.size() && r.NbModalites < 255)
    {
        const std::size_t end = std::min(answer.find(';', at), answer.size());
        const std::string piece = answer.substr(at, end - at);
        if (!piece.empty())
        {
            categories += " " + piece + " ;";
            r.NbModalites++;
        }
        at = end + 1;
    }
    r.Modalites.Set(categories.c_str());
    // The question itself has changed, so the survey is marked as modified, not just the
    // observation.
    doc.modified = true;
    RefillCurrent();
}

void FastEntrySession::Command(int id)
{
    if (ended)
        return;
    switch (id)
    {
    case FastPreviousQuestion: (void)HandleKey(FastKeyReturn, true, false); break;
    case FastNextQuestion: (void)HandleKey(FastKeyReturn, false, false); break;
    case FastCompleteButton:
        // Completes an observation from any question; each step must succeed before the next, so a
        // new one starts only once this one is written.
        if (mode == 0 && Commit(true, true) && ConfirmWithoutHook(2) && WriteCurrent())
            StartNewObservation();
        break;
    // Loads the observation again, which discards the answers typed since it was last read.
    case FastCancelButton: GoToQuestion(0, FirstAskedQuestion()); break;
    case FastDeleteButton: DeleteCurrent(); break;
    case FastPreviousObservation: MoveToObservation(0); break;
    case FastNextObservation: MoveToObservation(1); break;
    case FastAddButton:
        if (HasCategoryBoxes(doc.Question(currentQuestion).Type) && !ConsultOnly())
            AddCategories();
        break;
    case FastTakeValuesButton:
        // The callback may be unset, and it needs at least one observation to work on.
        if (takeValues && doc.observationCount > 0)
            takeValues();
        break;
    case FastFinishButton: Finish(false); break;
    case FastTableButton: Finish(true); break;
    // Ends at once without a commit or a write, unlike Finish.
    case 2: ended = true; break;
    default: break;
    }
}

} // namespace quorin::tools
