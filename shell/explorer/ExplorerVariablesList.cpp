/*
 * Shows a survey's questions, or its groups, in a report list view that it attaches to. Refresh
 * picks the rows by the filter box and writes only those that differ, so unchanged rows keep their
 * selection. Each row's data is the address of a Question, or of a grouperec when groupMode is
 * set, and the selection methods depend on that flag to read it. WindowProc watches for selection
 * changes and tells the parent through NotifyParent once they have settled. As the rows point into
 * the survey, Refresh has to run after its questions or groups change, before the rows are read
 * again.
 */
#include "shell/explorer/ExplorerVariablesList.h"

#include "core/que/QuestionnaireRecords.h"
#include "core/text/NumberText.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/lists/ListView.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "shell/settings/Setup.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"
#include "ui/draw/Images.h"
#include "ui/texts/StringID.h"
#include "ui/texts/Translation.h"
#include "ui/window/ControlFunctions.h"

#include <algorithm>
#include <cstdint>

namespace
{

constexpr unsigned ExplorerListIconsId = 32766;
constexpr platform::UINT_PTR ExplorerListTimer = 1;
// Milliseconds the selection must rest before the parent is told.
constexpr platform::UINT ExplorerListDelay = 100;

struct ExplorerListRow
{
    String name;
    String label;
    int image = 0;
    // Address of the Question, or of the grouperec in group mode.
    platform::LPARAM data = 0;
};

platform::LPARAM ExplorerListData(platform::HWND list, int item)
{
    platform::LVITEM lv;
    lv.mask = platform::LVIF_PARAM;
    lv.iItem = item;
    (void)platform::SendMessage(list, platform::LVM_GETITEM, 0, reinterpret_cast<platform::LPARAM>(&lv));
    return lv.lParam;
}

// The mask covers only the selected bit, so the focused row stays as it is; a state of 0
// deselects.
void ExplorerListSetState(platform::HWND list, int item, platform::UINT state)
{
    platform::LVITEM lv;
    lv.stateMask = platform::LVIS_SELECTED;
    lv.state = state;
    (void)platform::SendMessage(list, platform::LVM_SETITEMSTATE, static_cast<platform::WPARAM>(item),
                                reinterpret_cast<platform::LPARAM>(&lv));
}

// The name belongs to the item itself and the label to its subitem 1, so the item must exist
// before the label can be set. For an insertion, item is the row's future index.
void ExplorerListWriteRow(platform::HWND list, int item, const ExplorerListRow& row, bool insert)
{
    std::string name(row.name.GetText());
    platform::LVITEM lv;
    lv.mask = platform::LVIF_TEXT | platform::LVIF_IMAGE | platform::LVIF_PARAM;
    lv.iItem = item;
    lv.pszText = name.data();
    lv.iImage = row.image;
    lv.lParam = row.data;
    (void)platform::SendMessage(list, insert ? platform::LVM_INSERTITEM : platform::LVM_SETITEM, 0,
                                reinterpret_cast<platform::LPARAM>(&lv));
    (void)SetListViewItem(list, item, 1, row.label, -1);
}

int ExplorerListCount(platform::HWND list)
{
    return static_cast<int>(platform::SendMessage(list, platform::LVM_GETITEMCOUNT, 0, 0));
}

} // namespace

ExplorerVariablesList::ExplorerVariablesList(const Setup& setup) : setup(setup) {}

ExplorerVariablesList::~ExplorerVariablesList()
{
    if (hwnd)
        (void)platform::KillTimer(hwnd, ExplorerListTimer);
    if (images)
        (void)platform::ImageList_Destroy(images);
}

// A function static: one filter shared by all lists for the life of the program, starting at 0. It
// is returned by reference so that RefreshFilterBox can store the new choice.
int& ExplorerVariablesList::RememberedFilter()
{
    static int filter = 0;
    return filter;
}

