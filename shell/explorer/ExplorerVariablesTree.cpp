/*
 * Shows a survey's outline as rows of a report control and turns what the user selects, types,
 * double-clicks or drags there into questions for the sheet's view. Refresh decides whether
 * anything changed, and Rebuild then makes the records anew from the outline. A record carries an
 * index into the outline, so the two have to be replaced together. Create has to come before the
 * first Refresh: without a control Rebuild adds no rows, and an equal outline is not rebuilt
 * later.
 */
#include "shell/explorer/ExplorerVariablesTree.h"

#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"
#include "core/text/NumberText.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/lists/ImageList.h"
#include "platform/controls/lists/ReportControl.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "shell/settings/Setup.h"
#include "shell/sheetwin/SheetWindows.h"
#include "shell/view/View.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"
#include "ui/draw/Images.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/texts/StringID.h"

#include <algorithm>

namespace
{

constexpr unsigned ExplorerTreeIconsId = 32766;
// Milliseconds within which a further digit continues the number being typed; the limit itself
// still counts.
constexpr platform::DWORD ExplorerTreeTypingDelay = 1000;

// A row of the tree: the index of its outline entry, which item 0 also carries.
class ExplorerOutlineRecord : public platform::ReportRecord
{
public:
    ExplorerOutlineRecord(OutlineEntry::Kind kind, int entry) : kind(kind), entry(entry) {}
    OutlineEntry::Kind kind;
    // A position in the outline vector, so it holds until the outline is replaced; Rebuild then
    // makes new records.
    int entry;
};

// The three derived records add no data and just fix the kind, so a static_cast to
// ExplorerOutlineRecord fits whichever of them a row holds.
class QuestionReportRecord : public ExplorerOutlineRecord
{
public:
    explicit QuestionReportRecord(int entry) : ExplorerOutlineRecord(OutlineEntry::QuestionEntry, entry) {}
};

class TitleReportRecord : public ExplorerOutlineRecord
{
public:
    explicit TitleReportRecord(int entry) : ExplorerOutlineRecord(OutlineEntry::TitleEntry, entry) {}
};

class GroupReportRecord : public ExplorerOutlineRecord
{
public:
    explicit GroupReportRecord(int entry) : ExplorerOutlineRecord(OutlineEntry::GroupStartEntry, entry) {}
};

// Copies by length, so the result does not depend on a terminating zero.
std::string ExplorerTreeBytes(const String& text) { return std::string(text.GetText(), static_cast<std::size_t>(text.GetLength())); }

// Fills the five columns of one record. Text cells carry -1 where the type cell carries its icon
// index, and title rows pass -1 there too.
void ExplorerTreeSetItems(platform::ReportRecord& record, int entry, const String& number, int icon,
                          const String& name, const String& label, const String& part, bool bold)
{
    record.Item(ExplorerVariablesTree::NumberColumn) = {ExplorerTreeBytes(number), -1, false, entry};
    record.Item(ExplorerVariablesTree::TypeColumn) = {"", icon, false, 0};
    record.Item(ExplorerVariablesTree::NameColumn) = {ExplorerTreeBytes(name), -1, bold, 0};
    record.Item(ExplorerVariablesTree::LabelColumn) = {ExplorerTreeBytes(label), -1, bold, 0};
    // Needed on top-level records although the column is hidden: rows are grouped by this text,
    // and GetSelection compares it with the caption of a part row.
    record.Item(ExplorerVariablesTree::PartColumn) = {ExplorerTreeBytes(part), -1, false, 0};
}

// Skips null and questions already listed. Selecting a group together with one of its questions
// would otherwise give that question twice. The order of first appearance is kept.
void ExplorerTreeAddQuestion(std::vector<Question*>& list, Question* question)
{
    if (question && std::find(list.begin(), list.end(), question) == list.end())
        list.push_back(question);
}

// The sheet's own view, when it has a window.
class ExplorerSheetViewActions : public ExplorerViewActions
{
public:
    bool FindQuestionObjects(Sheet& sheet, const std::vector<const Question*>& questions) override
    {
        // The view is looked up at each call and not kept, so a sheet without a view gives false,
        // the same answer as a search that finds nothing.
        View* view = FindSheetView(&sheet);
        return view && view->FindQuestionObjects(questions);
    }
    void DropVariables(Sheet& sheet, const std::vector<Question*>& questions, bool asTool) override
    {
        if (View* view = FindSheetView(&sheet))
            view->DropVariables(questions, asTool);
    }
};

} // namespace

