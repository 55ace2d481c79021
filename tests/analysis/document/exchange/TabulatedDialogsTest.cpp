#include "tests/analysis/document/DocumentTestSupport.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/exchange/ExchangeSettings.h"
#include "analysis/document/exchange/TabulatedFile.h"
#include "analysis/document/exchange/tabulated/TabulatedDialogs.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/ListViewText.h"
#include "analysis/shell/dialogs/MenusAndViews.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/controls/StandardControls.h"
#include "platform/controls/lists/ListView.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <filesystem>
#include <functional>

using namespace quorin;

namespace
{

const char* const ExportText = "Export du 12/05/2020\r\n"
                               "SEXE\tNOTE\tQ1\tQ2\r\n"
                               "Homme\t1\tOui\tNon\r\n"
                               "Femme\t2\tNon\tNon\r\n"
                               "Homme\t3\tOui\tOui\r\n"
                               "Femme\t4\tNon\tOui\r\n"
                               "Homme\t5\tOui\tNon\r\n"
                               "Femme\t5\tNon\tOui\r\n";

class TabulatedDialogsTest : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        RegisterQuorinBundle();
        platform::SetMessageBoxEcho(false);
        TheExchangeSettings() = ExchangeSettings{};
        TheTabulatedOptions() = TabulatedOptions{};
        data = Path("export.txt");
        WriteFile(data, ExportText);
    }
    void TearDown() override
    {
        TheExchangeSettings() = ExchangeSettings{};
        TheTabulatedOptions() = TabulatedOptions{};
        platform::SetMessageBoxEcho(true);
        DocumentFixture::TearDown();
    }
    platform::HeadlessDisplay& Screen() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    void Answer(std::function<void(platform::HWND)> act, int button)
    {
        Screen().QueueStep([act, button] {
            platform::HWND dialog = platform::GetActiveWindow();
            ASSERT_NE(dialog, nullptr);
            if (act)
                act(dialog);
            (void)platform::PostMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(button), 0);
        });
    }
    static void Command(platform::HWND dialog, int id, unsigned code = 0)
    {
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::MAKEWPARAM(id, code), 0);
    }
    static void Type(platform::HWND dialog, int id, const std::string& text)
    {
        SetDlgItemString(dialog, id, text);
        Command(dialog, id, platform::EN_CHANGE);
    }
    static std::string Cell(platform::HWND dialog, int item, int column)
    {
        char buffer[256] = "";
        platform::LVITEM cell;
        cell.iSubItem = column;
        cell.pszText = buffer;
        cell.cchTextMax = static_cast<int>(sizeof buffer);
        (void)platform::SendMessage(platform::GetDlgItem(dialog, TabulatedPreviewList), platform::LVM_GETITEMTEXT,
                                    static_cast<platform::WPARAM>(item), reinterpret_cast<platform::LPARAM>(&cell));
        return buffer;
    }
    static std::string Title(platform::HWND dialog, int column)
    {
        std::string title;
        GetListViewColumnTitle(platform::GetDlgItem(dialog, TabulatedPreviewList), column, &title);
        return title;
    }
    static std::vector<std::string> Lines(platform::HWND dialog)
    {
        std::vector<std::string> lines;
        for (int i = 0; i < GetListCount(dialog, ConfirmList); i++)
        {
            std::string line;
            GetListItemText(dialog, ConfirmList, i, &line);
            lines.push_back(line);
        }
        return lines;
    }
    static void Select(platform::HWND dialog, std::initializer_list<int> items)
    {
        (void)SelectListItems(dialog, ConfirmList, -1, false);
        for (int i : items)
            (void)SelectListItems(dialog, ConfirmList, i, true);
        Command(dialog, ConfirmList, platform::LBN_SELCHANGE);
    }
    static bool Enabled(platform::HWND dialog, int id) { return IsDlgItemEnabled(dialog, id) == 1; }
    void Analysed(int startLine, bool grouping)
    {
        TheTabulatedOptions() = TabulatedOptions{startLine, true, grouping};
        ASSERT_EQ(1, AnalyseTabulatedFile(doc, data, TheExchangeSettings(), TheTabulatedOptions()));
    }
    bool SurveyFilesExist() const
    {
        for (const char* name : {"export.que", "export.rep", "export.ouv"})
            if (std::filesystem::exists(Path(name)))
                return true;
        return false;
    }

    std::string data;
};

} // namespace