platform::HIMAGELIST ExplorerVariablesList::CreateTypeImages()
{
    // Nine images, for the indexes 0 to 8 that TypeImage returns. The strip is cut every 16
    // pixels, so image 3 starts at pixel 48; white becomes transparent.
    platform::HIMAGELIST made = platform::ImageList_Create(16, 15, platform::ILC_COLOR24 | platform::ILC_MASK, 9, 0);
    if (auto strip = LoadPngResource(ExplorerListIconsId))
        (void)platform::ImageList_AddMasked(made, strip.get(), platform::MakeColorRef(255, 255, 255));
    return made;
}

// Codes 1 to 8 are their own image index and others fall back to 0: 5 gives 5, 12 gives 0. Group
// rows use 0 as well.
int ExplorerVariablesList::TypeImage(const Question& question)
{
    const int code = QuestionTypeToLegacyCode(question.GetType());
    return code >= 1 && code <= 8 ? code : 0;
}

// Attaches only to a window whose class is exactly the list view's; a null handle, a failed name
// query or another class gives false. A name too long for the buffer is cut and so does not match.
bool ExplorerVariablesList::Bind(platform::HWND listView)
{
    char name[32] = {};
    if (!listView || platform::GetClassName(listView, name, sizeof name) <= 0 ||
        std::string(name) != platform::ListViewClassName)
        return false;
    return Attach(listView);
}

void ExplorerVariablesList::SetUpOnce()
{
    // Without a window the flag stays unset, so a Refresh made before Bind does not use up the
    // set-up.
    if (madeColumns || !hwnd)
        return;
    madeColumns = true;
    images = CreateTypeImages();
    (void)SendMessage(platform::LVM_SETIMAGELIST, static_cast<platform::WPARAM>(platform::LVSIL_SMALL),
                      reinterpret_cast<platform::LPARAM>(images));
    platform::Rect client;
    (void)platform::GetClientRect(hwnd, &client);
    std::string nameCaption(StringID(Literal("Nom").GetText()).GetText());
    std::string labelCaption(StringID(Literal("Libellé").GetText()).GetText());
    platform::LVCOLUMN column;
    column.mask = platform::LVCF_TEXT | platform::LVCF_WIDTH | platform::LVCF_SUBITEM;
    // The name column first fills the client width, which puts the label column beyond the right
    // edge: with a width of 200 the label runs from 200 to 700.
    column.cx = client.Width();
    column.pszText = nameCaption.data();
    (void)SendMessage(platform::LVM_INSERTCOLUMN, 0, reinterpret_cast<platform::LPARAM>(&column));
    column.cx = 500;
    column.iSubItem = 1;
    column.pszText = labelCaption.data();
    (void)SendMessage(platform::LVM_INSERTCOLUMN, 1, reinterpret_cast<platform::LPARAM>(&column));
}

// Fills the box and returns the index of the filter in force. Entries are two fixed ones, one per
// part, then a last fixed one: three parts give indexes 0 to 5, the parts being 2 to 4. Refresh
// decodes the index by this order, so both must change together.
int ExplorerVariablesList::RefreshFilterBox(Survey& shown, platform::HWND filterBox)
{
    std::vector<String> wanted;
    wanted.push_back(StringID(34660));
    wanted.push_back(StringID(34017));
    for (const titrerec& part : shown.GetHeader().parts)
        wanted.push_back(shown.GetPartLabel(part));
    wanted.push_back(StringID(34576));
    const int wantedCount = static_cast<int>(wanted.size());
    int& remembered = RememberedFilter();
    // Without a box the remembered filter still applies. One out of range counts as 0 but is not
    // overwritten, so it can apply again with a survey that has more parts.
    if (!filterBox)
        return remembered >= 0 && remembered < wantedCount ? remembered : 0;
    bool changed = false;
    int count = static_cast<int>(platform::SendMessage(filterBox, platform::CB_GETCOUNT, 0, 0));
    for (int i = 0; i < wantedCount; ++i)
    {
        if (i < count)
        {
            // Equal entries are left alone, so an unchanged box keeps the user's choice.
            if (GetComboBoxText(filterBox, i) == wanted[static_cast<std::size_t>(i)])
                continue;
            SetComboBoxText(filterBox, i, wanted[static_cast<std::size_t>(i)]);
        }
        else
            (void)platform::SendMessage(filterBox, platform::CB_ADDSTRING, 0,
                                        reinterpret_cast<platform::LPARAM>(wanted[static_cast<std::size_t>(i)].GetText()));
        changed = true;
    }
    // Deletes from the end, so that the remaining indexes stay valid.
    for (; count > wantedCount; --count)
    {
        (void)platform::SendMessage(filterBox, platform::CB_DELETESTRING, static_cast<platform::WPARAM>(count - 1), 0);
        changed = true;
    }
    const int own = static_cast<int>(platform::SendMessage(filterBox, platform::CB_GETCURSEL, 0, 0));
    // Changing entries can disturb the box's selection, so the remembered filter is put back then,
    // and also when nothing is selected (-1). Only an untouched box with a selection is taken as
    // the user's choice. CB_SETCURSEL sends no CBN_SELCHANGE, so this does not call for another
    // refresh.
    if (changed || own < 0)
    {
        if (remembered < 0 || remembered >= wantedCount)
            remembered = 0;
        (void)platform::SendMessage(filterBox, platform::CB_SETCURSEL, static_cast<platform::WPARAM>(remembered), 0);
    }
    else
        remembered = own;
    return remembered;
}