// Keeps a reference to the settings, which must therefore outlive this object. No window exists
// until Create.
ExplorerVariablesTree::ExplorerVariablesTree(const Setup& setup) : setup(setup), ticks([] { return platform::GetTickCount(); })
{
}

// The image list is a bare handle made in Create, and still null when Create did not get that far.
ExplorerVariablesTree::~ExplorerVariablesTree()
{
    if (images)
        (void)platform::ImageList_Destroy(images);
}

// Stops with false at the first window step that fails: the class, this container, then the
// control inside it. Icons are not part of the result: when the strip cannot be loaded the list
// stays empty and Create still returns true.
bool ExplorerVariablesTree::Create(platform::HWND parent, int id, const platform::Rect& rect)
{
    if (!platform::RegisterReportControlClass())
        return false;
    if (!CreateEx(0, nullptr, "", platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_CLIPCHILDREN, rect, parent,
                  static_cast<platform::UINT>(id)))
        return false;
    // The control is a child of this window, so its notifications arrive in OnNotify here, and
    // OnSize has to keep it filling the container.
    report = platform::CreateWindowEx(0, platform::ReportControlClassName, "",
                                      platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_VSCROLL |
                                          platform::WS_TABSTOP,
                                      0, 0, rect.Width(), rect.Height(), hwnd,
                                      reinterpret_cast<platform::HMENU>(static_cast<std::uintptr_t>(1)), nullptr, nullptr);
    platform::ReportControl* control = GetReport();
    if (!control)
        return false;
    platform::LogFont description;
    // A negative height asks for the height of the characters, not of the whole text cell.
    description.height = -8;
    description.faceName = "MS Sans Serif";
    font = platform::CreateFontIndirect(description);
    (void)platform::SendMessage(report, platform::WM_SETFONT, reinterpret_cast<platform::WPARAM>(font.get()), 0);
    // The questionnaire view's fixed colours.
    platform::ReportPalette palette;
    palette.selection = platform::MakeColorRef(0x00, 0xAA, 0xC7);
    palette.headerBackground = platform::MakeColorRef(0xE0, 0xE0, 0xFF);
    palette.groupText = platform::MakeColorRef(0x4A, 0x3D, 0xA6);
    control->SetPalette(palette);
    // Nine places, for index 0 and the type codes 1 to 8 that Rebuild uses as icon indexes. White
    // in the strip becomes transparent.
    images = platform::ImageList_Create(16, 12, platform::ILC_COLOR24 | platform::ILC_MASK, 9, 0);
    if (auto strip = LoadPngResource(ExplorerTreeIconsId))
        (void)platform::ImageList_AddMasked(images, strip.get(), platform::MakeColorRef(255, 255, 255));
    control->SetImageList(images);
    // The columns must be added in the order of the Column enum, because they are later addressed
    // by its values. FitColumns replaces the starting widths of the number and name columns.
    control->AddColumn({"", 20, false, true});
    control->AddColumn({"", 20, false, true});
    control->AddColumn({"", 100, false, true});
    control->AddColumn({"", 100, true, true});
    control->AddColumn({"", 0, false, false});
    control->SetTreeColumn(NameColumn);
    return true;
}

platform::ReportControl* ExplorerVariablesTree::GetReport() const { return platform::ReportControlOf(report); }

