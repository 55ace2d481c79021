/*
 * Paints the text of a workshop window word by word, turns clicks on it into a word menu and
 * carries out the command chosen. The text is kept only as the window's own text and is split into
 * lines again for each paint, click or scroll; the first line shown is kept apart, by window. A
 * left click goes from the window procedure to OpenWordMenuAt, which finds the row, the column and
 * the word, and then to RunWordMenuCommand. Painting and click measuring rely on the same margins
 * and line sample, so they must change together. RegisterAnswerTextView has to succeed before a
 * view can be created.
 */
#include "analysis/text/workshop/AnswerTextView.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/listing/BriefListing.h"
#include "analysis/text/listing/BriefListingDialog.h"
#include "analysis/text/listing/ListingCounts.h"
#include "analysis/text/workshop/LexiconCommands.h"
#include "analysis/document/entry/viewer/ViewerWindow.h"
#include "analysis/text/workshop/WorkshopViews.h"

#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/system/Companions.h"
#include "analysis/text/lexicon/WordStates.h"
#include "analysis/text/workshop/TextWorkshop.h"
#include "analysis/text/workshop/WorkshopNavigation.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/win/Input.h"
#include "platform/win/Menus.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quorin
{

namespace
{

using platform::HWND;

// The virtual key code of Ctrl; GetKeyState sets its high bit (0x8000) while the key is down.
constexpr int VirtualControl = 0x11;

// The first line shown of each view (0 for a new text).
std::map<HWND, int>& FirstLines()
{
    // A view has an entry only after ScrollToNextMark moved it; a new text or the end of the
    // window removes the entry.
    static std::map<HWND, int> lines;
    return lines;
}

int FirstLine(HWND view)
{
    // find, not operator[], so that asking for the line of an unscrolled view adds no entry.
    const auto found = FirstLines().find(view);
    return found != FirstLines().end() ? found->second : 0;
}

// The word the last menu was opened on (its group root), for the commands.
int& MenuWord()
{
    // -1 stands for no word; RunWordMenuCommand then runs only the commands that need none.
    static int word = -1;
    return word;
}

// Splits at each CR LF pair and keeps empty lines: "a\r\nb\r\n" gives "a", "b" and "". An empty
// text gives one empty line, so the result is never empty.
std::vector<std::string> LinesOf(HWND view)
{
    // Room for 32767 characters and the closing zero; a longer text is cut there. The zeroed
    // buffer reads as an empty text if the call writes nothing.
    char text[32768] = {};
    (void)platform::GetWindowText(view, text, static_cast<int>(sizeof text));
    std::vector<std::string> lines;
    std::string all = text;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t end = all.find("\r\n", start);
        lines.push_back(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return lines;
        start = end + 2;
    }
}

// The words are drawn in the regular weight of the context's font, the
// active and marked ones in its bold weight; clicks are measured the same way.
platform::FontHandle NormalTextFont(const platform::DeviceContext& dc)
{
    // Only the weight is replaced (400 is the normal weight), so face and size stay those of the
    // context's font; without a current font the default description serves.
    platform::LogFont description = dc.CurrentFont() ? dc.CurrentFont()->Description() : platform::LogFont{};
    description.weight = 400;
    return platform::CreateFontIndirect(description);
}

void Paint(HWND view)
{
    platform::PAINTSTRUCT paint;
    platform::HDC dc = platform::BeginPaint(view, &paint);
    // Without a context there is nothing to draw on and no paint to end.
    if (dc == nullptr)
        return;
    platform::Rect client;
    (void)platform::GetClientRect(view, &client);
    dc->FillRect(client, platform::ColorRef(0xFFFFFF));
    (void)dc->SetBkMode(platform::TRANSPARENT);
    const WorkshopSession& w = Workshop();
    const platform::FontHandle normal = NormalTextFont(*dc);
    const platform::FontHandle bold = platform::CreateBoldFont(normal);
    (void)dc->SelectFont(normal);
    // OpenWordMenuAt divides by the height of this same sample to find the row clicked.
    const int lineHeight = dc->GetTextExtent("Ag").cy;
    // One pixel of margin at the top, and one at the left for x below; the click code takes both
    // into account.
    int y = 1;
    const std::vector<std::string> lines = LinesOf(view);
    // The max guards the cast: a negative line would become a huge unsigned index.
    for (std::size_t k = static_cast<std::size_t>(std::max(0, FirstLine(view))); k < lines.size(); k++)
    {
        const std::string& line = lines[k];
        // A line that would be cut by the bottom edge is not drawn. With a height of 50 and lines
        // of 16, y takes 1, 17 and 33, and the line at 49 is left out since 65 passes 50.
        if (y + lineHeight > client.bottom)
            break;
        int x = 1;
        for (const WordRun& run : WordRunsOfLine(w.lexicon, line, w.lexicon.activeWord))
        {
            // A view into the line, not a copy; the lines vector outlives the loop that uses it.
            const std::string_view part(line.data() + run.start, static_cast<std::size_t>(run.length));
            // The active and marked words stand out in bold.
            (void)dc->SelectFont(run.bold ? bold : normal);
            (void)dc->SetTextColor(GetPaletteColor(run.colour));
            dc->TextOut(x, y, part);
            // Measured while the run's own font is still selected, so a bold word pushes the next
            // one by its bold width.
            x += dc->GetTextExtent(part).cx;
        }
        (void)dc->SelectFont(normal);
        y += lineHeight;
    }
    (void)platform::EndPaint(view, &paint);
}

// The column under x in the line, by the widths of its characters.
int ColumnAt(HWND view, const std::string& line, int x)
{
    // A click comes outside a paint, so the widths are measured on a screen context.
    auto screen = platform::DeviceContext::CreateScreen();
    (void)screen->SelectFont(NormalTextFont(*screen));
    int left = 1;
    for (std::size_t i = 0; i < line.size(); i++)
    {
        const int width = screen->GetTextExtent(std::string_view(line.data() + i, 1)).cx;
        // Compares with the right edge of each character. With widths of 7, x = 9 is not below 8
        // but is below 15, so the column is 1. An x left of the margin gives column 0.
        if (x < left + width)
            return static_cast<int>(i);
        left += width;
    }
    (void)view;
    // Right of the last character the column is the line's length, one past its last index.
    return static_cast<int>(line.size());
}

// Commands of the word menu.
constexpr int MarkWordCommand = 11;
constexpr int EnvironmentCommand = 13;
constexpr int CharacteriseWordCommand = 14;
constexpr int ReplaceWordCommand = 15;
constexpr int NextMarkCommand = 16;
constexpr int DescribeCommand = 18;
constexpr int DetailCommand = 19;

// Whether a word of the text (by its group root) satisfies the test.
template <class Test>
bool AnyWordOf(const std::string& text, Test test)
{
    const TextLexicon& lexicon = Workshop().lexicon;
    int start = 0;
    int end = 0;
    // Resumes at the end of the word just tested, so that a word is not tested once per letter;
    // column + 1 guarantees progress where no word was found.
    for (int column = 0; column < static_cast<int>(text.size()); column = std::max(column + 1, end))
    {
        if (!WordAtColumn(text, column, &start, &end))
            continue;
        // Stays -1 if the classification sets no word, so a test on a word's number cannot match
        // by accident.
        int word = -1;
        const int state = ClassifyWordAt(
            lexicon, text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)).c_str(), -1, &word);
        if (test(state, word))
            return true;
    }
    return false;
}

