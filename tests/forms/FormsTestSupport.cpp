#include "FormsTestSupport.h"

#include "platform/sys/SystemInfo.h"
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
    for (int i = 0; i < categories; ++i)
        labels += (i ? ";c" : "c") + std::to_string(i + 1);
    return AddQuestion(type, name, labels.c_str(), maxAnswers);
}

std::string Str(const String& text)
{
    return std::string(text.GetText(), static_cast<std::size_t>(text.GetLength()));
}

} // namespace formstest
