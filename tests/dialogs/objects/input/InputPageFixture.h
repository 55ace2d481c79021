#pragma once

#include "tests/dialogs/objects/ObjectPageFixture.h"

#include "forms/question/InputObject.h"
#include "forms/question/QuestionObjectServices.h"
#include "script/ScriptServices.h"
#include "sheets/SheetServices.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "tests/support/SurveyAnswers.h"

#include <string>
#include <vector>

namespace inputpagetest {

class FormSheetSettings : public SheetSettings
{
public:
    bool UsesSmoothing() const override { return false; }
    int GetLastFormNumber() const override { return 1; }
    void SetLastFormNumber(int) override {}
    int GetJpegQuality() const override { return 80; }
};

// One set "Smileys": Smileys1.png to Smileys5.png and Smileysnc.png.
class OneSetPictograms : public PictogramSets
{
public:
    std::vector<String> FindPictogramSet(const String& name) const override
    {
        if (name.Compare("Smileys", false) != 0)
            return {};
        return {"Smileys1.png", "Smileys2.png", "Smileys3.png", "Smileys4.png", "Smileys5.png", "Smileysnc.png"};
    }
};

// Paths below a folder are given relative to it, as the study stores its files.
class FolderStudySettings : public PlainStudySettings
{
public:
    String MakeRelativePath(const String& path, const String& base) const override
    {
        const std::string text = path.GetText();
        const std::string folder = std::string(base.GetText()) + "/";
        return text.rfind(folder, 0) == 0 ? String(text.substr(folder.size()).c_str()) : path;
    }
};

// A study, with the question objects registered before the sheet makes its default-style objects.
struct WithQuestionObjects
{
    WithQuestionObjects() { RegisterQuestionObjectKinds(); }
    FormSheetSettings formSettings;
    ScopedService<SheetSettings> formService{&formSettings};
    OneSetPictograms pictogramSets;
    ScopedService<PictogramSets> pictogramService{&pictogramSets};
    Study study;
    Study* Owner() { return &study; }
};

// One page alone over the question objects themselves (the pages of the
// default-style sheet are otherwise seen only in style mode).
template <class Page> class OnePageSheet : public ObjectProperties
{
public:
    explicit OnePageSheet(Sheet& sheet)
        : ObjectProperties(sheet, KindEntry, false, false, false, Literal("Questions")), page(*this)
    {
        AddPage(&page);
    }
    // Runs the step on the page, then closes with the button.
    int Run(const std::function<void(Window&)>& step, unsigned button = platform::IDOK)
    {
        static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()).QueueStep([this, step, button] {
            Window shown(page.Window::GetHandle());
            step(shown);
            PressButton(button);
        });
        return static_cast<int>(DoModal(nullptr));
    }
    Page page;
};

// The pages over a screen form of a study whose survey holds the questions the test adds.
class InputPageTest : public objectsheettest::ObjectPageFixture<FolderStudySettings, WithQuestionObjects>
{
protected:
    InputPageTest() : ObjectPageFixture({.sheetRoles = true}, {KindEntry}) {}
    // The formula dialog runs the question's formulas.
    static void SetUpTestSuite() { InstallScriptServices(); }

    void SetUp() override
    {
        ObjectPageFixture::SetUp();
        if (HasFatalFailure())
            return;
        platform::ClearMessageBoxLog();
        survey = &NewSurvey("");
        survey->GetHeader().Version = 3000;
        sheet.kind = 5;
    }

    Question* AddQuestion(unsigned type, const char* name, const char* categories = "", int maxAnswers = 1)
    {
        Question* question = studytest::AddQuestion(*survey, type, name, categories, maxAnswers);
        question->SetLabel(String("Libellé de ") + name);
        sheet.Rebind();
        return question;
    }
    InputObject* AddInput(const std::vector<const char*>& names)
    {
        InputObject* object = Add<InputObject>();
        for (const char* name : names)
            object->AddName(name);
        object->Recompute();
        return object;
    }
    // The question sheet on the named page; newQuestion as the new-question command opens it.
    int RunQuestionPage(const char* pageName, const std::function<void(Window&)>& step, bool newQuestion = false,
                        unsigned button = platform::IDOK)
    {
        objectsheettest::SteppedPropertySheet propertySheet(sheet, KindEntry, Literal(pageName));
        propertySheet.GetProperties().SetMadeNew(newQuestion);
        return RunOn(propertySheet, propertySheet.GetStartPage(), step, button);
    }
    static int WarningCount(const char* text)
    {
        int count = 0;
        for (const platform::MessageBoxRecord& record : platform::GetMessageBoxLog())
            count += record.text == Literal(text).GetText() ? 1 : 0;
        return count;
    }
    static void Tick(Window& page, int check, bool ticked)
    {
        page.CheckItem(check, ticked);
        dialogtest::Driven<Dialog>::Click(page, check);
    }

    DBase* survey = nullptr;
};

} // namespace inputpagetest
