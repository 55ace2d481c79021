#pragma once

#include "ui/draw/DC.h"
#include "ui/draw/Font.h"
#include "ui/draw/PlatformObjects.h"

#include "core/draw/ScreenUnits.h"
#include "core/text/String.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/win/WinTypes.h"
#include "survey/Survey.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class Question;

namespace formstest {

// A drawing context with fixed metrics: every font 13 pixels high with an
// ascent of 10 and an internal leading of 3 (one more height and ascent per
// point above 8), every character 10 pixels wide. It records what is drawn.
class FormsDC : public DC
{
public:
    struct Text
    {
        std::string text;
        int x;
        int y;
        int colour;
        int size;
        int style;
        std::string face;
        float opacity;
    };
    struct Line
    {
        platform::Point from;
        platform::Point to;
        int colour;
        int width;
    };
    struct Box
    {
        platform::Rect rect;
        int fill; // -1 for an outline only
        int outline; // -1 for a fill only
    };

    explicit FormsDC(bool documentUnits = false) : DC(4, 4), document(documentUnits) {}

    int MeasureTextWidth(Font&, const String& text) override;
    platform::TextMetrics GetTextMetrics(Font& font) override;
    void DrawText(Font& font, int color, const String& text, int x, int y) override;
    void LineTo(int x, int y, Pen& pen) override;
    void FillRectangle(const platform::Rect& rect, int color) override;
    void DrawRectangle(const platform::Rect& rect, Pen& pen) override;
    void FillDrawRectangle(const platform::Rect& rect, int color, Pen& pen) override;
    bool IsDocumentUnits() override { return document; }
    float Opacity() const { return fillOpacity; }

    std::vector<Text> texts;
    std::vector<Line> lines;
    std::vector<Box> boxes;
    bool document;
};

// Drawing objects started at 96 dpi, a survey of 3 observations, beeps counted.
class FormsTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    Question* AddClosed(unsigned type, const char* name, int categories, int maxAnswers = 1);
    Question* AddQuestion(unsigned type, const char* name, const char* modalities = "", int maxAnswers = 1);

    Survey survey;
    static int beeps;
};

std::string Str(const String& text);

// The screen's horizontal pixels per inch for the time of a test; the
// resolution in place before is given back at its end, also after a failure.
class ScreenPixelsPerInchX
{
public:
    ScreenPixelsPerInchX() : wasX(GetScreenPixelsPerInchX()), wasY(GetScreenPixelsPerInchY()) {}
    ~ScreenPixelsPerInchX() { SetScreenPixelsPerInch(wasX, wasY); }
    ScreenPixelsPerInchX(const ScreenPixelsPerInchX&) = delete;
    ScreenPixelsPerInchX& operator=(const ScreenPixelsPerInchX&) = delete;
    void Set(int perInch) const { SetScreenPixelsPerInch(perInch, wasY); }

private:
    int wasX;
    int wasY;
};

// A fresh headless display (screen 1280 x 1024), the standard controls and a
// visible form window at the screen's origin that records the characters
// its children forward to it.
platform::HWND MakeFormWindow();
std::vector<unsigned>& ForwardedCharacters();
// The rectangle of a child in its parent's client coordinates.
platform::Rect ChildRect(platform::HWND child);
void PumpForms();

} // namespace formstest
