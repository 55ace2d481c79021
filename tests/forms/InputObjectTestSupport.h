/*
 * Gives tests of question objects a ready sheet together with fixed answers for the settings and
 * pictograms that would otherwise come from the program. The fixture holds the doubles as plain
 * members and hands their addresses to scoped services, so code that asks for a service reaches
 * the doubles between SetUp and TearDown.
 */
#pragma once

#include "FormsTestSupport.h"

#include "forms/question/InputObject.h"
#include "forms/question/QuestionObjectServices.h"
#include "sheets/Sheet.h"
#include "sheets/SheetServices.h"
#include "study/StudySettings.h"
#include "tests/support/PlainStudySettings.h"

#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"

#include <memory>
#include <string>
#include <vector>

namespace inputtest
{

class QuestionStudySettings : public PlainStudySettings
{
public:
    QuestionStudySettings() : PlainStudySettings(true) {}
};

class QuestionSheetSettings : public SheetSettings
{
public:
    bool UsesSmoothing() const override { return false; }
    int GetLastFormNumber() const override { return 128; }
    // The number is dropped, so GetLastFormNumber still answers 128 after a call.
    void SetLastFormNumber(int) override {}
    int GetJpegQuality() const override { return 80; }
};

// One set "S": S1.png to S5.png and Snc.png.
class OneSetPictograms : public PictogramSets
{
public:
    std::vector<String> FindPictogramSet(const String& name) const override
    {
        // Another name gives an empty list, which lets a test cover a set that is not found.
        if (name.Compare("s", false) != 0)
            return {};
        return {"S1.png", "S2.png", "S3.png", "S4.png", "S5.png", "Snc.png"};
    }
};

// A screen-form sheet without study over the fixture's survey, question
// objects registered, the settings doubles installed.
class InputObjectTest : public formstest::FormsTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    InputObject* AddObject(const std::vector<const char*>& names);
    // A group of the questionnaire with these members, in order.
    grouperec& AddGroup(const std::vector<Question*>& members, int id, const char* label);
    void SetKey(int observation, const char* key);

    QuestionStudySettings studySettings;
    QuestionSheetSettings sheetSettings;
    OneSetPictograms pictogramSets;
    // Declared after the doubles they point to, so that even without TearDown they are destroyed
    // first.
    std::unique_ptr<ScopedService<StudySettings>> studyService;
    std::unique_ptr<ScopedService<SheetSettings>> sheetService;
    std::unique_ptr<ScopedService<PictogramSets>> pictogramService;
    std::unique_ptr<Sheet> sheet;
    // Not owned; stays null until the first SetKey of a test.
    Question* key = nullptr;
};

} // namespace inputtest
