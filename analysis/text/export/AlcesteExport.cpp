/*
 * Writes the selected observations as text units, each a starred header line followed by the
 * mapped answer to one main question. ExportForAlceste leads the way: the options dialog fills the
 * shared settings and the export marks of the questions, a file name is asked for, then
 * WriteAlcesteFile reads both back and streams the units to disk. The marks carry the context
 * variables from the dialog to the file, so the dialog must be confirmed before they are read.
 * AlcesteUnitHeader and AppendUnitText build the two parts of a unit.
 */
#include "analysis/text/export/AlcesteExport.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/exchange/ExchangeSettings.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/FileDialogs.h"
#include "analysis/shell/util/Folding.h"
#include "analysis/shell/util/Words.h"
#include "analysis/text/lexicon/TextLexicon.h"
#include "analysis/text/results/LexicalResultWindow.h"
#include "core/io/DurableFile.h"
#include "core/que/QuestionnaireRecords.h"
#include "core/text/String.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>

namespace quorin
{

namespace
{

using platform::HWND;

// Tabulates CharClass for each byte value, so that the loops over the answers need one lookup per
// character. Class 0 is what the code below counts as part of a word.
std::array<unsigned char, 256> WordClasses()
{
    std::array<unsigned char, 256> table = {};
    for (int c = 0; c < 256; c++)
    {
        const char ch = static_cast<char>(c);
        table[static_cast<std::size_t>(c)] = static_cast<unsigned char>(CharClass(&ch));
    }
    return table;
}

// Appends the unit's text to out, mapped, with its line breaks, trailing
// blanks and line breaks removed.
void AppendUnitText(std::string& out, const std::string& text, const AlcesteExportSettings& settings,
                    const FoldTable& folding, const std::array<unsigned char, 256>& classes)
{
    // The unit is added behind what out already holds, and start marks the limit the final
    // trimming must not cross. The room reserved next is enough because a word and its separator
    // take at least two characters: with 5 words per line, a break needs 10 characters of text, so
    // 100 characters reserve 11 breaks, or 22 bytes.
    const std::size_t start = out.size();
    const int perLine = settings.lineBreaks ? std::max(settings.wordsPerLine, 1) : 0;
    // Room for the text and a line break after every line of words.
    out.resize(start + text.size() + (perLine > 0 ? 2 * (text.size() / (2 * static_cast<std::size_t>(perLine)) + 1) : 0));
    // Taken after the resize, which may move the buffer.
    char* to = out.data() + start;
    int words = 0;
    bool inWord = false;
    for (char c : text)
    {
        const auto u = static_cast<unsigned char>(c);
        *to++ = static_cast<char>(folding.weights[u]);
        // A word is counted at its first character. Classes are looked up on the original
        // character, not on the folded one just written.
        if (classes[u] == 0)
        {
            words += inWord ? 0 : 1;
            inWord = true;
            continue;
        }
        // The first separator after the last word of a line ends the line.
        if (inWord && perLine > 0 && words >= perLine)
        {
            *to++ = '\r';
            *to++ = '\n';
            // The separator is already written, so the break follows it: with 2 words per line,
            // "un deux trois" becomes "un deux ", a line break, then "trois".
            words = 0;
        }
        inWord = false;
    }
    std::size_t end = static_cast<std::size_t>(to - out.data());
    // Stopping at start protects the line break that ends the header when the text is empty or all
    // blanks.
    while (end > start && (out[end - 1] == ' ' || out[end - 1] == '\r' || out[end - 1] == '\n'))
        end--;
    out.resize(end);
}

bool HasWord(const std::string& text, const std::array<unsigned char, 256>& classes)
{
    for (char c : text)
        if (classes[static_cast<unsigned char>(c)] == 0)
            return true;
    return false;
}

// The main question's text of the observation, left in the document's current text.
const std::string& MainText(SurveyDocument& doc, int question, int observation)
{
    // Static because the function returns a reference: an observation without text needs an empty
    // string that outlives the call.
    static const std::string none;
    return GetOpenAnswerText(doc, question, observation) > 0 ? doc.openAnswers.current : none;
}

} // namespace

// One instance lasts for the whole run, so the dialog opens with the choices last confirmed.
AlcesteExportSettings& TheAlcesteSettings()
{
    static AlcesteExportSettings settings;
    return settings;
}

std::string AlcesteUnitHeader(SurveyDocument& doc, int observation, const std::vector<int>& context)
{
    char number[24];
    // Observations are numbered from 0 inside the program and from 1 in the file.
    std::snprintf(number, sizeof number, "%04d", observation + 1);
    std::string header = number;
    for (int q : context)
    {
        const QuestionRecord& record = doc.Question(q);
        if (record.Type == 1 || record.Type == 5)
        {
            // The first byte of the field is the category, counted from 1. A missing field, a zero
            // or a number above NbModalites gives "ABS". Observation 41 with variable AGE and
            // label "Plus" gives "0042 *AGE_Plu".
            const unsigned char* field = GetAnswerField(doc, q, observation);
            const int category = field != nullptr ? field[0] : 0;
            const std::string label =
                category > 0 && category <= record.NbModalites ? GetCategoryLabel(doc, q, category).substr(0, 3) : "ABS";
            header += " *" + std::string(record.Variable.Get()).substr(0, 3) + "_" + label;
        }
        else
            header += " *" + FormatAnswer(doc, q, observation, nullptr, 30).substr(0, 30);
    }
    return header;
}

// Builds both tables on each call, which suits a single text; WriteAlcesteFile builds them once
// and calls AppendUnitText directly.
std::string AlcesteUnitText(const std::string& text, const AlcesteExportSettings& settings)
{
    std::string out;
    AppendUnitText(out, text, settings, MakeFoldTable(true, !settings.removeAccents), WordClasses());
    return out;
}

bool WriteAlcesteFile(SurveyDocument& doc, const std::string& path, const AlcesteExportSettings& settings,
                      const std::vector<int>& context)
{
    // Checked before the file is opened, so a question out of range touches nothing on disk.
    if (settings.mainQuestion < 0 || settings.mainQuestion >= doc.QuestionCount())
        return false;
    const FoldTable folding = MakeFoldTable(true, !settings.removeAccents);
    const std::array<unsigned char, 256> classes = WordClasses();
    DurableFileWriter writer;
    if (!writer.Open(String(path.c_str())))
        return false;
    // The units go out through a buffer of about a megabyte that stays in
    // the cache, rather than through one string of the whole file.
    constexpr std::size_t FlushSize = 1 << 20;
    std::string file;
    // The extra 64 KB lets the unit that crosses the threshold fit, as a rule, without the buffer
    // growing again.
    file.reserve(FlushSize + (64 << 10));
    bool first = true;
    for (int i = 0; i < doc.observationCount; i++)
    {
        if (!IsObservationSelected(doc, i))
            continue;
        const std::string& text = MainText(doc, settings.mainQuestion, i);
        // An answer made only of separators counts as empty here. The units that remain keep their
        // observation's number, so the numbers in the file may have gaps.
        if (settings.skipEmpty && !HasWord(text, classes))
            continue;
        // The separator goes before each unit but the first, so the file does not end with blank
        // lines. The flag is separate from the buffer because the buffer is emptied at each flush.
        if (!first)
            file += "\r\n\r\n";
        first = false;
        file += AlcesteUnitHeader(doc, i, context);
        file += "\r\n";
        AppendUnitText(file, text, settings, folding, classes);
        if (file.size() >= FlushSize)
        {
            if (!writer.Write(file.data(), file.size()))
                return false;
            file.clear();
        }
    }
    // The last partial buffer is written, then the file is committed; each failure before that
    // returns without a commit.
    return writer.Write(file.data(), file.size()) && writer.Commit();
}

std::vector<int> AlcesteContextQuestions(const SurveyDocument& doc)
{
    std::vector<int> context;
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (IsExportMarked(doc, q))
            context.push_back(q);
    return context;
}

namespace
{

// Lives on the stack of RunAlcesteOptionsDialog while the modal dialog runs, and reaches the
// dialog procedure as its lParam.
struct AlcesteDialogState
{
    SurveyDocument* doc = nullptr;
    // The combo holds only text questions, so its positions differ from question numbers; this
    // list turns one into the other.
    std::vector<int> texts; // the combo's questions
};

void ShowAlcesteCount(HWND dialog)
{
    SetDlgItemString(dialog, AlcesteSelectionCount,
                     std::to_string(GetListSelectedCount(dialog, AlcesteContextList)) + " s\xE9lectionn\xE9(s)");
}

void InitAlcesteDialog(HWND dialog, AlcesteDialogState& s)
{
    SurveyDocument& doc = *s.doc;
    const AlcesteExportSettings& settings = TheAlcesteSettings();
    // The question the lexicon studies, else the first text question.
    const int studied = ResultsLexicon().studiedQuestion;
    int chosen = 0;
    // The context list receives every question in order, which makes its line index the question
    // number. The combo receives type 6 only, and the size of texts before the push is the
    // position its line will have.
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        const std::string line = std::string(doc.Question(q).Variable.Get()) + " - " + doc.Question(q).Libelle.Get();
        (void)AddListString(dialog, AlcesteContextList, line);
        if (doc.Question(q).Type != 6)
            continue;
        if (q == studied)
            chosen = static_cast<int>(s.texts.size());
        s.texts.push_back(q);
        AddComboString(dialog, AlcesteMainText, line);
    }
    (void)SetComboSelection(dialog, AlcesteMainText, chosen);
    const int context = LexicalResultOptions().contextVariable;
    if (context >= 0 && context < doc.QuestionCount())
        (void)SelectListItems(dialog, AlcesteContextList, context, true);
    (void)CheckDlgItem(dialog, AlcesteRemoveAccents, settings.removeAccents ? 1 : 0);
    (void)CheckDlgItem(dialog, AlcesteLineBreaks, settings.lineBreaks ? 1 : 0);
    SetDlgItemNumber(dialog, AlcesteWordsPerLine, settings.wordsPerLine);
    (void)CheckDlgItem(dialog, AlcesteSkipEmpty, settings.skipEmpty ? 1 : 0);
    (void)ShowDlgItemIf(dialog, AlcesteStratumNotice, doc.selection.currentStratum != 0);
    // Comes last so that the count includes the context variable selected above.
    ShowAlcesteCount(dialog);
}

// False while the choices are not complete: the dialog stays open.
bool TakeAlcesteOptions(HWND dialog, AlcesteDialogState& s)
{
    const int chosen = GetComboSelection(dialog, AlcesteMainText);
    int words = 0;
    (void)ReadDlgItemInt(dialog, AlcesteWordsPerLine, &words);
    words = std::max(words, 0);
    // All choices are tested before anything is stored, so a refusal leaves the settings and marks
    // as they were. Fewer than 2 words per line is refused even when line breaks are not asked
    // for.
    if (chosen < 0 || chosen >= static_cast<int>(s.texts.size()) || GetListSelectedCount(dialog, AlcesteContextList) < 1 ||
        words < 2)
        return false;
    AlcesteExportSettings& settings = TheAlcesteSettings();
    settings.mainQuestion = s.texts[static_cast<std::size_t>(chosen)];
    settings.removeAccents = IsDlgItemChecked(dialog, AlcesteRemoveAccents) != 0;
    settings.lineBreaks = IsDlgItemChecked(dialog, AlcesteLineBreaks) != 0;
    settings.skipEmpty = IsDlgItemChecked(dialog, AlcesteSkipEmpty) != 0;
    settings.wordsPerLine = words;
    // Earlier marks are cleared first, otherwise questions marked before would be exported beside
    // those now selected.
    ClearExchangeMarks(*s.doc);
    for (int q = 0; q < s.doc->QuestionCount(); q++)
        if (IsListItemSelected(dialog, AlcesteContextList, q))
            SetExportMark(*s.doc, q, true);
    return true;
}

} // namespace

