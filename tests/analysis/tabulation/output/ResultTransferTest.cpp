/*
 * Checks how the current result table, its title lines and a produced text file are put on the
 * clipboard and pasted into a word processor report. Doubles stand in for the clipboard, the
 * pictures and the element dialog, and log what the transfer code asks of them. A test builds a
 * small means table, runs a transfer, then compares the clipboard log and the word processor's
 * sentCommands with the expected sequence. Settings, transfer choices and word processor state are
 * reached through global accessors, so the fixture resets them around each test. Both logs
 * accumulate, so they must be cleared before a second transfer is checked.
 */
#include "tests/analysis/tabulation/TabulationTestSupport.h"
#include "tests/analysis/tabulation/TableHelpers.h"

#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/transfer/ClipboardTransfer.h"
#include "analysis/shell/transfer/WordProcessorLink.h"
#include "analysis/tabulation/means/MeansTable.h"
#include "analysis/tabulation/output/ResultTransfer.h"
#include "core/io/FileHandle.h"

#include <fstream>

using namespace quorin;

namespace
{

class TransferClipboard : public ClipboardSession
{
public:
    // Every call reports success, so these tests follow only the path where the clipboard can be
    // opened and filled.
    bool Open() override { return true; }
    bool Empty() override { return true; }
    bool PutText(const std::string& text) override
    {
        puts.push_back("text:" + text);
        return true;
    }
    // Logs only that HTML was offered; its content is not checked through this double.
    bool PutHtml(const std::string&) override
    {
        puts.push_back("html");
        return true;
    }
    bool PutPicture(const platform::Bitmap& picture) override
    {
        puts.push_back("picture:" + std::to_string(picture.Width()));
        return true;
    }
    void Close() override {}
    // Entries stay in call order across clipboard sessions, because Empty() does not clear them.
    // "html" straight after a "text:" entry therefore shows both flavours being put for one item.
    std::vector<std::string> puts;
};

class TransferPicturesDouble : public ResultPictures
{
public:
    bool HasChart() override { return chart; }
    // The returned pointer refers to a member of the double, which keeps ownership; callers must
    // not delete it.
    PictureRecord* MakeTablePicture() override
    {
        tables++;
        return &record;
    }
    PictureRecord* MakeChartPicture() override { return &record; }
    bool chart = false;
    int tables = 0;
    PictureRecord record;
};

class TransferDialogDouble : public TransferElementsDialog
{
public:
    // Keeps the boxes as offered before overwriting the checked ones. The answer is written even
    // when accept is false, so a caller that ignored the return value would be caught taking over
    // a cancelled choice.
    bool Run(TransferElementsBoxes& boxes) override
    {
        runs++;
        seen = boxes;
        boxes.checked = answer;
        return accept;
    }
    int runs = 0;
    bool accept = true;
    int answer = 0;
    TransferElementsBoxes seen;
};

// Flattens paste codes into the bracketed form found in sentCommands. One code may yield several
// commands, so expectations are written as codes rather than as a command count.
std::vector<std::string> Commands(std::initializer_list<int> codes)
{
    std::vector<std::string> out;
    for (int code : codes)
        for (const std::string& command : PasteCommands(code))
            out.push_back("[" + command + "]");
    return out;
}

} // namespace

class ResultTransferTest : public TabulationFixture
{
protected:
    void SetUp() override
    {
        TabulationFixture::SetUp();
        record.picture = std::make_shared<platform::Bitmap>(30, 20);
        record.widthExtent = 30;
        record.heightExtent = 20;
        // The copy shares the 30 by 20 bitmap through its shared_ptr. A picture put from it would
        // be logged as "picture:30".
        pictures.record = record;
        TransferElements() = 0;
        UseTransferChoicesAutomatically() = false;
        ProducedTablePart() = TablePartMarkers{};
        CurrentSettings().reportAsText = 1;
        WordProcessor() = WordProcessorState{};
    }

    void TearDown() override
    {
        // The table is released before the base fixture is torn down, since it was built on that
        // fixture's questions and data.
        ReleaseResultTable();
        ChosenQuestions() = QuestionChoice{};
        CurrentSettings().reportAsText = 1;
        UseTransferChoicesAutomatically() = false;
        ProducedTablePart() = TablePartMarkers{};
        TabulationFixture::TearDown();
    }

