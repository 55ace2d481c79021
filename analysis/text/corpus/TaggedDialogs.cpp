// The two dialogs of the tagged data import: the tag marks with a preview of
// the file, and the choice of the tags and their options.
#include "analysis/text/corpus/TaggedImport.h"

#include "analysis/document/exchange/ExchangeSettings.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/MenusAndViews.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cstdlib>

namespace quorin
{

namespace
{

using platform::HWND;

// Item numbers of the IDD_240_OUVBALISE template, which they must match; TagPreview shares 3 with
// TagList below because the two belong to different dialogs.
enum TagMarksControl : int
{
    TagStartsEdit = 11,
    TagFileLabel = 12,
    TagEndsEdit = 13,
    TagPreview = 3,
};

// Item numbers of the IDD_240_CHOIXBAL template. The four option boxes also reach TagBoxClicked as
// its id argument.
enum TagChoiceControl : int
{
    TagSetCombo = 9,
    TagList = 3,
    TagNoTagBox = 4,
    TagKeepBox = 5,
    TagResetBox = 7,
    TagStartBox = 8,
    TagOrderBox = 10,
    TagPartsBox = 6,
};

// What the marks dialog works on. It lives on the stack of RunTagMarksDialog and marks points at
// the caller's object, which holds because the dialog is modal.
struct TagMarksState
{
    std::string path;
    TagMarks* marks = nullptr;
};

platform::INT_PTR TagMarksDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
    // Windows sends some messages before WM_INITDIALOG; the slot is still zero then, and they are
    // left to the default handling.
    auto* s = reinterpret_cast<TagMarksState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (s == nullptr)
        return 0;
    if (message == platform::WM_INITDIALOG)
    {
        // Marks may be control characters, so the edits show and take the notation (such as "^p
        // <") rather than the raw characters.
        SetDlgItemString(dialog, TagStartsEdit, FormatSeparatorNotation(s->marks->starts));
        SetDlgItemString(dialog, TagEndsEdit, FormatSeparatorNotation(s->marks->ends));
        SetDlgItemString(dialog, TagFileLabel, s->path);
        (void)LoadTextFileIntoDlgItem(dialog, TagPreview, s->path, 0);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    if (id == platform::IDOK)
    {
        std::string text;
        (void)GetDlgItemString(dialog, TagStartsEdit, &text, 10);
        // The limit of 9 applies to the notation as typed, before parsing, so "^p" uses two of the
        // nine places.
        s->marks->starts = ParseSeparatorNotation(text.substr(0, 9));
        (void)GetDlgItemString(dialog, TagEndsEdit, &text, 10);
        s->marks->ends = ParseSeparatorNotation(text.substr(0, 9));
        // Caller's marks and ini entry change on OK alone; a cancel leaves both as they were.
        SaveTagMarks(*s->marks);
        platform::EndDialog(dialog, 1);
    }
    else if (id == platform::IDCANCEL)
        platform::EndDialog(dialog, 0);
    return 1;
}

// The highest number of occurrences among the tags, 0 for an empty list; the options offered are
// judged against it.
int LargestCount(const TagChoice& c)
{
    int largest = 0;
    for (const TaggedTag& tag : c.tags)
        largest = std::max(largest, tag.count);
    return largest;
}

// True for counts 12, 12, 12 and false for 12, 12, 3; also true for an empty list.
bool AllCountsEqual(const TagChoice& c)
{
    const int largest = LargestCount(c);
    return std::all_of(c.tags.begin(), c.tags.end(), [&](const TaggedTag& tag) { return tag.count == largest; });
}

// Writes line k with index k behind its tab, which is what SelectedTag later reads back.
void FillTagList(HWND dialog, const TagChoice& c)
{
    (void)ClearList(dialog, TagList);
    for (std::size_t k = 0; k < c.tags.size(); k++)
        (void)AddListString(dialog, TagList, TagChoiceLine(c.tags[k], static_cast<int>(k)));
}

// The tag of the selected line, read back from its index after the tab.
int SelectedTag(HWND dialog, const TagChoice& c)
{
    const int line = GetListSelection(dialog, TagList);
    if (line < 0)
        return -1;
    std::string text;
    GetListItemText(dialog, TagList, line, &text);
    // The last tab is the one before the index; a tag name may contain tabs of its own.
    const std::size_t tab = text.rfind('\t');
    const int k = tab == std::string::npos ? -1 : std::atoi(text.c_str() + tab + 1);
    // atoi gives 0 for text without a number and may give any value otherwise, so the range is
    // checked before the result is used as an index.
    return k >= 0 && k < static_cast<int>(c.tags.size()) ? k : -1;
}

// Brings the four boxes in line with the selected tag; without a selection they are all unchecked
// and disabled.
void ShowTagBoxes(HWND dialog, const TagChoice& c)
{
    const int k = SelectedTag(dialog, c);
    const int options = k >= 0 ? c.tags[static_cast<std::size_t>(k)].options : 0;
    (void)CheckDlgItem(dialog, TagNoTagBox, (options & TagIsNoTag) ? 1 : 0);
    (void)CheckDlgItem(dialog, TagKeepBox, (options & TagKeepsValue) ? 1 : 0);
    (void)CheckDlgItem(dialog, TagResetBox, (options & TagResetsFollowing) ? 1 : 0);
    (void)CheckDlgItem(dialog, TagStartBox, (options & TagStartsRecord) ? 1 : 0);
    // A tag marked as no tag leaves only its own box usable. Otherwise keeping a value is offered
    // only below the largest count: with counts 12 and 3, only the second tag can be kept.
    const bool tag = k >= 0 && !(options & TagIsNoTag);
    (void)EnableDlgItemIf(dialog, TagNoTagBox, k >= 0);
    (void)EnableDlgItemIf(dialog, TagKeepBox, tag && c.tags[static_cast<std::size_t>(k)].count != LargestCount(c));
    (void)EnableDlgItemIf(dialog, TagResetBox, tag && !AllCountsEqual(c));
    (void)EnableDlgItemIf(dialog, TagStartBox, tag && !AllCountsEqual(c));
}

// Recomputes the options of every tag, so choices made by hand are lost. The list must be filled
// and its first line selected before ShowTagBoxes, which works from the selection.
void ApplySet(HWND dialog, TagChoice& c)
{
    ApplyTagOptionSet(c.tags, c.set, c.useTagOrder);
    FillTagList(dialog, c);
    (void)SetListSelection(dialog, TagList, 0);
    (void)CheckDlgItem(dialog, TagOrderBox, c.useTagOrder ? 1 : 0);
    (void)CheckDlgItem(dialog, TagPartsBox, c.numberParts ? 1 : 0);
    (void)ShowDlgItem(dialog, TagOrderBox);
    (void)ShowDlgItem(dialog, TagPartsBox);
    ShowTagBoxes(dialog, c);
}

void TagBoxClicked(HWND dialog, TagChoice& c, int id)
{
    const int k = SelectedTag(dialog, c);
    if (k < 0)
        return;
    int& options = c.tags[static_cast<std::size_t>(k)].options;
    const bool on = IsDlgItemChecked(dialog, id) != 0;
    // Marking as no tag replaces all other options, and unmarking starts again from none: the
    // earlier bits do not come back.
    if (id == TagNoTagBox)
        options = on ? TagIsNoTag : 0;
    else
    {
        const int bit = id == TagKeepBox ? TagKeepsValue : id == TagResetBox ? TagResetsFollowing : TagStartsRecord;
        options = on ? options | bit : options & ~bit;
    }
    // The line's text shows the options, so it is rebuilt in place and selected again before the
    // boxes are refreshed.
    const int line = GetListSelection(dialog, TagList);
    ReplaceListItem(dialog, TagList, line, TagChoiceLine(c.tags[static_cast<std::size_t>(k)], k));
    (void)SetListSelection(dialog, TagList, line);
    ShowTagBoxes(dialog, c);
}

} // namespace

// Columns in order: no tag, keeps its value, starts a record, resets the following; then the name,
// padded to 20 and cut at 40 characters, and the count. The index must stay last, after the tab,
// for SelectedTag.
std::string TagChoiceLine(const TaggedTag& tag, int index)
{
    auto mark = [&](int bit) { return (tag.options & TagIsNoTag) == 0 && (tag.options & bit) ? "x" : " "; };
    std::string name = tag.name.substr(0, 40);
    if (name.size() < 20)
        name.resize(20, ' ');
    return std::string((tag.options & TagIsNoTag) ? "x" : " ") + " " + mark(TagKeepsValue) + " " +
           mark(TagStartsRecord) + " " + mark(TagResetsFollowing) + " " + name + "  (" + std::to_string(tag.count) +
           " cit.)                    \t" + std::to_string(index);
}

// Edits the caller's TagChoice directly while the dialog is open, so after a cancel its options
// may have changed and the caller must go by the result.
platform::INT_PTR TagChoiceDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
    auto* c = reinterpret_cast<TagChoice*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (c == nullptr)
        return 0;
    if (message == platform::WM_INITDIALOG)
    {
        // The order of these entries gives the set numbers 0, 1 and 2 that ApplyTagOptionSet
        // tests.
        for (const char* set : {"Entretien semi-directif", "Extrait de base documentaire", "Autre texte"})
            AddComboString(dialog, TagSetCombo, TranslateScreenText(FrenchText(set)));
        // A "Reference Type" tag overrides the set remembered from the previous import.
        if (FindTag(c->tags, "Reference Type") >= 0)
            c->set = 1;
        c->set = std::clamp(c->set, 0, 2);
        c->numberParts = false;
        c->useTagOrder = false;
        (void)SetComboSelection(dialog, TagSetCombo, c->set);
        ApplySet(dialog, *c);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    const unsigned code = platform::HIWORD(wParam);
    switch (id)
    {
    case TagSetCombo:
        if (code == platform::CBN_SELCHANGE)
        {
            // Without a selection the combo gives a negative number, taken as set 0.
            c->set = std::max(0, GetComboSelection(dialog, TagSetCombo));
            // Set 1 proposes the tag order, but ApplyTagOptionSet may withdraw it, so the box is
            // set from the flag after that call.
            c->useTagOrder = c->set == 1;
            c->numberParts = false;
            ApplySet(dialog, *c);
        }
        return 1;
    case TagList: ShowTagBoxes(dialog, *c); return 1;
    case TagNoTagBox:
    case TagKeepBox:
    case TagResetBox:
    case TagStartBox: TagBoxClicked(dialog, *c, id); return 1;
    case platform::IDOK:
        // These two boxes are read only here; the set and the tag options were already stored at
        // each click.
        c->useTagOrder = IsDlgItemChecked(dialog, TagOrderBox) != 0;
        c->numberParts = IsDlgItemChecked(dialog, TagPartsBox) != 0;
        platform::EndDialog(dialog, 1);
        return 1;
    case platform::IDCANCEL: platform::EndDialog(dialog, 0); return 1;
    default: return 0;
    }
}

// Gives 1 for OK alone; a cancel or a dialog that could not be run gives 0.
int RunTagChoiceDialog(TagChoice& choice)
{
    return RunModalDialog("IDD_240_CHOIXBAL", TagChoiceDialogProc, reinterpret_cast<platform::LPARAM>(&choice)) == 1 ? 1
                                                                                                                    : 0;
}

int RunTagMarksDialog(const std::string& path, TagMarks& marks)
{
    TagMarksState state{path, &marks};
    return RunModalDialog("IDD_240_OUVBALISE", TagMarksDialogProc, reinterpret_cast<platform::LPARAM>(&state)) == 1 ? 1
                                                                                                                      : 0;
}

} // namespace quorin