// "Caractériser...": the brief listing of the selected observations whose answer holds the word.
void CharacteriseWord(int word)
{
    WorkshopSession& w = Workshop();
    SurveyDocument& doc = TheSurvey();
    const int q = w.lexicon.studiedQuestion;
    // Needs a valid studied question and a source that can read its answers.
    if (q < 0 || q >= doc.QuestionCount() || !w.source.read)
        return;
    // One mark per observation, by its rank in the source; an answer that cannot be read keeps 0
    // and stays out of the group.
    std::vector<std::int32_t> marks(static_cast<std::size_t>(w.source.observationCount), 0);
    std::string answer;
    for (int i = 0; i < w.source.observationCount; i++)
        if (w.source.read(i, answer))
            marks[static_cast<std::size_t>(i)] =
                AnyWordOf(answer, [word](int state, int n) { return (state & WordInLexicon) != 0 && n == word; }) ? 1 : 0;
    ListingGroup().marks.assign(marks.begin(), marks.end());
    BriefListingCriterion& group = TheBriefListingCriterion();
    // The criterion is shared, so it is reset first and keeps nothing from an earlier listing.
    group = BriefListingCriterion{};
    group.kind = GroupMarks;
    // 1 is the mark given above to the observations holding the word.
    group.rowCategories = {1};
    const std::string title = "'" + std::string(doc.Question(q).LibelleCourt.Get()) +
                              "' : Observations contenant le mot '" + w.lexicon.DisplayText(word) + "'";
    (void)ShowBriefListing(doc, title.substr(0, 255), 0);
}

