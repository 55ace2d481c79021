#include "tests/analysis/document/DocumentTestSupport.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/selection/FilterRecordBytes.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/ViewRegistry.h"
#include "analysis/shell/panels/Stages.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"

using namespace quorin;

namespace
{

// Records what the document asks of the views, in order.
class RecordingViews : public SurveyViews
{
public:
    bool IsViewOpen(ViewKind kind) override { return open[static_cast<int>(kind)]; }
    void SendToView(ViewKind kind, unsigned message) override
    {
        // Kind and message are logged as plain numbers, so the expected strings in the tests
        // depend on the numeric values of ViewKind. Renumbering that enum breaks them even when
        // behaviour is unchanged.
        log.push_back("send " + std::to_string(static_cast<int>(kind)) + " " + std::to_string(message));
    }
    void CloseView(ViewKind kind) override { log.push_back("close " + std::to_string(static_cast<int>(kind))); }
    void RecomputeAnalysisResult() override { log.push_back("recompute analysis"); }
    void RecomputeAutomaticAnalysis() override { log.push_back("recompute automatic"); }
    void SetMainTitle(const std::string& title) override { log.push_back("title " + title); }
    // Gives the same text for any id. The ampersand is there so that the title test can show it
    // being dropped: "&Analyse" appears as "Analyse".
    std::string GetMenuItemText(int) override { return "&Analyse"; }

    bool open[static_cast<int>(ViewKind::Count)] = {};
    std::vector<std::string> log;
};

// Builds a condition on one question, with the other fields as ResetCondition leaves them. The
// tests rely on that: a bound they don't set stays open, so setting only BorneSup = 70 reads "AGE
// < 70". The default connector -1 marks the first condition of a chain; 0 joins with "and", 1 with
// "or".
FilterCondition Condition(int question, int connector = -1)
{
    FilterCondition c;
    ResetCondition(c);
    c.Variable = question;
    c.Operateur = connector;
    return c;
}

} // namespace

class SelectionTest : public DocumentFixture
{
protected:
    // AGE (double), V closed single of five labels, T text, D date.
    void SetUp() override
    {
        // The questions are added before Open, and the helpers below read recordSize and the field
        // offsets only afterwards.
        DocumentFixture::SetUp();
        AddQuestion({.type = 4, .numberKind = 4, .name = "AGE"});
        AddQuestion({.type = 1, .name = "V", .categories = "lab1;lab2;lab3;lab4;lab5", .categoryCount = 5});
        AddQuestion({.type = 6, .name = "T"});
        AddQuestion({.type = 8, .name = "D"});
        Open();
    }

    // Lays the answers out as raw bytes at the offsets the document assigned. V takes a single
    // byte holding the label number, 0 meaning no answer. T has no parameter and its bytes stay
    // zero.
    std::vector<unsigned char> Record(double age, int v, double date) const
    {
        std::vector<unsigned char> r(static_cast<std::size_t>(doc.recordSize), 0);
        answer_layout::StoreDouble(r.data() + doc.Question(0).fieldOffset, age);
        r[static_cast<std::size_t>(doc.Question(1).fieldOffset)] = static_cast<unsigned char>(v);
        answer_layout::StoreDouble(r.data() + doc.Question(3).fieldOffset, date);
        return r;
    }

    int Evaluate(const FilterCondition& c, double age, int v = 0, double date = 0)
    {
        std::vector<unsigned char> r = Record(age, v, date);
        return EvaluateCondition(doc, c, r.data(), 0);
    }

    // Takes the condition by value, so changes made to it while formatting don't reach the caller.
    // Tests that want to see such changes call DescribeCondition directly.
    std::string Text(FilterCondition c)
    {
        std::string text;
        FormatCondition(doc, text, c);
        return text;
    }
};

