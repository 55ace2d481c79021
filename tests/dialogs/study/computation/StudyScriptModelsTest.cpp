#include "tests/dialogs/DrivenDialog.h"

#include "dialogs/study/computation/BasicModelsDialog.h"
#include "dialogs/study/computation/ScriptSyntaxCatalogue.h"
#include "core/Service.h"
#include "forms/pages/FormPageServices.h"
#include "tests/dialogs/DialogsTestSupport.h"
#include "dialogs/study/start/StudyIconButtons.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Windows.h"
#include "script/ScriptServices.h"
#include "SuiteResources.h"
#include "survey/files/DBase.h"
#include "tests/support/SurveyAnswers.h"
#include "tests/support/TestOutput.h"
#include "ui/controls/IconButton.h"
#include "ui/draw/PlatformObjects.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

using dialogtest::Driven;
using dialogtest::IsShown;

std::string ModelsUtf8(const String& text) { return text.ToUTF8().GetText(); }

void ModelsNotify(Window& dialog, int id, unsigned code)
{
    (void)platform::SendMessage(dialog.GetHandle(), platform::WM_COMMAND,
                                platform::MAKEWPARAM(static_cast<unsigned>(id), code),
                                reinterpret_cast<platform::LPARAM>(dialog.GetItem(id).GetHandle()));
}

class ScriptModelsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { InstallScriptServices(); }

    void SetUp() override
    {
        ASSERT_TRUE(platform::RegisterStandardControls());
        resources::RegisterSuiteResources();
        StartDrawingObjects(96);
        auto display = std::make_unique<platform::HeadlessDisplay>();
        display->SetStallLimit(10000);
        platform::SetDisplay(std::move(display));
        platform::SetMessageBoxEcho(false);
        platform::ClearMessageBoxLog();
        folder = testsupport::PerTestOutput("dialogs");
        std::filesystem::create_directories(folder);
        BasicModelsDialog::RememberedModel() = 0;
        first = studytest::AddQuestion(survey, TypeNumeric, "Note");
        second = studytest::AddQuestion(survey, TypeNumeric, "Age");
    }
    void TearDown() override
    {
        platform::SetMessageBoxEcho(true);
        StopDrawingObjects();
    }

    File WriteModels(const char* text) const
    {
        const std::filesystem::path path = folder / "Basic.txt";
        std::ofstream(path, std::ios::binary) << text;
        return File(path.string().c_str());
    }

    std::string ReadModels() const
    {
        std::ifstream in(folder / "Basic.txt", std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    std::filesystem::path folder;
    DBase survey{File("/tmp/scriptmodels.que"), String("scriptmodels")};
    Question* first = nullptr;
    Question* second = nullptr;
};

} // namespace

TEST(ScriptModelsFileTest, LinesReadByTheirPlace)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> names;
        std::vector<std::string> descriptions;
        std::vector<std::string> codes;
    };
    const Case cases[] = {
        {"", {}, {}, {}},
        {"X = 1\r\n'Somme\r\nV1 + V2\r\n", {"Somme"}, {""}, {"V1 + V2\r\n"}},
        {"'Somme\r\n'Ajoute deux notes\r\n'sur 20\r\nV1 + V2\r\n'Produit\r\nV1 * V2",
         {"Somme", "Produit"},
         {"Ajoute deux notes\r\nsur 20\r\n", ""},
         {"V1 + V2\r\n", "V1 * V2\r\n"}},
        {"'Un\nA = 1\nB = 2\n'Deux\n'\n", {"Un", "Deux"}, {"", "\r\n"}, {"A = 1\r\nB = 2\r\n", ""}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const ScriptModels models = ReadScriptModels(c.text);
        ASSERT_EQ(models.GetCount(), static_cast<int>(c.names.size()));
        for (size_t i = 0; i < c.names.size(); i++)
        {
            EXPECT_EQ(ModelsUtf8(models.names[i]), c.names[i]);
            EXPECT_EQ(ModelsUtf8(models.descriptions[i]), c.descriptions[i]);
            EXPECT_EQ(ModelsUtf8(models.codes[i]), c.codes[i]);
        }
    }
}

TEST(ScriptModelsFileTest, WrittenModelsReadBack)
{
    ScriptModels models;
    models.names = {String("Somme"), String("Vide"), String("Produit")};
    models.descriptions = {String("Deux notes\r\n\r\n"), String(), String()};
    models.codes = {String("V1 + V2\r\n \t\r\n"), String(), String("V1 * V2")};
    const String text = WriteScriptModels(models);
    EXPECT_EQ(ModelsUtf8(text), "'Somme\r\n'Deux notes\r\nV1 + V2\r\n'Vide\r\n\r\n'Produit\r\nV1 * V2\r\n");
    const ScriptModels read = ReadScriptModels(text);
    ASSERT_EQ(read.GetCount(), 3) << "a model without code keeps the next one apart";
    EXPECT_EQ(ModelsUtf8(read.names[2]), "Produit");
    EXPECT_EQ(ModelsUtf8(read.descriptions[0]), "Deux notes\r\n");
    EXPECT_EQ(ModelsUtf8(read.codes[2]), "V1 * V2\r\n");
}

