/*
 * Turns requests to group questions into break bits: a question with GroupBreakBit set starts a
 * new run, and RebuildQuestionGroups derives the group table from those bits and the question
 * order. The automatic mode, the selection command and the creation of new questions set the bits
 * first and rebuild afterwards, so a group index must be looked up after the rebuild. A selection
 * is checked before anything changes, then grouped, named from its labels and handed to the group
 * editor if one is installed. The view refresh and the editor are optional callbacks in the shared
 * DesignerState.
 */
#include "analysis/design/model/GroupEdits.h"

#include "analysis/design/model/DesignerPrompts.h"
#include "analysis/design/model/DesignerState.h"
#include "analysis/design/model/Groups.h"
#include "analysis/design/model/StructuralEdits.h"
#include "analysis/design/model/TypeGroups.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/shell/texts/ScreenTexts.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace quorin
{

namespace
{

// Types whose NbModalites must agree within a group. Type 4 is left out, so its NbModalites is not
// compared.
bool IsClosedGroupType(int type) { return type == 1 || type == 2 || type == 3 || type == 5; }

// Without a runtime entry the part is -1, so two such neighbours count as being in the same part.
int PartOf(const SurveyDocument& doc, int q)
{
    return static_cast<std::size_t>(q) < doc.runtime.size() ? doc.runtime[static_cast<std::size_t>(q)].partIndex : -1;
}

int DateKindOf(const SurveyDocument& doc, int q)
{
    return static_cast<std::size_t>(q) < doc.runtime.size() ? doc.runtime[static_cast<std::size_t>(q)].dateFormatKind : 0;
}

// Whether question q starts another run than q - 1 in the automatic grouping.
bool BreaksFromPrevious(const SurveyDocument& doc, int q)
{
    // Reads question q - 1, so q must be at least 1; the caller settles question 0 before calling.
    const QuestionRecord& r = doc.Question(q);
    const QuestionRecord& before = doc.Question(q - 1);
    const int dateKind = DateKindOf(doc, q);
    // Types 6 and 7 break every time and so stay alone, type 8 does so only for four date kinds.
    // Two type 1 questions with 5 and 4 categories are split, while two of type 4 are not.
    return PartOf(doc, q) != PartOf(doc, q - 1) || r.Type != before.Type || r.Type == 7 || r.Type == 6 ||
           (r.Type == 8 && (dateKind == 0 || dateKind == 1 || dateKind == 2 || dateKind == 5)) ||
           (IsClosedGroupType(r.Type) && r.NbModalites != before.NbModalites);
}

void SetBreak(QuestionRecord& r, bool on)
{
    r.Attributs = on ? r.Attributs | GroupBreakBit : r.Attributs & ~GroupBreakBit;
}

bool HasWordCharacter(const std::string& text)
{
    // The unsigned char matters: std::isalnum is undefined for negative values, which accented
    // bytes would give where char is signed. Those bytes count as letters whatever the locale.
    for (unsigned char c : text)
        if (std::isalnum(c) || c >= 0x80 || c == '_')
            return true;
    return false;
}

std::string Trimmed(std::string text)
{
    // On blanks alone the first erase empties the text; the second then gets npos + 1, which wraps
    // to 0 and is still a valid position.
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The non-empty tab-separated pieces of a member line.
std::vector<std::string> LinePieces(const std::string& line)
{
    std::vector<std::string> pieces;
    // The bound is <= so that an empty last piece is passed over in the loop; start then becomes
    // size + 1 and ends it. Runs of tabs yield no empty pieces, so "A", three tabs and "B" give
    // two pieces.
    for (std::size_t start = 0; start <= line.size();)
    {
        std::size_t end = line.find('\t', start);
        if (end == std::string::npos)
            end = line.size();
        if (end > start)
            pieces.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

// The three trimmed parts of a label split at its first two ':'.
std::array<std::string, 3> LabelThirds(const std::string& label)
{
    std::array<std::string, 3> parts;
    std::size_t start = 0;
    for (int k = 0; k < 3; k++)
    {
        // The last part takes the whole rest, further colons included: "A : B : C : D" gives "A",
        // "B" and "C : D". Parts that are absent stay empty.
        const std::size_t colon = k < 2 ? label.find(':', start) : std::string::npos;
        parts[static_cast<std::size_t>(k)] = Trimmed(label.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos)
            break;
        start = colon + 1;
    }
    return parts;
}

// The title and the columns a new group takes from its members' labels.
void NameGroupFromLabels(SurveyDocument& doc, grouperec& group)
{
    const int first = group.Criteres[0];
    const auto head = LabelThirds(doc.Question(first).Libelle.Get());
    const bool numeric = group.Type == NumericGroupKind;
    // compared is the index of the label part that names the row: 1 when part 0 is a common title,
    // 0 when the labels have no title. A numeric label of only two parts is ambiguous, so its
    // first part counts as a title only if all members share it.
    int compared = head[1].empty() ? 0 : 1;
    if (compared == 1 && head[2].empty() && numeric)
        for (int k = 1; k < group.NbCriteres; k++)
            if (LabelThirds(doc.Question(group.Criteres[static_cast<std::size_t>(k)]).Libelle.Get())[0] != head[0])
                compared = 0;
    if (compared == 1)
        group.Libelle.Set(head[0].c_str());
    // The leading members with the same row name make up the first row, so their number is the
    // column count. With "Ligne 1 : Colonne 1", "Ligne 1 : Colonne 2", "Ligne 2 : Colonne 1", the
    // first parts differ, compared is 0 and same stops at 2.
    int same = 0;
    while (same < group.NbCriteres &&
           LabelThirds(doc.Question(group.Criteres[static_cast<std::size_t>(same)]).Libelle.Get())
                   [static_cast<std::size_t>(compared)] == head[static_cast<std::size_t>(compared)])
        same++;
    if (!numeric)
        return;
    group.NbColonnes = std::clamp(same, 1, MaxGroupColumns);
    // The column name is the part after the row name. compared is at most 1, so the index stays
    // within the three parts.
    for (int k = 0; k < group.NbColonnes; k++)
    {
        const auto parts = LabelThirds(doc.Question(group.Criteres[static_cast<std::size_t>(k)]).Libelle.Get());
        group.NomColonne[static_cast<std::size_t>(k)].Set(parts[static_cast<std::size_t>(compared + 1)].substr(0, 40).c_str());
    }
}

} // namespace

void GroupQuestionsAutomatically(SurveyDocument& doc, int mode)
{
    if (mode == 0)
    {
        // With a break on every question no run reaches two members, so the rebuild makes no
        // group.
        for (int q = 0; q < doc.QuestionCount(); q++)
            SetBreak(doc.Question(q), true);
        RebuildQuestionGroups(doc);
        return;
    }
    if (!AskDesignerYesNo("Aucun groupe n'a encore été créé. Voulez-vous grouper automatiquement les questions de "
                          "même type ?"))
        return;
    // Both outcomes are written, so breaks left from an earlier grouping are cleared as well as
    // set.
    for (int q = 0; q < doc.QuestionCount(); q++)
        SetBreak(doc.Question(q), q == 0 || BreaksFromPrevious(doc, q));
    doc.modified = true;
    RebuildQuestionGroups(doc);
    DesignerState& d = Designer();
    if (d.refreshView)
        d.refreshView();
    if (!doc.questionnaire.groups.empty() && d.neighbours.editGroupLoop)
        d.neighbours.editGroupLoop(0);
}

int CheckQuestionsGroupable(const SurveyDocument& doc, int i, int j)
{
    const QuestionRecord& a = doc.Question(i);
    const QuestionRecord& b = doc.Question(j);
    if (a.Type != 1 && a.Type != 2 && a.Type != 4 && a.Type != 5)
        return 1;
    if (b.Type != a.Type || (a.Type == 4 && a.TypeNombre != b.TypeNombre))
        return 4;
    if (IsClosedGroupType(a.Type) && a.NbModalites != b.NbModalites)
        return 5;
    // j - i is one less than the number of members, so equality already means one too many.
    if (j - i >= MaxGroupMembers)
        return 6;
    return 0;
}

namespace
{

const char* RefusalReason(int reason)
{
    const char* why = nullptr;
    switch (reason)
    {
    case -1: why = "les questions doivent être dans la même partie."; break;
    case 1: why = "les questions doivent être fermées ou numériques."; break;
    case 2: why = "les questions doivent être consécutives."; break;
    case 4: why = "les questions doivent être de même type."; break;
    case 5: why = "les questions doivent avoir les mêmes modalités."; break;
    case 6: why = "un groupe contient au maximum 255 questions."; break;
    default: break;
    }
    return why;
}

} // namespace

std::string GroupRefusalText(int reason)
{
    const char* why = RefusalReason(reason);
    return why ? FrenchText("Impossible de grouper : ") + FrenchText(why) : "";
}

int GroupSelectionCommand(SurveyDocument& doc)
{
    const DesignerState& d = Designer();
    int firstRow = -1, lastRow = -1, reason = 0;
    for (int r = 0; r < RowCount(); r++)
        if (IsRowSelected(r))
        {
            // A title row decides the outcome at once, since the loops below run only while reason
            // is 0.
            if (IsPartTitleRow(r))
                reason = -1;
            firstRow = firstRow < 0 ? r : firstRow;
            lastRow = r;
        }
    // An empty selection returns 2 like a gap does, but shows no message.
    if (firstRow < 0)
        return 2;
    for (int r = firstRow; r <= lastRow && reason == 0; r++)
        if (!IsRowSelected(r))
            reason = 2;
    const int first = d.rows[static_cast<std::size_t>(firstRow)].index;
    // Each row is compared with the first one, not with its neighbour. The first is also compared
    // with itself, which tests whether its type can be grouped at all.
    for (int r = firstRow; r <= lastRow && reason == 0; r++)
        reason = CheckQuestionsGroupable(doc, first, d.rows[static_cast<std::size_t>(r)].index);
    if (reason != 0)
    {
        if (const char* why = RefusalReason(reason))
            ShowDesignerMessage("Impossible de grouper : #", {TranslateScreenText(FrenchText(why))});
        return reason;
    }
    GroupSelectedQuestions(doc, first, d.rows[static_cast<std::size_t>(lastRow)].index);
    return 0;
}

void GroupSelectedQuestions(SurveyDocument& doc, int first, int last)
{
    const DesignerState& d = Designer();
    // Kept so that cancelling the editor puts the questions back as they were.
    if (d.neighbours.editGroupLoop)
        SaveGroupsForEdit(doc);
    for (int q = first; q <= last; q++)
        SetBreak(doc.Question(q), q == first);
    // Closes the group, otherwise a similar question right after the selection would be drawn into
    // it.
    if (last + 1 < doc.QuestionCount())
        SetBreak(doc.Question(last + 1), true);
    // A closed question carrying this bit cannot continue a run, so the last member would be left
    // out. For earlier members the rebuild clears the bit itself, because the question after them
    // is not of type 6.
    doc.Question(last).Attributs &= ~OtherSpecifyBit;
    doc.modified = true;
    RebuildQuestionGroups(doc);
    const int group = GetGroupIndex(doc, first);
    // The rebuild applies its own rules, such as equal MaxReponses for closed questions, so a
    // selection that passed the checks can still end up without a group.
    if (group < 0)
    {
        RestoreGroupsAfterEdit(doc, false);
        return;
    }
    NameGroupFromLabels(doc, doc.questionnaire.groups[static_cast<std::size_t>(group)]);
    if (d.refreshView)
        d.refreshView();
    if (!d.neighbours.editGroupLoop)
    {
        doc.questionnaire.GroupesActifs = 1;
        return;
    }
    d.neighbours.editGroupLoop(group);
    // Looked up again because the group may be gone once the editor returns; groups are switched
    // on only if the first question still belongs to one.
    if (!doc.questionnaire.groups.empty() && GetGroupIndex(doc, first) >= 0)
        doc.questionnaire.GroupesActifs = 1;
}

std::vector<std::string> NewGroupLines(const SurveyDocument& doc, const NewGroupShape& shape)
{
    const int n = doc.QuestionCount();
    std::vector<std::string> lines;
    const std::string question = FrenchText("Question");
    // A battery line has a blank where the name goes, which makes CreateGroupQuestions reuse the
    // label. In a grid of 3 columns, row 2 and column 1 are i = 1 and j = 0, which gives the name
    // Question4.
    if (shape.battery)
        for (int k = 0; k < shape.rows; k++)
            lines.push_back(question + " " + std::to_string(n + k + 1) + "\t\t\t ");
    else if (shape.columns <= 1)
        for (int k = 0; k < shape.rows; k++)
        {
            const std::string name = question + " " + std::to_string(n + k + 1);
            lines.push_back(name + "\t\t\t" + name);
        }
    else
        for (int i = 0; i < shape.rows; i++)
            for (int j = 0; j < shape.columns; j++)
                lines.push_back(FrenchText("Ligne") + " " + std::to_string(i + 1) + " : " + FrenchText("Colonne") + " " +
                                std::to_string(j + 1) + "\t\t\t" + question + std::to_string(i * shape.columns + j + 1));
    return lines;
}

int CreateGroupQuestions(SurveyDocument& doc, const QuestionRecord& model, const std::vector<std::string>& lines)
{
    int made = 0;
    for (const std::string& line : lines)
    {
        const std::vector<std::string> pieces = LinePieces(line);
        const std::string label = Trimmed(pieces.empty() ? "" : pieces[0]);
        // A second piece without any letter, digit or underscore is no usable name, so the label
        // stands in for it.
        const std::string name = pieces.size() > 1 && HasWordCharacter(pieces[1]) ? Trimmed(pieces[1]) : label;
        // The template is filled afresh for each line, so the label, name and break bit of one
        // line do not carry over to the next.
        CopyQuestion(model, doc.questionTemplate);
        doc.questionTemplate.Libelle.Set(label.substr(0, 511).c_str());
        doc.questionTemplate.Variable.Set(name.substr(0, 40).c_str());
        doc.questionTemplate.index = -1;
        MakeQuestionNameUnique(doc, doc.questionTemplate);
        // The break on the first question keeps the new group from joining a similar question
        // already at the end.
        SetBreak(doc.questionTemplate, made == 0);
        // A failed append stops the loop but keeps the questions already made, which are still
        // grouped below.
        if (AppendQuestion(doc) != 1)
            break;
        made++;
    }
    if (made > 0)
    {
        doc.modified = true;
        RebuildQuestionGroups(doc);
    }
    return made;
}

} // namespace quorin