TEST_F(SelectionTest, SerialisedRecordHasTheFixedLayout)
{
    FilterRecord record;
    record.Nom.Set("strate");
    record.Active = -1;
    // The two conditions differ in question and connector, so the checks below can tell the second
    // slot from the first.
    record.conditions = {Condition(1), Condition(0, 2)};
    record.conditions[0].Compris = 2;
    record.conditions[0].Modalites[5] = 1;
    record.conditions[0].Numerique = 1;
    record.conditions[0].BorneInf = 1.5;
    record.conditions[0].BorneSup = 2.5;
    record.conditions[0].Rang = 3;
    record.conditions[0].Parmi.Set("1;2");
    record.Basic = String("a = 1");
    std::string bytes = WriteFilterRecordBytes(record);
    // The size is fixed whatever the number of conditions: 520 bytes of header, 100 slots of 1328
    // bytes, which ends at 133320, then two 4-byte integers.
    ASSERT_EQ(bytes.size(), 133328u);
    auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    EXPECT_EQ(answer_layout::LoadInt32(b + 512), 2);
    EXPECT_EQ(answer_layout::LoadInt32(b + 133320), 0);
    EXPECT_EQ(answer_layout::LoadInt32(b + 133324), -1);
    // Within a slot the flags start at 12 and take 4 bytes each, so flag 5 is at 32. They run up
    // to 1044, which leaves room for 258 of them.
    const unsigned char* c = b + 520;
    EXPECT_EQ(answer_layout::LoadInt32(c + 0), -1);
    EXPECT_EQ(answer_layout::LoadInt32(c + 4), 1);
    EXPECT_EQ(answer_layout::LoadInt32(c + 8), 2);
    EXPECT_EQ(answer_layout::LoadInt32(c + 12 + 4 * 5), 1);
    EXPECT_EQ(answer_layout::LoadInt32(c + 1044), 1);
    EXPECT_EQ(answer_layout::LoadDouble(c + 1048), 1.5);
    EXPECT_EQ(answer_layout::LoadDouble(c + 1056), 2.5);
    EXPECT_EQ(answer_layout::LoadInt32(c + 1064), 3);
    // The explicit length of 4 keeps the terminating zero in the comparison; without it the
    // literal would stop after "1;2".
    EXPECT_EQ(bytes.substr(520 + 1068, 4), std::string("1;2\0", 4));
    EXPECT_EQ(answer_layout::LoadInt32(b + 520 + 1328 + 0), 2);

    FilterRecord back;
    ASSERT_TRUE(ReadFilterRecordBytes(b, bytes.size(), back));
    EXPECT_STREQ(back.Nom.Get(), "strate");
    ASSERT_EQ(back.conditions.size(), 2u);
    EXPECT_EQ(back.conditions[0].Modalites, record.conditions[0].Modalites);
    EXPECT_STREQ(back.conditions[0].Parmi.Get(), "1;2");
    EXPECT_FALSE(back.Basic.has_value()) << "a stored reference means nothing";

    std::string damaged = bytes;
    // 101 is one more than the 100 slots the block can hold, so the count alone must get it
    // refused. The change is made in a copy because b still points into bytes.
    answer_layout::StoreInt32(reinterpret_cast<unsigned char*>(damaged.data()) + 512, 101);
    EXPECT_FALSE(ReadFilterRecordBytes(reinterpret_cast<const unsigned char*>(damaged.data()), damaged.size(), back));
    EXPECT_FALSE(ReadFilterRecordBytes(b, bytes.size() - 1, back));
    EXPECT_EQ(back.conditions.size(), 2u) << "a refused block changes nothing";
}

TEST_F(SelectionTest, NewFilterIsOneResetConditionAndNotActive)
{
    FilterRecord* f = NewFilter(doc);
    ASSERT_EQ(f->conditions.size(), 1u);
    EXPECT_EQ(f->conditions[0].Operateur, -1);
    EXPECT_EQ(f->conditions[0].Variable, -1);
    EXPECT_EQ(doc.selection.currentFilter, f);
    // Moving the unique_ptr hands over ownership without moving the record itself, so f and
    // currentFilter still point to it.
    doc.selection.activeFilter = std::move(doc.selection.pendingFilter);
    EXPECT_EQ(HasActiveFilter(doc), 0);
    // A first incomplete condition makes no filter, even with a complete one after it.
    FilterCondition complete = Condition(0, 0);
    complete.BorneInf = 18;
    doc.selection.activeFilter->conditions.push_back(complete);
    EXPECT_EQ(HasActiveFilter(doc), 0);
}