// Flattens the survey into three lists (addresses, texts, numbers) and compares them with those of
// the previous call. The saved lists are replaced whatever the result, so a second call on an
// unchanged survey gives true.
bool ExplorerVariablesTree::SameOutlineSources(const Survey& shown)
{
    // The saved addresses are compared but not followed, so it does not matter if an object from
    // the last call has gone since.
    std::vector<const void*> items;
    std::vector<String> texts;
    std::vector<int> numbers;
    const std::size_t questions = static_cast<std::size_t>(shown.GetQuestionCount());
    items.reserve(questions + 16);
    texts.reserve(questions + 16);
    for (int i = 0; i < shown.GetQuestionCount(); ++i)
    {
        const Question* question = shown.GetQuestion(i);
        items.push_back(question);
        texts.push_back(question->GetName());
        numbers.push_back(static_cast<int>(question->GetType()));
    }
    for (const titrerec& part : shown.GetHeader().parts)
    {
        items.push_back(&part);
        texts.push_back(shown.GetPartLabel(part));
        numbers.push_back(part.Premiere);
        numbers.push_back(part.Derniere);
    }
    for (const grouperec& group : shown.GetHeader().groups)
    {
        items.push_back(&group);
        texts.push_back(String(group.Nom.text));
        texts.push_back(shown.GetGroupLabel(group));
        // The count is stored beside the criteria, so a change of the count alone is noticed too.
        numbers.push_back(group.NbCriteres);
        numbers.insert(numbers.end(), group.Criteres.begin(), group.Criteres.end());
    }
    // The sizes are compared first because this form of std::equal reads as many elements from the
    // second range as the first one has.
    const bool same = items == sourceItems && numbers == sourceNumbers && texts.size() == sourceTexts.size() &&
                      std::equal(texts.begin(), texts.end(), sourceTexts.begin());
    sourceItems = std::move(items);
    sourceTexts = std::move(texts);
    sourceNumbers = std::move(numbers);
    return same;
}

void ExplorerVariablesTree::Refresh(Survey* shown, Sheet* target)
{
    // Set before the early returns, so that actions go to the new sheet even when the rows stay.
    sheet = target;
    // An unchanged survey is not walked again: the idle pass stays cheap.
    if (shown && shown == survey && SameOutlineSources(*shown))
        return;
    // A newly shown survey gets here twice. The first Refresh does not take the snapshot, because
    // the survey pointer differs. The second takes it, finds it different from the old one, builds
    // the outline, sees that it is equal and keeps the rows. From the third on the snapshot
    // matches and nothing is built.
    std::vector<OutlineEntry> entries;
    if (shown)
        entries = Service<QuestionnaireOutline>::Get().Build(*shown);
    if (shown == survey && entries == outline)
        return;
    // Rebuild reads both members, so they are set first. Until it removes the old records, their
    // indexes refer to the former outline, so the selection must not be read in between.
    survey = shown;
    outline = std::move(entries);
    Rebuild();
}

// Turns the flat outline into nested records. A part entry makes no record but sets the caption
// that the following records carry. A group start opens a group, and questions go under it until
// the group end. Titles go to the top level.
void ExplorerVariablesTree::Rebuild()
{
    platform::ReportControl* control = GetReport();
    if (!control)
        return;
    control->RemoveAllRecords();
    int partNumber = 0;
    questionCount = 0;
    bool anyPart = false;
    String partCaption;
    const bool numberedTitles = setup.GetFlagSetting("Configuration", "NumérotationTitres");
    platform::ReportRecord* group = nullptr;
    for (std::size_t i = 0; i < outline.size(); ++i)
    {
        const OutlineEntry& entry = outline[i];
        const int index = static_cast<int>(i);
        switch (entry.kind)
        {
        case OutlineEntry::PartEntry:
            anyPart = true;
            ++partNumber;
            // With numbering on, a third part named "Habits" gets the caption "3. Habits"; with it
            // off, just "Habits".
            partCaption = numberedTitles ? String("%s. %s").Format2(IntegerText(partNumber), entry.text) : entry.text;
            break;
        case OutlineEntry::TitleEntry:
        {
            auto record = std::make_unique<TitleReportRecord>(index);
            ExplorerTreeSetItems(*record, index, String(), -1, String(), entry.text, partCaption, false);
            control->AddRecord(std::move(record));
            break;
        }
        case OutlineEntry::GroupStartEntry:
        {
            auto record = std::make_unique<GroupReportRecord>(index);
            const String label = survey && entry.group ? survey->GetGroupLabel(*entry.group) : String();
            ExplorerTreeSetItems(*record, index, String(), 0, entry.text, label, partCaption, true);
            // Set before the move, since record is empty afterwards. The pointer that AddRecord
            // gives back is what the group's questions are attached to.
            record->expanded = true;
            group = control->AddRecord(std::move(record));
            break;
        }
        case OutlineEntry::GroupEndEntry: group = nullptr; break;
        case OutlineEntry::QuestionEntry:
        {
            // Numbers start at 1 and run on through parts and groups in outline order. The user
            // types these numbers to select a question.
            ++questionCount;
            auto record = std::make_unique<QuestionReportRecord>(index);
            const Question* question = entry.question;
            const int code = question ? QuestionTypeToLegacyCode(question->GetType()) : 0;
            // Codes 1 to 8 serve directly as icon indexes. Another code, such as 9, or an entry
            // without a question takes icon 0, the one groups have.
            ExplorerTreeSetItems(*record, index, IntegerText(questionCount), code >= 1 && code <= 8 ? code : 0,
                                 question ? question->GetName() : entry.text, question ? question->GetLabel() : String(),
                                 partCaption, false);
            if (group)
                group->AddChild(std::move(record));
            else
                control->AddRecord(std::move(record));
            break;
        }
        }
    }
    FitColumns();
    // Without a part entry the captions are all empty, so grouping is turned off with -1.
    control->SetGroupingColumn(anyPart ? PartColumn : -1);
    // Comes last, so that the rows are made from the finished records, widths and grouping.
    control->PopulateRows();
}

