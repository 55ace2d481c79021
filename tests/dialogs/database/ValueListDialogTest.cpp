#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/dialogs/DrivenDialog.h"

#include "core/Service.h"
#include "core/io/FileSystem.h"
#include "dialogs/database/ValueListDialog.h"
#include "dialogs/database/ValueListHtml.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/MessageBox.h"
#include "sheets/Sheet.h"
#include "sheets/SheetList.h"
#include "shell/view/commands/ViewCommandTable.h"
#include "stats/hooks/Sample.h"
#include "study/Study.h"
#include "SuiteResources.h"
#include "survey/files/DBase.h"
#include "survey/Question.h"
#include "tests/support/PlainStudySettings.h"
#include "tests/support/SurveyAnswers.h"
#include "platform/win/Menus.h"
#include "ui/sys/FileQuestions.h"
#include "ui/sys/ShellServices.h"
#include "ui/window/DialogBases.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

namespace
{

int ValueListCount(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

class ValueListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(platform::RegisterStandardControls());
        resources::RegisterSuiteResources();
        auto display = std::make_unique<platform::HeadlessDisplay>();
        display->SetStallLimit(10000);
        platform::SetDisplay(std::move(display));
        // Pages are "shown" by a program that opens nothing.
        SetShellOpener("true");
        study.database = std::make_unique<DBase>(File(""), String(""));
        study.sheets = std::make_unique<SheetList>(&study);
        study.database->SetRecordCount(4);
        name = studytest::AddQuestion(*study.database, TypeText, "Nom");
        name->SetText(0, "Anne");
        name->SetText(1, "Bruno");
        name->SetText(3, "Dora");
        age = studytest::AddQuestion(*study.database, TypeNumeric, "Age");
        studytest::SetNumbers(*age, {30, 40, 0, 50});
        age->ClearValue(2);
        sex = studytest::AddQuestion(*study.database, TypeClosed, "Sexe", "Homme;Femme");
        studytest::SetCodes(*sex, {2, 1, 0, 2});
    }
    void TearDown() override { SetShellOpener(""); }

    std::string Build(const char* definition, const Question* sortBy = nullptr, bool descending = false)
    {
        ValueListRequest request;
        request.definition = definition;
        request.sortBy = sortBy;
        request.descending = descending;
        String html;
        EXPECT_TRUE(BuildValueListHtml(study, request, html));
        return html.GetText();
    }

    PlainStudySettings settings;
    ScopedService<StudySettings> settingsService{&settings};
    Study study;
    Question* name = nullptr;
    Question* age = nullptr;
    Question* sex = nullptr;
};

TEST_F(ValueListTest, OneCellPerPieceAndTheShadingSkipsEmptyRows)
{
    const std::string html = Build("[Nom];[Age];fin");
    EXPECT_EQ(ValueListCount(html, "<td>"), 12) << "three cells in each of the four rows";
    EXPECT_EQ(ValueListCount(html, "fin<br>"), 4) << "the plain text on every row";
    const std::string empty = Build("[Nom];[Age]");
    EXPECT_EQ(ValueListCount(empty, "<tr"), 3) << "the third observation answers nothing";
    EXPECT_EQ(ValueListCount(empty, "bgcolor=\"#EDF3FE\""), 2) << "first and third written rows";
    EXPECT_LT(empty.find("Bruno"), empty.find("Dora"));
    const std::string reversed = Build("[Nom]", nullptr, true);
    EXPECT_LT(reversed.find("Dora"), reversed.find("Anne"));
    EXPECT_EQ(ValueListCount(Build(""), "<table"), 0) << "no definition, an empty page";
}

TEST_F(ValueListTest, AClosedSortSplitsTheListByCategory)
{
    const std::string html = Build("[Nom]", sex);
    EXPECT_EQ(ValueListCount(html, "<table"), 3);
    const std::size_t men = html.find("<b>Homme</b>");
    const std::size_t women = html.find("<b>Femme</b>");
    const std::size_t none = html.find("<b>Non r");
    ASSERT_NE(men, std::string::npos);
    ASSERT_NE(women, std::string::npos);
    ASSERT_NE(none, std::string::npos);
    EXPECT_LT(men, html.find("Bruno"));
    EXPECT_LT(women, html.find("Anne"));
}

