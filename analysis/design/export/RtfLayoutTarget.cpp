/*
 * Turns a stream of macro calls into an RTF file. Begin must come first: it clears the state and
 * asks for the path, and without a path the later calls do nothing. CopyText leaves a text in the
 * clipboard member, then Execute takes the call apart and Run uses that text for a paragraph, a
 * category list or a table in the document. A call it does not know marks the link as broken,
 * after which Execute ignores the rest. End saves the document and shows it.
 */
#include "analysis/design/export/RtfLayoutTarget.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/dialogs/FileDialogs.h"
#include "analysis/shell/transfer/WordProcessorLink.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace quorin
{

namespace
{

constexpr const char* ModulePrefix = "QuestionnaireQuorin.";

// The styles the macros use for each kind of text.
enum LayoutStyle : int
{
    HeaderStyle = 1,
    TitleStyle = 2,
    CommentStyle = 3,
    LabelStyle = 4,
    CategoryStyle = 5,
    InstructionStyle = 6,
    EntryStyle = 7,
    PartTitleStyle = 8,
    PartInstructionStyle = 9,
};

// Empty pieces are kept, so "a,,b" split at commas gives three parts and an empty text gives one
// empty part. The separator must not be empty, or the search would never move on.
std::vector<std::string> Split(const std::string& text, const std::string& separator)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + separator.size())
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

// Line ends inside the text stay. A trailing one left in place would become an extra empty row in
// AddGroupTable.
std::string WithoutLineEnds(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    while (!text.empty() && (text.front() == '\n' || text.front() == '\r'))
        text.erase(0, 1);
    return text;
}

bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

// The document is the user's, as a word processor's would be: it goes where
// the user says, proposed under the survey's name.
std::string ChooseLayoutPath(const SurveyDocument& doc)
{
    if (doc.surveyFileName.empty())
        return "";
    FileDialogState& dialogs = FileDialogs();
    // The dialog state is shared, so its title and filter are put back before either return below.
    const std::string savedTitle = dialogs.title;
    const std::string savedFilter = dialogs.filter;
    dialogs.title = "Inclure dans le rapport";
    dialogs.filter = "Fichiers RTF (*.rtf)|*.rtf|";
    std::string chosen = QuestionnaireLayoutPath(std::filesystem::path(doc.surveyFileName).filename().string());
    std::string folder = FolderOf(doc.surveyFileName);
    constexpr int LayoutSaveKind = -1; // a kind of its own: the title and filter above
    const bool ok = ChooseFileToSave(chosen, LayoutSaveKind, folder) == 1 && !chosen.empty();
    dialogs.title = savedTitle;
    dialogs.filter = savedFilter;
    if (!ok)
        return "";
    if (!std::filesystem::path(chosen).has_extension())
        chosen += ".rtf";
    return chosen;
}

} // namespace

std::string QuestionnaireLayoutPath(const std::string& questionnairePath)
{
    return WithExtension(questionnairePath, ".rtf");
}

bool RtfLayoutTarget::Begin(const SurveyDocument& doc)
{
    document = RtfDocument{};
    clipboard.clear();
    broken = false;
    path = ChooseLayoutPath(doc);
    begun = !path.empty();
    // Shaded and plain, round for one answer, square for several.
    document.DrawMarkerAs("~~", 0x25C9);
    document.DrawMarkerAs("\xA7\xA7", 0x25CB);
    document.DrawMarkerAs("\xA4\xA4", 0x25A3);
    document.DrawMarkerAs("\xB5\xB5", 0x2610);
    return begun;
}

void RtfLayoutTarget::Execute(const std::string& framedMacro)
{
    if (!begun || broken)
        return;
    std::string call = framedMacro;
    if (call.size() >= 2 && call.front() == '[' && call.back() == ']')
        call = call.substr(1, call.size() - 2);
    const std::size_t open = call.find('(');
    // An empty call fails the prefix test first, so back() is not reached on an empty string.
    if (!call.starts_with(ModulePrefix) || open == std::string::npos || call.back() != ')')
    {
        broken = true; // a call the module does not have
        return;
    }
    const std::size_t prefix = std::string(ModulePrefix).size();
    // "[QuestionnaireQuorin.qw_colonnes(2)]" runs as the name qw_colonnes with the arguments "2";
    // the length leaves out both parentheses.
    Run(call.substr(prefix, open - prefix), call.substr(open + 1, call.size() - open - 2));
}