// Measures with the control's own font selected, as another font would give widths that do not fit
// the text drawn. It needs questionCount and the outline to be up to date, so Rebuild calls it
// after its loop.
void ExplorerVariablesTree::FitColumns()
{
    platform::ReportControl* control = GetReport();
    platform::controls::ClientDC dc{report};
    if (!control || !dc)
        return;
    (void)dc->SelectFont(font);
    // With 120 questions there are three digits, so the column gets the width of "000" plus 4
    // pixels.
    const int digits = std::max(1, IntegerText(questionCount).GetLength());
    auto& columns = control->GetColumns();
    columns[NumberColumn].width = dc->GetTextExtent(std::string(static_cast<std::size_t>(digits), '0')).cx + 4;
    // Question names alone set the width; group names are not measured. Without questions the
    // column is 4 pixels wide.
    int widest = 0;
    for (const OutlineEntry& entry : outline)
        if (entry.kind == OutlineEntry::QuestionEntry && entry.question)
            widest = std::max(widest, dc->GetTextExtent(ExplorerTreeBytes(entry.question->GetName())).cx);
    columns[NameColumn].width = widest + 4;
}

// A row without a record is a part header and counts as soon as it is expanded. A record must also
// have children, because Rebuild marks groups as expanded even when they are empty.
bool ExplorerVariablesTree::AnyRowExpanded() const
{
    const platform::ReportControl* control = GetReport();
    if (!control)
        return false;
    for (const platform::ReportRow& row : control->GetRows())
        if (row.record ? (row.expanded && !row.record->GetChildren().empty()) : row.expanded)
            return true;
    return false;
}

void ExplorerVariablesTree::ExpandTopRows()
{
    platform::ReportControl* control = GetReport();
    if (!control)
        return;
    // Expanding a header adds rows below it: walk from the end.
    const auto& rows = control->GetRows();
    // The loop uses indexes, not iterators, because rows refers to the control's own list, which
    // grows while headers are expanded.
    for (int row = static_cast<int>(rows.size()) - 1; row >= 0; --row)
        if (rows[static_cast<std::size_t>(row)].depth == 0 && !rows[static_cast<std::size_t>(row)].expanded &&
            (!rows[static_cast<std::size_t>(row)].record || !rows[static_cast<std::size_t>(row)].record->GetChildren().empty()))
            control->SetRowExpanded(row, true);
    // Keeps the same top row, so the list does not jump under the user.
    control->PopulateRowsKeepingTop(control->GetTopRow());
}

void ExplorerVariablesTree::CollapseAllRows()
{
    platform::ReportControl* control = GetReport();
    if (!control)
        return;
    // Groups are folded through their records, which also reaches groups inside a folded part that
    // have no row at the moment. Part headers have no record, so the loop below folds them through
    // their rows.
    for (const auto& record : control->GetRecords())
        record->expanded = false;
    const auto& rows = control->GetRows();
    for (int row = static_cast<int>(rows.size()) - 1; row >= 0; --row)
        if (!rows[static_cast<std::size_t>(row)].record && rows[static_cast<std::size_t>(row)].expanded)
            control->SetRowExpanded(row, false);
    // Starts from the top, since the former top row may no longer exist once everything is folded.
    control->PopulateRowsKeepingTop(0);
}

// Gives null for a part header, which has no record, and for an index outside the outline. The
// pointer returned goes into the outline vector and holds until the next Rebuild.
const OutlineEntry* ExplorerVariablesTree::EntryOfRecord(const void* record) const
{
    const auto* row = static_cast<const ExplorerOutlineRecord*>(record);
    if (!row || row->entry < 0 || row->entry >= static_cast<int>(outline.size()))
        return nullptr;
    return &outline[static_cast<std::size_t>(row->entry)];
}

