/*
 * Tests the sheet operations that work on groups of survey questions, and the study's handling of
 * its sheet list. The fixture installs a real sheet list factory, gives the study a survey, and
 * then rebinds studySheet, which is not itself in that list. Tests put group or variable cards on
 * a sheet, call an operation, and read back the names, selection and rules of the cards. Some
 * later tests install a fake shell to decide which sheets count as shown and to count closed
 * views.
 */
#include "tests/sheets/SheetEditingTestSupport.h"
#include "tests/objects/cards/CardsTestSupport.h"
#include "tests/study/files/StudyFileTestSupport.h"

#include "objects/ObjectFactory.h"
#include "objects/cards/characteristics/CharacteristicsObject.h"
#include "objects/cards/variable/VariableObject.h"
#include "sheets/SheetList.h"
#include "study/document/DocumentShell.h"
#include "survey/files/DBase.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"
#include "tests/support/SurveyAnswers.h"

#include <set>

namespace sheettest
{
namespace
{

// Installed before the study is made, so that the study gets a real sheet list.
struct UngroupPartsHolder
{
    SheetPartsFactory parts;
    // Points at parts and must stay declared after it: members are destroyed in reverse order, so
    // the service goes while the factory still exists.
    ScopedService<StudyPartsFactory> partsService{&parts};
};

// A graph sheet of a study whose survey holds the closed questions a to e.
class SheetUngroupTest : public UngroupPartsHolder, public EditingTest
{
protected:
    void SetUp() override
    {
        EditingTest::SetUp();
        auto database = std::make_unique<DBase>(File("ungroup.que"), "test");
        // The raw pointer is taken before ownership moves to the study. Moving the unique_ptr does
        // not move the database itself, so the pointer stays good.
        survey = database.get();
        for (const char* name : {"a", "b", "c", "d", "e"})
            questions.push_back(studytest::AddQuestion(*survey, TypeClosed, name, "Oui;Non"));
        study.SetDatabase(std::move(database));
        // The sheet was made before the study had a database, so it is rebound last, once the
        // survey and its questions are in place.
        studySheet.Rebind();
    }

    // Stores the names as plain text without looking them up, so a test can include one that the
    // survey lacks.
    FakeGroup* GroupOf(std::initializer_list<const char*> names, platform::Rect rect)
    {
        FakeGroup* group = Group(rect);
        for (const char* name : names)
            group->questions.AddString(name);
        return group;
    }
    // Lists the names in the sheet's object order, which the tests compare exactly. The cast skips
    // objects that are not variable cards, and selectedOnly also skips the unselected ones.
    static std::vector<std::string> CardNames(const Sheet& sheet, bool selectedOnly)
    {
        std::vector<std::string> names;
        for (const auto& object : sheet.GetObjects())
            if (const auto* card = dynamic_cast<const VariableObject*>(object.get()))
                if (!selectedOnly || card->selected)
                    names.push_back(Text(card->variableName));
        return names;
    }
    // The sheet owns the card once it is attached. The returned pointer only watches it and is
    // good for as long as the card stays on the sheet.
    VariableObject* RealCard(Sheet& sheet, const char* name, platform::Rect rect)
    {
        auto made = std::make_unique<VariableObject>(&sheet, name);
        VariableObject* card = made.get();
        sheet.AttachObject(std::move(made));
        card->rect = rect;
        return card;
    }
    // The cast is unchecked. It holds because the factory installed by UngroupPartsHolder gives
    // the study a SheetList.
    SheetList& List() { return static_cast<SheetList&>(*study.sheets); }

