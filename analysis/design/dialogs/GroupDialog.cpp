/*
 * Creates and edits groups of questions, either batteries of scales sharing one category list or
 * tables of numbers laid out in columns. For a new group, a first dialog picks the shape; the main
 * dialog then works on a list box whose lines hold a label and a name separated by a tab, and
 * leaves the questions alone until the lines pass the checks. Confirming writes the questions at
 * once, but leaves title, short name, kind and columns in a shared result. EditGroupLoop puts that
 * result into the group record after rebuilding the groups, and reopens the dialog for Previous
 * and Next. Group limits are carried by a break bit on the questions.
 */
#include "analysis/design/dialogs/GroupDialog.h"

#include "analysis/design/dialogs/CategoryDialogs.h"
#include "analysis/design/model/DesignerPrompts.h"
#include "analysis/design/model/DesignerState.h"
#include "analysis/design/model/Groups.h"
#include "analysis/design/model/QuestionDefinition.h"
#include "analysis/design/model/QuestionRows.h"
#include "analysis/design/model/References.h"
#include "analysis/design/model/StructuralEdits.h"
#include "analysis/design/model/TypeGroups.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/DesignerServices.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/controls/Static.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cctype>

namespace quorin
{

namespace
{

using platform::HWND;

namespace G
{
// Undo, UndoAll, Previous and Next have the same values as the dialog results 3, 4, 14 and 15 that
// OpenGroupDialog and EditGroupLoop test as plain numbers, so these ids cannot be renumbered
// alone.
enum : int
{
    Undo = 3,
    UndoAll = 4,
    Add = 6,
    Title = 8,
    ShortName = 10,
    Remove = 11,
    Up = 12,
    Down = 13,
    Previous = 14,
    Next = 15,
    ErrorLine = 16,
    StepCount = 17,
    Kind = 18,
    CategoriesHint = 19,
    QuestionCount = 22,
    NamingHelp = 23,
    ColumnsLabel = 24,
    Scales = 50,
    Scores = 51,
    AdjustNames = 52,
    Members = 100,
    Label = 101,
    Name = 102,
    Categories = 201,
    Columns = 202,
};
} // namespace G

namespace S
{
// The two dialogs reuse the same numbers, 12 being Up in the main dialog and TableRows here; the
// namespaces keep the two sets apart.
enum : int
{
    NumericRadio = 11,
    TableRows = 12,
    TableColumns = 14,
    BatteryRadio = 21,
    BatteryRows = 22,
    ShapeNote = 30,
};
} // namespace S

struct GroupSession
{
    SurveyDocument* doc = nullptr;
    // Index of the group being edited; -1 stands for a group still to be created.
    int group = -1;
    // A question outside the document that carries the kind, categories and characteristics meant
    // for the members until the dialog is confirmed.
    QuestionRecord model;
    // Set once a line is added or removed; it locks Previous and Next, so that such a change has
    // to be confirmed with OK or cancelled.
    bool listChanged = false;
    // Makes the confirmation copy the first member's characteristics to the others with mask 7
    // instead of 5.
    bool characteristicsChanged = false;
    // True while the code itself fills the controls, so that the change notifications this causes
    // are not taken for typing.
    bool loading = false;
};

// Item 0 is the battery and item 1 the table of numbers, in the order GroupProc adds them.
bool IsNumericKind(HWND dialog) { return GetComboSelection(dialog, G::Kind) == 1; }

int FirstMember(const SurveyDocument& doc, int g)
{
    const grouperec& group = doc.questionnaire.groups[static_cast<std::size_t>(g)];
    return group.NbCriteres > 0 ? group.Criteres[0] : -1;
}

std::vector<std::string> MemberLines(HWND dialog)
{
    std::vector<std::string> lines;
    for (int k = 0; k < GetListCount(dialog, G::Members); k++)
    {
        std::string line;
        GetListItemText(dialog, G::Members, k, &line);
        lines.push_back(line);
    }
    return lines;
}

std::string TrimMemberText(std::string text)
{
    // On a text made only of blanks, find_first_not_of returns npos and the whole text is erased;
    // the next line then adds 1 to npos, which wraps to 0, and erases nothing more.
    text.erase(0, text.find_first_not_of(" \t"));
    text.erase(text.find_last_not_of(" \t") + 1);
    return text;
}

// The label and the name of a member line (the first two non-empty tab pieces).
std::pair<std::string, std::string> SplitMemberLine(const std::string& line)
{
    std::vector<std::string> pieces;
    for (std::size_t start = 0; start <= line.size();)
    {
        std::size_t end = line.find('\t', start);
        if (end == std::string::npos)
            end = line.size();
        // Empty pieces are dropped but blank ones are kept, so a line whose label is one space
        // still has its name in second place.
        if (end > start)
            pieces.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    const std::string label = TrimMemberText(pieces.empty() ? "" : pieces[0]);
    std::string name = pieces.size() > 1 ? TrimMemberText(pieces[1]) : "";
    // A name without a letter or digit falls back to the label: "Age \t " gives "Age" twice, while
    // "Age \t AGE" gives "Age" and "AGE". Bytes from 0x80 count as letters, so that accented names
    // pass.
    const bool word = std::any_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c >= 0x80; });
    return {label, word ? name : label};
}

// Starts the model afresh for a kind: type 4 for numbers, 5 for a battery, with a single answer.
// Whatever the model held before is lost, so it runs when the kind changes and not at each
// refresh.
void PrepareModel(GroupSession& s, bool numeric)
{
    s.model = *InitQuestion();
    s.model.Type = numeric ? 4 : 5;
    s.model.MaxReponses = 1;
}

// Derives what is shown and enabled from the session, the document and the controls themselves, so
// it can be called again after any command.
void UpdateGroupDialog(HWND dialog, GroupSession& s)
{
    const bool existing = s.group >= 0;
    const SurveyDocument& doc = *s.doc;
    const int count = static_cast<int>(doc.questionnaire.groups.size());
    (void)EnableDlgItemIf(dialog, G::Kind, !existing);
    // The Undo command indexes the groups with the session's group and makes no test of its own,
    // so it depends on this button being hidden for a new group.
    for (int id : {G::Previous, G::Next, G::Undo, G::UndoAll})
        (void)ShowDlgItemIf(dialog, id, existing);
    (void)EnableDlgItemIf(dialog, G::Previous, existing && s.group > 0 && !s.listChanged);
    (void)EnableDlgItemIf(dialog, G::Next, existing && s.group < count - 1 && !s.listChanged);
    // Confirming writes the lines back by position, so moving, adding or removing them once
    // answers exist would set a label over another question's answers.
    for (int id : {G::Add, G::Remove, G::Up, G::Down})
        (void)EnableDlgItemIf(dialog, id, !existing || doc.observationCount == 0);
    const bool numeric = IsNumericKind(dialog);
    // Item 0 of the list means one column.
    const int columns = GetComboSelection(dialog, G::Columns) + 1;
    for (int id : {G::Categories, G::StepCount, G::Scales, G::Scores, G::CategoriesHint})
        (void)ShowDlgItemIf(dialog, id, !numeric);
    for (int id : {G::Columns, G::ColumnsLabel})
        (void)ShowDlgItemIf(dialog, id, numeric);
    (void)ShowDlgItemIf(dialog, G::NamingHelp, numeric && columns >= 2);
    (void)ShowDlgItemIf(dialog, G::AdjustNames, numeric && columns >= 2);
    (void)SetEditReadOnly(dialog, G::Categories, doc.observationCount > 0 && doc.questionnaire.GetLanguageCount() > 0);
    const int lines = GetListCount(dialog, G::Members);
    SetDlgItemString(dialog, G::QuestionCount, FillPlaceholders(TranslateScreenText(FrenchText("# questions")),
                                                                {std::to_string(lines)}));
    std::string categories;
    (void)GetDlgItemString(dialog, G::Categories, &categories, MaxCategoriesLength + 1);
    SetDlgItemString(dialog, G::StepCount, FillPlaceholders(TranslateScreenText(FrenchText("# échelons")),
                                                            {std::to_string(CountCategoryPieces(categories))}));
}

void ShowGroupError(HWND dialog, const std::string& text)
{
    SetDlgItemString(dialog, G::ErrorLine, text);
    (void)ShowDlgItemIf(dialog, G::ErrorLine, !text.empty());
}

// Copies the selected line into the two fields. The loading flag matters here: setting the label
// raises a change notification, which would otherwise write the line back with the new label and
// the name still showing from the previous line.
void LoadSelectedLine(HWND dialog, GroupSession& s)
{
    const int k = GetListSelection(dialog, G::Members);
    if (k < 0)
        return;
    std::string line;
    GetListItemText(dialog, G::Members, k, &line);
    const auto [label, name] = SplitMemberLine(line);
    s.loading = true;
    SetDlgItemString(dialog, G::Label, label);
    // A line without a tab has no name of its own, so the field stays empty instead of showing the
    // label that SplitMemberLine falls back to.
    SetDlgItemString(dialog, G::Name, line.find('\t') == std::string::npos ? "" : name);
    (void)SetEditModified(dialog, G::Label, false);
    (void)SetEditModified(dialog, G::Name, false);
    s.loading = false;
}

void StoreTypedLine(HWND dialog, GroupSession& s)
{
    const int k = GetListSelection(dialog, G::Members);
    if (k < 0 || s.loading)
        return;
    std::string label, name;
    (void)GetDlgItemString(dialog, G::Label, &label, 512);
    (void)GetDlgItemString(dialog, G::Name, &name, 41);
    // The spaces around the tab keep both pieces non-empty for SplitMemberLine; with an empty
    // label and no space, the name would be read as the label. The line is then selected again
    // because the next keystroke finds its line through the selection.
    ReplaceListItem(dialog, G::Members, k, label + " \t " + name);
    (void)SetListSelection(dialog, G::Members, k);
}

void FillExistingGroup(HWND dialog, GroupSession& s)
{
    SurveyDocument& doc = *s.doc;
    const grouperec& group = doc.questionnaire.groups[static_cast<std::size_t>(s.group)];
    SetDlgItemString(dialog, G::Title, group.Libelle.Get());
    SetDlgItemString(dialog, G::ShortName, group.Nom.Get());
    const int first = FirstMember(doc, s.group);
    s.model = *InitQuestion();
    // The first member speaks for the whole group: its characteristics go into the model, and
    // further down its categories fill the field.
    if (first >= 0)
        CopyQuestionCharacteristics(doc.Question(first), s.model, 7);
    for (int k = 0; k < group.NbCriteres; k++)
    {
        const QuestionRecord& q = doc.Question(group.Criteres[static_cast<std::size_t>(k)]);
        (void)AddListString(dialog, G::Members, TrimMemberText(q.Libelle.Get()) + " \t " + q.Variable.Get());
    }
    const bool numeric = group.Type == NumericGroupKind;
    (void)SetComboSelection(dialog, G::Kind, numeric ? 1 : 0);
    if (numeric)
        (void)SetComboSelection(dialog, G::Columns, std::clamp(group.NbColonnes, 1, MaxGroupColumns) - 1);
    else if (first >= 0)
        SetDlgItemString(dialog, G::Categories, doc.Question(first).Modalites.Get());
}

void FillNewGroup(HWND dialog, GroupSession& s)
{
    const NewGroupShape& shape = NextGroupShape();
    PrepareModel(s, !shape.battery);
    for (const std::string& line : NewGroupLines(*s.doc, shape))
        (void)AddListString(dialog, G::Members, line);
    (void)SetComboSelection(dialog, G::Kind, shape.battery ? 0 : 1);
    (void)SetComboSelection(dialog, G::Columns, shape.battery ? 0 : std::clamp(shape.columns, 1, MaxGroupColumns) - 1);
    // The proposed title takes the next number, "Groupe 3" when the document has two groups.
    SetDlgItemString(dialog, G::Title, FillPlaceholders(TranslateScreenText(FrenchText("Groupe #")),
                                                        {std::to_string(s.doc->questionnaire.groups.size() + 1)}));
}

// The number of a line added: the questions there will be once the group
// has its lines (an existing group's members are counted as its lines).
int AddedLineNumber(HWND dialog, const GroupSession& s)
{
    const int lines = GetListCount(dialog, G::Members);
    int members = 0;
    if (s.group >= 0)
        members = s.doc->questionnaire.groups[static_cast<std::size_t>(s.group)].NbCriteres;
    // With 20 questions and a group of 4 members shown as 4 lines, the added line is 20 - 4 + 4 +
    // 1 = 21. For a new group with 3 lines it is 20 - 0 + 3 + 1 = 24.
    return s.doc->QuestionCount() - members + lines + 1;
}

// The group's rows selected in the view, the whole group in sight.
void SelectGroupRows(const SurveyDocument& doc, int g)
{
    if (g < 0 || g >= static_cast<int>(doc.questionnaire.groups.size()))
        return;
    const grouperec& group = doc.questionnaire.groups[static_cast<std::size_t>(g)];
    ClearSelection();
    // Goes from the last member to the first, so the first row of the group is the last one
    // selected.
    for (int k = group.NbCriteres - 1; k >= 0; k--)
        SelectRow(group.Criteres[static_cast<std::size_t>(k)], QuestionRowKind, 1);
}

// An existing group's rows selected in the view; for a new group, the last
// row in sight (where its questions will come).
void ShowGroupInView(const SurveyDocument& doc, int g)
{
    // The view's callbacks may be unset, hence the test before each call.
    DesignerState& d = Designer();
    if (g >= 0)
        SelectGroupRows(doc, g);
    else if (RowCount() > 0 && d.showRow)
        d.showRow(RowCount() - 1);
    if (d.refreshView)
        d.refreshView();
}

// Swaps the texts of two neighbouring lines and lets the selection follow. A step beyond either
// end does nothing. On confirmation the questions themselves keep their places; it is their labels
// and names that change.
void MoveLine(HWND dialog, GroupSession& s, int step)
{
    const int k = GetListSelection(dialog, G::Members);
    const int to = k + step;
    if (k < 0 || to < 0 || to >= GetListCount(dialog, G::Members))
        return;
    std::string a, b;
    GetListItemText(dialog, G::Members, k, &a);
    GetListItemText(dialog, G::Members, to, &b);
    ReplaceListItem(dialog, G::Members, k, b);
    ReplaceListItem(dialog, G::Members, to, a);
    (void)SetListSelection(dialog, G::Members, to);
    s.characteristicsChanged = true;
}

// Without observations the group takes as many questions as lines: new
// empty ones after its last member, or its last members deleted.
void ResizeGroup(SurveyDocument& doc, int first, int members, int wanted)
{
    if (wanted > members)
    {
        // The places are noted before the first insertion and the references remapped after the
        // last, so that references to questions that moved can be followed.
        NoteQuestionPlaces(doc);
        for (int k = members; k < wanted; k++)
        {
            // Takes the members to be consecutive: with first 5, 3 members and 5 wanted, the new
            // questions go in at 8 and 9. Clearing the break bit keeps a new question from
            // starting a group of its own.
            InsertQuestion(doc, first + k);
            doc.Question(first + k).Attributs &= ~GroupBreakBit;
        }
        RemapQuestionReferences(doc);
    }
    else if (wanted < members)
    {
        // The surplus questions are marked first and deleted in one call, so the indices stay
        // valid during the loop. With first 5, 4 members and 2 wanted, questions 7 and 8 go,
        // whichever lines were removed in the dialog, since the remaining texts are written back
        // by position.
        for (int k = wanted; k < members; k++)
            doc.Runtime(first + k).variableChangeState = 4;
        (void)DeleteMarkedQuestions(doc, false);
    }
    doc.modified = true;
}

// The member lines written back to the questions of an existing group.
void UpdateExistingGroup(GroupSession& s, const std::vector<std::string>& lines, bool numeric)
{
    SurveyDocument& doc = *s.doc;
    // A copy, because the member list is adjusted below to the resized group without touching the
    // record in the document; EditGroupLoop has the groups rebuilt afterwards.
    grouperec group = doc.questionnaire.groups[static_cast<std::size_t>(s.group)];
    const int first = FirstMember(doc, s.group);
    if (first < 0)
        return;
    const int wanted = static_cast<int>(lines.size());
    if (doc.observationCount == 0 && wanted != group.NbCriteres)
    {
        ResizeGroup(doc, first, group.NbCriteres, wanted);
        group.NbCriteres = wanted;
        for (int k = 0; k < wanted; k++)
            group.Criteres[static_cast<std::size_t>(k)] = first + k;
    }
    // In a battery, the categories and their count go to the first member before the loop, which
    // then copies the characteristics from it to the others.
    if (!numeric)
    {
        QuestionRecord& head = doc.Question(first);
        std::string text = s.model.Modalites.Get();
        int count = 0;
        (void)NormalizeCategoryLabels(text, &count);
        head.Modalites.Set(text.c_str());
        head.NbModalites = count;
        CopyQuestionCharacteristics(s.model, head, 2);
    }
    // Lines and members normally agree by now; the smaller count keeps both indices in range if
    // they do not.
    const int members = std::min<int>(group.NbCriteres, static_cast<int>(lines.size()));
    for (int i = 0; i < members; i++)
    {
        QuestionRecord& q = doc.Question(group.Criteres[static_cast<std::size_t>(i)]);
        const auto [label, name] = SplitMemberLine(lines[static_cast<std::size_t>(i)]);
        q.Libelle.Set(label.substr(0, 511).c_str());
        q.Variable.Set(name.substr(0, 40).c_str());
        MakeQuestionNameUnique(doc, q);
        if (i > 0)
            CopyQuestionCharacteristics(doc.Question(first), q, s.characteristicsChanged ? 7 : 5);
        // The break bit on the first member and its absence on the others are what delimit the
        // group when the groups are rebuilt.
        q.Attributs = i == 0 ? q.Attributs | GroupBreakBit : q.Attributs & ~GroupBreakBit;
    }
    // The question that follows must open a group of its own, or it would be taken into this one:
    // members 5 to 8 put the bit on question 9. A group at the end of the document has nothing to
    // close.
    const int after = group.Criteres[static_cast<std::size_t>(group.NbCriteres - 1)] + 1;
    if (after < doc.QuestionCount())
        doc.Question(after).Attributs |= GroupBreakBit;
    doc.modified = true;
}

// Label part k (0 before the first ':', 1 after it) of a member line, trimmed.
std::string LabelPart(const std::string& line, int k)
{
    const std::string label = SplitMemberLine(line).first;
    const std::size_t colon = label.find(':');
    // For "Paris : 2019", part 0 is "Paris" and part 1 is "2019". Without a colon, part 0 is the
    // whole label and part 1 is empty.
    if (k == 0)
        return TrimMemberText(label.substr(0, colon));
    return colon == std::string::npos ? "" : TrimMemberText(label.substr(colon + 1));
}

// Rewrites the labels of a table as "row : column", taking the column names from the lines of the
// first row and each row's heading from its first line. Names are left as they are, and nothing
// happens with fewer than two columns or an incomplete last row.
void AdjustRowAndColumnNames(HWND dialog, GroupSession& s)
{
    const int c = GetComboSelection(dialog, G::Columns) + 1;
    // The lines are read once at the start, so the headings come from the texts as they were
    // before any replacement.
    std::vector<std::string> lines = MemberLines(dialog);
    const int n = static_cast<int>(lines.size());
    if (c < 2 || n % c != 0)
        return;
    std::vector<std::string> columns;
    for (int j = 0; j < c; j++)
    {
        const std::string name = LabelPart(lines[static_cast<std::size_t>(j)], 1);
        // A cell of the first row without a column part gets a numbered name, "col2" for the
        // second column.
        columns.push_back(name.empty() ? "col" + std::to_string(j + 1) : name);
    }
    for (int i = 0; i < n; i++)
    {
        const std::string heading = LabelPart(lines[static_cast<std::size_t>(i / c * c)], 0);
        const std::string name = SplitMemberLine(lines[static_cast<std::size_t>(i)]).second;
        ReplaceListItem(dialog, G::Members, i, heading + " : " + columns[static_cast<std::size_t>(i % c)] + "\t" + name);
    }
    s.characteristicsChanged = true;
    LoadSelectedLine(dialog, s);
}

// Checks everything before touching the document. On an error it shows the message and returns
// false, and the dialog stays open with the questions unchanged.
bool ConfirmGroup(HWND dialog, GroupSession& s)
{
    const bool numeric = IsNumericKind(dialog);
    std::string title, shortName, categories;
    (void)GetDlgItemString(dialog, G::Title, &title, 512);
    (void)GetDlgItemString(dialog, G::ShortName, &shortName, 41);
    (void)GetDlgItemString(dialog, G::Categories, &categories, MaxCategoriesLength + 1);
    const int columns = GetComboSelection(dialog, G::Columns) + 1;
    const std::vector<std::string> lines = MemberLines(dialog);
    std::string error = CheckGroupLines(lines, title, numeric, columns);
    if (error.empty() && !numeric)
    {
        // CheckCategories works on a question, so the typed text goes into the model first;
        // UpdateExistingGroup later reads the categories from there. A code other than 0 is an
        // error.
        s.model.Modalites.Set(categories.c_str());
        if (const int code = CheckCategories(s.model, false))
            error = ValidationMessage(code);
    }
    if (!error.empty())
    {
        ShowGroupError(dialog, error);
        return false;
    }
    GroupEditResult& result = LastGroupEdit();
    result.title = title.substr(0, 511);
    // An empty short name is replaced by the title, cut to 40 characters.
    result.shortName = (shortName.empty() ? title : shortName).substr(0, 40);
    result.kind = numeric ? NumericGroupKind : ClosedGroupKind;
    result.columns = numeric ? columns : 1;
    if (s.group < 0)
    {
        s.model.Type = numeric ? 4 : 5;
        (void)CreateGroupQuestions(*s.doc, s.model, lines);
    }
    else
        UpdateExistingGroup(s, lines, numeric);
    return true;
}

// Commands that end in break go on to UpdateGroupDialog, while those that return 1 leave the
// buttons and counters as they are. Unknown ids return 0 for the default handling.
platform::INT_PTR OnGroupCommand(HWND dialog, GroupSession& s, int id, int code)
{
    if (s.loading)
        return 1;
    // The message of an earlier attempt goes away with the next command.
    ShowGroupError(dialog, "");
    switch (id)
    {
    // Previous and Next confirm like OK, so the current group is stored before the dialog moves to
    // another one.
    case platform::IDOK: case G::Previous: case G::Next:
        if (ConfirmGroup(dialog, s))
            platform::EndDialog(dialog, id);
        return 1;
    case platform::IDCANCEL: platform::EndDialog(dialog, platform::IDCANCEL); return 1;
    case G::Undo:
    {
        const grouperec& group = s.doc->questionnaire.groups[static_cast<std::size_t>(s.group)];
        // With a break bit on all its members, each question stands alone once the groups are
        // rebuilt. What was typed in the dialog is not stored.
        for (int k = 0; k < group.NbCriteres; k++)
            s.doc->Question(group.Criteres[static_cast<std::size_t>(k)]).Attributs |= GroupBreakBit;
        platform::EndDialog(dialog, 3);
        return 1;
    }
    case G::UndoAll: GroupQuestionsAutomatically(*s.doc, 0); platform::EndDialog(dialog, 4); return 1;
    case G::Add:
    {
        // The blank after the tab leaves the name to be typed; until then SplitMemberLine uses the
        // label as the name.
        const int k = AddListString(dialog, G::Members, PaperText("Question") + " " +
                                                            std::to_string(AddedLineNumber(dialog, s)) + " \t ");
        (void)SetListSelection(dialog, G::Members, k);
        s.listChanged = true;
        LoadSelectedLine(dialog, s);
        (void)FocusDlgItem(dialog, G::Label);
        break;
    }
    case G::Remove:
        // The last remaining line cannot be removed.
        if (GetListCount(dialog, G::Members) > 1 && GetListSelection(dialog, G::Members) >= 0)
        {
            (void)DeleteListItem(dialog, G::Members, GetListSelection(dialog, G::Members));
            s.listChanged = true;
        }
        break;
    case G::AdjustNames: AdjustRowAndColumnNames(dialog, s); break;
    case G::Columns:
        if (code != static_cast<int>(platform::CBN_SELCHANGE))
            return 1;
        break;
    case G::Up: MoveLine(dialog, s, -1); break;
    case G::Down: MoveLine(dialog, s, 1); break;
    case G::Members:
        if (code == static_cast<int>(platform::LBN_SELCHANGE))
            LoadSelectedLine(dialog, s);
        else if (code == static_cast<int>(platform::LBN_DBLCLK))
            (void)FocusDlgItem(dialog, G::Label);
        return 1;
    case G::Label: case G::Name:
        if (code == static_cast<int>(platform::EN_CHANGE))
            StoreTypedLine(dialog, s);
        return 1;
    case G::Kind:
        // The model is rebuilt for the new kind, but the categories field keeps its text, and
        // ConfirmGroup reads it again.
        if (code == static_cast<int>(platform::CBN_SELCHANGE))
            PrepareModel(s, IsNumericKind(dialog));
        break;
    case G::Scales: (void)OpenScalesDialog(*s.doc, dialog, G::Categories); s.characteristicsChanged = true; break;
    case G::Scores:
    {
        // The scores dialog works on the model, so the typed categories are stored and checked
        // there before it opens. A result other than 1 leaves the characteristics flag as it was.
        std::string categories;
        (void)GetDlgItemString(dialog, G::Categories, &categories, MaxCategoriesLength + 1);
        s.model.Modalites.Set(categories.c_str());
        if (const int failed = CheckCategories(s.model, false))
            ShowGroupError(dialog, ValidationMessage(failed));
        else if (OpenScoresDialog(s.model, false) == 1)
            s.characteristicsChanged = true;
        break;
    }
    case G::Categories:
        if (code == static_cast<int>(platform::EN_CHANGE))
            s.characteristicsChanged = true;
        break;
    default: return 0;
    }
    UpdateGroupDialog(dialog, s);
    return 1;
}

platform::INT_PTR GroupProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        auto& s = *reinterpret_cast<GroupSession*>(lParam);
        TranslateDialog(dialog);
        s.loading = true;
        AddComboString(dialog, G::Kind, TranslateScreenText(FrenchText("Batterie d'échelles")));
        AddComboString(dialog, G::Kind, TranslateScreenText(FrenchText("Tableau de nombres")));
        for (int c = 1; c <= MaxGroupColumns; c++)
            AddComboString(dialog, G::Columns, std::to_string(c));
        // Once answers exist, the hint tells the user to correct the categories question by
        // question, and the choice of a ready scale is disabled.
        if (s.doc->observationCount > 0)
        {
            SetDlgItemString(dialog, G::CategoriesHint, TranslateScreenText(FrenchText(
                "Des réponses ont été saisies. Rectifier les modalités question par question.")));
            DisableDlgItem(dialog, G::Scales);
        }
        if (s.group >= 0)
            FillExistingGroup(dialog, s);
        else
            FillNewGroup(dialog, s);
        (void)SetListSelection(dialog, G::Members, 0);
        // The flag is cleared before LoadSelectedLine, which sets it and clears it again for its
        // own use; calling that method during the filling would end the protection too early.
        s.loading = false;
        LoadSelectedLine(dialog, s);
        ShowGroupError(dialog, "");
        UpdateGroupDialog(dialog, s);
        ShowGroupInView(*s.doc, s.group);
        (void)FocusDlgItem(dialog, G::Title);
        return 1;
    }
    auto* s = reinterpret_cast<GroupSession*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (s == nullptr || message != platform::WM_COMMAND)
        return 0;
    return OnGroupCommand(dialog, *s, platform::LOWORD(wParam), platform::HIWORD(wParam));
}

