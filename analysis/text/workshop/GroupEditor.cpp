/*
 * Lets the user change the word groups of the workshop's lexicon and delete or restore its words,
 * through two modal dialogs. A group exists only as data on the words: groupHead gives the number
 * of the head, and the head carries isGroup and the label. The list lines end in a word number,
 * which the dialog procedures read back to know the word chosen. Changes go straight into the
 * shared lexicon, so closing the editor takes nothing back. EditGroups only reports that something
 * changed, while AskDeleteLexiconWords refreshes the lexicon itself.
 */
#include "analysis/text/workshop/GroupEditor.h"

#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/TextEditing.h"
#include "analysis/text/edit/AnswerEditing.h"
#include "analysis/text/edit/WordGrouping.h"
#include "analysis/text/lexicon/TextLexicon.h"
#include "analysis/text/lexicon/WordStates.h"
#include "analysis/text/workshop/TextEditDialogs.h"
#include "analysis/text/workshop/TextWorkshop.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace quorin
{

namespace
{

constexpr const char* AddWordsQuestion = "Ajouter au regroupement le(s) mot(s)";

using platform::HWND;

enum EditorControl
{
    PreviousButton = 3,
    NextButton = 4,
    MemberList = 5,
    GroupCombo = 6,
    RemoveButton = 7,
    BreakButton = 8,
    AddButton = 9,
    RenameButton = 10,
    UndoAllButton = 11,
    PositionLabel = 12,
    SizeLabel = 13,
};

enum DeleteControl
{
    DeleteMarkedRadio = 3,
    RestoreRadio = 4,
    DeletedList = 5,
};

// Belongs to one run of the editor: EditGroups holds it and the dialog reaches it through the
// pointer stored at WM_INITDIALOG. current is an index into heads, not a word number.
struct EditorState
{
    std::vector<int> heads;
    int current = 0;
    bool changed = false;
};

TextLexicon& Lexicon()
{
    return Workshop().lexicon;
}

std::vector<int> GroupHeads(const TextLexicon& lexicon)
{
    std::vector<int> heads;
    for (int n = 0; n < lexicon.WordCount(); n++)
        if (lexicon.words[static_cast<std::size_t>(n)].isGroup)
            heads.push_back(n);
    return heads;
}

void ShowGroup(HWND dialog, EditorState& s)
{
    TextLexicon& l = Lexicon();
    (void)ClearList(dialog, MemberList);
    if (s.heads.empty())
        return;
    // The index can be out of date here: after the last of 5 groups is broken up, current is still
    // 4 with 4 heads left, and becomes 3. A negative combo index becomes 0.
    s.current = std::clamp(s.current, 0, static_cast<int>(s.heads.size()) - 1);
    (void)SetComboSelection(dialog, GroupCombo, s.current);
    const int head = s.heads[static_cast<std::size_t>(s.current)];
    // The loop below compares groupHead with the final head only, so a word that points at its
    // head through another word must be relinked first.
    FlattenGroupChains(l);
    int members = 0;
    int occurrences = 0;
    for (int n = 0; n < l.WordCount(); n++)
        if (l.words[static_cast<std::size_t>(n)].groupHead == head)
        {
            (void)AddListString(dialog, MemberList, GroupMemberLine(l, n, false));
            members++;
            occurrences += l.words[static_cast<std::size_t>(n)].formOccurrences;
        }
    (void)SetListSelection(dialog, MemberList, 0);
    SetDlgItemString(dialog, PositionLabel,
                     std::to_string(s.current + 1) + " / " + std::to_string(s.heads.size()));
    SetDlgItemString(dialog, SizeLabel, FillPlaceholders(TranslateScreenText(FrenchText("# mots - # occurrences")),
                                                         {std::to_string(members), std::to_string(occurrences)}));
}

// Needed after a change that drops a group, replaces its head or renames it, since heads and the
// combo are both rebuilt. When no group is left, the dialog closes itself.
void FillGroups(HWND dialog, EditorState& s)
{
    TextLexicon& l = Lexicon();
    s.heads = GroupHeads(l);
    ClearCombo(dialog, GroupCombo);
    // The entries go in in the order of heads, because one index serves for both the combo and
    // heads.
    for (int head : s.heads)
        AddComboString(dialog, GroupCombo, GroupMemberLine(l, head, true));
    ShowGroup(dialog, s);
    if (s.heads.empty())
        (void)platform::EndDialog(dialog, 1);
}

// Puts each word of the typed text, split at spaces, into the current group. The caller must have
// checked that there is a current group, as heads is indexed without a test.
void AddTypedWords(HWND dialog, EditorState& s, const std::string& typed)
{
    TextLexicon& l = Lexicon();
    const int head = s.heads[static_cast<std::size_t>(s.current)];
    for (const std::string& word : SplitSkippingEmpty(typed, " "))
    {
        int form = -1;
        const int root = l.FindWord(word.c_str(), &form);
        // An unknown word, or a form that heads a group, is refused with a sound and the remaining
        // words are still tried. Taking in a head would leave its own members pointing at a word
        // inside another group.
        if (root < 0 || form < 0 || l.words[static_cast<std::size_t>(form)].isGroup)
        {
            PlayAlertSound(0);
            continue;
        }
        l.words[static_cast<std::size_t>(form)].groupHead = head;
        s.changed = true;
    }
    // Refilling the members is enough: no head was added or removed, so heads and the combo still
    // hold.
    ShowGroup(dialog, s);
}

platform::INT_PTR EditorProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        auto& s = *reinterpret_cast<EditorState*>(lParam);
        // Opens on the first group whose head is marked in the lexicon; without one, current stays
        // 0.
        const std::vector<int> heads = GroupHeads(Lexicon());
        for (std::size_t k = 0; k < heads.size(); k++)
            if (Lexicon().words[static_cast<std::size_t>(heads[k])].marked)
            {
                s.current = static_cast<int>(k);
                break;
            }
        FillGroups(dialog, s);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    auto& s = *reinterpret_cast<EditorState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    const int id = static_cast<int>(platform::LOWORD(wParam));
    const int code = static_cast<int>(platform::HIWORD(wParam));
    TextLexicon& l = Lexicon();
    const int head = s.heads.empty() ? -1 : s.heads[static_cast<std::size_t>(s.current)];
    switch (id)
    {
    case PreviousButton:
    case NextButton:
        // Steps in a circle: with 3 groups, Next from index 2 gives 3 and wraps to 0, and Previous
        // from 0 gives -1 and wraps to 2.
        s.current += id == NextButton ? 1 : -1;
        if (s.current < 0)
            s.current = static_cast<int>(s.heads.size()) - 1;
        if (s.current >= static_cast<int>(s.heads.size()))
            s.current = 0;
        ShowGroup(dialog, s);
        break;
    case GroupCombo:
        if (code == static_cast<int>(platform::CBN_SELCHANGE))
        {
            s.current = GetComboSelection(dialog, GroupCombo);
            ShowGroup(dialog, s);
        }
        break;
    case MemberList:
        if (code != platform::LBN_DBLCLK)
            break;
        [[fallthrough]];
    case RemoveButton:
    {
        std::string line;
        GetListItemText(dialog, MemberList, GetListSelection(dialog, MemberList), &line);
        // A line without a number gives -1, and the group is then left alone.
        const int word = WordOfMemberLine(line);
        if (head < 0 || word < 0)
            break;
        (void)RemoveGroupMember(l, word);
        s.changed = true;
        FillGroups(dialog, s);
        break;
    }
    case BreakButton:
        if (head >= 0)
        {
            BreakGroup(l, head);
            s.changed = true;
            FillGroups(dialog, s);
        }
        break;
    case AddButton:
        if (head >= 0 && AskGroupName(std::string(), AddWordsQuestion))
            AddTypedWords(dialog, s, TextEditing().groupNameBuffer);
        break;
    case RenameButton:
        if (head >= 0)
        {
            // The stored label has one leading character that is not part of the name: it is cut
            // off for editing, and GroupLabelFromName builds the label again from what was typed.
            const std::string label = l.words[static_cast<std::size_t>(head)].groupLabel;
            if (AskGroupName(label.empty() ? label : label.substr(1)))
            {
                l.words[static_cast<std::size_t>(head)].groupLabel = GroupLabelFromName(TextEditing().groupNameBuffer);
                s.changed = true;
                FillGroups(dialog, s);
            }
        }
        break;
    case UndoAllButton:
        UndoAllGroups(l);
        s.changed = true;
        (void)platform::EndDialog(dialog, 1);
        break;
    case platform::IDOK:
    case platform::IDCANCEL: (void)platform::EndDialog(dialog, 1); break;
    default: break;
    }
    return 1;
}

// Offers two actions, deleting the marked words or restoring deleted ones, and starts on the first
// when words are marked. It ends with 1 after OK and 0 after Cancel, which is what
// AskDeleteLexiconWords tests.
platform::INT_PTR DeleteProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM)
{
    TextLexicon& l = Lexicon();
    if (message == platform::WM_INITDIALOG)
    {
        bool deleted = false;
        for (int n = 0; n < l.WordCount(); n++)
            if (l.words[static_cast<std::size_t>(n)].deleted)
            {
                // The word number comes after the last TAB of the line, where OK looks for it to
                // find the word to restore.
                std::string line = GetWordDisplayText(&l, n);
                PadWithSpaces(line, 40);
                (void)AddListString(dialog, DeletedList, line + "\t" + std::to_string(n));
                deleted = true;
            }
        (void)EnableDlgItemIf(dialog, DeleteMarkedRadio, l.markedCount > 0);
        (void)EnableDlgItemIf(dialog, RestoreRadio, deleted);
        (void)CheckDlgItem(dialog, l.markedCount > 0 ? DeleteMarkedRadio : RestoreRadio, 1);
        (void)EnableDlgItemIf(dialog, DeletedList, l.markedCount == 0 && deleted);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = static_cast<int>(platform::LOWORD(wParam));
    if (id == DeleteMarkedRadio || id == RestoreRadio)
        (void)EnableDlgItemIf(dialog, DeletedList, IsDlgItemChecked(dialog, RestoreRadio) != 0);
    else if (id == platform::IDCANCEL)
        (void)platform::EndDialog(dialog, 0);
    else if (id == platform::IDOK)
    {
        if (IsDlgItemChecked(dialog, RestoreRadio) != 0)
        {
            std::vector<int> restored;
            for (int i = 0; i < GetListCount(dialog, DeletedList); i++)
                if (IsListItemSelected(dialog, DeletedList, i) != 0)
                {
                    std::string line;
                    GetListItemText(dialog, DeletedList, i, &line);
                    restored.push_back(std::atoi(line.c_str() + line.rfind('\t') + 1));
                }
            // OK with no line selected keeps the dialog open instead of closing with nothing
            // restored.
            if (restored.empty())
                return 1;
            // The old marks go first, so that afterwards the restored words are the only marked
            // ones.
            l.ClearMarks();
            for (int n : restored)
            {
                l.words[static_cast<std::size_t>(n)].deleted = false;
                l.SetMarked(n, true);
            }
            RefreshAfterGrouping(l);
        }
        else if (l.markedCount > 0)
            l.DeleteMarkedWords();
        (void)platform::EndDialog(dialog, 1);
    }
    return 1;
}

} // namespace

