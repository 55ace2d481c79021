/*
 * Runs the form actions through the service slot and checks which dialogs open and what they do to
 * the study's records. A test hands AnswerNextDialog a callback before it calls the action; the
 * callback looks at the open dialog and presses a button, and the test then checks the outcome.
 * The fixture provides the services, the sheet and the records all tests start from. Where no
 * dialog is meant to open, the test calls ForgetDialogAnswer so that its callback does not wait
 * for a later one.
 */
#include "FormDialogTestSupport.h"
#include "InputObjectTestSupport.h"

#include "forms/dialogs/CardProfileDialogs.h"
#include "forms/dialogs/FormWindowActions.h"
#include "forms/dialogs/FormWindowServices.h"

#include "core/UserPrompts.h"
#include "platform/controls/StandardControls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "sheets/DrawnObjectRoles.h"
#include "shell/app/ProgramValues.h"
#include "shell/settings/Setup.h"
#include "ui/window/Window.h"
#include "study/Study.h"
#include "study/StudyShellValues.h"
#include "SuiteResources.h"
#include "survey/files/DBase.h"
#include "survey/Question.h"
#include "survey/SystemVariables.h"
#include "tests/support/SurveyAnswers.h"

#include <functional>
#include <string>

namespace {

using namespace platform;

using formstest::AnswerNextDialog;
using formstest::PressButton;

class ActionsShellValues : public StudyShellValues
{
public:
    int GetSurveyOpenMode() const override { return 2; }
    bool IsRecomputeAsked() const override { return false; }
    // This and the other void methods do nothing, so requests made to the shell have no effect in
    // these tests.
    void ClearRecomputeAsked() override {}
    String GetOfficeSetting() const override { return String(); }
    void EnableEditing() override {}
    XMLAttributes GetLanguageAttributes(const String&) const override { return XMLAttributes(); }
    void ShowSheet(Study&, Sheet&) override {}
};

// Every question answered no; the questions kept.
class ActionsPrompts : public UserPrompts
{
public:
    bool Ask(const String& text, bool) override
    {
        asked.push_back(formstest::Str(text));
        return false;
    }
    void ShowError(const String& text) override { asked.push_back(formstest::Str(text)); }
    void ShowWarning(const String& text) override { asked.push_back(formstest::Str(text)); }
    // Questions, errors and warnings share this list: a non-empty list shows that something was
    // said, not which kind it was.
    std::vector<std::string> asked;
};

// A study's screen form over three observations with keys K1 to K3, its
// database in a folder that does not exist (so a save fails), the actions
// installed in the slot the shell reads.
class FormActionsTest : public formstest::FormsTest
{
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        RegisterQuestionObjectKinds();
        resources::RegisterSuiteResources();
        parent = formstest::MakeFormWindow();
        InstallSheetObjectRoles();
        ClearMessageBoxLog();
        SetMessageBoxEcho(false);
        GetProgramValues().interviewMode = false;
        formstest::MakeStudyDatabase(study);
        study.database->SetDatabaseFile(File("/nonexistent-folder/etude.que"));
        Survey& data = *study.database;
        data.SetRecordCount(3);
        q1 = studytest::AddQuestion(data, TypeClosed, "q1", "a;b;c");
        key = studytest::AddQuestion(data, TypeText, "cle");
        key->SetSystemKind(SystemKindKey);
        // Observations count from 0 and keys from 1, so observation 0 carries K1 and observation 2
        // carries K3.
        for (int o = 0; o < 3; ++o)
            key->SetValueText(o, String(("K" + std::to_string(o + 1)).c_str()), -1);
        form = formstest::AddScreenForm(study, "", {"q1"});
    }
    void TearDown() override
    {
        // Puts the echo back on and drops a callback no dialog has used, so that neither carries
        // over into the next test.
        SetMessageBoxEcho(true);
        formstest::ForgetDialogAnswer();
        FormsTest::TearDown();
    }

    inputtest::QuestionStudySettings studySettings;
    inputtest::QuestionSheetSettings sheetSettings;
    // Each ScopedService is declared after the object it points to. Members are destroyed in
    // reverse order, so the service goes first, while its object still exists; keep the pairs in
    // this order.
    ScopedService<StudySettings> studyService{&studySettings};
    ScopedService<SheetSettings> sheetService{&sheetSettings};
    ActionsShellValues shellValues;
    ScopedService<StudyShellValues> shellService{&shellValues};
    ActionsPrompts prompts;
    ScopedService<UserPrompts> promptService{&prompts};
    HWND parent = nullptr;
    Study study;
    Sheet* form = nullptr;
    Question* q1 = nullptr;
    Question* key = nullptr;
    // The leading :: is needed because googletest's Test class has a member function named Setup,
    // which would hide the type inside this class.
    const ::Setup setup;
    // The lambda below reads this when an action runs, so a test chooses the sheet by assigning
    // it, even though the actions already exist. It starts as null.
    Sheet* active = nullptr;
    DialogFormActions actions{setup, [this] { return active; }};
    ScopedService<FormActions> installed{&actions};
};

