/*
 * Turns questions, question groups, part titles, profiles and XML text into sheet objects and
 * checks which objects result, in what order and with what selection. The fixture fills a survey
 * with seven questions, hands its database to the study, rebinds the sheet, and installs role and
 * group card services that recognise the input objects and record the children of new nodes. Most
 * tests call one insertion method and compare Contents(), which renders the sheet as short texts.
 * Insertions add to what is already there, so cases that need an empty sheet call Reset() first.
 * The closing test works on sheets without a study and passes objects from one to another as XML.
 */
#include "tests/sheets/SheetEditingTestSupport.h"
#include "tests/sheets/SheetFilesTestSupport.h"

#include "objects/ObjectFactory.h"
#include "objects/cards/variable/VariableObject.h"
#include "objects/drawn/Title.h"
#include "sheets/SheetList.h"
#include "survey/files/DBase.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"
#include "tests/support/SurveyAnswers.h"

namespace sheettest
{
namespace
{

// An input object of a form: the names it was given, in order.
class NamedEntry : public PageObject, public FakeInput
{
public:
    explicit NamedEntry(ObjectSheet* sheet) : PageObject(sheet, KindEntry) { rect = {0, 0, 120, 40}; }
    // Keeps the names instead of building anything, so Contents() can print which questions ended
    // up in one input object and in what order.
    void AddQuestionName(const String& name) override { names.push_back(Text(name)); }

    std::vector<std::string> names;
};

// A plain function, since the object factory is given its address in SetUp; the caller owns the
// object made.
std::unique_ptr<Object> MakeNamedEntry(ObjectSheet* sheet)
{
    return std::make_unique<NamedEntry>(sheet);
}

// The roles of the editing tests, with the input objects made above.
class EntryAwareRoles : public RelationAwareRoles
{
public:
    SheetInput* AsInput(Object& object) const override
    {
        // The entry has two bases, so its input side must be reached through the real type;
        // returning it converts the pointer to the right base. Other objects fall through to the
        // inherited answer.
        if (auto* entry = dynamic_cast<NamedEntry*>(&object))
            return entry;
        return RelationAwareRoles::AsInput(object);
    }
};

// Nodes made under a parent become its children (the removed ones are
// forgotten first: a new node may take a removed one's address).
class TreeGroupCards : public FakeGroupCards
{
public:
    explicit TreeGroupCards(EntryAwareRoles& roles) : FakeGroupCards(roles), treeRoles(roles) {}
    std::unique_ptr<Object> MakeNode(ObjectSheet& sheet, Object* parent) override
    {
        // This has to run before the base makes the node. If a deleted third child stayed listed
        // and the new node got its address, the entry would look alive again and the parent would
        // seem to have that node twice.
        if (parent)
            std::erase_if(roles.children[parent], [this](const Object* child) { return !treeRoles.alive(child); });
        std::unique_ptr<Object> node = FakeGroupCards::MakeNode(sheet, parent);
        // The list holds plain pointers without owning them; the node itself goes to the caller.
        if (parent)
            roles.children[parent].push_back(node.get());
        return node;
    }
    EntryAwareRoles& treeRoles;
};

// A study's sheet over a survey of questions a to g: a, b and c closed with
// the same categories (c's in other case and accents), d closed with other
// categories, e numeric, f and g closed like a.
class SheetInsertionsTest : public EditingTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the kind registered here exists
        // only while the base is ready.
        EditingTest::SetUp();
        RegisterObjectKind(KindEntry, &MakeNamedEntry);
        // An object counts as alive while it can be found on the sheet, which is how
        // TreeGroupCards recognises removed children.
        entryRoles.alive = [this](const Object* object) { return IndexOf(object) >= 0; };
        auto database = std::make_unique<DBase>(File("insertions.que"), "test");
        // Taken before the database is moved into the study; the pointer stays usable because the
        // same object lives on there.
        survey = database.get();
        for (const char* name : {"a", "b"})
            questions.push_back(studytest::AddQuestion(*survey, TypeClosed, name, "Tr\xe8s;Peu"));
        questions.push_back(studytest::AddQuestion(*survey, TypeClosed, "c", "TRES;peu"));
        questions.push_back(studytest::AddQuestion(*survey, TypeClosed, "d", "Oui;Non"));
        questions.push_back(studytest::AddQuestion(*survey, TypeNumeric, "e"));
        for (const char* name : {"f", "g"})
            questions.push_back(studytest::AddQuestion(*survey, TypeClosed, name, "Tr\xe8s;Peu"));
        study.SetDatabase(std::move(database));
        // Comes after SetDatabase, so that the sheet is bound to the survey just filled rather
        // than to what the study held before.
        studySheet.Rebind();
        studySheet.kind = 0;
    }
    void TearDown() override
    {
        // Takes the factory back, so that later tests do not get this file's input object for the
        // kind.
        RegisterObjectKind(KindEntry, nullptr);
        EditingTest::TearDown();
    }

