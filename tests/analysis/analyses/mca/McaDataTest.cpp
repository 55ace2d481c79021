#include "tests/analysis/analyses/mca/McaTestSupport.h"

#include "analysis/analyses/factor/AcpAnalysis.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/factor/ObservationArrays.h"
#include "analysis/analyses/mca/McaData.h"
#include "analysis/analyses/mca/McaTexts.h"
#include "analysis/document/exchange/SurveyTools.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/tabulation/ResultTable.h"

#include <cmath>
#include <cstdio>

using namespace quorin;

namespace
{

class McaDataTest : public McaFixture
{
};

std::vector<int> Codes()
{
    std::vector<int> codes;
    for (const McaEntry& e : Mca().entries)
        codes.push_back(e.code);
    return codes;
}

} // namespace

TEST_F(McaDataTest, EntriesComeSlotsFirstThenCategoriesAndEmptyOnesGo)
{
    SixObservations();
    ASSERT_EQ(PrepareMca(), 1);
    EXPECT_EQ(Mca().preparedEntries, 7);
    EXPECT_EQ(Codes(), (std::vector<int>{255, 1, 2, 255, 1, 2, 3}));
    EXPECT_EQ(CurrentResult()->Kind, McaResultKind);
    EXPECT_EQ(CurrentMapBlock()->factorCount, 3);
    ASSERT_EQ(ComputeMca(), 1);
    // Non-responses ignored: both non-response entries go, no real category.
    EXPECT_EQ(Mca().entries.size(), 5u);
    EXPECT_EQ(Mca().removedEntries, 2);
    EXPECT_EQ(Mca().removedCategories, 0);
    EXPECT_EQ(Codes(), (std::vector<int>{1, 2, 1, 2, 3}));
    EXPECT_EQ(Mca().burt.Size(), 5);
    // Burt: the diagonal the counts, Q1=1 with Q2=2 twice.
    EXPECT_EQ(Mca().burt.At(0, 0), 3.0);
    EXPECT_EQ(Mca().burt.At(0, 3), 2.0);
    EXPECT_EQ(Mca().burt.At(1, 4), 2.0);
    EXPECT_EQ(Mca().burt.At(2, 2), 2.0);
}

TEST_F(McaDataTest, RemovalAndNonResponseRulesByCase)
{
    struct Case
    {
        const char* what;
        int option;
        int secondCategories;
        std::vector<std::vector<double>> rows;
        std::size_t kept;
        int removed;
        int removedCategories;
        int excluded;
    };
    const Case cases[] = {
        // A fourth category of Q2 nobody chose.
        {"unchosen category", 0, 4, {{1, 1}, {1, 2}, {2, 3}, {2, 1}}, 5, 3, 1, 0},
        // An unanswered Q2 excludes its observation when ignored ...
        {"ignored non-response", 0, 3, {{1, 1}, {1, 2}, {2, 3}, {2, 0}}, 5, 2, 0, 1},
        // ... and enters the table through Q2's non-response entry when counted.
        {"counted non-response", 1, 3, {{1, 1}, {1, 2}, {2, 3}, {2, 0}}, 6, 1, 0, 0},
    };
    for (const Case& c : cases)
    {
        SetUp();
        ClosedSurvey(2, c.secondCategories, c.rows);
        Mca().nonResponseOption = c.option;
        Computed();
        EXPECT_EQ(Mca().entries.size(), c.kept) << c.what;
        EXPECT_EQ(Mca().removedEntries, c.removed) << c.what;
        EXPECT_EQ(Mca().removedCategories, c.removedCategories) << c.what;
        int excluded = 0;
        for (int i = 0; i < Observations().count; i++)
            excluded += Observations().excluded[static_cast<std::size_t>(i)];
        EXPECT_EQ(excluded, c.excluded) << c.what;
        if (c.option == 1)
        {
            // The kept non-response entry of Q2 (code 255) counts the one observation.
            const auto& e = Mca().entries;
            const auto it = std::find_if(e.begin(), e.end(), [](const McaEntry& x) { return x.nonResponse; });
            ASSERT_NE(it, e.end()) << c.what;
            EXPECT_EQ(it->code, McaNonResponseCode);
            EXPECT_EQ(it->count, 1.0);
        }
        TearDown();
    }
}

TEST_F(McaDataTest, ThreeEntriesAtPreparationComputeTwoFactors)
{
    AddClosed("Q1", "a ; b ;", 2);
    Open();
    Append({1});
    Append({2});
    RefreshSurveyState(doc);
    AcpCriteria() = {0};
    ASSERT_EQ(PrepareMca(), 1);
    EXPECT_EQ(Mca().preparedEntries, 3);
    EXPECT_EQ(CurrentMapBlock()->factorCount, 2);
}

