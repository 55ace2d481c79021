#include "analysis/text/workshop/AnswerTextView.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/entry/viewer/ViewerWindow.h"
#include "analysis/text/workshop/WorkshopViews.h"

#include "analysis/shell/draw/Colors.h"
#include "analysis/text/lexicon/WordStates.h"
#include "analysis/text/workshop/TextWorkshop.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/win/Menus.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <string>
#include <vector>

namespace quorin
{

namespace
{

using platform::HWND;

constexpr int VirtualControl = 0x11;

std::vector<std::string> LinesOf(HWND view)
{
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

void Paint(HWND view)
{
    platform::PAINTSTRUCT paint;
    platform::HDC dc = platform::BeginPaint(view, &paint);
    if (dc == nullptr)
        return;
    platform::Rect client;
    (void)platform::GetClientRect(view, &client);
    dc->FillRect(client, platform::ColorRef(0xFFFFFF));
    (void)dc->SetBkMode(platform::TRANSPARENT);
    const WorkshopSession& w = Workshop();
    const int lineHeight = dc->GetTextExtent("Ag").cy;
    int y = 1;
    for (const std::string& line : LinesOf(view))
    {
        if (y + lineHeight > client.bottom)
            break;
        int x = 1;
        for (const WordRun& run : WordRunsOfLine(w.lexicon, line, w.lexicon.activeWord))
        {
            const std::string_view part(line.data() + run.start, static_cast<std::size_t>(run.length));
            (void)dc->SetTextColor(GetPaletteColor(run.colour));
            dc->TextOut(x, y, part);
            x += dc->GetTextExtent(part).cx;
        }
        y += lineHeight;
    }
    (void)platform::EndPaint(view, &paint);
}

// The column under x in the line, by the widths of its characters.
int ColumnAt(HWND view, const std::string& line, int x)
{
    auto screen = platform::DeviceContext::CreateScreen();
    int left = 1;
    for (std::size_t i = 0; i < line.size(); i++)
    {
        const int width = screen->GetTextExtent(std::string_view(line.data() + i, 1)).cx;
        if (x < left + width)
            return static_cast<int>(i);
        left += width;
    }
    (void)view;
    return static_cast<int>(line.size());
}

// "Détailler..." of the word menu: the observation viewer.
constexpr int DetailCommand = 19;

void MarkCommand(int word, bool ctrlDown)
{
    WorkshopSession& w = Workshop();
    if (ctrlDown)
        w.lexicon.ClearMarks();
    w.lexicon.SetMarked(word, !w.lexicon.words[static_cast<std::size_t>(word)].marked || ctrlDown);
    RefreshLexiconPane();
}

platform::LRESULT ViewProc(HWND view, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    switch (message)
    {
    case platform::WM_PAINT:
        Paint(view);
        return 0;
    case platform::WM_LBUTTONDOWN:
        OpenWordMenuAt(view, static_cast<short>(platform::LOWORD(static_cast<std::uintptr_t>(lParam))),
                       static_cast<short>(platform::HIWORD(static_cast<std::uintptr_t>(lParam))),
                       (platform::GetKeyState(VirtualControl) & 0x8000) != 0);
        return 0;
    case platform::WM_SETTEXT:
    {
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
    static const bool registered = []
    {
        platform::WNDCLASS c;
        c.style = platform::CS_DBLCLKS;
        c.lpfnWndProc = ViewProc;
        c.hbrBackground = platform::COLOR_WINDOW + 1;
        c.lpszClassName = AnswerTextViewClass;
        return platform::RegisterClass(c) != 0;
    }();
    return registered;
}

void OpenWordMenuAt(HWND view, int x, int y, bool ctrlDown)
{
    WorkshopSession& w = Workshop();
    w.lastWordMenu.clear();
    const std::vector<std::string> lines = LinesOf(view);
    auto screen = platform::DeviceContext::CreateScreen();
    const int lineHeight = std::max(1, screen->GetTextExtent("Ag").cy);
    const int row = (y - 1) / lineHeight;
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
    int word = -1;
    (void)ClassifyWordAt(w.lexicon,
                         line.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)).c_str(),
                         -1, &word);
    const platform::HMENU menu = platform::CreatePopupMenu();
    for (const WordMenuItem& item : w.lastWordMenu)
        (void)platform::AppendMenu(menu,
                                   item.command < 0                     ? platform::MF_SEPARATOR
                                   : item.command == 0 || item.grayed ? platform::MF_GRAYED
                                                                      : platform::MF_STRING,
                                   static_cast<platform::UINT_PTR>(item.command > 0 ? item.command : 0),
                                   item.text.c_str());
    const int chosen = platform::TrackPopupMenu(menu, platform::TPM_RETURNCMD, x, y, 0, view, nullptr);
    (void)platform::DestroyMenu(menu);
    if (chosen == PreviousCorpusTextCommand || chosen == NextCorpusTextCommand)
    {
        StepCorpusFragment(chosen == NextCorpusTextCommand ? 1 : -1);
        return;
    }
    if (chosen == DetailCommand && w.lexicon.studiedQuestion >= 0)
    {
        (void)ShowObservationViewer(TheSurvey(), w.currentObservation, w.view == CorpusView ? 1 : 0);
        return;
    }
    if (word < 0)
        return;
    if (chosen == 11)
        MarkCommand(word, ctrlDown);
    else if (chosen == 13)
    {
        MarkCommand(word, ctrlDown);
        ShowWordEnvironment(word);
    }
}

} // namespace quorin