    // Question letters are positions in the survey: 'a' is 0 and 'g' is 6. Letters outside that
    // range have no question.
    Question* Q(char name) const { return questions[static_cast<std::size_t>(name - 'a')]; }
    // Keeps the order of the letters, which need not be survey order: "dae" gives d, a, e.
    std::vector<Question*> Qs(const char* names) const
    {
        std::vector<Question*> list;
        for (const char* c = names; *c; ++c)
            list.push_back(Q(*c));
        return list;
    }
    // Members are stored as zero-based question numbers: "bcdf" becomes 1, 2, 3, 5 with a count of
    // 4. Identifiers start at 1, one more than the number of groups already there.
    void AddGroup(const char* names)
    {
        grouperec group;
        for (const char* c = names; *c; ++c)
            group.Criteres[static_cast<std::size_t>(group.NbCriteres++)] = *c - 'a';
        group.Id = static_cast<int>(survey->GetHeader().groups.size()) + 1;
        survey->GetHeader().groups.push_back(group);
    }
    // The first question is a zero-based number too: 2 means c, and 7 lies just past g, the last
    // question. The record keeps the opposite of printed.
    void AddPart(int id, int first, bool printed)
    {
        titrerec part;
        part.Id = id;
        part.Premiere = first;
        part.hidden = printed ? 0 : 1;
        part.Libelle.Set("Partie");
        part.Consigne.Set("Consigne");
        survey->GetHeader().parts.push_back(part);
    }
    // The pointers refer to the records inside the survey header, so take the list after the last
    // AddPart: adding a part may move the records.
    std::vector<const titrerec*> Parts() const
    {
        std::vector<const titrerec*> list;
        for (const titrerec& part : survey->GetHeader().parts)
            list.push_back(&part);
        return list;
    }
    // Sets one bit and leaves the other attribute bits as they are.
    void Hide(char name) { Q(name)->GetRecord().Attributs |= 0x8000; }

    // Each object in sheet order: "card a", "group a b c", "input a b", "title 7 a".
    std::vector<std::string> Contents() const
    {
        // Objects of other types are left out without a trace, so this list can be shorter than
        // the sheet. A title without a variable ends in a space, as in "title 9 ".
        std::vector<std::string> list;
        for (const auto& owned : studySheet.GetObjects())
        {
            const Object* object = owned.get();
            if (const auto* card = dynamic_cast<const VariableObject*>(object))
                list.push_back("card " + Text(card->variableName));
            else if (const auto* group = dynamic_cast<const FakeGroup*>(object))
            {
                std::string text = "group";
                for (int i = 0; i < group->questions.GetCount(); ++i)
                    text += " " + Text(group->questions.GetAt(i));
                list.push_back(text);
            }
            else if (const auto* entry = dynamic_cast<const NamedEntry*>(object))
            {
                std::string text = "input";
                for (const std::string& name : entry->names)
                    text += " " + name;
                list.push_back(text);
            }
            else if (const auto* title = dynamic_cast<const TitleObject*>(object))
                list.push_back("title " + std::to_string(title->partId) + " " + Text(title->variable));
        }
        return list;
    }
    // Kind 0 does not restrict the count to one kind: a selection mixing groups and cards is
    // counted whole.
    int SelectedCount() const { return studySheet.CountObjects(0, true, true); }