TEST_F(ScriptModelsTest, PlaceholdersStandForTheFirstFiveQuestions)
{
    struct Case
    {
        const char* code;
        bool chooseFirst;
        const char* text;
        std::array<bool, ScriptPlaceholderCount> used;
    };
    const Case cases[] = {
        {"V1 + V2", true, "Note + V2", {true, true, false, false, false}},
        {"v1 * 2", false, "v1 * 2", {true, false, false, false, false}},
        {"V3 + Autre", true, "V3 + Autre", {false, false, false, false, false}},
        {"R = V1", true, "R = Note", {true, false, false, false, false}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code);
        ScriptPlaceholders chosen{};
        if (c.chooseFirst)
            chosen[0] = first;
        std::array<bool, ScriptPlaceholderCount> used{};
        EXPECT_EQ(ModelsUtf8(SubstituteScriptPlaceholders(c.code, &survey, chosen, &used)), c.text);
        EXPECT_EQ(used, c.used);
    }
}

TEST_F(ScriptModelsTest, DialogShowsTheRememberedModelWithItsPlaceholders)
{
    const File file = WriteModels("'Somme\r\n'Ajoute\r\nV1 + V2\r\n'Double\r\nV1 * 2\r\n");
    BasicModelsDialog::RememberedModel() = 1;
    Driven<BasicModelsDialog> dialog(&survey, file);
    dialog.step = [](Window& w) {
        EXPECT_EQ(w.GetComboSelection(BasicModelsDialog::ModelCombo), 1);
        EXPECT_EQ(ModelsUtf8(w.GetItemText(BasicModelsDialog::CodeView)), "V1 * 2\r\n");
        EXPECT_TRUE(IsShown(w, BasicModelsDialog::CodeView)) << "viewing mode";
        EXPECT_FALSE(IsShown(w, BasicModelsDialog::CodeEdit));
        EXPECT_TRUE(IsShown(w, BasicModelsDialog::FirstPlaceholderCombo));
        EXPECT_FALSE(IsShown(w, BasicModelsDialog::FirstPlaceholderCombo + 1)) << "V2 is not used";
        w.SetComboSelection(BasicModelsDialog::FirstPlaceholderCombo, 1);
        ModelsNotify(w, BasicModelsDialog::FirstPlaceholderCombo, platform::CBN_SELCHANGE);
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    EXPECT_EQ(ModelsUtf8(dialog.GetText()), "[Age] * 2\r\n");
    EXPECT_FALSE(dialog.IsModified());
    EXPECT_EQ(ReadModels(), "'Somme\r\n'Ajoute\r\nV1 + V2\r\n'Double\r\nV1 * 2\r\n") << "nothing changed, nothing written";
}

// With numbered names chosen in the settings, the placeholders' lists and
// the syntax help's variables show each question's place; what is put in the
// code is still its name.
TEST_F(ScriptModelsTest, TheQuestionsAreListedAsTheSettingsNameThem)
{
    dialogtest::NumberedPageSettings numbered;
    ScopedService<FormPageSettings> settings(&numbered);
    const std::vector<ScriptCatalogueItem> variables = ScriptCatalogueItems(ScriptCatalogueVariables, &survey);
    ASSERT_GE(variables.size(), 2u);
    EXPECT_EQ(ModelsUtf8(variables[1].text), "2. Age");
    EXPECT_EQ(ModelsUtf8(variables[1].insertion), "[Age]");
    const File file = WriteModels("'Somme\r\n'Double\r\nV1 * 2\r\n");
    BasicModelsDialog::RememberedModel() = 0;
    Driven<BasicModelsDialog> dialog(&survey, file);
    dialog.step = [](Window& w) {
        const platform::HWND combo = w.GetItem(BasicModelsDialog::FirstPlaceholderCombo).GetHandle();
        char text[64] = {};
        (void)platform::SendMessage(combo, platform::CB_GETLBTEXT, 1, reinterpret_cast<platform::LPARAM>(text));
        EXPECT_STREQ(text, "2. Age");
        w.SetComboSelection(BasicModelsDialog::FirstPlaceholderCombo, 1);
        ModelsNotify(w, BasicModelsDialog::FirstPlaceholderCombo, platform::CBN_SELCHANGE);
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    EXPECT_EQ(ModelsUtf8(dialog.GetText()), "[Age] * 2\r\n");
}

TEST_F(ScriptModelsTest, NewModelIsEditedAndWrittenOnOk)
{
    const File file = WriteModels("'Somme\r\nV1 + V2\r\n");
    Driven<BasicModelsDialog> dialog(&survey, file);
    dialog.step = [](Window& w) {
        dialogtest::Driven<BasicModelsDialog>::Click(w, BasicModelsDialog::NewButton);
        EXPECT_EQ(ModelsUtf8(w.GetItemText(BasicModelsDialog::ModelCombo)), "Modèle n°2");
        EXPECT_TRUE(IsShown(w, BasicModelsDialog::CodeEdit)) << "editing mode";
        w.SetItemText(BasicModelsDialog::ModelCombo, "Carre");
        ModelsNotify(w, BasicModelsDialog::ModelCombo, platform::CBN_EDITCHANGE);
        w.SetItemText(BasicModelsDialog::DescriptionEdit, "Le carre d'une note");
        ModelsNotify(w, BasicModelsDialog::DescriptionEdit, platform::EN_CHANGE);
        w.SetItemText(BasicModelsDialog::CodeEdit, "V1 * V1");
        ModelsNotify(w, BasicModelsDialog::CodeEdit, platform::EN_CHANGE);
        w.SetComboSelection(BasicModelsDialog::FirstPlaceholderCombo, 0);
        ModelsNotify(w, BasicModelsDialog::FirstPlaceholderCombo, platform::CBN_SELCHANGE);
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    EXPECT_EQ(ModelsUtf8(dialog.GetText()), "Note * Note");
    EXPECT_EQ(ReadModels(), "'Somme\r\nV1 + V2\r\n'Carre\r\n'Le carre d'une note\r\nV1 * V1\r\n");
    EXPECT_EQ(BasicModelsDialog::RememberedModel(), 1) << "the next opening shows the new model";
}

TEST_F(ScriptModelsTest, DeletingModelsMovesTheChoiceAndCancelWritesNothing)
{
    const char* text = "'Un\r\nA = 1\r\n'Deux\r\nB = 2\r\n";
    const File file = WriteModels(text);
    BasicModelsDialog::RememberedModel() = 1;
    Driven<BasicModelsDialog> dialog(&survey, file);
    dialog.press = platform::IDCANCEL;
    dialog.step = [](Window& w) {
        platform::QueueMessageBoxAnswer(platform::IDOK);
        dialogtest::Driven<BasicModelsDialog>::Click(w, BasicModelsDialog::DeleteButton);
        EXPECT_EQ(w.GetComboSelection(BasicModelsDialog::ModelCombo), 0) << "the last one gone, the new last";
        platform::QueueMessageBoxAnswer(platform::IDOK);
        dialogtest::Driven<BasicModelsDialog>::Click(w, BasicModelsDialog::DeleteButton);
        EXPECT_EQ(w.GetComboSelection(BasicModelsDialog::ModelCombo), -1);
        EXPECT_FALSE(platform::IsWindowEnabled(w.GetItem(BasicModelsDialog::DeleteButton).GetHandle()));
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDCANCEL);
    EXPECT_EQ(dialog.GetModels().GetCount(), 0);
    EXPECT_TRUE(dialog.GetText().IsEmpty());
    EXPECT_EQ(ReadModels(), text) << "cancel drops the edits";
}

TEST_F(ScriptModelsTest, MissingFileGivesAnEmptyLibraryAndPicturedButtons)
{
    Driven<BasicModelsDialog> dialog(&survey, File((folder / "absent" / "Basic.txt").string().c_str()));
    dialog.step = [](Window& w) {
        EXPECT_EQ(w.GetComboSelection(BasicModelsDialog::ModelCombo), -1);
        for (int n = 0; n < ScriptPlaceholderCount; n++)
            EXPECT_FALSE(IsShown(w, BasicModelsDialog::FirstPlaceholderLabel + n));
        for (int id : {BasicModelsDialog::NewButton, BasicModelsDialog::EditButton, BasicModelsDialog::DeleteButton})
        {
            const auto style = static_cast<platform::DWORD>(platform::GetWindowLong(w.GetItem(id).GetHandle(),
                                                                                    platform::GWL_STYLE));
            EXPECT_EQ(style & platform::BS_TYPEMASK, static_cast<platform::DWORD>(platform::BS_OWNERDRAW)) << id;
        }
        // Every icon of the study dialogs is in the resources, with its tip.
        StudyIconButtons icons;
        int id = 900;
        for (unsigned picture : {StudyIconButtons::AllQuestionsIcon, StudyIconButtons::ComputedQuestionsIcon,
                                 StudyIconButtons::NewIcon, StudyIconButtons::EditIcon, StudyIconButtons::DeleteIcon})
        {
            SCOPED_TRACE(picture);
            ++id;
            (void)platform::CreateWindowEx(0, "Button", "", platform::WS_CHILD, 0, 0, 20, 20, w.GetHandle(),
                                           reinterpret_cast<platform::HMENU>(static_cast<std::intptr_t>(id)),
                                           nullptr, nullptr);
            EXPECT_TRUE(icons.Attach(w, id, picture, String("astuce")));
            ASSERT_NE(icons.Find(id), nullptr);
            EXPECT_NE(icons.Find(id)->GetImage(), nullptr);
            EXPECT_EQ(ModelsUtf8(icons.GetTip(id)), "astuce");
        }
        EXPECT_FALSE(icons.Attach(w, 999, StudyIconButtons::NewIcon)) << "no such button";
        EXPECT_FALSE(icons.Attach(w, id, StudyIconButtons::NewIcon)) << "bound already";
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    EXPECT_EQ(dialog.GetModels().GetCount(), 0);
}
