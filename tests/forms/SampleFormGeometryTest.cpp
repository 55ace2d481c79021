// The form page of the sample study laid out as the program lays it out: the
// drawing objects started by the toolkit's own start-up, and the real screen
// metrics (the suite's fonts on the headless display), not the fixed ones of
// the other form tests.
#include "InputObjectTestSupport.h"

#include "forms/controls/InputCheck.h"
#include "forms/controls/InputChecks.h"
#include "survey/files/DBase.h"
#include "ui/draw/Font.h"
#include "ui/draw/PlatformObjects.h"
#include "ui/draw/ScreenDC.h"
#include "ui/sys/SettingsFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using inputtest::InputObjectTest;

std::string Describe(const platform::Rect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.Width()) + "x" +
           std::to_string(r.Height());
}

bool Inside(const platform::Rect& inner, const platform::Rect& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool Overlap(const platform::Rect& a, const platform::Rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

class SampleFormGeometryTest : public InputObjectTest
{
protected:
    void SetUp() override
    {
        InputObjectTest::SetUp();
        // The fixture's own start of the drawing objects is undone: the
        // program's start-up is what must provide them.
        StopDrawingObjects();
        settingsBefore = GetSettingsFileCount();
        InitUiToolkit("talvek.ini");
        sample = std::make_unique<DBase>(
            File((std::string(SUITE_SOURCE_DIR) + "/data/samples/enquete.que").c_str()), "enquete");
        ASSERT_TRUE(sample->Open(0, false, nullptr));
    }
    void TearDown() override
    {
        sheet.reset();
        sample.reset();
        while (GetSettingsFileCount() > settingsBefore)
            PopSettingsFile();
        InputObjectTest::TearDown();
    }
    // One question object as the sample form holds it: 500 by 100 at 100 %.
    InputObject* LayOut(const Question& question, int top)
    {
        auto made = std::make_unique<InputObject>(sheet.get());
        InputObject* object = made.get();
        sheet->AttachObject(std::move(made));
        object->survey = sample.get();
        object->AddName(question.GetName());
        object->Recompute();
        object->rect = {20, top, 520, top + 100};
        object->BuildChildren();
        ScreenDC dc;
        object->Layout(dc);
        return object;
    }

    std::unique_ptr<DBase> sample;
    int settingsBefore = 0;
};

// Every question of the sample: its controls inside its frame, its category
// rows one below the other at least a line of their font apart, each row (box
// and caption) at least 10 pixels high.
TEST_F(SampleFormGeometryTest, EveryQuestionHoldsItsRowsAtTheirFontsHeight)
{
    ASSERT_EQ(sample->GetQuestionCount(), 9);
    int checked = 0;
    for (int q = 0; q < sample->GetQuestionCount(); ++q)
    {
        const Question& question = *sample->GetQuestion(q);
        SCOPED_TRACE(formstest::Str(question.GetName()));
        const InputObject* object = LayOut(question, 30 + q * 130);
        ASSERT_FALSE(object->GetControls().empty());
        for (const InputItem* control : object->GetControls())
        {
            EXPECT_TRUE(Inside(control->rect, object->rect)) << Describe(control->rect) << " in " << Describe(object->rect);
            EXPECT_GE(control->rect.Height(), 10) << Describe(control->rect);
            const auto* checks = dynamic_cast<const InputChecks*>(control);
            if (checks == nullptr)
                continue;
            ASSERT_GT(checks->GetCheckCount(), 1);
            for (int i = 0; i < checks->GetCheckCount(); ++i)
            {
                InputCheck& check = checks->GetCheck(i);
                SCOPED_TRACE("category " + std::to_string(i + 1));
                const int lineHeight = GetFontTextMetrics(check.font).height;
                EXPECT_GE(lineHeight, 10);
                EXPECT_GE(check.rect.Height(), lineHeight) << Describe(check.rect);
                EXPECT_TRUE(Inside(check.rect, object->rect)) << Describe(check.rect);
                for (int j = 0; j < i; ++j)
                    EXPECT_FALSE(Overlap(check.rect, checks->GetCheck(j).rect))
                        << Describe(check.rect) << " over category " << j + 1 << " " << Describe(checks->GetCheck(j).rect);
            }
            ++checked;
        }
    }
    // The four closed questions at least were looked at row by row.
    EXPECT_GE(checked, 4);
}

} // namespace