TEST_F(McaDataTest, TheBurtTableIsChunkedAndRefusedAbove8000Entries)
{
    struct Chunks
    {
        int n;
        int rows;
        int chunks;
    };
    for (const Chunks& c : {Chunks{1, 8000, 1}, Chunks{5, 1600, 1}, Chunks{7, 1142, 1}, Chunks{0, 8000, 0},
                            Chunks{4000, 2, 2000}, Chunks{8000, 1, 8000}})
    {
        EXPECT_EQ(McaRowsPerChunk(c.n), c.rows) << c.n;
        EXPECT_EQ(McaChunkCount(c.n), c.chunks) << c.n;
        if (c.n > 10 || c.n == 0)
            continue;
        McaBurtTable t;
        ASSERT_TRUE(t.Allocate(c.n));
        EXPECT_EQ(t.ChunkCount(), c.chunks);
        t.At(c.n - 1, c.n - 1) = 2.0;
        EXPECT_EQ(t.Row(c.n - 1)[c.n - 1], 2.0);
    }
    McaBurtTable refused;
    EXPECT_FALSE(refused.Allocate(McaMaximumEntries + 1));
    EXPECT_EQ(refused.Size(), 0);

    // 31 questions of 255 categories (256 entries each) and one of 64: 8,001 entries.
    std::string labels;
    for (int c = 1; c <= 255; c++)
        labels += "c" + std::to_string(c) + " ;";
    std::vector<int> chosen;
    for (int q = 0; q < 31; q++)
        chosen.push_back(AddClosed(("Q" + std::to_string(q)).c_str(), labels.c_str(), 255));
    chosen.push_back(AddClosed("R", labels.c_str(), 64));
    Open();
    Append(std::vector<double>(32, 1.0));
    RefreshSurveyState(doc);
    AcpCriteria() = chosen;
    EXPECT_EQ(PrepareMca(), 0);
    const std::vector<std::string> boxes = Boxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes.back().find("Trop de modalités pour l'analyse (8000 au maximum)."), std::string::npos);
    EXPECT_EQ(Mca().burt.Size(), 0);
    EXPECT_TRUE(Mca().entries.empty());
    EXPECT_EQ(CurrentMapBlock(), nullptr);
}

// R (the Burt table B of Q1 = 1,1,2,2,1,2 and Q2 = 1,2,3,1,2,3, D its diagonal):
//   a <- c(1,1,2,2,1,2); b <- c(1,2,3,1,2,3)
//   Z <- cbind(model.matrix(~factor(a)-1), model.matrix(~factor(b)-1)); B <- t(Z) %*% Z
//   D <- diag(B); eigen(diag(1/sqrt(D)) %*% B %*% diag(1/sqrt(D)) / 2)$values
//   -> 1 (trivial), 0.9082482905, 0.5, 0.09175170954
// and the observations' principal coordinates from the SVD of the indicator matrix:
//   P <- Z/sum(Z); r <- rowSums(P); cc <- colSums(P)
//   S <- diag(1/sqrt(r)) %*% (P - r %*% t(cc)) %*% diag(1/sqrt(cc)); sv <- svd(S)
//   sweep(sv$u, 1, sqrt(r), "/") %*% diag(sv$d)
TEST_F(McaDataTest, EigenvaluesAndObservationsMatchR)
{
    SixObservations();
    Computed();
    const McaFactors& f = Mca().factors;
    ASSERT_EQ(f.factors, 3);
    const double r[3] = {0.9082482905, 0.5, 0.09175170954};
    // The iteration goes on until each factor's vector settles: R's values
    // to their last digit.
    for (int k = 0; k < 3; k++)
    {
        EXPECT_NEAR(f.eigenvalues[static_cast<std::size_t>(k)], r[k], 1e-10) << k;
        // Shares of the total inertia p / q - 1 = 1.5, in hundredths of a percent.
        EXPECT_EQ(CurrentMapBlock()->Factor(k, FactorShareEntry), ToStoredInt(f.eigenvalues[static_cast<std::size_t>(k)] * 10000.0 / 1.5));
    }
    // Observations on factor 1: R's principal coordinates over sqrt(N q) = sqrt(12).
    const double first[6] = {-0.5, -1.112372436, 1.112372436, 0.5, -1.112372436, 1.112372436};
    const auto& c = Observations().coordinates;
    const double sign = c[1][0] * first[1] < 0 ? -1.0 : 1.0;
    for (int i = 0; i < 6; i++)
        EXPECT_NEAR(sign * c[static_cast<std::size_t>(i)][0] * std::sqrt(12.0), first[i], 1e-9) << i;
}

// The multiple correspondence analysis counts each observation once: with
// the survey's weight on, the commentary says that the weight is not applied.
TEST_F(McaDataTest, AWeightOnIsSaidNotToBeApplied)
{
    const int q1 = AddClosed("Q1", "a1 ; a2 ;", 2);
    const int q2 = AddClosed("Q2", "b1 ; b2 ; b3 ;", 3);
    const int w = AddNumeric("W");
    Open();
    for (const auto& row : std::vector<std::vector<double>>{{1, 1, 1}, {1, 2, 2}, {2, 3, 1.5}, {2, 1, 3}, {1, 2, 1}, {2, 3, 2}})
        Append(row);
    RefreshSurveyState(doc);
    ASSERT_TRUE(WriteNewSurveyQuestionnaire(doc));
    AcpCriteria() = {q1, q2};
    const std::string sentence = "La pondération (W) n'est pas appliquée : l'analyse compte chaque observation une fois.";
    for (bool weighted : {false, true})
    {
        SCOPED_TRACE(weighted);
        doc.weightingOn = weighted;
        doc.weightQuestion = w;
        Computed();
        for (int mode = 1; mode <= 3; mode++)
        {
            CurrentMapBlock()->displayMode = mode;
            UpdateMcaTexts();
            EXPECT_EQ(Utf8(Mca().commentText).find(sentence) != std::string::npos, weighted)
                << mode << ": " << Utf8(Mca().commentText);
        }
        FreeMca();
    }
    doc.weightingOn = false;
}