    // Builds a 2 by 2 table of the means of V by A and B and makes it the current result. It
    // leaves sentCommands empty, so a test sees only what its own transfer sends.
    void MeansTable()
    {
        int a = AddQuestion({.type = 1, .name = "A", .categories = "a1;a2", .categoryCount = 2});
        int b = AddQuestion({.type = 1, .name = "B", .categories = "b1;b2", .categoryCount = 2});
        int v = AddQuestion({.type = 4, .name = "V", .categoryCount = 1, .numberKind = 4});
        Open();
        // Cell a1/b1 gets two values, giving (10 + 20) / 2 = 15. The 32767 in a2/b1 is left out of
        // the means: that cell shows "-", and the grand total is (10 + 20 + 30 + 40) / 4 = 25.
        for (auto [x, y, value] : {std::tuple{1, 1, 10.0}, {1, 1, 20.0}, {1, 2, 30.0}, {2, 1, 32767.0}, {2, 2, 40.0}})
            Append({{static_cast<unsigned char>(x)}, {static_cast<unsigned char>(y)}, Number(value)});
        QuestionChoice& choice = ChosenQuestions();
        choice.MeansRowQuestion = a;
        choice.MeansColumnQuestion = b;
        choice.CriteriaList = {v};
        choice.CriteriaCount = 1;
        ASSERT_EQ(CreateMeansTable(), 1);
        WordProcessor().sentCommands.clear();
    }

    void BeginReport()
    {
        ASSERT_EQ(WordProcessorBegin(), 1);
        WordProcessor().sentCommands.clear();
    }

    TransferClipboard clipboard;
    // Declared after the double it points to. Members are destroyed in reverse order, so the
    // installation ends while the double still exists.
    ScopedService<ClipboardSession> clipboardInstalled{&clipboard};
    TransferPicturesDouble pictures;
    TransferDialogDouble dialog;
    ScopedService<TransferElementsDialog> dialogInstalled{&dialog};
    PictureRecord record;
};

// A table of means has no question in its corner.
const char* const MeansText = "---\tb1\tb2\tTOTAL\r\n"
                              "a1\t15,00\t30,00\t20,00\r\n"
                              "a2\t-\t40,00\t40,00\r\n"
                              "TOTAL\t15,00\t35,00\t25,00\r\n";

TEST_F(ResultTransferTest, TableTextIsOneLinePerRowWithTabs)
{
    EXPECT_EQ(ResultTableAsText(), "") << "no current table";
    MeansTable();
    EXPECT_EQ(ResultTableAsText(), MeansText);
    CopyResultTableText();
    ASSERT_EQ(clipboard.puts.size(), 2u);
    // One line end closes the text.
    EXPECT_EQ(clipboard.puts[0], std::string("text:") + MeansText);
    EXPECT_EQ(clipboard.puts[1], "html");
}