    Survey* survey = nullptr;
    // Filled in the order a to e, so questions[0] is a and questions[2] is c.
    std::vector<Question*> questions;
    cardstest::CardServices cardServices;
    studytest::ShellValuesScope shellValues;
};

platform::Point UngroupTestCentre(const platform::Rect& rect)
{
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

} // namespace

TEST_F(SheetUngroupTest, UngroupingGathersTheKnownQuestionsAroundTheGroup)
{
    FakeGroup* group = GroupOf({"a", "absent", "c"}, {600, 400, 700, 460});
    group->selected = 1;
    studySheet.Ungroup(nullptr);
    EXPECT_EQ(CardNames(studySheet, true), (std::vector<std::string>{"a", "c"}));
    EXPECT_GE(IndexOf(group), 0) << "the group card stays";
    EXPECT_EQ(group->selected, 0);
    // The group spans 600 to 700 by 400 to 460, so its centre is 650, 430. The tolerance of 1
    // allows for integer halving of the cards' common rectangle.
    const platform::Point centre = UngroupTestCentre(studySheet.GetObjectsRect(0, true, true));
    EXPECT_NEAR(centre.x, 650, 1);
    EXPECT_NEAR(centre.y, 430, 1);
    // The pairs' tests ran without drawing anything.
    ASSERT_EQ(shell.waitTexts.size(), 1u);
    EXPECT_EQ(shell.waitTotals[0], 3);
    EXPECT_EQ(studySheet.CountObjects(KindRelation, false, true), 0);
}

TEST_F(SheetUngroupTest, AGivenGroupIsTheOnlyOneTakenApart)
{
    FakeGroup* first = GroupOf({"a", "b"}, {100, 100, 200, 160});
    FakeGroup* second = GroupOf({"d", "e"}, {500, 100, 600, 160});
    first->selected = 1;
    // The argument wins over the selection: first is selected, yet only the questions of second
    // become cards.
    studySheet.Ungroup(second);
    EXPECT_EQ(CardNames(studySheet, false), (std::vector<std::string>{"d", "e"}));

    // Several selected groups each get their own cards.
    studySheet.DeselectAll();
    first->selected = second->selected = 1;
    studySheet.Ungroup(nullptr);
    // The cards d and e from the first call stay, and both groups add their two again, with no
    // check for a card already there: 2 + 4 = 6.
    EXPECT_EQ(CardNames(studySheet, false).size(), 6u);
}

TEST_F(SheetUngroupTest, StudyingAGroupFillsAndShowsItsOwnPage)
{
    FakeGroup* group = GroupOf({"b", "c"}, {100, 100, 200, 160});
    group->selected = 1;
    // Null stands for the selected group. The list is empty before this call, so the detail page
    // becomes its first entry.
    studySheet.StudyGroup(nullptr);
    ASSERT_EQ(study.sheets->GetCount(), 1);
    Sheet* detail = study.sheets->GetAt(0);
    EXPECT_EQ(detail->kind, 0);
    EXPECT_EQ(Text(detail->GetNameText()), Text(Literal("Détail du groupe")));
    EXPECT_EQ(CardNames(*detail, false), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(shellValues.values.sheetsShown, 1);
    EXPECT_GE(IndexOf(group), 0);

    // The same page serves again, emptied first.
    group->questions.AddString("e");
    // Three names afterwards, not five, show that the old b and c cards went before the page was
    // filled again. The list keeps the same page, so detail can still be read.
    studySheet.StudyGroup(group);
    ASSERT_EQ(study.sheets->GetCount(), 1);
    EXPECT_EQ(CardNames(*detail, false), (std::vector<std::string>{"b", "c", "e"}));
    EXPECT_EQ(shellValues.values.sheetsShown, 2);
}

TEST_F(SheetUngroupTest, AGroupOnTheDetailPageItselfIsStudiedFromItsQuestions)
{
    GroupOf({"a"}, {100, 100, 200, 160})->selected = 1;
    studySheet.StudyGroup(nullptr);
    Sheet* detail = study.sheets->GetAt(0);
    auto made = std::make_unique<FakeGroup>(detail);
    FakeGroup* inner = made.get();
    inner->questions.AddString("d");
    inner->questions.AddString("e");
    detail->AttachObject(std::move(made));
    // The page is emptied while the group is on it: its names are taken first.
    detail->StudyGroup(inner);
    EXPECT_EQ(CardNames(*detail, false), (std::vector<std::string>{"d", "e"}));
    EXPECT_EQ(detail->CountObjects(KindGroupCard, false, true), 0);
}

TEST_F(SheetUngroupTest, NothingToStudyWithoutAGroupCard)
{
    // The selected object is a variable card and not a group, so no page is made and nothing is
    // shown.
    Card("a", {100, 100, 150, 130})->selected = 1;
    studySheet.StudyGroup(nullptr);
    EXPECT_EQ(study.sheets->GetCount(), 0);
    EXPECT_EQ(shellValues.values.sheetsShown, 0);
}

TEST_F(SheetUngroupTest, CharacteristicsAreInsertedSelectedWithTheirModeAndTitle)
{
    PageObject* other = Card("a", {100, 100, 150, 130});
    other->selected = 1;
    Strings names;
    names.AddString("b");
    names.AddString("c");
    StatisticRules rules;
    rules.classCount = 4;
    // One set of rules is given for two names. The card keeps one entry per variable, so its rules
    // grow to two.
    Object* inserted = studySheet.InsertCharacteristics("Profils", 1, names, rules, 2, false);
    auto* card = dynamic_cast<CharacteristicsObject*>(inserted);
    ASSERT_NE(card, nullptr);
    EXPECT_GE(IndexOf(card), 0);
    EXPECT_EQ(card->selected, 1);
    // Insertion replaces the selection: the card selected before is released and only the new one
    // is checked as selected.
    EXPECT_EQ(other->selected, 0);
    EXPECT_EQ(card->pivot, 1);
    EXPECT_EQ(card->mode, 2);
    ASSERT_EQ(card->variables.GetCount(), 2);
    EXPECT_EQ(Text(card->variables.GetAt(1)), "c");
    ASSERT_EQ(card->rules.size(), 2u);
    EXPECT_EQ(card->rules[0].classCount, 4);
}

TEST_F(SheetUngroupTest, VariableRulesGoThroughTheDefaultCardsProperties)
{
    // Lets the sheet supply a default variable card. The kind is unregistered only after the inner
    // block has destroyed the sheet, so no sheet of this test outlives the registration.
    RegisterVariableCardKinds();
    {
        Sheet sheet(&study);
        auto* style = dynamic_cast<VariableObject*>(sheet.GetDefaultObject(KindVariableCard));
        ASSERT_NE(style, nullptr);
        style->rules.classCount = 9;
        style->rules.sdClassWidth = 150;
        style->rules.ignoreMissing = 0;
        style->rules.simplifyFlags = 5;
        style->rules.otherLabel = "Autres";
        style->rules.items = "du style";

        StatisticRules read;
        read.items = "les miens";
        read.classLimits = "1;2";
        // This merges and does not replace: the default card's properties overwrite those in read,
        // while items and classLimits keep what the caller had put there.
        sheet.GetVariableRules(read);
        EXPECT_EQ(read.classCount, 9);
        EXPECT_EQ(read.sdClassWidth, 150);
        EXPECT_EQ(read.ignoreMissing, 0);
        EXPECT_EQ(read.simplifyFlags, 5);
        EXPECT_EQ(Text(read.otherLabel), "Autres");
        EXPECT_EQ(Text(read.items), "les miens") << "fields outside the properties stay";
        EXPECT_EQ(Text(read.classLimits), "1;2");

        VariableObject* chosen = RealCard(sheet, "a", {0, 0, 50, 30});
        VariableObject* masked = RealCard(sheet, "b", {0, 40, 50, 70});
        VariableObject* left = RealCard(sheet, "c", {0, 80, 50, 110});
        chosen->selected = masked->selected = 1;
        masked->mask = 1;
        // Taken before the write, so that the later check does not depend on which value a new
        // card starts with.
        const int leftClasses = left->rules.classCount;
        StatisticRules written;
        written.classCount = 3;
        written.sdClassWidth = 275;
        written.sortMode = 2;
        written.wordSeparators = ";";
        // The rules reach the default card as well as the selected cards, and a mask does not
        // exempt a card.
        sheet.SetVariableRules(written, true);
        for (const VariableObject* card : std::vector<const VariableObject*>{style, chosen, masked})
        {
            EXPECT_EQ(card->rules.classCount, 3);
            EXPECT_EQ(card->rules.sdClassWidth, 275);
            EXPECT_EQ(card->rules.sortMode, 2);
            EXPECT_EQ(Text(card->rules.wordSeparators), ";");
        }
        EXPECT_EQ(left->rules.classCount, leftClasses) << "an unselected card keeps its rules";
    }
    RegisterObjectKind(KindVariableCard, nullptr);
}

TEST_F(SheetUngroupTest, SelectedCardsWithoutARelationLeaveTheSheet)
{
    VariableObject* a = RealCard(studySheet, "a", {0, 0, 50, 30});
    VariableObject* b = RealCard(studySheet, "b", {100, 0, 150, 30});
    VariableObject* c = RealCard(studySheet, "c", {200, 0, 250, 30});
    VariableObject* d = RealCard(studySheet, "d", {300, 0, 350, 30});
    VariableObject* e = RealCard(studySheet, "e", {400, 0, 450, 30});
    Join(a, b);
    for (VariableObject* card : {a, b, c, d})
        card->selected = 1;
    // The list starts with the question of a, to show that the call appends to it and keeps
    // earlier entries.
    std::vector<Question*> removed{questions[0]};
    // Card c goes because it is selected and joined to nothing. The others stay for different
    // reasons: a and b share a relation, d is the card passed in, and e is not selected.
    studySheet.RemoveUnrelatedVariables(d, removed);
    EXPECT_EQ(CardNames(studySheet, false), (std::vector<std::string>{"a", "b", "d", "e"}));
    EXPECT_EQ(removed, (std::vector<Question*>{questions[0], questions[2]}));
    EXPECT_GE(IndexOf(e), 0);
}

TEST_F(SheetUngroupTest, MarkingResultsOnlyLeavesTheOtherObjects)
{
    struct Case
    {
        unsigned kind;
        bool marked;
    };
    // The flag tells whether the kind is marked when only results are asked for. A shape, for
    // example, must stay unmarked while a relation is marked.
    const Case cases[] = {{KindShape, false},          {KindTextBox, false},       {KindTitle, false},
                          {KindVariableCard, true},    {KindTreeNode, true},       {KindGroupCard, true},
                          {KindCompoundTable, true},   {KindCharacteristics, true}, {KindRelation, true},
                          {KindEntry, false},          {KindExternal, true},       {KindMedia, false}};
    std::vector<PageObject*> objects;
    for (const Case& c : cases)
        objects.push_back(Add(c.kind, {0, 0, 10, 10}));
    // Cleared once all objects are added, so that a flag seen later comes from the call under test
    // and not from the setup.
    for (PageObject* object : objects)
        object->modified = false;
    MarkObjectsModified(studySheet, true);
    for (std::size_t i = 0; i < objects.size(); ++i)
    {
        SCOPED_TRACE(cases[i].kind);
        EXPECT_EQ(objects[i]->modified, cases[i].marked);
    }
    // Flags from the first call are still set, so what proves this call is the five kinds that
    // were left out before.
    MarkObjectsModified(studySheet, false);
    for (PageObject* object : objects)
        EXPECT_TRUE(object->modified);
}

namespace
{

// The views the study's sheets are shown in: which are shown, which closed.
class SheetViewsShell : public DocumentShell
{
public:
    String GetAllowedStages() const override { return String(); }
    bool IsInterviewMode() const override { return false; }
    int TakePendingStartStage() override { return 0; }
    bool IsImportAllowed() const override { return true; }
    void SetPendingFormAction(int, int, int) override {}
    void ActivateStudyWindow(Study&) override {}
    void CloseStudyWindow(Study&) override {}
    bool IsStudyWindowActive(const Study&) const override { return false; }
    Sheet* GetActiveSheet() const override { return nullptr; }
    // Opening a sheet does not add it to shown. Tests fill and clear the set by hand, and only
    // CloseSheetView takes entries out.
    bool IsSheetShown(const Sheet& sheet) const override { return shown.count(&sheet) > 0; }
    void CloseSheetView(Sheet& sheet) override
    {
        // Erasing a sheet that is not in the set does no harm, but the call is still counted. An
        // unchanged count therefore means that the study did not ask for a view to be closed.
        shown.erase(&sheet);
        closed++;
    }
    void EnableEditing(bool) override {}
    void SetRememberedSheetType(int) override {}
    void ExpandExplorerGroups(bool, bool) override {}

    std::set<const Sheet*> shown;
    int closed = 0;
};

} // namespace

TEST_F(SheetUngroupTest, TheStudyAddsACopyOfAModelUnderAUniqueName)
{
    Sheet* model = List().AppendSheet(2);
    SetLanguageText(model->names, String("Graphe"));
    model->backgroundColour = 0x123456;
    // The wanted name is already the model's, so a number is added and Graphe becomes Graphe1.
    // Kind and colour are copied, while the identifier must differ.
    Sheet* copy = study.AddSheet(*model, "Graphe", true);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(study.sheets->GetCount(), 2);
    EXPECT_EQ(copy->kind, 2);
    EXPECT_EQ(copy->backgroundColour, 0x123456);
    EXPECT_EQ(Text(copy->GetNameText()), "Graphe1");
    EXPECT_NE(Text(copy->identifier), Text(model->identifier));
    EXPECT_EQ(shellValues.values.sheetsShown, 1);
    // Without the show flag the copy is only made.
    ASSERT_NE(study.AddSheet(*model, "Graphe", false), nullptr);
    EXPECT_EQ(shellValues.values.sheetsShown, 1);
    EXPECT_EQ(study.sheets->GetCount(), 3);
}

TEST_F(SheetUngroupTest, TheStudyDeletesASheetClosingItsViewFirst)
{
    SheetViewsShell views;
    // Declared after views, so the service is withdrawn before the fake shell is destroyed.
    ScopedService<DocumentShell> installed(&views);
    Sheet* shown = List().AppendSheet(0);
    Sheet* hidden = List().AppendSheet(0);
    views.shown.insert(shown);
    study.DeleteSheet(shown);
    EXPECT_EQ(views.closed, 1);
    EXPECT_EQ(study.sheets->GetCount(), 1);
    // Only the pointer is looked up here. The deleted sheet itself must not be read any more.
    EXPECT_FALSE(study.sheets->Contains(shown));
    // This sheet was never put in shown, so it leaves the list without a second close: the count
    // stays at 1.
    study.DeleteSheet(hidden);
    EXPECT_EQ(views.closed, 1);
    EXPECT_EQ(study.sheets->GetCount(), 0);
    // A sheet the study does not hold is left alone.
    Sheet stranger(&study);
    // stranger lives on the stack, so deleting it without checking the list first would free
    // memory that was never allocated. Null must be accepted too.
    study.DeleteSheet(&stranger);
    study.DeleteSheet(nullptr);
    EXPECT_EQ(views.closed, 1);
}

TEST_F(SheetUngroupTest, TheOnlySheetNotShownYetOpensAtTheDefaultPlace)
{
    SheetViewsShell views;
    ScopedService<DocumentShell> installed(&views);
    Sheet* only = List().AppendSheet(0);
    only->viewRect = {10, 20, 300, 400};
    views.shown.insert(only);
    study.OpenSheet(*only, true);
    EXPECT_EQ(only->viewRect, (platform::Rect{10, 20, 300, 400})) << "already shown";
    views.shown.clear();
    study.OpenSheet(*only, false);
    EXPECT_EQ(only->viewRect, (platform::Rect{10, 20, 300, 400})) << "not shown";
    // Only now do all three conditions hold: a single sheet in the list, not shown yet, and the
    // show flag set. The stored place is then replaced by -1 on every side.
    study.OpenSheet(*only, true);
    EXPECT_EQ(only->viewRect, (platform::Rect{-1, -1, -1, -1}));
    // With a second sheet the place is kept.
    Sheet* other = List().AppendSheet(0);
    other->viewRect = {1, 2, 3, 4};
    study.OpenSheet(*other, true);
    EXPECT_EQ(other->viewRect, (platform::Rect{1, 2, 3, 4}));
}

TEST_F(SheetUngroupTest, TheStudyShowsAGroupsDetailOnItsOwnPage)
{
    Strings names;
    for (const char* name : {"e", "absent", "a"})
        names.AddString(name);
    Sheet* detail = study.ShowGroupDetail(names);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(Text(detail->GetNameText()), Text(Literal("Détail du groupe")));
    // Cards follow the order of the names given and not that of the survey, so e comes before a.
    // The unknown name is dropped.
    EXPECT_EQ(CardNames(*detail, false), (std::vector<std::string>{"e", "a"}));
    // The equal pointer and the count of 1 show that a repeated call reuses the page instead of
    // adding another.
    EXPECT_EQ(study.ShowGroupDetail(names), detail);
    EXPECT_EQ(study.sheets->GetCount(), 1);
}

} // namespace sheettest