// Leaves enabled the lists of the checked kind: rows alone for a battery, rows and columns for a
// table.
void EnableShapeLists(HWND dialog)
{
    const bool battery = IsDlgItemChecked(dialog, S::BatteryRadio) != 0;
    (void)EnableDlgItemIf(dialog, S::BatteryRows, battery);
    (void)EnableDlgItemIf(dialog, S::TableRows, !battery);
    (void)EnableDlgItemIf(dialog, S::TableColumns, !battery);
}

platform::INT_PTR NewGroupProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    // A reference to the shared shape, so the last confirmed choice is what the dialog proposes
    // the next time.
    NewGroupShape& shape = NextGroupShape();
    if (message == platform::WM_CTLCOLORSTATIC)
        return static_cast<platform::INT_PTR>(platform::ColourStaticsText(wParam, lParam, {S::ShapeNote}, GetPaletteColor(-1)));
    if (message == platform::WM_INITDIALOG)
    {
        TranslateDialog(dialog);
        for (int n = 1; n <= 50; n++)
        {
            AddComboString(dialog, S::BatteryRows, std::to_string(n));
            AddComboString(dialog, S::TableRows, std::to_string(n));
        }
        for (int n = 1; n <= MaxGroupColumns; n++)
            AddComboString(dialog, S::TableColumns, std::to_string(n));
        (void)CheckDlgItem(dialog, shape.battery ? S::BatteryRadio : S::NumericRadio, 1);
        (void)SetComboSelection(dialog, S::BatteryRows, (shape.battery ? shape.rows : 4) - 1);
        (void)SetComboSelection(dialog, S::TableRows, (shape.battery ? 4 : shape.rows) - 1);
        (void)SetComboSelection(dialog, S::TableColumns, (shape.battery ? 1 : shape.columns) - 1);
        EnableShapeLists(dialog);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    if (id == S::BatteryRadio || id == S::NumericRadio)
        EnableShapeLists(dialog);
    else if (id == platform::IDOK)
    {
        // The choice is built in a local and copied to the shared shape only when valid, so Cancel
        // or a refused OK leaves the former shape in place.
        NewGroupShape chosen;
        chosen.battery = IsDlgItemChecked(dialog, S::BatteryRadio) != 0;
        chosen.rows = (chosen.battery ? GetComboSelection(dialog, S::BatteryRows) : GetComboSelection(dialog, S::TableRows)) + 1;
        chosen.columns = chosen.battery ? 1 : GetComboSelection(dialog, S::TableColumns) + 1;
        // A group needs two questions: a table of 1 row and 1 column is refused, one of 1 row and
        // 2 columns is accepted. On refusal the dialog simply stays open.
        if (chosen.battery ? chosen.rows >= 2 : chosen.rows * chosen.columns >= 2)
        {
            shape = chosen;
            platform::EndDialog(dialog, platform::IDOK);
        }
    }
    else if (id == platform::IDCANCEL)
        platform::EndDialog(dialog, platform::IDCANCEL);
    return 1;
}

} // namespace

