/*
 * Checks the target that turns the layout's macros into an RTF document. Most tests run the whole
 * layout, then look at the raw RTF and at the text unrtf reads back from it. The fixture replaces
 * the save dialog and the document opener, so each run saves under the proposed name and records
 * what would have been shown. The last two tests call Begin, CopyText and Execute directly and
 * look at the blocks in memory: a text is copied first, and the macro after it uses that text.
 */
#include "analysis/design/export/RtfLayoutTarget.h"

#include "analysis/design/export/QuestionnaireLayout.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/shell/transfer/WordProcessorLink.h"
#include "core/Service.h"
#include "analysis/shell/dialogs/FileDialogs.h"
#include "tests/analysis/design/export/LayoutTestSupport.h"
#include "tests/analysis/tabulation/TabulationTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace quorin;

namespace
{

// The save dialog's answer: the proposed name in the proposed folder, or a
// cancel when told so.
class ProposedNameFiles : public FileDialogRunner
{
public:
    // Path and filter are filled in even for a cancel, so only the returned value tells the caller
    // that the user declined.
    bool Run(const FileDialogRequest& request, std::string* path, int* filterIndex) override
    {
        asked.push_back(request);
        *filterIndex = 1;
        *path = request.startFolder + "/" + request.fileName;
        return !cancel;
    }
    bool cancel = false;
    std::vector<FileDialogRequest> asked;
};

class RtfLayoutTargetTest : public LayoutFixture
{
protected:
    // The opener and the file dialog are shared by the whole program, so the previous opener is
    // kept for TearDown. The replacement captures this fixture and must not stay in place once the
    // fixture is gone.
    void SetUp() override
    {
        LayoutFixture::SetUp();
        savedOpener = ReportDocumentOpener();
        ReportDocumentOpener() = [this](const std::string& path) {
            opened.push_back(path);
            return viewer;
        };
        Service<FileDialogRunner>::Install(&files);
    }
    void TearDown() override
    {
        Service<FileDialogRunner>::Install(nullptr);
        ReportDocumentOpener() = savedOpener;
        LayoutFixture::TearDown();
    }
    // Converts the document with the external unrtf program and returns its text. The text goes to
    // a file beside the document, named after it with .txt added, and that file stays there for
    // anyone who counts the folder's files.
    std::string ReadBack(const std::string& rtf)
    {
        if (std::system("command -v unrtf > /dev/null") != 0)
            ADD_FAILURE() << "unrtf is a test dependency (scripts/deps.txt)";
        const std::string text = rtf + ".txt";
        EXPECT_EQ(0, std::system(("unrtf --text '" + rtf + "' > '" + text + "' 2>/dev/null").c_str()));
        return ReadFile(text);
    }
    // Each text found after the one before it.
    static void ExpectInOrder(const std::string& haystack, const std::vector<std::string>& texts)
    {
        std::size_t at = 0;
        for (const std::string& t : texts)
        {
            const std::size_t found = haystack.find(t, at);
            ASSERT_NE(found, std::string::npos) << "'" << t << "' after " << at << " in\n" << haystack;
            at = found + t.size();
        }
    }