TEST_F(ResultTransferTest, TitleLinesAndSubtitle)
{
    MeansTable();
    ResultTable& t = *CurrentResult();
    struct Case
    {
        const char* title;
        std::vector<std::string> firstLine;
        std::vector<std::string> subtitle;
    };
    // A title without a line end is a first line by itself, trailing blank lines give no subtitle,
    // and a subtitle loses its surrounding spaces. An empty list means nothing is put on the
    // clipboard.
    const Case cases[] = {
        {"Titre seul", {"text:Titre seul"}, {}},
        {"Titre\r\n\r\n", {"text:Titre"}, {}},
        {"Titre\r\n  Sous-titre  \r\n", {"text:Titre"}, {"text:Sous-titre"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        t.Title = c.title;
        clipboard.puts.clear();
        CopyResultTitleFirstLine();
        EXPECT_EQ(clipboard.puts, c.firstLine);
        clipboard.puts.clear();
        CopyResultSubtitle();
        EXPECT_EQ(clipboard.puts, c.subtitle);
    }
    t.Notes = " \r\n";
    EXPECT_EQ(CopyResultNotes(), 0) << "no word character";
}

TEST_F(ResultTransferTest, TableGoesAsTextOrAsPicture)
{
    MeansTable();
    BeginReport();
    TransferResultTable();
    EXPECT_EQ(WordProcessor().sentCommands, Commands({PasteBlankLine, PasteTable}));
    ASSERT_EQ(clipboard.puts.size(), 3u);
    EXPECT_EQ(clipboard.puts[0], "text:\r\n ");
    EXPECT_EQ(clipboard.puts[1], std::string("text:") + MeansText);
    EXPECT_EQ(clipboard.puts[2], "html") << "the table pasted through its HTML flavour";

    CurrentSettings().reportAsText = 0;
    // Installed only for the picture half; the text half above runs without this double.
    ScopedService<ResultPictures> installed(&pictures);
    clipboard.puts.clear();
    WordProcessor().sentCommands.clear();
    TransferResultTable();
    EXPECT_EQ(WordProcessor().sentCommands, Commands({PastePicture}));
    EXPECT_EQ(pictures.tables, 1);
    WordProcessorEnd();
}

TEST_F(ResultTransferTest, ElementBoxesWithoutChart)
{
    TransferElementsBoxes boxes = OpenTransferElementsBoxes(TransferTitle | TransferChart | TransferTable, 0, false);
    // With no chart available, a requested chart is dropped from the checked boxes and disabled,
    // yet its box is still shown.
    EXPECT_EQ(boxes.checked, TransferTitle | TransferTable);
    EXPECT_EQ(boxes.enabled & TransferChart, 0);
    EXPECT_EQ(boxes.shown, 31);
    // Even if the chart box comes back checked, accepting without a chart masks that bit out.
    boxes.checked = 31;
    EXPECT_EQ(AcceptTransferElementsBoxes(boxes, false), 31 & ~TransferChart);
    EXPECT_EQ(AcceptTransferElementsBoxes(boxes, true), 31);

    MeansTable();
    dialog.answer = TransferTitle | TransferTable;
    CopyElementsWithChoice("x\ty\r\n");
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_EQ(dialog.seen.shown & TransferChart, 0) << "copy-with-choice never shows the chart";
    ASSERT_FALSE(clipboard.puts.empty());
    EXPECT_EQ(clipboard.puts[0], "text:" + CurrentResult()->Title + "\r\nx\ty\r\n\r\n");

    dialog.accept = false;
    // Differs from the dialog's answer of title plus table, so an answer wrongly applied after
    // cancelling would show.
    TransferElements() = TransferTitle;
    int set = TransferElements();
    EXPECT_FALSE(ChooseTransferElements(set, 0));
    EXPECT_EQ(set, TransferTitle) << "a cancelled choice changes nothing";
}

TEST_F(ResultTransferTest, AutomaticChoicesTransferAtOnce)
{
    MeansTable();
    // The stored elements are used as they are, hence no dialog run and just a heading and plain
    // text.
    UseTransferChoicesAutomatically() = true;
    TransferElements() = TransferTitle | TransferLegend;
    TransferTableViewToReport();
    EXPECT_EQ(dialog.runs, 0);
    EXPECT_EQ(WordProcessor().sentCommands, Commands({PasteHeading, PastePlain}));
    EXPECT_NE(clipboard.puts[0].find("Interaction de 'A' et 'B' pour 'V'"), std::string::npos) << clipboard.puts[0];

    UseTransferChoicesAutomatically() = false;
    dialog.accept = false;
    WordProcessor().sentCommands.clear();
    TransferTableViewToReport();
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_TRUE(WordProcessor().sentCommands.empty()) << "a cancelled choice transfers nothing";
}

TEST_F(ResultTransferTest, ProducedTextFileByItsTablePart)
{
    std::string path = folder + "/produit.txt";
    const std::string title = "Titre\r\n";
    const std::string table = "a\tb\r\n1\t2\r\n";
    const std::string after = "Fin du texte\r\n";
    // Binary mode keeps "\r\n" as two bytes, so string sizes match file offsets. The temporary
    // stream closes at the end of this statement, before the file is read.
    std::ofstream(path, std::ios::binary) << title << table << after;
    struct Case
    {
        const char* name;
        TablePartMarkers markers;
        std::vector<std::string> commands;
        std::vector<std::string> texts;
    };
    // Markers are byte offsets with the end just past the table: the title takes 7 bytes and the
    // table 10, giving 7 and 17.
    long long start = static_cast<long long>(title.size());
    long long end = start + static_cast<long long>(table.size());
    // With markers the table is pasted as a table between heading and remaining text. With -1 for
    // both, it stays in the plain text after the heading.
    const Case cases[] = {
        {"table right after the title", {start, end}, Commands({PasteHeading, PasteTable, PastePlain}),
         {"text:Titre", "text:" + table, "html", "text:" + after}},
        {"no markers", {-1, -1}, Commands({PasteHeading, PastePlain}), {"text:Titre", "text:" + table + after}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ProducedTablePart() = c.markers;
        clipboard.puts.clear();
        WordProcessor().sentCommands.clear();
        EXPECT_EQ(TransferTextFileToReport(path), 1);
        EXPECT_EQ(WordProcessor().sentCommands, c.commands);
        EXPECT_EQ(clipboard.puts, c.texts);
    }
    EXPECT_EQ(TransferTextFileToReport(folder + "/absent.txt"), 0);
}
