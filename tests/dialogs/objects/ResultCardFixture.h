#pragma once

#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/dialogs/objects/ObjectPageFixture.h"

#include "core/Service.h"
#include "core/io/OutputStream.h"
#include "core/persist/XMLPropertyWriter.h"
#include "objects/cards/variable/VariableObject.h"
#include "survey/QuestionTypes.h"
#include "tests/support/SurveyAnswers.h"
#include "ui/window/ControlFunctions.h"

#include <string>

namespace objectsheettest {

inline std::string Utf8(const String& text) { return text.ToUTF8().GetText(); }

// The result services the cards and their pages read, installed before the study and its sheet are made.
struct ResultsStudy
{
    ResultsStudy() { RegisterVariableCardKinds(); }
    dialogtest::PlainResultsSetup resultsSetup;
    dialogtest::PlainResultSettings resultSettings;
    dialogtest::PlainSheetSettings plainSheetSettings;
    ScopedService<ResultsSetup> resultsService{&resultsSetup};
    ScopedService<ResultSettings> resultSettingsService{&resultSettings};
    ScopedService<SheetSettings> plainSheetService{&plainSheetSettings};
    Study study;
    Study* Owner() { return &study; }
};

// Variable cards over a small study: SEXE (closed, "Homme", "Femme"), AGE
// (numeric) and REGION (closed, three regions).
class ResultCardTest : public ObjectPageFixture<PlainStudySettings, ResultsStudy>
{
protected:
    ResultCardTest() : ObjectPageFixture({.sheetRoles = true}, {KindVariableCard}) {}

    void SetUp() override
    {
        ObjectPageFixture::SetUp();
        if (HasFatalFailure())
            return;
        platform::ClearMessageBoxLog();
        DBase& survey = NewSurvey("");
        (void)studytest::AddQuestion(survey, TypeClosed, "SEXE", "Homme;Femme");
        (void)studytest::AddQuestion(survey, TypeNumeric, "AGE");
        (void)studytest::AddQuestion(survey, TypeClosed, "REGION", "Est;Ouest;Sud");
        sheet.Rebind();
    }

    // A card bound to its question, as the sheet's cards are once computed.
    VariableObject* AddCard(const char* name)
    {
        VariableObject* card = Add<VariableObject>(name);
        card->Recompute();
        return card;
    }
    Study& GetStudy() { return before.study; }

    static std::string CardXML(VariableObject& card)
    {
        String bytes;
        {
            BufferOutputStream output(bytes);
            XMLPropertyWriter writer(output, false);
            card.WriteXML(writer, false, false);
        }
        return std::string(bytes.GetText(), static_cast<std::size_t>(bytes.GetLength()));
    }
    static int WarningCount(const char* text)
    {
        int count = 0;
        for (const platform::MessageBoxRecord& record : platform::GetMessageBoxLog())
            count += record.text == Literal(text).GetText() ? 1 : 0;
        return count;
    }
};

} // namespace objectsheettest