TEST_F(TabulatedDialogsTest, TheStartLineAndTheNamesLineShapeThePreview)
{
    std::string firstTitle, firstCell, fourthTitle, fifthTitle, zeroCell, emptyCell;
    bool groupingAtNames = false, groupingWithout = true;
    Answer(
        [&](platform::HWND dialog) {
            Type(dialog, TabulatedStartEdit, "2");
            firstTitle = Title(dialog, 0);
            fourthTitle = Title(dialog, 3);
            fifthTitle = Title(dialog, 4);
            firstCell = Cell(dialog, 0, 0);
            groupingAtNames = Enabled(dialog, TabulatedGroupingBox);
            (void)CheckDlgItem(dialog, TabulatedNamesBox, 0);
            Command(dialog, TabulatedNamesBox);
            groupingWithout = Enabled(dialog, TabulatedGroupingBox);
            Type(dialog, TabulatedStartEdit, "0");
            zeroCell = Cell(dialog, 0, 0);
            Type(dialog, TabulatedStartEdit, "");
            emptyCell = Cell(dialog, 0, 0);
            Type(dialog, TabulatedStartEdit, "2");
            (void)CheckDlgItem(dialog, TabulatedNamesBox, 1);
            Command(dialog, TabulatedNamesBox);
            (void)CheckDlgItem(dialog, TabulatedGroupingBox, 1);
        },
        platform::IDOK);
    ASSERT_EQ(1, RunOpenTabulatedDialog(data));
    EXPECT_EQ("SEXE", firstTitle);
    EXPECT_EQ("Q2", fourthTitle);
    EXPECT_EQ("", fifthTitle) << "4 columns";
    EXPECT_EQ("Homme", firstCell);
    EXPECT_TRUE(groupingAtNames);
    EXPECT_FALSE(groupingWithout);
    EXPECT_EQ("Export du 12/05/2020", zeroCell);
    EXPECT_EQ("Export du 12/05/2020", emptyCell);
    EXPECT_EQ(2, TheTabulatedOptions().startLine);
    EXPECT_TRUE(TheTabulatedOptions().namesLine);
    EXPECT_TRUE(TheTabulatedOptions().grouping);
}

TEST_F(TabulatedDialogsTest, GroupingNeedsTheNamesLineAndCancelKeepsTheOptions)
{
    Answer(
        [&](platform::HWND dialog) {
            (void)CheckDlgItem(dialog, TabulatedGroupingBox, 1);
            (void)CheckDlgItem(dialog, TabulatedNamesBox, 0);
        },
        platform::IDOK);
    ASSERT_EQ(1, RunOpenTabulatedDialog(data));
    EXPECT_FALSE(TheTabulatedOptions().grouping);
    EXPECT_FALSE(TheTabulatedOptions().namesLine);
    Answer([&](platform::HWND dialog) { Type(dialog, TabulatedStartEdit, "5"); }, platform::IDCANCEL);
    EXPECT_EQ(0, RunOpenTabulatedDialog(data));
    EXPECT_EQ(1, TheTabulatedOptions().startLine);
}

TEST(TabulatedPreviewTest, SeparatorsBecomeTabsAndLineEnds)
{
    struct Case
    {
        char field;
        char record;
        int start;
        const char* bytes;
        const char* preview;
    };
    const Case cases[] = {
        {'\t', '\r', 1, "a\tb\r\nc\td\r\n", "a\tb\rc\td\r"},
        {'\t', '\r', 2, "a\tb\r\nc\td\r\n", "c\td\r"},
        {'\t', '\r', 9, "a\tb\r\nc\td\r\n", ""},
        {';', '\r', 1, "a;b\tc\r\n", "a\tb c\r"},
        {',', '|', 2, "x|a,b|c,d", "a\tb\rc\td"},
        // Empty fields keep their columns in the list.
        {';', '\r', 1, "a;;b;\r\n;c\r\n", "a\t \tb\t \r \tc\r"},
        // As R writes: LF line ends, quoted fields with a separator, a
        // doubled quote and a line break inside, UTF-8.
        {',', '\r', 1, "\"a,b\",\"c\"\n\"d\"\"e\",\"f\ng\"\n\"\xC3\xA9t\xC3\xA9\",h\n", "a,b\tc\rd\"e\tf g\r\xE9t\xE9\th\r"},
        {',', '\r', 2, "titre\n\"A\",\"B\"\n1,2\n", "A\tB\r1\t2\r"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bytes);
        ExchangeSettings settings;
        settings.fieldSeparator = c.field;
        settings.recordSeparator = c.record;
        EXPECT_EQ(c.preview, PrepareTabulatedPreview(c.bytes, settings, c.start));
    }
}