// Bounded by both the stated count and the real array size. The order of the group is kept and
// repeated questions are not removed; without a survey the result is empty.
std::vector<Question*> ExplorerVariablesList::GroupQuestions(const grouperec& group) const
{
    std::vector<Question*> questions;
    for (int i = 0; survey && i < group.NbCriteres && i < static_cast<int>(group.Criteres.size()); ++i)
    {
        const int place = group.Criteres[static_cast<std::size_t>(i)];
        // An index outside the survey is skipped.
        if (place >= 0 && place < survey->GetQuestionCount())
            questions.push_back(survey->GetQuestion(place));
    }
    return questions;
}

void ExplorerVariablesList::Refresh(Survey* shown, Sheet*, platform::HWND filterBox)
{
    survey = shown;
    SetUpOnce();
    if (!hwnd)
        return;
    std::vector<ExplorerListRow> rows;
    // Reset at each refresh, because it says how the row data is to be read; without a survey it
    // stays false and the list is emptied.
    groupMode = false;
    if (survey)
    {
        const int filter = RefreshFilterBox(*survey, filterBox);
        // Taken by reference, because the part filter below compares addresses of these elements.
        const auto& parts = survey->GetHeader().parts;
        // Index of the filter box's final entry: with FirstPart 2 and three parts it is 5.
        const int last = FirstPart + static_cast<int>(parts.size());
        groupMode = filter == Groups;
        if (groupMode)
            for (const grouperec& group : survey->GetHeader().groups)
                rows.push_back({String(group.Nom.text), survey->GetGroupLabel(group), 0,
                                reinterpret_cast<platform::LPARAM>(&group)});
        else
        {
            Questions candidates;
            survey->CollectQuestions(typeMask, candidates);
            const bool numbered = setup.GetFlagSetting("Configuration", "NumérotationVariables");
            for (Question* question : candidates)
            {
                if (filter >= FirstPart && filter < last)
                {
                    // A part filter keeps the questions for which GetPartsAt returns this very
                    // part.
                    const titrerec* part = &parts[static_cast<std::size_t>(filter - FirstPart)];
                    const auto held = survey->GetPartsAt(question, false);
                    if (std::find(held.begin(), held.end(), part) == held.end())
                        continue;
                }
                else if (filter == last && question->GetRecord().Cachee != 0)
                    continue;
                rows.push_back({question->GetName(numbered), question->GetLabel(), TypeImage(*question),
                                reinterpret_cast<platform::LPARAM>(question)});
            }
        }
    }
    int count = ExplorerListCount(hwnd);
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        const int item = static_cast<int>(i);
        if (item < count)
        {
            // All four values must agree, the data included: two questions may look alike and
            // still be different objects.
            if (GetListCtrlText(hwnd, item, 0) == rows[i].name && GetListCtrlText(hwnd, item, 1) == rows[i].label &&
                GetListViewItemImage(hwnd, item) == rows[i].image && ExplorerListData(hwnd, item) == rows[i].data)
                continue;
            ExplorerListWriteRow(hwnd, item, rows[i], false);
            // The selection belonged to the question shown here before. With C selected in A, B, C
            // and B gone, row 1 becomes C unselected and row 2 is deleted.
            ExplorerListSetState(hwnd, item, 0);
        }
        else
            ExplorerListWriteRow(hwnd, item, rows[i], true);
    }
    for (count = ExplorerListCount(hwnd); count > static_cast<int>(rows.size()); --count)
        (void)SendMessage(platform::LVM_DELETEITEM, static_cast<platform::WPARAM>(count - 1), 0);
    const int fitted = FittedNameWidth();
    // Only widens the column, so a width the user has enlarged survives a refresh; FitNameColumn
    // can also narrow it.
    if (fitted > 0 && static_cast<int>(SendMessage(platform::LVM_GETCOLUMNWIDTH, 0, 0)) < fitted)
        (void)SendMessage(platform::LVM_SETCOLUMNWIDTH, 0, static_cast<platform::LPARAM>(fitted));
    // Takes the new baseline for WindowProc, which does not watch insertions.
    lastSelection = SelectedRows();
}