// Appends to the three lists without clearing them. A group gives itself and its questions,
// whereas a part header gives nothing unless wholePart is set. Duplicates are checked for
// questions but not for titles and groups.
void ExplorerVariablesTree::GetSelection(std::vector<const titrerec*>& titles, std::vector<const grouperec*>& groups,
                                         std::vector<Question*>& questions, bool wholePart) const
{
    const platform::ReportControl* control = GetReport();
    if (!control)
        return;
    const auto& rows = control->GetRows();
    // A lambda cannot call itself by name here, so it receives itself as the second argument and
    // can pass a group's children on.
    auto addRecord = [&](const platform::ReportRecord* record, auto& self) -> void {
        const OutlineEntry* entry = EntryOfRecord(record);
        if (!entry)
            return;
        if (entry->kind == OutlineEntry::TitleEntry && entry->part)
            titles.push_back(entry->part);
        else if (entry->kind == OutlineEntry::GroupStartEntry)
        {
            if (entry->group)
                groups.push_back(entry->group);
            for (const auto& child : record->GetChildren())
                self(child.get(), self);
        }
        else if (entry->kind == OutlineEntry::QuestionEntry)
            ExplorerTreeAddQuestion(questions, entry->question);
    };
    for (int selected : control->GetSelectedRows())
    {
        const platform::ReportRow& row = rows[static_cast<std::size_t>(selected)];
        if (row.record)
        {
            addRecord(row.record, addRecord);
            continue;
        }
        if (!wholePart)
            continue;
        // The part's records, whether its header is expanded or not.
        for (const auto& record : control->GetRecords())
        {
            // A header row has no link to its records, so they are found by comparing their hidden
            // part text with the header's caption. Questions inside groups are reached through
            // their group's record.
            const platform::ReportItem* part = record->FindItem(PartColumn);
            if (part && part->text == row.groupCaption)
                addRecord(record.get(), addRecord);
        }
    }
}

std::vector<Question*> ExplorerVariablesTree::GetSelectedQuestions(bool wholePart) const
{
    std::vector<const titrerec*> titles;
    std::vector<const grouperec*> groups;
    std::vector<Question*> questions;
    GetSelection(titles, groups, questions, wholePart);
    return questions;
}

ExplorerViewActions& ExplorerVariablesTree::Actions()
{
    // One shared instance is enough because it holds no state. Actions given through
    // SetViewActions are borrowed and must outlive their use here.
    static ExplorerSheetViewActions sheetView;
    return viewActions ? *viewActions : sheetView;
}

bool ExplorerVariablesTree::FindOnSheet()
{
    if (!sheet)
        return false;
    // With false, a selected part header adds no questions to the search.
    const std::vector<Question*> selected = GetSelectedQuestions(false);
    // A vector of Question pointers does not convert to one of const Question pointers, so the
    // list is copied.
    const std::vector<const Question*> questions(selected.begin(), selected.end());
    return Actions().FindQuestionObjects(*sheet, questions);
}

// Searches the rows now present, so -1 can also mean that the question sits in a folded group or
// part; TypeCharacter relies on that. The control must exist, as it is not tested here.
int ExplorerVariablesTree::FindQuestionRow(int number) const
{
    const platform::ReportControl* control = GetReport();
    const auto& rows = control->GetRows();
    for (std::size_t row = 0; row < rows.size(); ++row)
    {
        const auto* record = static_cast<const ExplorerOutlineRecord*>(rows[row].record);
        if (record && record->kind == OutlineEntry::QuestionEntry)
        {
            const platform::ReportItem* item = record->FindItem(NumberColumn);
            if (item && item->text == ExplorerTreeBytes(IntegerText(number)))
                return static_cast<int>(row);
        }
    }
    return -1;
}