TEST_F(TabulatedDialogsTest, TheReviewListsEachQuestionWithItsTypeTag)
{
    Analysed(2, true);
    std::vector<std::string> lines;
    bool multipleButtons = true, singleButtons = false, bothButtons = true, valuesShown = false, valuesShownMany = true;
    bool noticeSingle = false, noticeNumeric = true, scaleChecked = false;
    std::string values, name;
    Answer(
        [&](platform::HWND dialog) {
            lines = Lines(dialog);
            scaleChecked = IsDlgItemChecked(dialog, ConfirmSingle) == 1; // SEXE first
            name = [&] {
                std::string text;
                (void)GetDlgItemString(dialog, ConfirmNameEdit, &text, 100);
                return text;
            }();
            noticeSingle = platform::IsWindowVisible(platform::GetDlgItem(dialog, ConfirmNotice));
            Select(dialog, {2});
            multipleButtons = Enabled(dialog, ConfirmSingle) || Enabled(dialog, ConfirmDate);
            Select(dialog, {0, 1});
            singleButtons = Enabled(dialog, ConfirmNumeric);
            valuesShownMany = platform::IsWindowVisible(platform::GetDlgItem(dialog, ConfirmValuesEdit));
            Select(dialog, {0, 2});
            bothButtons = Enabled(dialog, ConfirmNumeric);
            Select(dialog, {1});
            valuesShown = platform::IsWindowVisible(platform::GetDlgItem(dialog, ConfirmValuesEdit));
            (void)GetDlgItemString(dialog, ConfirmValuesEdit, &values, 1000);
            Command(dialog, ConfirmNumeric);
            noticeNumeric = platform::IsWindowVisible(platform::GetDlgItem(dialog, ConfirmNotice));
        },
        platform::IDCANCEL);
    EXPECT_EQ(0, RunConfirmDetectionDialog(doc));
    EXPECT_EQ((std::vector<std::string>{"(FU) SEXE", "(FE) NOTE", "(FM) Q1"}), lines);
    EXPECT_TRUE(scaleChecked);
    EXPECT_EQ("SEXE", name);
    EXPECT_TRUE(noticeSingle);
    EXPECT_FALSE(multipleButtons);
    EXPECT_TRUE(singleButtons);
    EXPECT_FALSE(valuesShownMany);
    EXPECT_FALSE(bothButtons);
    EXPECT_TRUE(valuesShown);
    EXPECT_EQ("1 ; 2 ; 3 ; 4 ; 5 ;", values);
    EXPECT_FALSE(noticeNumeric);
    EXPECT_EQ(4, doc.Question(1).Type);
}

TEST_F(TabulatedDialogsTest, NamesAndValuesAreEditedInPlace)
{
    Analysed(2, true);
    std::vector<std::string> lines;
    Answer(
        [&](platform::HWND dialog) {
            Select(dialog, {0});
            Type(dialog, ConfirmNameEdit, "GENRE");
            Type(dialog, ConfirmValuesEdit, "Femme ; Homme ; Autre ;");
            lines = Lines(dialog);
            Select(dialog, {1});
            // An empty text brings the previous categories back.
            Type(dialog, ConfirmValuesEdit, "");
        },
        platform::IDOK);
    EXPECT_EQ(1, RunConfirmDetectionDialog(doc));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("(FU) GENRE", lines[0]);
    EXPECT_STREQ("GENRE", doc.Question(0).Variable.Get());
    EXPECT_STREQ("GENRE", doc.Question(0).Libelle.Get());
    EXPECT_EQ(3, doc.Question(0).NbModalites);
    EXPECT_EQ(5, doc.Question(1).NbModalites);
    EXPECT_STREQ("1 ; 2 ; 3 ; 4 ; 5 ;", doc.Question(1).Modalites.Get());
}