void RtfLayoutTarget::DefineStyle(const std::string& arguments)
{
    // n,"font",size,style,last
    const std::size_t quote = arguments.find('"');
    const std::size_t closing = quote == std::string::npos ? quote : arguments.find('"', quote + 1);
    if (closing == std::string::npos)
        return;
    // The split starts past the closing quote and its comma, so a comma in the font name does not
    // shift the numbers: 1,"Arial",12,1,0 gives 12, 1 and 0, and the last is not used.
    const std::vector<std::string> numbers = Split(arguments.substr(closing + 2), ",");
    RtfTextStyle style;
    style.font = arguments.substr(quote + 1, closing - quote - 1);
    style.points = numbers.empty() ? 10 : std::max(1, std::atoi(numbers[0].c_str()));
    style.fontStyle = numbers.size() > 1 ? std::atoi(numbers[1].c_str()) : 0;
    document.DefineStyle(std::atoi(arguments.c_str()), style);
}

void RtfLayoutTarget::AddCategories(int columns)
{
    const std::vector<std::string> items = Split(WithoutLineEnds(clipboard), "\t");
    std::string text;
    const std::size_t perLine = static_cast<std::size_t>(std::max(1, columns));
    // With 5 items and 2 columns, line breaks go before the third and fifth items and tabs before
    // the second and fourth. At least one column is forced, since a remainder by zero is
    // undefined.
    for (std::size_t i = 0; i < items.size(); i++)
        text += (i == 0 ? "" : i % perLine == 0 ? "\r\n" : "\t") + items[i];
    document.AddStyledParagraph(text, CategoryStyle);
}

void RtfLayoutTarget::AddGroupTable()
{
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : Split(WithoutLineEnds(clipboard), "\r\n"))
        rows.push_back(Split(line, "\t"));
    document.AddTable(rows);
}

void RtfLayoutTarget::Run(const std::string& name, const std::string& arguments)
{
    static const std::vector<std::pair<std::string, int>> paragraphs = {
        {"qw_entete", HeaderStyle},          {"qw_titre", TitleStyle},
        {"qw_commentaire", CommentStyle},    {"qw_libelle", LabelStyle},
        {"qw_consigne", InstructionStyle},   {"qw_codeounum", EntryStyle},
        {"qw_ordonnee", EntryStyle},         {"qw_titrepartie", PartTitleStyle},
        {"qw_consignepartie", PartInstructionStyle},
    };
    for (const auto& [macro, style] : paragraphs)
        if (name == macro)
        {
            // A blank text adds no paragraph, but the macro still counts as known.
            if (!IsBlank(clipboard))
                document.AddStyledParagraph(WithoutLineEnds(clipboard), style);
            return;
        }
    if (name == "qw_style")
        DefineStyle(arguments);
    else if (name == "qw_colonnes")
        document.AddColumns(std::atoi(arguments.c_str()));
    else if (name == "qw_modalites")
        AddCategories(std::atoi(arguments.c_str()));
    else if (name == "qw_groupe")
        AddGroupTable();
    else if (name != "qw_suivante" && name != "qw_terminer")
        broken = true;
}

int RtfLayoutTarget::End()
{
    if (!begun)
        return 0;
    // Cleared before saving, so a second End returns 0 and later macros are ignored until the next
    // Begin.
    begun = false;
    if (!document.Save(path))
    {
        // The literal is split after \xE9 because the c that follows is a hex digit and would be
        // read as part of the escape.
        ShowShellMessage(0, "Le questionnaire n'a pas pu \xEAtre \xE9" "crit dans #.", {path});
        return 0;
    }
    // Without a program to show it, the user learns where it is.
    (void)ShowWrittenDocument(path);
    return 1;
}

} // namespace quorin