    // The order of these members matters. The services hold the addresses of the objects declared
    // before them, and members are destroyed in reverse, so each service is withdrawn before the
    // object it points to goes.
    EntryAwareRoles entryRoles;
    ScopedService<SheetObjectRoles> entryRolesService{&entryRoles};
    TreeGroupCards treeCards{entryRoles};
    ScopedService<GroupCardServices> treeCardsService{&treeCards};
    Survey* survey = nullptr;
    std::vector<Question*> questions;
};

using Names = std::vector<std::string>;

TEST_F(SheetInsertionsTest, GatheringFollowsTheSheetKind)
{
    struct Case
    {
        const char* name;
        int kind;
        bool gather;
        Names expected;
    };
    // Only neighbours gather: a, b and c share categories, d breaks the run, e is numeric, and f
    // and g start a second group although their categories equal those of a.
    const Case cases[] = {
        {"a page gathers runs of the same categories", 0, true,
         {"group a b c", "card d", "card e", "group f g"}},
        {"without gathering every question is a card", 0, false,
         {"card a", "card b", "card c", "card d", "card e", "card f", "card g"}},
        {"a form gathers no runs", 5, true,
         {"input a", "input b", "input c", "input d", "input e", "input f", "input g"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        studySheet.Reset();
        studySheet.kind = c.kind;
        // After the questions come three flags: gather, add part titles, skip hidden questions.
        studySheet.AddQuestions(Qs("abcdefg"), c.gather, false, false);
        EXPECT_EQ(Contents(), c.expected);
        EXPECT_EQ(SelectedCount(), static_cast<int>(c.expected.size()));
        // The group cards are made as by grouping, with an empty title; read
        // before the next case's reset deletes them.
        if (&c == &cases[0])
        {
            ASSERT_FALSE(treeCards.made.empty());
            EXPECT_EQ(treeCards.made[0]->flag, 1);
        }
    }
}

TEST_F(SheetInsertionsTest, QuestionGroupsGatherTheirMembersWhereverTheyStand)
{
    AddGroup("bcdf");
    // With groups in the survey the runs of equal categories no longer gather.
    studySheet.AddQuestions(Qs("abcdefg"), true, false, false);
    // The group stands where its first member b stood and takes in d, whose categories differ, and
    // f, which stands apart. Question a stays a card although its categories equal b's.
    EXPECT_EQ(Contents(), (Names{"card a", "group b c d f", "card e", "card g"}));

    studySheet.Reset();
    studySheet.kind = 4;
    studySheet.AddQuestions(Qs("abcdefg"), true, false, false);
    EXPECT_EQ(Contents(), (Names{"input a", "input b c d f", "input e", "input g"}));

    studySheet.Reset();
    studySheet.kind = 5;
    // No reset between the two calls, so both results are listed: kind 5 makes an input object of
    // the group, kind 0 a group card.
    EXPECT_NE(studySheet.AddQuestionGroup(survey->GetHeader().groups[0]), nullptr);
    studySheet.kind = 0;
    EXPECT_NE(studySheet.AddQuestionGroup(survey->GetHeader().groups[0]), nullptr);
    EXPECT_EQ(Contents(), (Names{"input b c d f", "group b c d f"}));
}

TEST_F(SheetInsertionsTest, PartTitlesComeBeforeTheirQuestions)
{
    AddPart(7, 0, true);
    AddPart(8, 2, false);
    AddPart(9, 7, true); // after the last question
    studySheet.AddQuestions(Qs("abcd"), false, true, false);
    // A page leaves out the part without printed title.
    EXPECT_EQ(Contents(), (Names{"title 7 a", "card a", "card b", "card c", "card d", "title 9 "}));

    studySheet.Reset();
    studySheet.kind = 5;
    studySheet.AddQuestions(Qs("abcd"), false, true, false);
    // A form keeps the title of part 8, placed just before c, its first question. Part 9 starts
    // after the last question, so its title comes at the end and names no variable.
    EXPECT_EQ(Contents(),
              (Names{"title 7 a", "input a", "input b", "title 8 c", "input c", "input d", "title 9 "}));
    for (const auto& owned : studySheet.GetObjects())
    {
        const auto* title = dynamic_cast<const TitleObject*>(owned.get());
        if (!title)
            continue;
        // Only the part without printed title shows its instruction alone.
        const bool printed = title->partId != 8;
        SCOPED_TRACE(title->partId);
        // Properties 17 and 18 are opposites here: 1 and 0 for parts 7 and 9, 0 and 1 for part 8.
        EXPECT_EQ(title->GetProperty(17).ToInt(), printed ? 1 : 0);
        EXPECT_EQ(title->GetProperty(18).ToInt(), printed ? 0 : 1);
        EXPECT_EQ(title->index, 0);
    }
}

TEST_F(SheetInsertionsTest, HiddenQuestionsAreSkippedOnlyWhenAsked)
{
    Hide('b');
    Hide('d');
    struct Case
    {
        bool skipHidden;
        bool gather;
        Names expected;
    };
    // In the last case skipping comes before gathering: without b, questions a and c become
    // neighbours and form "group a c", while d is hidden and disappears.
    const Case cases[] = {
        {false, false, {"card a", "card b", "card c", "card d"}},
        {true, false, {"card a", "card c"}},
        {false, true, {"group a b c", "card d"}},
        {true, true, {"group a c"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.skipHidden) + " " + std::to_string(c.gather));
        studySheet.Reset();
        studySheet.AddQuestions(Qs("abcd"), c.gather, false, c.skipHidden);
        EXPECT_EQ(Contents(), c.expected);
    }
    // AddObjects does not gather; its flag alone decides whether the hidden b and d are left out.
    studySheet.Reset();
    (void)studySheet.AddObjects(Qs("abcd"), true);
    EXPECT_EQ(Contents(), (Names{"card a", "card c"}));
    studySheet.Reset();
    (void)studySheet.AddObjects(Qs("abcd"), false);
    EXPECT_EQ(Contents(), (Names{"card a", "card b", "card c", "card d"}));
}

TEST_F(SheetInsertionsTest, AddedObjectsAreTheOnlySelectionAndHaveNoTitle)
{
    PageObject* before = Card("x", {0, 0, 50, 50});
    // Selected by hand, so that the test can tell that an insertion drops the earlier selection.
    before->selected = 1;
    (void)studySheet.AddObjects(Qs("ab"), false);
    EXPECT_EQ(before->selected, 0);
    EXPECT_EQ(SelectedCount(), 2);

    auto made = std::make_unique<FakeGroup>(&studySheet);
    // Given a title on purpose: adding the object must empty it.
    made->title = "Titre";
    // The cast relies on AddObject returning the very object handed over, which was made as a
    // FakeGroup just above.
    auto* group = static_cast<FakeGroup*>(studySheet.AddObject(std::move(made), false, false));
    EXPECT_TRUE(group->title.IsEmpty());
    EXPECT_EQ(group->selected, 0);
    EXPECT_EQ(IndexOf(group), static_cast<int>(studySheet.GetObjects().size()) - 1);
}

// A view showing part of the sheet, remembering what it was asked to bring into sight.
class SightView : public SheetView
{
public:
    platform::Rect GetVisibleRect() const override { return visible; }
    void Redraw() override {}
    void BringIntoView(const platform::Rect& rect) override { asked.push_back(rect); }

    platform::Rect visible{0, 0, 600, 400};
    std::vector<platform::Rect> asked;
};

TEST_F(SheetInsertionsTest, APlacedObjectIsBroughtIntoSight)
{
    SightView shown;
    studySheet.view = &shown;
    auto made = std::make_unique<PageObject>(&studySheet, KindTextBox);
    // Wholly at negative coordinates, so placing has to move it before both edges can be at 0 or
    // more.
    made->rect = {-500, -500, -400, -450};
    Object* added = studySheet.AddObject(std::move(made), true, true);
    // The view is a local of this test, so the sheet must let go of it before it is destroyed.
    studySheet.view = nullptr;
    EXPECT_EQ(added->selected, 1);
    ASSERT_EQ(shown.asked.size(), 1u);
    // The rectangle asked for equals the final one, so the view is called with the position after
    // placing, not the one the object was made with.
    EXPECT_EQ(shown.asked[0], added->rect);
    EXPECT_GE(added->rect.left, 0);
    EXPECT_GE(added->rect.top, 0);
    // Without the place flag the object stays where it was made.
    auto kept = std::make_unique<PageObject>(&studySheet, KindTextBox);
    kept->rect = {-500, -500, -400, -450};
    EXPECT_EQ(studySheet.AddObject(std::move(kept), false, false)->rect, (platform::Rect{-500, -500, -400, -450}));
    EXPECT_EQ(shown.asked.size(), 1u);
}

TEST_F(SheetInsertionsTest, SurveyItemsArePlacedOnce)
{
    AddGroup("cd");
    AddPart(7, 2, false);
    // The part starts at c: its group comes with it, and neither the group
    // nor its questions are placed a second time.
    studySheet.InsertSurveyItems(Parts(), {&survey->GetHeader().groups[0]}, Qs("dae"), true);
    // The part has no printed title, yet asking for it by name gives one, unlike AddQuestions on a
    // page. Of the questions d, a, e the first is dropped because the group already holds it; a
    // and e keep the order given.
    EXPECT_EQ(Contents(), (Names{"title 7 c", "group c d", "card a", "card e"}));
    ASSERT_FALSE(studySheet.GetObjects().empty());
    const auto* title = dynamic_cast<const TitleObject*>(studySheet.GetObjects()[0].get());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetProperty(17).ToInt(), 0);
    EXPECT_EQ(SelectedCount(), 4);

    studySheet.Reset();
    studySheet.InsertSurveyItems(Parts(), {}, {}, false);
    EXPECT_EQ(Contents(), (Names{"title 7 c"}));
}

TEST_F(SheetInsertionsTest, PartTitlesWithOrWithoutTheirQuestions)
{
    AddPart(7, 0, true);
    AddPart(8, 3, true);
    EXPECT_TRUE(studySheet.InsertPartTitles(Parts(), false, false));
    EXPECT_EQ(Contents(), (Names{"title 7 a", "title 8 d"}));

    studySheet.Reset();
    EXPECT_TRUE(studySheet.InsertPartTitles(Parts(), true, false));
    // A part brings just the question it starts at: part 7 begins at a and part 8 at d, yet b and
    // c are not placed.
    EXPECT_EQ(Contents(), (Names{"title 7 a", "card a", "title 8 d", "card d"}));

    studySheet.Reset();
    // An empty list answers false and leaves the sheet untouched, with or without questions.
    EXPECT_FALSE(studySheet.InsertPartTitles({}, false, false));
    EXPECT_FALSE(studySheet.InsertPartTitles({}, true, false));
    EXPECT_TRUE(Contents().empty());
}

TEST_F(SheetInsertionsTest, NodeChildrenFollowTheProfiles)
{
    studySheet.kind = 3;
    FakeNode* root = Node(nullptr, {0, 0, 80, 40});
    root->values[20] = Variant(5);
    FakeNode* first = Node(root, {0, 100, 80, 140});
    FakeNode* second = Node(root, {100, 100, 180, 140});
    FakeNode* third = Node(root, {200, 100, 280, 140});
    FakeNode* below = Node(third, {200, 200, 280, 240});
    // The nodes were linked in the roles of the base fixture, while the sheet now asks entryRoles,
    // so the links are copied over.
    entryRoles.children = relationRoles.children;
    Profile men;
    men.SetName("Hommes");
    men.expression = "sexe=1";
    Profile women;
    women.SetName("Femmes");
    women.expression = "sexe=2";

    // Two profiles for three children: the first two nodes are reused in order, and the third goes
    // together with the node below it.
    studySheet.SetNodeChildren(*root, {&men, &women});
    EXPECT_EQ(IndexOf(third), -1);
    EXPECT_EQ(IndexOf(below), -1);
    ASSERT_EQ(entryRoles.GetChildNodes(*root), (std::vector<Object*>{first, second}));
    // The profile's name lands in property 15 and its expression in 16.
    EXPECT_EQ(Text(first->values[15].ToString()), "Hommes");
    EXPECT_EQ(Text(second->values[16].ToString()), "sexe=2");
    EXPECT_EQ(second->values[14].ToInt(), 1);
    EXPECT_EQ(first->selected + second->selected + root->selected, 2);

    // More profiles than children: new nodes under the node.
    Profile all;
    all.SetName("Tous");
    // Three profiles for two children: the missing node is made through TreeGroupCards::MakeNode,
    // which records it under root, so it shows up as the third child.
    studySheet.SetNodeChildren(*root, {&men, &women, &all});
    const std::vector<Object*> children = entryRoles.GetChildNodes(*root);
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(Text(children[2]->GetProperty(15).ToString()), "Tous");
    EXPECT_EQ(children[2]->selected, 1);
    EXPECT_EQ(SelectedCount(), 3);
}

TEST_F(SheetInsertionsTest, TheSheetListPlacesANewSheetsQuestions)
{
    SheetList list(&study);
    list.AddObjects(studySheet, Qs("ab"));
    list.AddQuestions(studySheet, Qs("abc"), true);
    // The second call keeps the cards of the first but takes over the selection, so only the new
    // group is selected.
    EXPECT_EQ(Contents(), (Names{"card a", "card b", "group a b c"}));
    EXPECT_EQ(SelectedCount(), 1);
}

TEST_F(SheetInsertionsTest, TheSheetListMakesOneObjectOfAGroupAndFinishesANewSheet)
{
    SheetList list(&study);
    // The number of questions decides: two make a group card, one a plain card, and a list holding
    // just a null question makes nothing.
    list.AddGroupObject(studySheet, Qs("ab"));
    list.AddGroupObject(studySheet, Qs("d"));
    list.AddGroupObject(studySheet, {nullptr});
    EXPECT_EQ(Contents(), (Names{"group a b", "card d"}));
    // Adding leaves objects selected, so the selection is cleared first; the two counted
    // afterwards come from FinishNewSheet.
    studySheet.DeselectAll();
    list.FinishNewSheet(studySheet, false);
    EXPECT_EQ(SelectedCount(), 2) << "every object selected";
}

// Arranged, a new sheet keeps nothing selected: the selection only said what
// to arrange.
TEST_F(SheetInsertionsTest, ANewSheetLaidOutOpensWithNothingSelected)
{
    SheetList list(&study);
    // The sheet is not reset between the kinds, so the second round arranges new cards beside
    // those of the first.
    for (const int kind : {0, 1})
    {
        SCOPED_TRACE("kind " + std::to_string(kind));
        studySheet.kind = kind;
        list.AddObjects(studySheet, Qs("ab"));
        // Without this check the zero below could pass simply because nothing had been selected.
        ASSERT_GT(SelectedCount(), 0);
        list.FinishNewSheet(studySheet, true);
        EXPECT_EQ(SelectedCount(), 0);
    }
}

TEST_F(SheetInsertionsTest, ARenamedQuestionIsRenamedOnEverySheetOfTheList)
{
    SheetList list(&study);
    Sheet* first = list.Add(std::make_unique<Sheet>(&study));
    Sheet* second = list.Add(std::make_unique<Sheet>(&study));
    // The cast is valid because AddObject returns the card made in the same expression; the sheet
    // owns it from then on.
    auto* card = static_cast<VariableObject*>(first->AddObject(std::make_unique<VariableObject>(first, "a"), false, false));
    auto* other = static_cast<VariableObject*>(second->AddObject(std::make_unique<VariableObject>(second, "a"), false, false));
    auto* untouched =
        static_cast<VariableObject*>(second->AddObject(std::make_unique<VariableObject>(second, "b"), false, false));
    list.RenameVariable("a", "z");
    EXPECT_EQ(Text(card->variableName), "z");
    EXPECT_EQ(Text(other->variableName), "z");
    EXPECT_EQ(Text(untouched->variableName), "b");
    list.RenameVariable("absent", "y"); // no question of that name: nothing changes
    EXPECT_EQ(Text(untouched->variableName), "b");
}

} // namespace
} // namespace sheettest