GroupEditResult& LastGroupEdit()
{
    // Holds the values of the last confirmation. Cancelling does not clear them, so they are to be
    // read only after a result that went through ConfirmGroup.
    static GroupEditResult result;
    return result;
}

NewGroupShape& NextGroupShape()
{
    static NewGroupShape shape;
    return shape;
}

// Returns the text of the first rule broken, or an empty string when all hold: at least two lines
// whose labels contain a letter or digit, a title that is not blank, and for a table complete
// rows, so that 7 lines in 3 columns are refused.
std::string CheckGroupLines(const std::vector<std::string>& lines, const std::string& title, bool numeric, int columns)
{
    bool words = lines.size() >= 2;
    for (const std::string& line : lines)
    {
        const std::string label = SplitMemberLine(line).first;
        words = words && std::any_of(label.begin(), label.end(), [](unsigned char c) { return std::isalnum(c) || c >= 0x80; });
    }
    if (!words)
        return FrenchText("Définir les questions du groupe.");
    if (TrimMemberText(title).empty())
        return FrenchText("Donner un titre au groupe.");
    if (numeric && (columns < 1 || lines.size() % static_cast<std::size_t>(columns) != 0))
        return FrenchText("Le nombre de colonnes est inadapté.");
    return "";
}

// Returns 1 for OK, 3 or 4 for an undone group or all groups undone, 14 or 15 for Previous or
// Next, and 2 for anything else, including a refusal before the dialog opens.
int OpenGroupDialog(SurveyDocument& doc, int g)
{
    if (g < 0 && doc.observationCount > 0)
    {
        ShowDesignerMessage("La création de groupes de questions ne peut plus se faire après le début de la saisie. "
                            "Créer les questions une à une.");
        return 2;
    }
    if (g >= static_cast<int>(doc.questionnaire.groups.size()))
        return 2;
    // Giving up the choice of shape gives up the whole creation.
    if (g < 0 && RunModalDialog(NewGroupTemplate, NewGroupProc) != platform::IDOK)
        return 2;
    GroupSession session;
    session.doc = &doc;
    session.group = g;
    const int end = static_cast<int>(RunModalDialog(GroupTemplate, GroupProc, reinterpret_cast<platform::LPARAM>(&session)));
    // Undoing the group also counts as confirmed, although the title and the other values then
    // come from an earlier confirmation.
    LastGroupEdit().confirmed = end == platform::IDOK || end == 3;
    return end == platform::IDOK || end == 3 || end == 4 || end == 14 || end == 15 ? end : 2;
}