TEST_F(SelectionTest, NumericBoundsReadAndEvaluate)
{
    FilterCondition c = Condition(0);
    c.BorneInf = 18;
    c.BorneSup = 65;
    // The lower bound is included and the upper one is not: 18 passes and 65 fails.
    EXPECT_EQ(Text(c), "18 <= AGE < 65");
    struct Case
    {
        double age;
        int passes;
    };
    for (Case k : {Case{18, 1}, Case{64.5, 1}, Case{65, 0}, Case{32767.0, 0}, Case{17.9, 0}})
    {
        SCOPED_TRACE(k.age);
        EXPECT_EQ(Evaluate(c, k.age), k.passes);
    }
    // 32767 in a bound means that side is open. With both sides open, as two lines below, the
    // condition describes nothing and the result is 0.
    c.BorneSup = 32767.0;
    EXPECT_EQ(Text(c), "18 <= AGE");
    c.BorneInf = 32767.0;
    EXPECT_EQ(DescribeCondition(doc, c), 0);
    c.Numerique = 1;
    // Both bounds are still open here, so the list decides. 15 falls in the range 10-20, -5 is
    // read as a negative number and not as a range, and 9 matches no item.
    c.Parmi.Set("1;10-20;-5");
    EXPECT_EQ(Evaluate(c, 15), 1);
    EXPECT_EQ(Evaluate(c, -5), 1);
    EXPECT_EQ(Evaluate(c, 9), 0);
    // Mode 2 passes a missing answer, which a numeric question stores as 32767.
    c.Numerique = 2;
    EXPECT_EQ(Evaluate(c, 32767.0), 1);
}

TEST_F(SelectionTest, ClosedConditionTexts)
{
    FilterCondition c = Condition(1);
    // Flags are indexed by label number, starting at 1; index 0 stands for no answer, as the
    // condition named none shows. Two flags give the "Parmi" wording, a single one gives "=".
    c.Modalites[2] = c.Modalites[5] = 1;
    EXPECT_EQ(Text(c), "V Parmi \"lab2 ; lab5\"");
    EXPECT_EQ(Evaluate(c, 0, 5), 1);
    EXPECT_EQ(Evaluate(c, 0, 3), 0);
    c.Modalites[5] = 0;
    EXPECT_EQ(Text(c), "V = \"lab2\"");
    // Compris = 2 negates the condition, so label 3, refused a moment ago, now passes.
    c.Compris = 2;
    EXPECT_EQ(Text(c), "V # \"lab2\"");
    EXPECT_EQ(Evaluate(c, 0, 3), 1);
    FilterCondition none = Condition(1);
    none.Modalites[0] = 1;
    EXPECT_EQ(Text(none), "V = \"Non r\xE9ponse\"");
    EXPECT_EQ(Evaluate(none, 0, 0), 1);
    FilterCondition empty = Condition(1);
    // V has five labels, so flag 9 refers to none. DescribeCondition clears it in the condition it
    // is given, and with no flag left the condition is incomplete.
    empty.Modalites[9] = 1;
    EXPECT_EQ(DescribeCondition(doc, empty), 0) << "flags past the categories are cleared";
    EXPECT_EQ(empty.Modalites[9], 0);
    // The survey has questions 0 to 3 only. An unknown index yields a placeholder text.
    FilterCondition missing = Condition(7);
    EXPECT_EQ(Text(missing), " ??? ");
}