std::string GroupMemberLine(const TextLexicon& lexicon, int word, bool group)
{
    const LexiconWord& w = lexicon.words[static_cast<std::size_t>(word)];
    std::string text = group ? w.groupLabel : GetWordOwnText(&lexicon, word);
    PadWithSpaces(text, group ? 50 : 22);
    // The word number must stay last with a space before it, since WordOfMemberLine reads it from
    // there: word 37 with 12 occurrences gives a line ending in 37.
    char tail[64];
    std::snprintf(tail, sizeof tail, " %3d                 %d", w.formOccurrences, word);
    return text + tail;
}

int WordOfMemberLine(const std::string& line)
{
    const std::size_t last = line.find_last_of(' ');
    // No space at all, or a space as the last character, means that there is no number to read.
    if (last == std::string::npos || last + 1 >= line.size())
        return -1;
    return std::atoi(line.c_str() + last + 1);
}

// Makes every member its own head again, then takes the group flag and label off the former head.
// head must be a valid word number.
void BreakGroup(TextLexicon& lexicon, int head)
{
    FlattenGroupChains(lexicon);
    for (int n = 0; n < lexicon.WordCount(); n++)
        if (lexicon.words[static_cast<std::size_t>(n)].groupHead == head)
            lexicon.words[static_cast<std::size_t>(n)].groupHead = n;
    lexicon.words[static_cast<std::size_t>(head)].isGroup = false;
    lexicon.words[static_cast<std::size_t>(head)].groupLabel.clear();
}