platform::INT_PTR AlcesteOptionsDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                           platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
    // Windows sends some messages before WM_INITDIALOG; the pointer is still null then and they
    // get the default handling.
    auto* s = reinterpret_cast<AlcesteDialogState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (s == nullptr)
        return 0;
    if (message == platform::WM_INITDIALOG)
    {
        InitAlcesteDialog(dialog, *s);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    switch (platform::LOWORD(wParam))
    {
    case platform::IDOK:
        if (TakeAlcesteOptions(dialog, *s))
            platform::EndDialog(dialog, platform::IDOK);
        return 1;
    case platform::IDCANCEL: platform::EndDialog(dialog, platform::IDCANCEL); return 1;
    case AlcesteClearSelection:
        (void)SelectListItems(dialog, AlcesteContextList, -1, false);
        ShowAlcesteCount(dialog);
        return 1;
    case AlcesteContextList: ShowAlcesteCount(dialog); return 1;
    default: return 0;
    }
}

int RunAlcesteOptionsDialog(SurveyDocument& doc)
{
    AlcesteDialogState state{&doc, {}};
    // Any result other than IDOK, a dialog that failed to open included, counts as a cancellation.
    return RunModalDialog(AlcesteOptionsTemplate, AlcesteOptionsDialogProc, reinterpret_cast<platform::LPARAM>(&state)) ==
                   platform::IDOK
               ? 1
               : 0;
}

int ExportForAlceste(SurveyDocument& doc)
{
    if (doc.surveyFileName.empty() || RunAlcesteOptionsDialog(doc) != 1)
        return 0;
    // The proposed name is the survey's own with its extension replaced: a survey file with the
    // stem "panel" proposes "panel.TXT".
    std::string path = std::filesystem::path(doc.surveyFileName).stem().string() + ".TXT";
    std::string folder = doc.surveyFolder;
    FileDialogs().title = "Nommer le fichier Alceste";
    FileDialogs().filter = "Fichiers Texte (*.txt)|*.txt|";
    if (ChooseFileToSave(path, 0, folder) != 1 || path.empty())
        return 0;
    if (!WriteAlcesteFile(doc, path, TheAlcesteSettings(), AlcesteContextQuestions(doc)))
    {
        // The literal is cut in two because a hexadecimal escape takes in every hexadecimal digit
        // that follows, and the "c" of "crire" is one.
        ShowShellMessage(0, "Impossible d'\xE9" "crire sur le disque.", {}, MessageIcon::Warning);
        return 0;
    }
    return 1;
}

} // namespace quorin