TEST_F(ValueListTest, TheCompleteRecordListsEveryQuestion)
{
    const std::string text = DBaseListEditDialog::CompleteRecord(*study.database).GetText();
    EXPECT_EQ(text, "Nom : [Nom]\r\nAge : [Age]\r\nSexe : [Sexe]\r\n" + std::string(80, '-'));
}

TEST_F(ValueListTest, SavedDefinitionsKeepOneCopyAndTheEditorOpensWithoutAny)
{
    Sheet* sheet = static_cast<SheetList&>(*study.sheets).Add(std::make_unique<Sheet>(&study));
    sheet->Rebind();
    auto& screen = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    dialogtest::Driven<DBaseListDialog> dialog(study, *sheet, nullptr, false);
    std::function<void()> editWhenOpen;
    int waits = 0;
    Window list;
    editWhenOpen = [&] {
        Window editor(platform::GetTopWindow(nullptr));
        // The editor opens by itself once its timer has run: until then, wait.
        if (editor.GetText() != Literal("Texte de la liste structurée") && ++waits < 500)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            screen.QueueStep(editWhenOpen);
            return;
        }
        dialogtest::Driven<Dialog>::Click(editor, 5);
        dialogtest::Driven<Dialog>::Click(editor, 1);
        screen.QueueStep([&list] {
            dialogtest::Driven<Dialog>::Click(list, 8);
            dialogtest::Driven<Dialog>::Click(list, 8);
            dialogtest::Driven<Dialog>::Click(list, 1);
        });
    };
    dialog.step = [&](Window& w) {
        list = w;
        screen.QueueStep(editWhenOpen);
    };
    dialog.press = 0;
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    ASSERT_EQ(study.structuredLists.GetCount(), 1) << "saved once";
    EXPECT_EQ(study.structuredLists.GetAt(0), DBaseListEditDialog::CompleteRecord(*study.database).EscapeCaret());
    std::ifstream page(ToNativePath(dialog.GetPageFile()));
    std::stringstream shown;
    shown << page.rdbuf();
    EXPECT_EQ(ValueListCount(shown.str(), "Nom : Anne"), 1) << "the list was built after the edit";
    study.structuredLists.RemoveAll();
}

TEST_F(ValueListTest, ThePageMenuSavesTheListAsAnHtmlFile)
{
    const std::filesystem::path folder = std::filesystem::path(SUITE_OUTPUT_DIR) / "valuelist";
    std::filesystem::create_directories(folder);
    const std::filesystem::path target = folder / "Liste.htm";
    std::filesystem::remove(target);
    study.path = File((folder / "Enquete.hyp").string().c_str());
    study.structuredLists.AddString("[Nom]");
    dialogtest::AnsweringChooser chooser;
    chooser.answer = target.string();
    ScopedService<FileChooser> chooserService{&chooser};
    Sheet* sheet = static_cast<SheetList&>(*study.sheets).Add(std::make_unique<Sheet>(&study));
    sheet->Rebind();
    dialogtest::Driven<DBaseListDialog> dialog(study, *sheet, nullptr, false);
    dialog.step = [](Window& w) {
        w.SetItemText(5, "[Nom]");
        dialogtest::Driven<Dialog>::Click(w, 5, platform::CBN_EDITCHANGE);
        platform::QueuePopupMenuChoice(1);
        dialogtest::Driven<Dialog>::Click(w, 12);
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    EXPECT_STREQ(chooser.asked.title.GetText(), "Exporter");
    EXPECT_EQ(chooser.asked.proposedName, File((folder / "Enquete.htm").string().c_str()));
    std::ifstream saved(target);
    std::stringstream text;
    text << saved.rdbuf();
    EXPECT_EQ(ValueListCount(text.str(), "Bruno<br>"), 1);
    study.structuredLists.RemoveAll();
}

TEST_F(ValueListTest, TheViewHasTheCommand) { EXPECT_NE(FindViewCommand(35029), nullptr); }

} // namespace