// Returns the head that the group has afterwards, or -1 when the group was broken up. The word
// removed stays in the lexicon as a word on its own.
int RemoveGroupMember(TextLexicon& lexicon, int word)
{
    FlattenGroupChains(lexicon);
    const int head = lexicon.words[static_cast<std::size_t>(word)].groupHead;
    std::vector<int> members;
    for (int n = 0; n < lexicon.WordCount(); n++)
        if (lexicon.words[static_cast<std::size_t>(n)].groupHead == head)
            members.push_back(n);
    // With two members, removing one would leave a group of a single word, so the whole group
    // goes.
    if (members.size() < 3)
    {
        BreakGroup(lexicon, head);
        return -1;
    }
    if (word != head)
    {
        lexicon.words[static_cast<std::size_t>(word)].groupHead = word;
        return head;
    }
    // The next member in the list (the first when the head is last) heads the group.
    const auto at = std::find(members.begin(), members.end(), head);
    // Members are in word order. With 4, 9 and 12, removing head 9 makes 12 the head, and removing
    // head 12 goes back round to 4.
    const int next = at + 1 != members.end() ? *(at + 1) : members.front() == head ? members[1] : members.front();
    LexiconWord& old = lexicon.words[static_cast<std::size_t>(head)];
    LexiconWord& successor = lexicon.words[static_cast<std::size_t>(next)];
    successor.isGroup = true;
    successor.groupLabel = old.groupLabel;
    old.isGroup = false;
    old.groupLabel.clear();
    // Every link is written anew: when 9 hands over to 12, words 4 and 12 point at 12 and word 9
    // points at itself.
    for (int n : members)
        lexicon.words[static_cast<std::size_t>(n)].groupHead = n == head ? head : next;
    return next;
}

bool EditGroups()
{
    EditorState state;
    (void)RunModalDialog("IDD_200_REGROUPELEX2", EditorProc, reinterpret_cast<platform::LPARAM>(&state));
    return state.changed;
}

bool AskDeleteLexiconWords()
{
    if (RunModalDialog("IDD_200_SUPPRIMELEX", DeleteProc) != 1)
        return false;
    RefreshAfterGrouping(Lexicon());
    // The pane is refreshed only while the workshop window is open.
    if (TextWorkshopWindow() != nullptr)
        RefreshLexiconPane();
    return true;
}

} // namespace quorin