TEST_F(SelectionTest, LongLabelsEndWithDots)
{
    std::string labels;
    for (int i = 0; i < 5; i++)
        labels += (i ? ";" : "") + std::string(60, static_cast<char>('a' + i));
    // Five labels of 60 characters make 300 before separators, well over the 205 allowed for the
    // whole text, so the list has to be cut. The closing quote must still follow the dots.
    doc.Question(1).Modalites.Set(labels.c_str());
    FilterCondition c = Condition(1);
    for (int i = 1; i <= 5; i++)
        c.Modalites[static_cast<std::size_t>(i)] = 1;
    std::string text = Text(c);
    ASSERT_GE(text.size(), 5u);
    EXPECT_EQ(text.substr(text.size() - 4), "...\"");
    EXPECT_LE(text.size(), 205u);
}

TEST_F(SelectionTest, TextAndDateConditions)
{
    FilterCondition t = Condition(2);
    // The star selects the "comme" wording; without one the text is compared with "=" or "<>". An
    // empty pattern asks for a missing answer.
    t.Parmi.Set("pa*");
    t.Compris = 2;
    EXPECT_EQ(Text(t), "T pas comme 'pa*'");
    t.Parmi.Set("pa");
    EXPECT_EQ(Text(t), "T <> 'pa'");
    t.Parmi.Clear();
    t.Compris = 1;
    EXPECT_EQ(Text(t), "T = <Pas de r\xE9ponse>");

    FilterCondition d = Condition(3);
    // For a date the missing value is 0, not 32767, so mode 2 passes 0 and refuses 100.
    d.Numerique = 2;
    EXPECT_EQ(Evaluate(d, 0, 0, 0), 1);
    EXPECT_EQ(Evaluate(d, 0, 0, 100), 0);
    d.Numerique = 0;
    d.BorneInf = 100;
    EXPECT_EQ(Evaluate(d, 0, 0, 100), 1);
    EXPECT_EQ(Evaluate(d, 0, 0, 0), 0) << "a missing date compares as 0";

    EXPECT_EQ(MatchTextCondition("papa", "pa", 32767), 1);
    // A lone star needs at least one character, so it refuses an empty answer, while an empty
    // pattern accepts one.
    EXPECT_EQ(MatchTextCondition("", "*", 32767), 0);
    EXPECT_EQ(MatchTextCondition("x", "*", 32767), 1);
    EXPECT_EQ(MatchTextCondition("", "", 32767), 1);
    EXPECT_EQ(MatchTextCondition("un papa", "apa", 4), 0) << "bit 4: the occurrence starts a word";
    EXPECT_EQ(MatchTextCondition("papa", "PAPA", 16), 1);
}

TEST_F(SelectionTest, ConnectorsJoinLeftToRight)
{
    // A: AGE >= 50, B: V = lab2, C: AGE < 70.
    FilterRecord f;
    FilterCondition a = Condition(0);
    a.BorneInf = 50;
    FilterCondition b = Condition(1, 1);
    b.Modalites[2] = 1;
    FilterCondition c = Condition(0, 0);
    c.BorneSup = 70;
    f.conditions = {a, b, c};
    struct Case
    {
        double age;
        int v;
    };
    // The third case, 75 with label 2, shows the grouping: (A or B) and C is false because C
    // fails, whereas A or (B and C) would be true. Cases one and two pass; the last two fail under
    // the left-to-right reading.
    const Case cases[] = {{55, 1}, {20, 2}, {75, 2}, {20, 1}, {80, 1}};
    for (int i = 0; i < 5; i++)
    {
        // WriteObservation is given only an index, so the answers to store are placed in the
        // document first.
        doc.currentRecord = Record(cases[i].age, cases[i].v, 0);
        doc.currentTexts = "*";
        ASSERT_TRUE(WriteObservation(doc, i));
    }
    std::vector<std::int32_t> flags;
    EXPECT_EQ(EvaluateFilter(doc, f, flags), 2);
    EXPECT_EQ(flags, (std::vector<std::int32_t>{1, 1, 0, 0, 0}));
    // A second -1 throws away what came before it.
    f.conditions[2].Operateur = -1;
    EvaluateFilter(doc, f, flags);
    EXPECT_EQ(flags, (std::vector<std::int32_t>{1, 1, 0, 1, 0}));
    EXPECT_EQ(DescribeFilter(doc, f), "50 <= AGE  ou V = \"lab2\"AGE < 70");
}