// Measures the names in pixels and adds 24: a widest name of 80 gives 104, an empty list 24. 0
// means that nothing could be measured.
int ExplorerVariablesList::FittedNameWidth() const
{
    platform::controls::ClientDC dc{hwnd};
    if (!hwnd || !dc)
        return 0;
    int widest = 0;
    for (int item = 0; item < ExplorerListCount(hwnd); ++item)
        widest = std::max(widest, dc->GetTextExtent(GetListCtrlText(hwnd, item, 0).GetText()).cx);
    return widest + 24;
}

void ExplorerVariablesList::FitNameColumn()
{
    if (!hwnd)
        return;
    // The list's own fit counts its font and the type icons; never below the names' rule.
    (void)SendMessage(platform::LVM_SETCOLUMNWIDTH, 0, static_cast<platform::LPARAM>(platform::LVSCW_AUTOSIZE));
    const int fitted = FittedNameWidth();
    if (static_cast<int>(SendMessage(platform::LVM_GETCOLUMNWIDTH, 0, 0)) < fitted)
        (void)SendMessage(platform::LVM_SETCOLUMNWIDTH, 0, static_cast<platform::LPARAM>(fitted));
}

std::vector<int> ExplorerVariablesList::SelectedRows() const
{
    std::vector<int> rows;
    if (!hwnd)
        return rows;
    // The search starts after the given row, so -1 begins at row 0, and -1 also comes back at the
    // end. The rows are in ascending order, which lets WindowProc compare two selections directly.
    int item = -1;
    while ((item = static_cast<int>(SendMessage(platform::LVM_GETNEXTITEM, static_cast<platform::WPARAM>(item),
                                                platform::LVNI_SELECTED))) >= 0)
        rows.push_back(item);
    return rows;
}

// Replaces the contents of questions and returns false when nothing results, which also happens
// for a selected group without valid questions. Overlapping groups give a question once, at its
// first place: {Q1, Q2} and {Q2, Q3} give Q1, Q2, Q3.
bool ExplorerVariablesList::GetSelectedQuestions(std::vector<Question*>& questions) const
{
    questions.clear();
    for (int row : SelectedRows())
    {
        const platform::LPARAM data = ExplorerListData(hwnd, row);
        if (!data)
            continue;
        if (!groupMode)
        {
            questions.push_back(reinterpret_cast<Question*>(data));
            continue;
        }
        for (Question* question : GroupQuestions(*reinterpret_cast<const grouperec*>(data)))
            if (std::find(questions.begin(), questions.end(), question) == questions.end())
                questions.push_back(question);
    }
    return !questions.empty();
}

std::vector<Question*> ExplorerVariablesList::GetListedQuestions() const
{
    std::vector<Question*> questions;
    // Group rows hold no Question addresses, so in group mode the result is empty.
    const int count = hwnd && !groupMode ? ExplorerListCount(hwnd) : 0;
    for (int item = 0; item < count; ++item)
        if (const platform::LPARAM data = ExplorerListData(hwnd, item))
            questions.push_back(reinterpret_cast<Question*>(data));
    return questions;
}