namespace sheetfiles
{
namespace
{

// Reads property 12 as the text of the objects, in sheet order, for either the selected or the
// unselected ones.
std::vector<std::string> InsertedTexts(const Sheet& sheet, bool selected)
{
    std::vector<std::string> texts;
    for (const auto& object : sheet.GetObjects())
        if ((object->selected != 0) == selected)
            texts.push_back(Text(object->GetProperty(12).ToString()));
    return texts;
}

TEST_F(SheetFilesTest, ObjectsXMLAddsLooseElementsAndASheetsObjects)
{
    Sheet source(nullptr);
    AddText(source, "Un", {10, 10, 110, 50});
    AddText(source, "Deux", {10, 60, 110, 100});
    source.SelectObjects(0, true, true);
    String whole;
    source.WriteToString(whole, false, true);
    const std::string text = Text(whole);
    const std::size_t from = text.find("<caption");
    const std::size_t to = text.rfind("</caption>");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    // Cuts from the first caption to the end of the last and puts a declaration in front. The
    // result is two sibling elements without a sheet element around them, the loose form being
    // tested.
    const std::string loose = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n" +
                              text.substr(from, to + std::string("</caption>").size() - from);

    Sheet target(nullptr);
    LegendObject* before = AddText(target, "Avant", {10, 200, 110, 240});
    before->selected = 1;
    target.AddObjectsXML(String(loose.c_str()));
    EXPECT_EQ(InsertedTexts(target, true), (std::vector<std::string>{"Un", "Deux"}));
    EXPECT_EQ(InsertedTexts(target, false), (std::vector<std::string>{"Avant"}));

    target.AddObjectsXML(whole);
    // The same two texts as before, not four: the objects of the first call lose their selection
    // to the new ones.
    EXPECT_EQ(InsertedTexts(target, true), (std::vector<std::string>{"Un", "Deux"}));
    ASSERT_EQ(target.GetObjects().size(), 5u);
    ASSERT_FALSE(source.GetObjects().empty());
    // The sheet now holds Avant, Un, Deux, Un, Deux, so index 3 is the first object of the second
    // call. It must not keep the identifier it had in the source sheet.
    EXPECT_NE(Text(target.GetObjects()[3]->id), Text(source.GetObjects()[0]->id));

    // Text that is not XML adds nothing.
    target.AddObjectsXML("caption");
    EXPECT_EQ(target.GetObjects().size(), 5u);
}

} // namespace
} // namespace sheetfiles