TEST_F(SelectionTest, StrataListAndDeletionKeepTheCurrentStratum)
{
    for (int i = 0; i < 3; i++)
    {
        auto s = std::make_unique<FilterRecord>();
        s->Nom.Set(("S" + std::to_string(i + 1)).c_str());
        s->conditions = {Condition(1)};
        // Stratum S1 selects label 1, S2 label 2 and so on, which is why row 2 is described as
        // "lab2" below.
        s->conditions[0].Modalites[static_cast<std::size_t>(i + 1)] = 1;
        doc.selection.strata.push_back(std::move(s));
    }
    EXPECT_EQ(StrataListEntries(doc), (std::vector<std::string>{"*Echantillon total", "S1", "S2", "S3"}));
    // currentStratum counts from 1, with 0 for the whole sample, so it equals the row in the list.
    // The star marks that row, and the current stratum can't be removed.
    doc.selection.currentStratum = 3;
    EXPECT_EQ(StrataListEntries(doc)[3], "*S3");
    EXPECT_FALSE(UpdateStrataButtons(doc, 3).remove);
    EXPECT_TRUE(UpdateStrataButtons(doc, 1).remove);
    EXPECT_FALSE(UpdateStrataButtons(doc, 0).modify);
    EXPECT_EQ(UpdateStrataButtons(doc, 2).definition, "V = \"lab2\"");
    EXPECT_FALSE(UpdateStrataButtons(doc, -1).apply);

    StrataDialogModel dialog(doc);
    dialog.Select(3);
    EXPECT_FALSE(dialog.DeleteSelected());
    dialog.Select(1);
    ASSERT_TRUE(dialog.DeleteSelected());
    // Deleting S1 shifts S3 from row 3 to row 2, so the number has to drop by one to keep naming
    // the same stratum.
    EXPECT_EQ(doc.selection.currentStratum, 2);
    EXPECT_EQ(doc.selection.strata.size(), 2u);
    EXPECT_EQ(dialog.End(2), 2);
    EXPECT_EQ(doc.selection.currentStratum, 2) << "still the same stratum after Fermer";
    EXPECT_EQ(StrataListEntries(doc), (std::vector<std::string>{"Echantillon total", "S2", "*S3"}));
}