    std::function<bool(const std::string&)> savedOpener;
    std::vector<std::string> opened;
    // What the replaced opener answers: false stands for a system where nothing could show the
    // document.
    bool viewer = true;
    ProposedNameFiles files;
    QuietOpening quiet;
};

TEST_F(RtfLayoutTargetTest, TheSampleSurveyReadsBackInOrderFromItsRtfDocument)
{
    OpenSampleSurveyCopy(doc, folder);
    ASSERT_TRUE(doc.surveyOpen);
    RebuildRowOrder(doc);
    // The settings are written after the survey has been opened, and the fonts still reach the
    // document, so the layout call reads them itself.
    WriteFile(Path("enquete.prn"), "[Polices]\nNomPoliceLibell\xE9s=DejaVu Serif\nNomPoliceTitre=DejaVu Sans\n"
                                   "[Num\xE9rotation]\nNoModalit\xE9sGroupe=0\n");
    RtfLayoutTarget target;
    ASSERT_EQ(WriteQuestionnaireToWordProcessor(doc, target), 1);
    const std::string rtf = Path("enquete.rtf");
    // Finishing the layout hands the document to the opener exactly once.
    ASSERT_EQ(opened, std::vector<std::string>{rtf});
    const std::string raw = ReadFile(rtf);
    // The style table names the settings' fonts. unrtf writes the code page's own bytes.
    ASSERT_NE(raw.find("{\\fonttbl"), std::string::npos);
    EXPECT_NE(raw.find("DejaVu Serif;"), std::string::npos);
    EXPECT_NE(raw.find("DejaVu Sans;"), std::string::npos);
    EXPECT_NE(raw.find("Courier New;"), std::string::npos);
    EXPECT_NE(raw.find("{\\stylesheet"), std::string::npos);
    // Fonts 0 to 4: the document's, the header's, the title's, the labels', the entries'.
    EXPECT_NE(raw.find("{\\s4\\sa80\\f3\\fs20\\b Style 4;}"), std::string::npos) << raw.substr(0, 800);
    // RTF counts font sizes in half points, so the 32 here is 16 points and the 20 above is 10
    // points.
    EXPECT_NE(raw.find("{\\s2\\sa80\\f2\\fs32\\b Style 2;}"), std::string::npos) << raw.substr(0, 800);

    std::vector<std::string> expected;
    if (!doc.questionnaire.Titre.IsEmpty())
        expected.push_back(doc.questionnaire.Titre.Get());
    // The expected texts are gathered in the order of the designer's rows, which is the order the
    // layout follows. Rows of another kind are skipped. Categories are added for types 1, 2 and 5
    // only, and they are numbered from 1.
    for (const QuestionRow& row : Designer().rows)
    {
        if (row.kind != QuestionRowKind)
            continue;
        const QuestionRecord& r = doc.Question(row.index);
        expected.push_back(r.Libelle.Get());
        if (r.Type == 1 || r.Type == 2 || r.Type == 5)
            for (int k = 1; k <= r.NbModalites; k++)
                expected.push_back(GetListItemLabel(r.Modalites.Get(), k));
    }
    // Keeps the comparison from passing on a survey that yielded next to nothing.
    ASSERT_GT(expected.size(), 10u);
    ExpectInOrder(ReadBack(rtf), expected);
}

TEST_F(RtfLayoutTargetTest, ASecondLayoutReplacesTheDocumentWhole)
{
    Add({.type = 1, .categories = "Homme;Femme", .categoryCount = 2}, "Sexe");
    Add({.type = 6, .lines = 1}, "Avis");
    Open();
    RebuildRowOrder(doc);
    RtfLayoutTarget target;
    ASSERT_EQ(WriteQuestionnaireToWordProcessor(doc, target), 1);
    const std::string rtf = Path("s.rtf");
    EXPECT_NE(ReadBack(rtf).find("Avis"), std::string::npos);
    doc.Question(1).Libelle.Set("Opinion");
    // The same target object is used again, so its second Begin has to start from an empty
    // document.
    ASSERT_EQ(WriteQuestionnaireToWordProcessor(doc, target), 1);
    const std::string second = ReadBack(rtf);
    EXPECT_EQ(second.find("Avis"), std::string::npos) << second;
    ExpectInOrder(second, {"Sexe", "Homme", "Femme", "Opinion"});
    // The raw file is searched too, because a reader may ignore leftover bytes that follow the end
    // of the RTF.
    EXPECT_EQ(ReadFile(rtf).find("Avis"), std::string::npos);
    // Nothing is left beside it.
    int files = 0;
    // Names that begin with "s.rtf" are counted, so a working file such as s.rtf.tmp would make
    // three. The local counter hides the fixture's dialog of the same name.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files += entry.path().filename().string().starts_with("s.rtf") ? 1 : 0;
    EXPECT_EQ(files, 2); // the document and its read-back text
}

TEST_F(RtfLayoutTargetTest, TheDocumentGoesWhereTheUserSaysAndIsNamedWhenNothingShowsIt)
{
    Add({.type = 1, .categories = "Homme;Femme", .categoryCount = 2}, "Sexe");
    Open();
    RebuildRowOrder(doc);
    RtfLayoutTarget target;
    files.cancel = true;
    // A cancelled save dialog makes the layout return 0, unlike a link that breaks on the way,
    // which still returns 1.
    EXPECT_EQ(WriteQuestionnaireToWordProcessor(doc, target), 0);
    ASSERT_EQ(files.asked.size(), 1u);
    EXPECT_EQ(files.asked[0].fileName, "s.rtf");
    EXPECT_TRUE(files.asked[0].save);
    EXPECT_FALSE(std::filesystem::exists(Path("s.rtf"))) << "a cancelled question writes nothing";
    EXPECT_TRUE(opened.empty());
    files.cancel = false;
    viewer = false;
    // Clears what earlier steps may have shown, so that the count below covers the second layout
    // only.
    messages.shown.clear();
    ASSERT_EQ(WriteQuestionnaireToWordProcessor(doc, target), 1);
    EXPECT_TRUE(std::filesystem::exists(Path("s.rtf")));
    ASSERT_EQ(messages.shown.size(), 1u) << "without a viewer the user is told where the document is";
    EXPECT_NE(messages.shown[0].find(Path("s.rtf")), std::string::npos) << messages.shown[0];
}

TEST_F(RtfLayoutTargetTest, BoxMarkersAreDrawnAsBoxCharacters)
{
    WriteSettings("[Zones]\nCasesOmbr\xE9" "es=0\nTypeCases=3\n");
    Add({.type = 2, .maxAnswers = 2, .categories = "Rouge;Vert", .categoryCount = 2}, "Couleurs");
    Open();
    RebuildRowOrder(doc);
    RtfLayoutTarget target;
    ASSERT_EQ(WriteQuestionnaireToWordProcessor(doc, target), 1);
    const std::string raw = ReadFile(Path("s.rtf"));
    // A plain square for a multiple question: the marker bytes are not written as text.
    EXPECT_NE(raw.find("\\u9744? Rouge\\tab \\u9744? Vert"), std::string::npos) << raw;
    EXPECT_EQ(raw.find("\\'b5"), std::string::npos) << raw;
    ExpectInOrder(ReadBack(Path("s.rtf")), {"Couleurs", "Rouge", "Vert"});
}

TEST_F(RtfLayoutTargetTest, AnUnknownMacroBreaksTheLinkAndNothingMoreIsLaidOut)
{
    Open();
    RtfLayoutTarget target;
    ASSERT_TRUE(target.Begin(doc));
    target.CopyText("Avant");
    target.Execute("[QuestionnaireQuorin.qw_libelle()]");
    target.Execute("[QuestionnaireQuorin.qw_inconnue()]");
    EXPECT_TRUE(target.IsLinkBroken());
    // Once the link is broken, a macro that was accepted before is ignored as well, so the text
    // copied here never reaches the document.
    target.CopyText("Apres");
    target.Execute("[QuestionnaireQuorin.qw_libelle()]");
    ASSERT_EQ(target.Document().Blocks().size(), 1u);
    EXPECT_EQ(target.Document().Blocks()[0].text, "Avant");
}

TEST_F(RtfLayoutTargetTest, AGroupTableHasOneRowPerLineAndOneCellPerTab)
{
    Open();
    RtfLayoutTarget target;
    ASSERT_TRUE(target.Begin(doc));
    // Three lines make three rows, and the line end after the last one adds no fourth. The first
    // line starts with a tab, which leaves its first cell empty above the row names.
    target.CopyText("\t1\t2\r\nA\t~~\t~~\r\nB\t~~\t~~\r\n");
    target.Execute("[QuestionnaireQuorin.qw_groupe(0)]");
    ASSERT_EQ(target.Document().Blocks().size(), 1u);
    const RtfBlock& table = target.Document().Blocks()[0];
    ASSERT_EQ(table.kind, RtfBlock::Table);
    ASSERT_EQ(table.rows.size(), 3u);
    // The box markers are still plain text in the cells at this stage, as they were copied.
    EXPECT_EQ(table.rows[1], (std::vector<std::string>{"A", "~~", "~~"}));
}

} // namespace
