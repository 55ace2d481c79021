/*
 * Lays out a survey for a word processor by sending a QuestionnaireLayoutTarget texts and macro
 * calls. WriteQuestionnaireToWordProcessor reads the settings, opens the target, sends styles,
 * page header, title and comment, then walks the rows in order, passing part rows to
 * ExportPartTitle and question rows to ExportQuestion. While groups are active, a group is written
 * in full at its first question and skipped at the rest. The sending methods call Clip and then
 * Macro, an order that matters because a macro works on the text copied before it.
 */
#include "analysis/design/export/QuestionnaireLayout.h"

#include "analysis/design/export/LayoutTarget.h"
#include "analysis/design/export/QuestionnaireText.h"
#include "analysis/design/model/Groups.h"
#include "analysis/design/view/QuestionLine.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/shell/progress/WaitDialog.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/util/NumberFormat.h"

#include <algorithm>
#include <cstdio>

namespace quorin
{

namespace
{

constexpr const char* LineEnd = "\r\n";
constexpr int LayoutWaitText = 12136;
constexpr int FlushEveryRows = 5;
// The markers the questionnaire macros draw as boxes (code-page bytes).
constexpr const char* RoundBox = "~~";
constexpr const char* SquareBox = "\xA4\xA4";
constexpr const char* PlainRoundBox = "\xA7\xA7";
constexpr const char* PlainSquareBox = "\xB5\xB5";

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string Call(const char* name, std::initializer_list<int> arguments)
{
    // Call("qw_entete", {1, 0, 0}) gives "qw_entete(1,0,0)"; Macro adds the prefix and the
    // brackets.
    std::string out = std::string(name) + "(";
    bool first = true;
    for (const int a : arguments)
    {
        out += (first ? "" : ",") + std::to_string(a);
        first = false;
    }
    return out + ")";
}

} // namespace

std::string QuestionnaireLayout::QuestionLabelText(int q) const
{
    const char* label = doc.Question(q).Libelle.Get();
    return settings.numberGroups != 0 ? std::to_string(q + 1) + ". " + label : std::string(label);
}

std::string QuestionnaireLayout::GroupTitleText(int q) const
{
    const int g = GetGroupIndex(doc, q);
    const std::string title =
        g >= 0 && g < static_cast<int>(doc.questionnaire.groups.size())
            ? doc.questionnaire.groups[static_cast<std::size_t>(g)].Libelle.Get()
            : "";
    // The run is taken as at least 1 so that last does not fall before q. With q = 4 and a run of
    // 3, last is 6 and a numbered title starts with "5-7. ".
    const int last = q + std::max(1, CountGroupRun(doc, q)) - 1;
    const std::string text =
        settings.numberGroups != 0 ? std::to_string(q + 1) + "-" + std::to_string(last + 1) + ". " + title : title;
    // An untitled, unnumbered group yields a space, so that qw_libelle still gets a text to work
    // on.
    return text.empty() ? " " : text;
}

std::string QuestionnaireLayout::CategoryText(int q, int k) const
{
    const QuestionRecord& r = doc.Question(q);
    const std::string label = GetListItemLabel(r.Modalites.Get(), k);
    // Type 3 categories are numbered whatever the setting.
    if (settings.numberCategories == 0 && r.Type != 3)
        return label;
    char number[16];
    // Numbers are padded to two places once there are ten categories or more, so that they line
    // up: category 3 of 12 gives " 3. ".
    std::snprintf(number, sizeof number, "%*d. ", r.NbModalites >= 10 ? 2 : 1, k);
    return number + label;
}

std::string QuestionnaireLayout::GroupCategoryHeader(int q, int k) const
{
    // With numbered groups the column heads are bare numbers, which the legend sent by
    // SendClosedGroup explains.
    return settings.numberGroups != 0 ? std::to_string(k) : GetListItemLabel(doc.Question(q).Modalites.Get(), k);
}

std::string QuestionnaireLayout::BoxMarker(int q) const
{
    const int type = doc.Question(q).Type;
    // Type 3 gets no box: its answers go into the strip that SendCategories sends after the
    // categories.
    if (settings.boxKind == 0 || type == 3)
        return "";
    const bool square = settings.boxKind == 2 || (settings.boxKind != 1 && type == 2);
    if (settings.shadedBoxes == 0)
        return square ? PlainSquareBox : PlainRoundBox;
    return square ? SquareBox : RoundBox;
}

int QuestionnaireLayout::CategoryColumns(int longest) const
{
    // longest is the length in bytes of the longest category text, its number included and the box
    // marker left out. More than one column needs settings.columns to be 2 and an alignment other
    // than "one column": a longest of 12 then gives 3, and 24 gives 1.
    if (settings.categoryAlignment == 2 || settings.columns != 2)
        return 1;
    if (longest > 23)
        return 1;
    if (longest >= 17)
        return 2;
    if (longest >= 10)
        return 3;
    if (longest >= 6)
        return 4;
    return 5;
}

void QuestionnaireLayout::Macro(const std::string& call) { target.Execute("[QuestionnaireQuorin." + call + "]"); }

void QuestionnaireLayout::Clip(const std::string& text) const { target.CopyText(text); }

void QuestionnaireLayout::SendStyles()
{
    const auto& f = settings.fonts;
    struct Style
    {
        const std::string& font;
        int size;
        int style;
        int last;
    };
    const Style styles[] = {
        {f[HeaderFont].name, f[HeaderFont].size, f[HeaderFont].style, 0},
        {f[TitleFont].name, f[TitleFont].size, f[TitleFont].style, 2},
        {f[CommentFont].name, f[CommentFont].size, f[CommentFont].style, 0},
        {f[LabelsFont].name, f[LabelsFont].size, f[LabelsFont].style, 0},
        {f[CategoriesFont].name, f[CategoriesFont].size, f[CategoriesFont].style, 0},
        {f[InstructionsFont].name, f[InstructionsFont].size, f[InstructionsFont].style, 0},
    };
    // The order of the table fixes the style numbers 1 to 6. Styles 7 to 9 below are mixtures: 8,
    // for instance, takes the title's face at the size and style of the labels.
    int n = 1;
    for (const Style& s : styles)
        Macro("qw_style(" + std::to_string(n++) + "," + Quoted(s.font) + "," + std::to_string(Scaled(s.size)) + "," +
              std::to_string(s.style) + "," + std::to_string(s.last) + ")");
    Macro("qw_style(7," + Quoted("Courier New") + "," + std::to_string(Scaled(f[LabelsFont].size)) + ",0," +
          std::to_string(settings.entryAlignment) + ")");
    Macro("qw_style(8," + Quoted(f[TitleFont].name) + "," + std::to_string(Scaled(f[LabelsFont].size)) + "," +
          std::to_string(f[LabelsFont].style) + ",0)");
    Macro("qw_style(9," + Quoted(f[CommentFont].name) + "," + std::to_string(Scaled(f[CategoriesFont].size)) + "," +
          std::to_string(f[CategoriesFont].style) + ",0)");
}

void QuestionnaireLayout::ExportPartTitle(int part)
{
    if (part < 0 || part >= static_cast<int>(doc.questionnaire.parts.size()))
        return;
    const titrerec& p = doc.questionnaire.parts[static_cast<std::size_t>(part)];
    if (!p.Libelle.IsEmpty())
    {
        Clip(p.Libelle.Get());
        Macro("qw_titrepartie()");
    }
    if (!p.Consigne.IsEmpty())
    {
        Clip(p.Consigne.Get());
        Macro("qw_consignepartie()");
    }
}

void QuestionnaireLayout::SendCategories(int q)
{
    const QuestionRecord& r = doc.Question(q);
    std::string items;
    int longest = 0;
    for (int k = 1; k <= r.NbModalites; k++)
    {
        items += (k > 1 ? "\t" : "") + BoxMarker(q) + " " + CategoryText(q, k);
        longest = std::max(longest, static_cast<int>(CategoryText(q, k).size()));
    }
    Clip(items);
    Macro(Call("qw_modalites", {CategoryColumns(longest)}));
    if (r.Type != 3)
        return;
    // One cell per allowed answer: MaxReponses = 3 gives "|__|__|__|".
    std::string ranks;
    for (int i = 0; i < r.MaxReponses; i++)
        ranks += "|__";
    Clip(ranks + "|");
    Macro("qw_ordonnee()");
}

void QuestionnaireLayout::ExportQuestion(int q)
{
    if (doc.questionnaire.GroupesActifs != 0)
    {
        // Position 0 is the first question of a group and brings out the whole group; a later one
        // has already been covered by it, so nothing is sent. A negative position falls through to
        // the layout of a single question.
        const int position = GetGroupPosition(doc, q);
        if (position == 0)
        {
            ExportQuestionGroup(q);
            Clip(std::string(" ") + LineEnd + " ");
            Macro(Call("qw_suivante", {1}));
            return;
        }
        if (position > 0)
            return;
    }
    const QuestionRecord& r = doc.Question(q);
    Clip(QuestionLabelText(q) + LineEnd);
    Macro("qw_libelle()");
    if (IsClosedType(r.Type))
        SendCategories(q);
    else if (r.Type == 4 || r.Type == 7 || r.Type == 8)
    {
        Clip(std::string(r.Type == 8 ? "___/___/______" : "______________") + LineEnd);
        Macro("qw_codeounum()");
    }
    else if (r.Type == 6)
    {
        // The line shortens as columns are added: 69 underscores for one column, 34 for two, 16
        // for four. settings.columns must not be 0 here.
        const std::string line(static_cast<std::size_t>(std::max(0, 70 / settings.columns - 1)), '_');
        for (int i = 0; i < r.NbLignes; i++)
        {
            Clip(line);
            Macro("qw_codeounum()");
        }
    }
    if (settings.exportInstructions != 0 && !r.Consigne.IsEmpty())
    {
        Clip(LineEnd + std::string(r.Consigne.Get()));
        Macro("qw_consigne()");
    }
    Macro(Call("qw_suivante", {1}));
}

void QuestionnaireLayout::SendNumericGroup(int q, int last)
{
    const grouperec& group = doc.questionnaire.groups[static_cast<std::size_t>(GetGroupIndex(doc, q))];
    const int columns = std::clamp(group.NbColonnes, 1, static_cast<int>(group.NomColonne.size()));
    // Rounds up so that an incomplete last row is kept: 7 questions in 3 columns give 6 / 3 + 1 =
    // 3 rows. The first question of a row therefore never lies beyond last.
    const int rows = (last - q) / columns + 1;
    std::string text;
    if (columns > 1)
    {
        for (int c = 0; c < columns; c++)
            text += std::string("\t") + group.NomColonne[static_cast<std::size_t>(c)].Get();
        text += LineEnd;
    }
    for (int row = 0; row < rows; row++)
    {
        const int first = q + row * columns;
        text += SplitQuestionLabel(doc, first, doc.Question(first).Libelle.Get()).item;
        for (int c = 0; c < columns; c++)
            text += "\t________";
        text += LineEnd;
    }
    Clip(text);
    Macro(Call("qw_groupe", {1}));
}

void QuestionnaireLayout::SendClosedGroup(int q, int last)
{
    const QuestionRecord& r = doc.Question(q);
    if (settings.numberGroups != 0)
    {
        std::string legend;
        for (int k = 1; k <= r.NbModalites; k++)
            legend += std::to_string(k) + " : " + GetListItemLabel(r.Modalites.Get(), k) + ", ";
        // Removes the final ", ". The size test covers a question without categories, where the
        // subtraction would wrap around.
        if (legend.size() >= 2)
            legend.resize(legend.size() - 2);
        Clip(legend);
        Macro("qw_consigne()");
    }
    std::string table;
    for (int k = 1; k <= r.NbModalites; k++)
        table += "\t" + GroupCategoryHeader(q, k);
    table += LineEnd;
    for (int p = q; p <= last; p++)
    {
        table += SplitQuestionLabel(doc, p, doc.Question(p).Libelle.Get()).item;
        // The column heads come from the group's first question, but the boxes on a row follow
        // that row's own category count.
        for (int k = 1; k <= doc.Question(p).NbModalites; k++)
            table += "\t" + BoxMarker(p);
        table += LineEnd;
    }
    Clip(table);
    Macro(Call("qw_groupe", {0}));
}

void QuestionnaireLayout::ExportQuestionGroup(int q)
{
    // Capped at the survey's last question, so that a run reaching past the end does not index
    // beyond it.
    const int last = std::min(doc.QuestionCount() - 1, q + std::max(1, CountGroupRun(doc, q)) - 1);
    Clip(GroupTitleText(q));
    Macro("qw_libelle()");
    if (GetGroupFamily(doc, q) == NumericGroupKind && GetGroupIndex(doc, q) < static_cast<int>(doc.questionnaire.groups.size()))
        SendNumericGroup(q, last);
    else
        SendClosedGroup(q, last);
}

double WordFontRatio()
{
    const std::string text = ReadIniString("TRAITEMENTDETEXTES", "RATIOPOLICEWORD", "1", QuorinIni());
    return ParseNumberText(text.c_str());
}

int WriteQuestionnaireToWordProcessor(SurveyDocument& doc, QuestionnaireLayoutTarget& target)
{
    // This refers to the shared held settings, not to a copy, so they must not be reread while the
    // export runs.
    const PrintSettings& settings = ReadPrintSettings(doc.surveyFileName);
    const std::vector<QuestionRow> rows = QuestionnaireRowsInOrder(doc);
    const int rowCount = static_cast<int>(rows.size());
    ShowWaitCursor();
    OpenWaitDialog(LayoutWaitText, rowCount);
    StepWaitDialog(0, rowCount);
    // The exits below all go through finish, so the wait dialog is closed, the cursor restored and
    // the target ended even when Begin has refused.
    const auto finish = [&target] {
        CloseWaitDialog();
        RestoreCursor();
        return target.End();
    };
    if (!target.Begin(doc))
        return finish();
    QuestionnaireLayout layout(doc, settings, WordFontRatio(), target);
    layout.SendStyles();
    layout.Clip(settings.headerLine);
    layout.Macro(Call("qw_entete", {1, 0, 0}));
    const QuestionnaireDescription& header = doc.questionnaire;
    if (!header.Titre.IsEmpty())
    {
        layout.Clip(header.Titre.Get() + std::string(LineEnd));
        layout.Macro("qw_titre()");
    }
    if (!header.Commentaire.IsEmpty())
    {
        layout.Clip(header.Commentaire.Get() + std::string(LineEnd));
        layout.Macro("qw_commentaire()");
    }
    layout.Macro(Call("qw_colonnes", {settings.columns}));
    for (int i = 0; i < rowCount; i++)
    {
        const QuestionRow& row = rows[static_cast<std::size_t>(i)];
        if (row.kind == PartRowKind)
            layout.ExportPartTitle(row.index);
        else if (row.index >= 0 && row.index < doc.QuestionCount())
            layout.ExportQuestion(row.index);
        (void)StepWaitDialog(i + 1, rowCount);
        // Tested after each row: a broken link skips the remaining rows and qw_terminer.
        if (target.IsLinkBroken())
            return finish();
        // Flushes after rows 0, 5, 10 and so on; the flush after the loop covers what is left.
        if (i % FlushEveryRows == 0)
            target.Flush();
    }
    layout.Macro("qw_terminer()");
    target.Flush();
    return finish();
}

} // namespace quorin