TEST_F(TabulatedDialogsTest, AReadOnlyReviewChangesOnlyNames)
{
    Analysed(2, true);
    bool typesEnabled = true, valuesEnabled = true;
    Answer(
        [&](platform::HWND dialog) {
            typesEnabled = Enabled(dialog, ConfirmSingle) || Enabled(dialog, ConfirmText);
            valuesEnabled = Enabled(dialog, ConfirmValuesEdit);
            Command(dialog, ConfirmText);
        },
        platform::IDOK);
    EXPECT_EQ(1, RunConfirmDetectionDialog(doc, true));
    EXPECT_FALSE(typesEnabled);
    EXPECT_FALSE(valuesEnabled);
    EXPECT_EQ(1, doc.Question(0).Type);
}

TEST(ConfirmDetectionResultTest, TheButtonGivesTheEnd)
{
    EXPECT_EQ(1, ConfirmDetectionResult(platform::IDOK));
    EXPECT_EQ(0, ConfirmDetectionResult(platform::IDCANCEL));
    EXPECT_EQ(-1, ConfirmDetectionResult(ConfirmStartAgain));
    EXPECT_EQ(0, ConfirmDetectionResult(-1));
}

TEST_F(TabulatedDialogsTest, TheWholeOpeningMakesTheReviewedSurvey)
{
    Answer([](platform::HWND dialog) {
        Type(dialog, TabulatedStartEdit, "2");
        (void)CheckDlgItem(dialog, TabulatedGroupingBox, 1);
    }, platform::IDOK);
    Answer([&](platform::HWND dialog) {
        Select(dialog, {1});
        Command(dialog, ConfirmNumeric);
    }, platform::IDOK);
    ASSERT_EQ(1, OpenTabulatedFile(doc, data, Path("export.que")));
    ASSERT_EQ(3, doc.QuestionCount());
    EXPECT_EQ(4, doc.Question(1).Type);
    EXPECT_STREQ("NOTE", doc.Question(1).Variable.Get());
    EXPECT_EQ(2, doc.Question(2).Type);
    EXPECT_EQ(6, doc.observationCount);
    EXPECT_TRUE(std::filesystem::exists(Path("export.que")));
}

TEST_F(TabulatedDialogsTest, StartingAgainGoesBackToTheOptions)
{
    int optionsShown = 0;
    Answer([&](platform::HWND) { optionsShown++; }, platform::IDOK); // start line 1: the title is a name
    Answer(nullptr, ConfirmStartAgain);
    Answer([&](platform::HWND dialog) {
        optionsShown++;
        Type(dialog, TabulatedStartEdit, "2");
    }, platform::IDOK);
    std::vector<std::string> lines;
    Answer([&](platform::HWND dialog) { lines = Lines(dialog); }, platform::IDCANCEL);
    EXPECT_EQ(0, OpenTabulatedFile(doc, data, Path("export.que")));
    EXPECT_EQ(2, optionsShown);
    ASSERT_EQ(4u, lines.size()) << "the questions of the second analysis only";
    EXPECT_EQ("(FU) SEXE", lines[0]);
    EXPECT_FALSE(doc.modified);
    EXPECT_FALSE(SurveyFilesExist());
}

TEST_F(TabulatedDialogsTest, CancellingEitherDialogCreatesNoFile)
{
    Answer(nullptr, platform::IDCANCEL);
    EXPECT_EQ(0, OpenTabulatedFile(doc, data, Path("export.que")));
    EXPECT_EQ(0, doc.QuestionCount());
    Answer(nullptr, platform::IDOK);
    Answer(nullptr, platform::IDCANCEL);
    EXPECT_EQ(0, OpenTabulatedFile(doc, data, Path("export.que")));
    EXPECT_FALSE(doc.modified);
    EXPECT_FALSE(SurveyFilesExist());
}