// "Marque suivante": the next line after the top one holding a marked word
// becomes the top line; false when there is none.
bool ScrollToNextMark(HWND view)
{
    const std::vector<std::string> lines = LinesOf(view);
    // Starts below the top line, so repeating the command moves on from mark to mark; it does not
    // wrap to the start of the text.
    for (int k = FirstLine(view) + 1; k < static_cast<int>(lines.size()); k++)
        if (AnyWordOf(lines[static_cast<std::size_t>(k)], [](int state, int) { return (state & WordMarked) != 0; }))
        {
            FirstLines()[view] = k;
            (void)platform::InvalidateRect(view, nullptr, true);
            return true;
        }
    return false;
}

// Without Ctrl the mark flips. With Ctrl the other marks are cleared and the word ends up marked,
// even if it was before. The word must be a valid index, which RunWordMenuCommand checks first.
void ToggleWordMark(int word, bool ctrlDown)
{
    WorkshopSession& w = Workshop();
    if (ctrlDown)
        w.lexicon.ClearMarks();
    w.lexicon.SetMarked(word, !w.lexicon.words[static_cast<std::size_t>(word)].marked || ctrlDown);
    RefreshLexiconPane();
}

// A double or right click: the page of the answer's address, else the
// observation in the viewer (browsing the selection over the whole corpus).
void OpenAnswerLinkOrViewer(HWND view)
{
    const WorkshopSession& w = Workshop();
    char text[32768] = {};
    (void)platform::GetWindowText(view, text, static_cast<int>(sizeof text));
    std::string link;
    // An address in the text takes precedence; the viewer opens only when none is found.
    if (FindUrlInText(text, &link) == 1 && !link.empty())
    {
        OpenInBrowser(link);
        return;
    }
    if (w.lexicon.studiedQuestion >= 0)
        (void)ShowObservationViewer(TheSurvey(), w.currentObservation, w.view == CorpusView ? 1 : 0);
}

platform::LRESULT ViewProc(HWND view, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    switch (message)
    {
    case platform::WM_PAINT:
        Paint(view);
        return 0;
    case platform::WM_LBUTTONDOWN:
        // The word menu belongs to the word mode.
        if (Workshop().expressionMode)
            return platform::DefWindowProc(view, message, wParam, lParam);
        // The coordinates are signed 16-bit halves of lParam: the cast to short turns 0xFFFF into
        // -1 instead of 65535.
        OpenWordMenuAt(view, static_cast<short>(platform::LOWORD(static_cast<std::uintptr_t>(lParam))),
                       static_cast<short>(platform::HIWORD(static_cast<std::uintptr_t>(lParam))),
                       (platform::GetKeyState(VirtualControl) & 0x8000) != 0);
        return 0;
    case platform::WM_LBUTTONDBLCLK:
    case platform::WM_RBUTTONDOWN:
        OpenAnswerLinkOrViewer(view);
        return 0;
    case platform::WM_SETCURSOR:
    {
        // The arrow over the expressions' marks, the text cursor over words.
        const unsigned cursor = Workshop().expressionMode ? platform::IDC_ARROW : platform::IDC_IBEAM;
        (void)platform::SetCursor(platform::LoadCursor(nullptr, platform::MAKEINTRESOURCE(cursor)));
        // A nonzero result stops further handling, so the default procedure does not set another
        // cursor.
        return 1;
    }
    // The message carries no word, so the command applies to the one the last menu was opened on.
    case platform::WM_COMMAND:
        RunWordMenuCommand(view, static_cast<int>(platform::LOWORD(wParam)), MenuWord(),
                           (platform::GetKeyState(VirtualControl) & 0x8000) != 0);
        return 0;
    // The last message a window receives; its handle may be given to another window later, which
    // must not inherit the line.
    case platform::WM_NCDESTROY:
        FirstLines().erase(view);
        return platform::DefWindowProc(view, message, wParam, lParam);
    case platform::WM_SETTEXT:
    {
        // Dropping the entry puts the new text at its top. The repaint is asked for after the
        // default procedure has stored the text, since Paint reads it back from the window.
        FirstLines().erase(view);
        const platform::LRESULT result = platform::DefWindowProc(view, message, wParam, lParam);
        platform::InvalidateRect(view, nullptr, true);
        return result;
    }
    default:
        return platform::DefWindowProc(view, message, wParam, lParam);
    }
}

} // namespace

bool RegisterAnswerTextView()
{
    // The static runs the registration once; later calls return the first result instead of
    // registering the class again.
    static const bool registered = []
    {
        platform::WNDCLASS c;
        // Without this style Windows sends no double-click messages to the window.
        c.style = platform::CS_DBLCLKS;
        c.lpfnWndProc = ViewProc;
        // Win32 takes a system colour index plus one in place of a brush.
        c.hbrBackground = platform::COLOR_WINDOW + 1;
        c.lpszClassName = AnswerTextViewClass;
        return platform::RegisterClass(c) != 0;
    }();
    return registered;
}