void EditGroupLoop(SurveyDocument& doc, int g)
{
    DesignerState& d = Designer();
    int shown = -1;
    for (;;)
    {
        // The groups are saved before the dialog and restored after it, with the cancel case told
        // apart. The rebuild of the groups must follow, since the break bits may have changed, and
        // the row order comes after that.
        SaveGroupsForEdit(doc);
        const int end = OpenGroupDialog(doc, g);
        if (end != 2)
            doc.modified = true;
        RestoreGroupsAfterEdit(doc, end == 2);
        RebuildQuestionGroups(doc);
        RebuildRowOrder(doc);
        auto& groups = doc.questionnaire.groups;
        // A new group is looked up as the last one after the rebuild.
        const int concerned = g < 0 ? static_cast<int>(groups.size()) - 1 : g;
        // A group undone, or a new one given up, has no rows to show.
        shown = end == 3 || end == 4 || (g < 0 && end == 2) ? -1 : concerned;
        if ((end == 1 || end == 14 || end == 15) && concerned >= 0 && concerned < static_cast<int>(groups.size()))
        {
            grouperec& group = groups[static_cast<std::size_t>(concerned)];
            const GroupEditResult& result = LastGroupEdit();
            // The result goes into the record found after the rebuild, since ConfirmGroup itself
            // does not write the group's title, short name or kind.
            group.Nom.Set(result.shortName.c_str());
            group.Libelle.Set(result.title.c_str());
            group.Type = result.kind;
            if (result.kind == NumericGroupKind)
            {
                // The column count is set before the layout call, which receives the group.
                group.NbColonnes = result.columns;
                LayoutNumericGroupColumns(doc, group);
            }
            doc.questionnaire.GroupesActifs = 1;
            if (d.neighbours.refreshScoreFlags)
                d.neighbours.refreshScoreFlags();
        }
        // Previous and Next start from the group just edited: from group 2, Next reopens the
        // dialog on 3. The buttons are disabled at either end, which keeps the index in range.
        g = concerned;
        if (end == 14)
            g--;
        else if (end == 15)
            g++;
        else
            break;
    }
    if (shown >= 0)
        SelectGroupRows(doc, shown);
    if (d.refreshView)
        d.refreshView();
}

} // namespace quorin