// Sets the state of every row, so an empty vector clears the selection. A group is selected as
// soon as one of its questions is wanted; reading the selection back then yields the whole group,
// Q1 and Q2 for a wanted Q1.
void ExplorerVariablesList::SelectQuestions(const std::vector<Question*>& questions)
{
    const int count = hwnd ? ExplorerListCount(hwnd) : 0;
    for (int item = 0; item < count; ++item)
    {
        const platform::LPARAM data = ExplorerListData(hwnd, item);
        bool wanted = false;
        if (groupMode && data)
        {
            for (Question* question : GroupQuestions(*reinterpret_cast<const grouperec*>(data)))
                wanted = wanted || std::find(questions.begin(), questions.end(), question) != questions.end();
        }
        else
            wanted = std::find(questions.begin(), questions.end(), reinterpret_cast<Question*>(data)) != questions.end();
        ExplorerListSetState(hwnd, item, wanted ? platform::LVIS_SELECTED : 0);
    }
}

// Sent in the form of a control's own notification: identifier in the low word, code in the high
// word, window in lParam. The call returns only after the parent has handled it.
void ExplorerVariablesList::NotifyParent(int code) const
{
    const platform::HWND parent = platform::GetParent(hwnd);
    const auto id = static_cast<unsigned>(platform::GetDlgCtrlID(hwnd));
    (void)platform::SendMessage(parent, platform::WM_COMMAND, platform::MAKEWPARAM(id, static_cast<unsigned>(code)),
                                reinterpret_cast<platform::LPARAM>(hwnd));
}

platform::LRESULT ExplorerVariablesList::WindowProc(platform::UINT message, platform::WPARAM wParam,
                                                   platform::LPARAM lParam)
{
    // A Windows timer repeats until killed, so it is stopped before the parent is told. Timers
    // with other identifiers go on to the list view.
    if (message == platform::WM_TIMER && wParam == ExplorerListTimer)
    {
        (void)platform::KillTimer(hwnd, ExplorerListTimer);
        NotifyParent(SelectionChanged);
        return 0;
    }
    // The list handles the message first, so that the comparison below sees the resulting
    // selection. The window may be gone afterwards, hence the check of hwnd.
    const platform::LRESULT result = platform::WindowBase::WindowProc(message, wParam, lParam);
    if (!hwnd)
        return result;
    switch (message)
    {
    // Gaining the focus reports at once, even with the same selection; the pending timer is
    // dropped so that the change is not reported twice.
    case platform::WM_SETFOCUS:
        (void)platform::KillTimer(hwnd, ExplorerListTimer);
        NotifyParent(SelectionChanged);
        break;
    case platform::WM_LBUTTONDBLCLK: NotifyParent(DoubleClicked); break;
    case platform::WM_LBUTTONDOWN:
    case platform::WM_KEYDOWN:
    case platform::WM_CHAR:
    // These three messages catch changes made by the program, such as SelectQuestions or the row
    // updates in Refresh.
    case platform::LVM_SETITEMSTATE:
    case platform::LVM_SETITEM:
    case platform::LVM_DELETEITEM:
    {
        std::vector<int> now = SelectedRows();
        // Setting the same timer again restarts its wait: changes at 0, 60 and 120 ms lead to one
        // notice at about 220 ms.
        if (now != lastSelection)
        {
            lastSelection = std::move(now);
            // Restarted at every change: the parent hears once the selection rests.
            (void)platform::SetTimer(hwnd, ExplorerListTimer, ExplorerListDelay, nullptr);
        }
        break;
    }
    default: break;
    }
    return result;
}

// In the survey's own order and regardless of filter or selection; a null survey gives an empty
// vector.
std::vector<Question*> EveryQuestion(Survey* survey)
{
    std::vector<Question*> every;
    if (survey)
        for (int i = 0; i < survey->GetQuestionCount(); ++i)
            every.push_back(survey->GetQuestion(i));
    return every;
}

// The number stays outside the translated text, so 12 gives "12 " followed by the interface's
// wording for "variable(s)".
String VariablesCountText(std::size_t count)
{
    return IntegerText(static_cast<int>(count)) + " " + InterfaceText("variable(s)");
}