// Builds a number from digits typed in quick succession and selects at each step. With 25
// questions, 1 then 2 select question 1, then 12. A 3 typed next would make 123, which is above
// 25, so the number starts again at 3.
void ExplorerVariablesTree::TypeCharacter(unsigned character)
{
    if (character < '0' || character > '9')
        return;
    const int digit = static_cast<int>(character - '0');
    const platform::DWORD now = ticks();
    int number = digit;
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x00000100
    // it is 512.
    if (anyTyped && now - lastTyped <= ExplorerTreeTypingDelay)
        number = typedNumber * 10 + digit;
    // Starting again also keeps the stored number at or below the question count, or a single
    // digit, so the multiplication by ten cannot run away.
    if (number < 1 || number > questionCount)
        number = digit;
    // Stored even when nothing can be selected: a leading 0 selects no row, but a 5 typed after it
    // gives 5.
    typedNumber = number;
    lastTyped = now;
    anyTyped = true;
    platform::ReportControl* control = GetReport();
    if (!control || number < 1 || number > questionCount)
        return;
    int row = FindQuestionRow(number);
    if (row < 0)
    {
        // Hidden in a folded group or part: unfold what holds it.
        for (const auto& record : control->GetRecords())
            for (const auto& child : record->GetChildren())
                if (child->FindItem(NumberColumn) && child->FindItem(NumberColumn)->text == ExplorerTreeBytes(IntegerText(number)))
                    record->expanded = true;
        // The flags set on the records take effect when the rows are made again, which has to
        // happen before the part headers are tried.
        control->PopulateRowsKeepingTop(control->GetTopRow());
        const auto& rows = control->GetRows();
        // Unfolds part headers one at a time from the end and stops once the question has a row,
        // so parts above its own stay as they were.
        for (int header = static_cast<int>(rows.size()) - 1; header >= 0 && FindQuestionRow(number) < 0; --header)
            if (!rows[static_cast<std::size_t>(header)].record && !rows[static_cast<std::size_t>(header)].expanded)
                control->SetRowExpanded(header, true);
        // Looked up again because unfolding moves the rows.
        row = FindQuestionRow(number);
    }
    if (row < 0)
        return;
    control->SelectRowAndNotify(row, false, false);
    control->ScrollToRow(row);
}

// Drops the selected questions on the sheet, or with Ctrl searches for them there. For a part row
// alone it asks whether the whole part is meant; after a "no" the list of questions is empty and
// nothing is dropped.
void ExplorerVariablesTree::OnDoubleClick(bool control)
{
    platform::ReportControl* grid = GetReport();
    if (!grid || !sheet)
        return;
    const std::vector<int> selected = grid->GetSelectedRows();
    bool wholePart = false;
    if (selected.size() == 1 && !grid->GetRows()[static_cast<std::size_t>(selected[0])].record)
    {
        // The double click folded or unfolded the part: put it back.
        grid->ToggleRow(selected[0]);
        wholePart = AskYesNo(StringID(33564)) == platform::IDYES;
    }
    if (control)
    {
        (void)FindOnSheet();
        return;
    }
    const std::vector<Question*> questions = GetSelectedQuestions(wholePart);
    if (!questions.empty())
        Actions().DropVariables(*sheet, questions, false);
}

void ExplorerVariablesTree::OnBeginDrag()
{
    // A dragged part header stands for its whole part without asking, unlike a double click.
    const std::vector<Question*> questions = GetSelectedQuestions(true);
    if (sheet && !questions.empty())
        Actions().DropVariables(*sheet, questions, true);
}

// Takes characters before they reach the control. Returning true marks the message as handled, so
// characters other than digits stop here too.
bool ExplorerVariablesTree::PreTranslateMessage(platform::MSG& msg)
{
    if (msg.hwnd == report && msg.message == platform::WM_CHAR)
    {
        TypeCharacter(static_cast<unsigned>(msg.wParam));
        return true;
    }
    return false;
}

void ExplorerVariablesTree::OnSize(platform::UINT, int cx, int cy)
{
    // A size message can arrive while the container is being created, before the report control
    // exists.
    if (report)
        (void)platform::MoveWindow(report, 0, 0, cx, cy, true);
}

bool ExplorerVariablesTree::OnNotify(const platform::NMHDR& header, platform::LRESULT& result)
{
    if (header.hwndFrom != report)
        return false;
    result = 0;
    if (header.code == static_cast<platform::UINT>(platform::ReportNotifyDoubleClick))
    {
        // The high bit tells that Ctrl is down; the low bit is the toggle state and must be masked
        // out.
        OnDoubleClick((platform::GetKeyState(platform::VK_CONTROL) & 0x8000) != 0);
        return true;
    }
    if (header.code == static_cast<platform::UINT>(platform::ReportNotifyBeginDrag))
    {
        OnBeginDrag();
        return true;
    }
    return false;
}
