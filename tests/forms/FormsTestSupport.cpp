/*
 * Gives form tests a drawing context, a fixture and a window with repeatable results. Text
 * measurements come from text length and font size alone, and drawing calls append to vectors that
 * a test reads afterwards. The fixture starts the drawing objects and hooks the beep before a test
 * and undoes both after it. The window helper replaces the display and keeps the characters sent
 * to the form in one list shared by the whole process.
 */
#include "FormsTestSupport.h"

#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/sys/SystemInfo.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "tests/support/MessagePump.h"
#include "survey/Question.h"
#include "tests/support/SurveyAnswers.h"
#include "ui/draw/Pen.h"

namespace formstest {

int FormsTest::beeps = 0;

int FormsDC::MeasureTextWidth(Font&, const String& text)
{
    return 10 * text.GetLength();
}

platform::TextMetrics FormsDC::GetTextMetrics(Font& font)
{
    platform::TextMetrics metrics;
    // A font of size 12 gets 4 extra, so height 17 and ascent 14; the descent stays 3, which keeps
    // height equal to ascent plus descent.
    const int extra = font.size > 8 ? font.size - 8 : 0;
    metrics.height = 13 + extra;
    metrics.ascent = 10 + extra;
    metrics.descent = 3;
    metrics.internalLeading = 3;
    return metrics;
}

void FormsDC::DrawText(Font& font, int color, const String& text, int x, int y)
{
    texts.push_back({std::string(text.GetText(), static_cast<std::size_t>(text.GetLength())), x, y, color, font.size,
                     font.style, std::string(font.face.GetText()), fillOpacity});
}

void FormsDC::LineTo(int x, int y, Pen& pen)
{
    // The start point has to be read before MoveTo replaces it; the move lets the next LineTo
    // continue from this end.
    lines.push_back({GetCurrentPoint(), {x, y}, pen.color, pen.width});
    MoveTo(x, y);
}

void FormsDC::FillRectangle(const platform::Rect& rect, int color)
{
    boxes.push_back({rect, color, -1});
}

void FormsDC::DrawRectangle(const platform::Rect& rect, Pen& pen)
{
    boxes.push_back({rect, -1, pen.color});
}

void FormsDC::FillDrawRectangle(const platform::Rect& rect, int color, Pen& pen)
{
    boxes.push_back({rect, color, pen.color});
}

void FormsTest::SetUp()
{
    StartDrawingObjects(96);
    survey.SetRecordCount(3);
    // The counter is static, so a count from an earlier test would still be in it.
    beeps = 0;
    platform::SetBeepHandler([] { ++beeps; });
}

void FormsTest::TearDown()
{
    platform::SetBeepHandler(nullptr);
    StopDrawingObjects();
}

Question* FormsTest::AddQuestion(unsigned type, const char* name, const char* modalities, int maxAnswers)
{
    return studytest::AddQuestion(survey, type, name, modalities, maxAnswers);
}

Question* FormsTest::AddClosed(unsigned type, const char* name, int categories, int maxAnswers)
{
    std::string labels;
    // Three categories give "c1;c2;c3".
    for (int i = 0; i < categories; ++i)
        labels += (i ? ";c" : "c") + std::to_string(i + 1);
    return AddQuestion(type, name, labels.c_str(), maxAnswers);
}

namespace {

platform::LRESULT FormWindowProc(platform::HWND hwnd, platform::UINT message, platform::WPARAM wParam,
                                 platform::LPARAM lParam)
{
    if (message == platform::WM_CHAR)
    {
        ForwardedCharacters().push_back(static_cast<unsigned>(wParam));
        return 0;
    }
    return platform::DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

std::vector<unsigned>& ForwardedCharacters()
{
    static std::vector<unsigned> characters;
    return characters;
}

platform::HWND MakeFormWindow()
{
    using namespace platform;
    // Windows left by an earlier test are destroyed before the display is replaced; the loop ends
    // when no top-level window remains.
    while (HWND top = GetTopWindow(nullptr))
        DestroyWindow(top);
    auto display = std::make_unique<HeadlessDisplay>();
    display->SetStallLimit(10000);
    SetDisplay(std::move(display));
    EXPECT_TRUE(RegisterStandardControls());
    WNDCLASS wc;
    if (!GetClassInfo("FormsTestWindow", &wc))
    {
        wc.lpfnWndProc = FormWindowProc;
        wc.lpszClassName = "FormsTestWindow";
        (void)RegisterClass(wc);
    }
    HWND window = CreateWindowEx(0, "FormsTestWindow", "Form", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1280,
                                 1024, nullptr, nullptr, nullptr, nullptr);
    PumpForms();
    // Cleared after pumping, so characters that arrive while the window starts up are dropped too.
    ForwardedCharacters().clear();
    return window;
}

platform::Rect ChildRect(platform::HWND child)
{
    platform::Rect r;
    platform::GetWindowRect(child, &r);
    // With the parent's client origin at screen point (100, 50), a child whose left is 130 on the
    // screen comes out at 30.
    platform::Point origin{0, 0};
    platform::ClientToScreen(platform::GetParent(child), &origin);
    r.Offset(-origin.x, -origin.y);
    return r;
}

void PumpForms()
{
    testsupport::PumpPending();
}

std::string Str(const String& text)
{
    return std::string(text.GetText(), static_cast<std::size_t>(text.GetLength()));
}

} // namespace formstest
