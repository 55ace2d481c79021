// A segmentation tree over 1,000,000 observations: a root, 4 children and 16
// grandchildren whose profiles are simple conditions. Each pass computes
// every node (statistics of the described category, record counts, filter
// caption, caption text and junction colour) on a fresh statistics list, so
// that every sample is evaluated again. Target: the whole tree in under 2 s
// on one core (one pass over the records per node).
#include "bench/support/BenchStudySettings.h"
#include "objects/ObjectServices.h"
#include "objects/cards/tree/NodeObject.h"

#include "core/Service.h"
#include "core/text/NumberText.h"
#include "script/ScriptServices.h"
#include "stats/Statistics.h"
#include "stats/hooks/Sample.h"
#include "survey/Question.h"
#include "survey/Survey.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace
{

// Builds one survey and a three-level tree on the first run, then recomputes the nodes in order on
// each pass. The sheet and study classes give the nodes mostly constant answers; the survey, the
// record counts and the statistics list are the live parts. TreeBenchData owns everything the
// nodes point to. The study's statistics pointer stays null until the benchmark fills it at the
// start of a pass.
constexpr int TreeRecordCount = 1000000;

// An empty sheet with fixed answers: it reports no objects, and its collecting methods leave the
// caller's lists untouched.
class TreeBenchSheet : public ObjectSheet
{
public:
    int GetKind() const override { return 3; }
    String GetName() const override { return "Arbre"; }
    int GetPageCount() const override { return 1; }
    platform::Rect GetBodyRect(int) const override { return {0, 0, 2100, 2970}; }
    platform::Rect GetContentRect() const override { return {0, 0, 2100, 2970}; }
    int GetPageHeight() const override { return 2970; }
    int GetBackgroundColour() const override { return 0xFFFFFF; }
    bool HasColourBackground() const override { return true; }
    bool UsesAntiAliasing() const override { return false; }
    int GetImageFormat() const override { return 0; }
    int GetImageQuality() const override { return 80; }
    Object* GetDefaultObject(unsigned) const override { return nullptr; }
    int CountObjects(unsigned) const override { return 0; }
    void CollectPageObjects(unsigned, int, std::vector<Object*>&) const override {}
    void GetProfiles(Samples&) const override {}
    String GetPopulationText(bool) const override { return String(); }
    String GetThresholdsText() const override { return String(); }
    String GetWeightingName() const override { return String(); }
    bool IsWeightingRounded() const override { return false; }
    void Repaint() override {}
    bool IsLoginPage() const override { return false; }
    int FindViewPosition(const String&) const override { return -1; }
    int GetNodeColouring() const override { return 1; }
    bool ShowsJunctionMarkers() const override { return true; }
};

// Both fields are set from outside: the survey once, while the data is built, the statistics at
// the start of each pass. Counting records dereferences the survey on either branch, so it must be
// set before the first count.
class TreeBenchStudy : public ObjectStudy
{
public:
    Survey* GetSurvey() const override { return survey; }
    const Translation* GetTranslation() const override { return nullptr; }
    String GetName() const override { return "arbre"; }
    String GetTitle() const override { return "Arbre"; }
    String GetDatabaseDisplayName() const override { return "arbre.que"; }
    int CountRecords(const Samples* samples) const override
    {
        // A null sample list means the whole survey, here 1,000,000 records.
        return samples ? samples->CountRecords(*survey) : survey->GetRecordCount();
    }
    bool UsesThousandsGrouping() const override { return false; }
    bool UsesStudyGrouping() const override { return false; }
    int GetDefaultDecimals() const override { return 0; }
    int GetStudyDecimals() const override { return 0; }
    int GetStudyPercentDecimals() const override { return 1; }
    // The leading :: is needed because this member hides the free function of the same name.
    String FormatNumber(double value) const override { return ::FormatNumber(value, 0, false, false); }
    String FormatPercent(double value) const override { return ::FormatNumber(value, 1, false, false) + "%"; }
    String FormatValue(double value, const Question*) const override { return ::FormatNumber(value, 0, false, false); }
    String ResolvePath(const String& path) const override { return path; }
    String DescribeSample(bool) const override { return String(); }
    bool HasCurrentProfile() const override { return false; }
    void GetActiveSamples(Samples&) const override {}
    Statistics* GetStatistics() const override { return statistics.get(); }
    void GetThresholds(double chiSquare[4], double anova[4], double correlation[4]) const override
    {
        for (int i = 0; i < 4; ++i)
            chiSquare[i] = anova[i] = correlation[i] = 5;
    }

    // Borrowed from TreeBenchData, which declares its survey before the study and so destroys it
    // after.
    Survey* survey = nullptr;
    std::unique_ptr<Statistics> statistics;
};

// Member order matters. The settings are installed before the survey is constructed, and
// destruction runs backwards: the nodes go first, then the study, sheet and survey they point to,
// and the settings last.
struct TreeBenchData
{
    BenchStudySettings studySettings;
    ScopedService<StudySettings> studyInstalled{&studySettings};
    Survey survey;
    TreeBenchSheet sheet;
    TreeBenchStudy study;
    // Holds pointers rather than nodes, so the parent addresses passed to children stay valid when
    // the vector grows.
    std::vector<std::unique_ptr<NodeObject>> nodes;

    TreeBenchData()
    {
        InstallScriptServices();
        survey.SetRecordCount(TreeRecordCount);
        Question* first = Add("Q1");
        Question* second = Add("Q2");
        // The fixed seed gives the same answers on each run, which keeps timings comparable. The
        // unsigned product wraps modulo 2^64 by design of such a generator.
        std::uint64_t state = 12345;
        for (int r = 0; r < TreeRecordCount; ++r)
        {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            // The shift drops the low bits, which repeat after short periods in this kind of
            // generator. The remainder is 0 to 4, one value more than the four modalities, each
            // falling on about 200,000 records.
            first->SetClosedAnswer(r, static_cast<int>((state >> 33) % 5), 0);
            second->SetClosedAnswer(r, static_cast<int>((state >> 40) % 5), 0);
        }
        study.survey = &survey;
        NodeObject* root = Node(nullptr, String());
        // Makes 1 + 4 + 16 = 21 nodes, each parent before its children: the root, Q1 = 1, its four
        // children, then Q1 = 2 and so on. The timed loop relies on this order to recompute a
        // parent before reading its count for a child.
        for (int k = 1; k <= 4; ++k)
        {
            NodeObject* child = Node(root, "Q1 = " + IntegerText(k));
            for (int j = 1; j <= 4; ++j)
                Node(child, "Q2 = " + IntegerText(j));
        }
    }

    // Completes the question before inserting it, and returns the pointer so that the constructor
    // can fill in the answers.
    Question* Add(const char* name)
    {
        auto* q = new Question(&survey);
        q->SetNameText(name);
        q->SetType(TypeClosed);
        q->SetModalities(SplitDistinctTokens("a;b;c;d"));
        survey.InsertQuestion(q, -1);
        return q;
    }

    // The vector owns the node; the returned pointer serves as parent for the next level. An empty
    // condition leaves the profile as constructed, which is how the root is made.
    NodeObject* Node(NodeObject* parent, const String& condition)
    {
        nodes.push_back(std::make_unique<NodeObject>(&sheet, parent));
        NodeObject* node = nodes.back().get();
        node->study = &study;
        node->survey = &survey;
        // The nodes all describe the same item of Q2, so they differ only in their condition and
        // place in the tree.
        node->describeItem = 1;
        node->describedName = "Q2";
        if (!condition.IsEmpty())
        {
            node->profile.active = 1;
            node->profile.expression = condition;
        }
        return node;
    }
};

void WholeTree(benchmark::State& state)
{
    // Static because the library may call this function several times while it settles the
    // iteration count; the million records are then built only once.
    static TreeBenchData data;
    std::int64_t total = 0;
    for (auto _ : state)
    {
        // The clock is stopped because the assignment also destroys the list of the previous pass,
        // with all it has gathered.
        state.PauseTiming();
        data.study.statistics = std::make_unique<Statistics>();
        state.ResumeTiming();
        for (const auto& node : data.nodes)
        {
            node->Recompute();
            const int count = node->CountNodeRecords();
            const NodeObject* parent = node->GetParentNode();
            // The root has no parent and passes 0 as the parent count.
            const int parentCount = parent ? parent->CountNodeRecords() : 0;
            // Lengths and colours are added up only so that the results are used and the calls
            // can't be optimised away.
            total += node->DescribeProfile().GetLength();
            total += node->MakeCaptionText(count, parentCount).GetLength();
            total += node->ComputeFillColour(count) + node->ComputeJunctionColour();
        }
    }
    benchmark::DoNotOptimize(total);
    // One iteration is one whole tree, so the 2 s target corresponds to more than 0.5 trees per
    // second.
    state.counters["trees/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(WholeTree)->Unit(benchmark::kMillisecond);

} // namespace