TEST_F(SelectionTest, SelectionFollowsFilterAndStratumAndNotifiesViews)
{
    for (int v : {1, 2, 2, 3})
    {
        doc.currentRecord = Record(v * 20.0, v, 0);
        doc.currentTexts = "*";
        // Passing observationCount as the index appends. The ages are 20, 40, 40 and 60.
        ASSERT_TRUE(WriteObservation(doc, doc.observationCount));
    }
    PrepareObservations(doc);
    auto filter = std::make_unique<FilterRecord>();
    filter->conditions = {Condition(0)};
    filter->conditions[0].BorneInf = 30;
    doc.selection.activeFilter = std::move(filter);
    doc.selection.filterActive = true;
    auto stratum = std::make_unique<FilterRecord>();
    stratum->conditions = {Condition(1)};
    stratum->conditions[0].Modalites[2] = 1;
    doc.selection.strata.push_back(std::move(stratum));
    // The filter flags must be up to date before the stratum is applied, since selection needs
    // both. The filter keeps the last three observations, the stratum the middle two; the fourth
    // passes the filter but has label 3.
    ComputeFilterMembership(doc);

    RecordingViews views;
    // Declared after views and so destroyed before it, which keeps the pointer valid for as long
    // as it is held.
    ScopedService<SurveyViews> installed(&views);
    views.open[static_cast<int>(ViewKind::Histogram)] = true;
    views.open[static_cast<int>(ViewKind::Listing)] = true;
    views.open[static_cast<int>(ViewKind::Analysis)] = true;
    doc.selection.currentStratum = 1;
    ApplyCurrentStratum(doc);
    std::vector<int> selected;
    for (int i = 0; i < 4; i++)
        selected.push_back(IsObservationSelected(doc, i));
    EXPECT_EQ(selected, (std::vector<int>{0, 1, 1, 0}));
    EXPECT_EQ(doc.selection.selectedCount, 2);
    EXPECT_EQ(views.log, (std::vector<std::string>{"recompute analysis", "send 2 49153", "send 8 49153"}));

    // Nothing selected: the active view is closed instead.
    views.log.clear();
    ASSERT_FALSE(doc.selection.activeFilter->conditions.empty());
    doc.selection.activeFilter->conditions[0].BorneInf = 1000;
    // Changing a bound doesn't update the stored flags, so both computations are run again, filter
    // first, before the views are told.
    ComputeFilterMembership(doc);
    // The stratum's members all fail the filter: none is selected.
    EXPECT_EQ(ComputeStratumMembership(doc), 0);
    EXPECT_EQ(doc.selection.selectedCount, 0);
    NotifySelectionChanged(doc);
    EXPECT_EQ(views.log, (std::vector<std::string>{"close 2"}));

    views.log.clear();
    doc.surveyName = "s";
    UpdateMainTitle(doc, 21);
    EXPECT_EQ(views.log, (std::vector<std::string>{"title Le Quorin (V5)- [s - Analyse]"}));
    // With no menu item and both switches off the survey name is left out, although it is set by
    // now.
    EXPECT_EQ(MainTitle(doc, -1, false, false), "Le Quorin (V5)");

    // With an outside side panel the title is the program's alone.
    views.log.clear();
    // The side panel lives outside the document and the fixture, so its kind is set back before
    // the check, or later code would see it.
    SidePanel().kind = OutsidePanel;
    UpdateMainTitle(doc, 21);
    SidePanel().kind = HomePanel;
    EXPECT_EQ(views.log, (std::vector<std::string>{"title Le Quorin"}));
}

// A code (or open answer) tested against an empty pattern counts as "no
// answer" when it holds no word character (blanks alone), not only when empty.
class EmptyPatternTest : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        AddQuestion({.type = 7, .codeLength = 6, .name = "K"});
        Open();
    }

    // Parmi is left empty, which makes this a test for no answer. The rest of the record is zero,
    // so a code shorter than the 6-byte field is followed by zeros, while six blanks fill it
    // completely. A longer code would run past the field.
    int Evaluate(const std::string& code, int compris)
    {
        FilterCondition c = Condition(0);
        c.Compris = compris;
        std::vector<unsigned char> r(static_cast<std::size_t>(doc.recordSize), 0);
        std::copy(code.begin(), code.end(), r.begin() + doc.Question(0).fieldOffset);
        return EvaluateCondition(doc, c, r.data(), 0);
    }
};

TEST_F(EmptyPatternTest, AnAnswerWithoutWordCharactersIsNoAnswer)
{
    const struct
    {
        std::string code;
        // Expected result for Compris = 1. Digits count as word characters, so " 12 " is an
        // answer; blanks before "x" don't hide it.
        int included;
    } cases[] = {{"", 1}, {"   ", 1}, {"      ", 1}, {"a", 0}, {" 12 ", 0}, {"  x", 0}};
    for (const auto& k : cases)
    {
        EXPECT_EQ(Evaluate(k.code, 1), k.included) << "'" << k.code << "' included";
        // Negation must give the exact opposite for each code, so an answer of blanks is refused
        // here.
        EXPECT_EQ(Evaluate(k.code, 2), 1 - k.included) << "'" << k.code << "' not included";
    }
}