void OpenWordMenuAt(HWND view, int x, int y, bool ctrlDown)
{
    WorkshopSession& w = Workshop();
    // Emptied first, so a click outside the lines leaves no items from the previous menu.
    w.lastWordMenu.clear();
    const std::vector<std::string> lines = LinesOf(view);
    auto screen = platform::DeviceContext::CreateScreen();
    (void)screen->SelectFont(NormalTextFont(*screen));
    // At least 1, as the next line divides by it.
    const int lineHeight = std::max(1, screen->GetTextExtent("Ag").cy);
    const int row = FirstLine(view) + (y - 1) / lineHeight;
    if (row < 0 || row >= static_cast<int>(lines.size()))
        return;
    const std::string& line = lines[static_cast<std::size_t>(row)];
    WordMenuContext context;
    context.ctrlDown = ctrlDown;
    context.someWordMarked = w.lexicon.markedCount > 0;
    context.textLines = static_cast<int>(lines.size());
    const int column = ColumnAt(view, line, x);
    context.corpusView = w.view == CorpusView;
    context.corpusTexts = context.corpusView ? CorpusFragmentCount() : 0;
    context.corpusText = w.corpusFragment;
    w.lastWordMenu = BuildWordMenu(w.lexicon, line, column, w.lexicon.activeWord, context);
    if (w.lastWordMenu.empty())
        return;
    int start = 0;
    int end = 0;
    (void)WordAtColumn(line, column, &start, &end);
    // The menu items do not carry the word, so it is found again from the same column for the
    // command.
    int word = -1;
    (void)ClassifyWordAt(w.lexicon,
                         line.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)).c_str(),
                         -1, &word);
    const platform::HMENU menu = platform::CreatePopupMenu();
    // A negative command is a separator, 0 a greyed line, and a positive one can be chosen unless
    // greyed. Lines without a command get identifier 0.
    for (const WordMenuItem& item : w.lastWordMenu)
        (void)platform::AppendMenu(menu,
                                   item.command < 0                     ? platform::MF_SEPARATOR
                                   : item.command == 0 || item.grayed ? platform::MF_GRAYED
                                                                      : platform::MF_STRING,
                                   static_cast<platform::UINT_PTR>(item.command > 0 ? item.command : 0),
                                   item.text.c_str());
    // TPM_RETURNCMD makes the call return the chosen command instead of sending WM_COMMAND.
    // Closing the menu without a choice gives 0, which RunWordMenuCommand ignores.
    const int chosen = platform::TrackPopupMenu(menu, platform::TPM_RETURNCMD, x, y, 0, view, nullptr);
    (void)platform::DestroyMenu(menu);
    MenuWord() = word;
    RunWordMenuCommand(view, chosen, word, ctrlDown);
}

// Runs in two stages: commands on the text or the observation return from the first switch
// whatever the word; the others go on only with a valid word.
void RunWordMenuCommand(HWND view, int command, int word, bool ctrlDown)
{
    WorkshopSession& w = Workshop();
    const bool document = w.lexicon.studiedQuestion >= 0;
    switch (command)
    {
    case PreviousCorpusTextCommand:
    case NextCorpusTextCommand: StepCorpusFragment(command == NextCorpusTextCommand ? 1 : -1); return;
    case DetailCommand:
        if (document)
            (void)ShowObservationViewer(TheSurvey(), w.currentObservation, w.view == CorpusView ? 1 : 0);
        return;
    case DescribeCommand:
        DescribeWorkshopObservation();
        return;
    case NextMarkCommand:
        if (!w.expressionMode)
            (void)ScrollToNextMark(view);
        return;
    default: break;
    }
    // From here on the word indexes the lexicon, so -1 or a number past its end stops the command.
    if (word < 0 || word >= w.lexicon.WordCount())
        return;
    if (command == EnvironmentCommand || command == CharacteriseWordCommand)
    {
        // Both mark the word first (alone with Ctrl).
        if (ctrlDown)
            w.lexicon.ClearMarks();
        w.lexicon.SetMarked(word, true);
        RefreshLexiconPane();
    }
    switch (command)
    {
    case MarkWordCommand: ToggleWordMark(word, ctrlDown); return;
    case EnvironmentCommand: ShowWordEnvironment(word); return;
    case CharacteriseWordCommand: CharacteriseWord(word); return;
    case ReplaceWordCommand:
        // activeWord holds a display position, not the word's index, hence the conversion before
        // the dialog opens.
        w.lexicon.activeWord = w.lexicon.words[static_cast<std::size_t>(word)].displayPosition;
        ReplaceDialog();
        return;
    default: return;
    }
}

int AnswerTextFirstLine(HWND view)
{
    return FirstLine(view);
}

} // namespace quorin