TEST_F(FormActionsTest, StartUpInstallsTheDialogs)
{
    // Remembers what the slots hold, because InstallFormWindowServices replaces it. The fixture's
    // own actions must be back in their slot before the fixture is destroyed.
    FormActions* before = Service<FormActions>::Find();
    ScannerDialogRunner* scanner = Service<ScannerDialogRunner>::Find();
    FormPrintQuestions* questions = Service<FormPrintQuestions>::Find();
    CardProfileEditor* cardProfiles = Service<CardProfileEditor>::Find();
    InstallFormWindowServices(setup);
    // dynamic_cast gives null for an empty slot as well as for another implementation, so one
    // check covers both.
    EXPECT_NE(dynamic_cast<DialogFormActions*>(Service<FormActions>::Find()), nullptr);
    EXPECT_NE(dynamic_cast<DialogScannerRunner*>(Service<ScannerDialogRunner>::Find()), nullptr);
    EXPECT_NE(dynamic_cast<DialogCardProfileEditor*>(Service<CardProfileEditor>::Find()), nullptr);
    (void)Service<FormActions>::Install(before);
    (void)Service<ScannerDialogRunner>::Install(scanner);
    (void)Service<FormPrintQuestions>::Install(questions);
    (void)Service<CardProfileEditor>::Install(cardProfiles);
}

TEST_F(FormActionsTest, NewObservationFormRunsOnTheActiveForm)
{
    FormActions& forms = Service<FormActions>::Get();
    // A sheet that is no form opens nothing.
    active = form;
    // Both halves of the test use the same sheet and change its kind alone, 0 here and 5 further
    // down, so the kind decides whether the dialog opens.
    form->kind = 0;
    bool shown = false;
    AnswerNextDialog([&](Window& dialog) {
        shown = true;
        PressButton(dialog, IDOK);
    });
    forms.ShowAppendForm();
    EXPECT_FALSE(shown);
    formstest::ForgetDialogAnswer();
    form->kind = 5;
    AnswerNextDialog([&](Window& dialog) {
        shown = true;
        // The dialog adds its record on opening: three become four, and the new one, index 3, is
        // titled as number 4. Once closed without answers, the count is back to 3.
        EXPECT_EQ(study.database->GetRecordCount(), 4);
        EXPECT_EQ(formstest::Str(dialog.GetItemText(19)), formstest::Str(Literal("Observation n°4")));
        PressButton(dialog, IDOK); // nothing answered: nothing saved
    });
    forms.ShowAppendForm();
    EXPECT_TRUE(shown);
    EXPECT_EQ(study.database->GetRecordCount(), 3);
}

TEST_F(FormActionsTest, AFailedSaveKeepsTheFormOpenWithItsAnswers)
{
    active = form;
    bool stayed = false;
    AnswerNextDialog([&](Window& dialog) {
        // Index 3 is the record the dialog has just added. The answer gives OK something to save,
        // and the save then fails on the database's missing folder.
        q1->SetClosedAnswer(3, 2, 0);
        PressButton(dialog, IDOK);
        // The database asked whether to try again and was told no.
        stayed = !IsDialogEnded(dialog.GetHandle());
        EXPECT_FALSE(prompts.asked.empty());
        EXPECT_EQ(q1->GetClosedAnswer(3, 0), 2);
        EXPECT_EQ(study.database->GetRecordCount(), 4);
        // Abandoned on purpose, it goes.
        PressButton(dialog, IDCANCEL);
    });
    Service<FormActions>::Get().ShowAppendForm();
    EXPECT_TRUE(stayed);
    EXPECT_EQ(study.database->GetRecordCount(), 3);
}

TEST_F(FormActionsTest, KeyAccessFindsTheRecordForm)
{
    FormActions& forms = Service<FormActions>::Get();
    active = form;
    // The active form stays the same for both checks; its askAccessKey flag alone turns key access
    // on.
    EXPECT_FALSE(forms.HasKeyAccess());
    form->askAccessKey = true;
    EXPECT_TRUE(forms.HasKeyAccess());
    AnswerNextDialog([&](Window& dialog) {
        dialog.SetItemText(4, String("K2"));
        PressButton(dialog, IDOK);
    });
    String typed;
    // An ASSERT, because the lookups that follow mean nothing without a typed key.
    ASSERT_TRUE(forms.AskKey(typed));
    EXPECT_EQ(formstest::Str(typed), "K2");
    // K2 belongs to the second observation, so its index is 1. A key that no observation carries
    // gives -1, which cannot be mistaken for index 0.
    EXPECT_EQ(forms.FindRecordByKey(typed), 1);
    EXPECT_EQ(forms.FindRecordByKey(String("K9")), -1);
    bool shown = false;
    AnswerNextDialog([&](Window& dialog) {
        shown = true;
        // The title counts from 1, so the index 1 passed to ShowRecordForm shows as number 2.
        EXPECT_EQ(formstest::Str(dialog.GetItemText(19)), formstest::Str(Literal("Observation n°2")));
        PressButton(dialog, IDOK);
    });
    forms.ShowRecordForm(1);
    EXPECT_TRUE(shown);
    // An observation that does not exist opens nothing.
    shown = false;
    AnswerNextDialog([&](Window& dialog) {
        shown = true;
        PressButton(dialog, IDOK);
    });
    // With three observations the valid indexes are 0 to 2.
    forms.ShowRecordForm(7);
    EXPECT_FALSE(shown);
    formstest::ForgetDialogAnswer();
}

TEST_F(FormActionsTest, ModificationFormStartsOnTheLastObservation)
{
    active = form;
    bool shown = false;
    AnswerNextDialog([&](Window& dialog) {
        shown = true;
        // The last of three observations has index 2, and the field shows it counted from 1.
        EXPECT_EQ(formstest::Str(dialog.GetItemText(20)), "3");
        PressButton(dialog, IDOK);
    });
    Service<FormActions>::Get().ShowModifyForm();
    EXPECT_TRUE(shown);
}

} // namespace
