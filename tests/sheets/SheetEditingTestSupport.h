/*
 * Stands in for what the sheet editing code reaches through services: the shell, relation
 * statistics, group cards, object roles and relation settings. EditingTest owns one of each double
 * and keeps it installed while a test runs, so the code under test finds them by service lookup. A
 * test steers the doubles through their public fields and maps, then reads back the counters and
 * recorded texts. Tree links are kept twice, as a parent pointer in the node and as a child list
 * in the roles double, and Node() writes both.
 */
#pragma once

#include "tests/sheets/SheetTestSupport.h"

#include "objects/drawn/Relation.h"
#include "sheets/editing/SheetEditingServices.h"
#include "sheets/groups/GroupCardServices.h"
#include "sheets/relations/RelationStatistics.h"
#include "stats/StatisticKinds.h"
#include "stats/StatisticRules.h"
#include "stats/StatisticXX.h"
#include "stats/hooks/Sample.h"
#include "study/Study.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace sheettest
{

// The shell's side: a 10 by 10 editing step, threshold lists, and wait
// dialogs that count their steps and may be cancelled at a step.
class FakeEditingShell : public SheetEditingShell
{
public:
    // The wait keeps no count of its own. Steps are added up in the shell, so the total outlives
    // the wait and runs on over several waits in one test.
    class Wait : public SheetWaitTask
    {
    public:
        explicit Wait(FakeEditingShell& shell) : shell(shell) {}
        // Counts first and compares after, so the answer is true at exactly one step. With
        // cancelAtStep at 3, steps 1 and 2 give false, step 3 true and step 4 false again. The
        // default of -1 is never met, as the count climbs from 0.
        bool Step() override { return ++shell.stepsCounted == shell.cancelAtStep; }
        FakeEditingShell& shell;
    };

    void GetEditingStep(int& sx, int& sy) const override
    {
        sx = 10;
        sy = 10;
    }
    // The test kind serves directly as the index, so it has to convert to 0, 1 or 2. The third
    // list falls where the first two rise, which lets a test see both directions.
    std::vector<double> GetThresholdList(Test test) const override { return lists[test]; }
    std::unique_ptr<SheetWaitTask> BeginWait(const String& text, int total) override
    {
        // Text and total are pushed together, so the same index in both vectors describes one
        // wait.
        waitTexts.push_back(Text(text));
        waitTotals.push_back(total);
        return std::make_unique<Wait>(*this);
    }

    std::vector<double> lists[3] = {{1, 5, 10}, {1, 5, 10}, {0.8, 0.6, 0.4}};
    std::vector<std::string> waitTexts;
    std::vector<int> waitTotals;
    int stepsCounted = 0;
    int cancelAtStep = -1;
};

// A two-variable statistic with a fixed class and test value.
class FakePair : public StatisticXX
{
public:
    // The base gets null pointers, empty samples and default rules; of its arguments only the kind
    // carries information. The class and the test value come from the two overrides, not from a
    // calculation.
    FakePair(int kind, int level, double value)
        : StatisticXX(nullptr, kind, Samples(), nullptr, nullptr, StatisticRules(), StatisticRules()), level(level),
          value(value)
    {
    }
    std::unique_ptr<Statistic> Clone() const override { return std::make_unique<FakePair>(*this); }
    int SignificanceClass() const override { return level; }
    double TestValue() const override { return value; }

    int level;
    double value;
};

class FakeRelationStatistics : public RelationStatistics
{
public:
    // The order of the two objects doesn't matter: a pair stored as (a, b) is also found when
    // asked as (b, a). If both orders were stored, the one asked for wins. The statistic stays
    // owned by the map, so the pointer holds until that pair is set again or the double goes.
    StatisticXX* GetRelationStatistic(const Object& first, const Object& second, int kind) const override
    {
        // Counted before the lookup, so requests that end in null are included. The counter is
        // mutable because the interface method is const.
        ++requests;
        auto found = pairs.find({&first, &second});
        if (found == pairs.end())
            found = pairs.find({&second, &first});
        // Kind 0 accepts whatever is stored; any other kind must equal that of the stored
        // statistic. Only one statistic is held per stored pair, so a mismatch gives null.
        if (found == pairs.end() || (kind != 0 && found->second->GetKind() != kind))
            return nullptr;
        return found->second.get();
    }
    void Set(const Object* a, const Object* b, int kind, int level, double value)
    {
        pairs[{a, b}] = std::make_unique<FakePair>(kind, level, value);
    }

    std::map<std::pair<const Object*, const Object*>, std::unique_ptr<FakePair>> pairs;
    mutable int requests = 0;
};

// A group card whose top 20 pixels are its title (part 3); the rest is its table.
class FakeGroup : public PageObject
{
public:
    explicit FakeGroup(ObjectSheet* sheet) : PageObject(sheet, KindGroupCard) {}
    // With rect.top at 100, a point inside at y = 119 gives part 3 and one at y = 120 gives part
    // 1. Points outside the rectangle give -1.
    int HitPart(int x, int y) override
    {
        if (!rect.Contains({x, y}))
            return -1;
        return y < rect.top + 20 ? 3 : 1;
    }
    void SetTitle(const String& text) override { title = text; }

    String title;
    Strings questions;
    bool highlighting = false;
    int flag = 0;
    int rebuilds = 0;
};

class FakeNode : public PageObject
{
public:
    explicit FakeNode(ObjectSheet* sheet) : PageObject(sheet, KindTreeNode) {}
    Object* parent = nullptr;
};

// Group cards and nodes made and read as the doubles above; the child nodes
// go into the roles double.
class FakeGroupCards : public GroupCardServices
{
public:
    explicit FakeGroupCards(FakeRoles& roles) : roles(roles) {}

    std::unique_ptr<Object> MakeGroupCard(ObjectSheet& sheet, int flag) override
    {
        auto group = std::make_unique<FakeGroup>(&sheet);
        group->flag = flag;
        group->rect = {0, 0, 100, 60};
        // Ownership leaves with the returned pointer. The entry kept here is for the test to look
        // at, and is good only as long as the new owner keeps the group.
        made.push_back(group.get());
        return group;
    }
    // The target must be a FakeGroup, since the cast is unchecked, while the source may be any
    // card or another group. The rebuilds counter rises only for calls that ask for a rebuild.
    void AddCardQuestions(Object& group, const Object& card, bool rebuild) override
    {
        auto& target = static_cast<FakeGroup&>(group);
        const Strings names = GetQuestionNames(card);
        for (int i = 0; i < names.GetCount(); ++i)
            target.questions.AddString(names.GetAt(i));
        target.rebuilds += rebuild ? 1 : 0;
    }
    void AddQuestion(Object& group, const String& name, const StatisticRules&) override
    {
        static_cast<FakeGroup&>(group).questions.AddString(name);
    }
    // A group answers with its own list. Any other object is looked up by address in questionOf
    // and yields one name, or an empty list when it was never entered there.
    Strings GetQuestionNames(const Object& card) const override
    {
        if (const auto* group = dynamic_cast<const FakeGroup*>(&card))
            return group->questions;
        Strings names;
        auto found = questionOf.find(&card);
        if (found != questionOf.end())
            names.Add(found->second.c_str());
        return names;
    }
    String GetTitle(const Object& group) const override { return static_cast<const FakeGroup&>(group).title; }
    bool GetHighlighting(const Object& group) const override
    {
        return static_cast<const FakeGroup&>(group).highlighting;
    }
    void SetHighlighting(Object& group, bool on) override { static_cast<FakeGroup&>(group).highlighting = on; }
    std::unique_ptr<Object> MakeNode(ObjectSheet& sheet, Object* parent) override
    {
        auto node = std::make_unique<FakeNode>(&sheet);
        node->parent = parent;
        node->rect = {0, 0, 80, 40};
        return node;
    }
    Object* GetParentNode(const Object& node) const override
    {
        const auto* fake = dynamic_cast<const FakeNode*>(&node);
        return fake ? fake->parent : nullptr;
    }

    FakeRoles& roles;
    std::map<const Object*, std::string> questionOf;
    std::vector<FakeGroup*> made;
};

// The roles double, answering the ends of real relation objects from the
// relations themselves (so that moved ends are seen).
class RelationAwareRoles : public FakeRoles
{
public:
    // For a real relation, end 1 and end 2 are read at the time of the call, and any other number
    // gives null. Other objects fall back to what the base double was told.
    Object* GetRelationEnd(const Object& relation, int end) const override
    {
        if (const auto* joined = dynamic_cast<const RelationObject*>(&relation))
            return end == 1 ? joined->end1 : end == 2 ? joined->end2 : nullptr;
        return FakeRoles::GetRelationEnd(relation, end);
    }
    std::vector<Object*> GetChildNodes(const Object& node) const override
    {
        // The children still on the sheet: removing a node leaves no dangling entry.
        std::vector<Object*> living;
        // Filters on reading only: the stored child list keeps its entries, and the order of the
        // living ones is unchanged.
        for (Object* child : FakeRoles::GetChildNodes(node))
            if (alive(child))
                living.push_back(child);
        return living;
    }
    std::function<bool(const Object*)> alive = [](const Object*) { return true; };
};

// Relations without figures, as on a sheet whose cards have no questions.
class PlainRelationEnds : public RelationEnds, public RelationSettings
{
public:
    std::optional<RelationFigures> ComputeFigures(const Object&, const Object&) const override
    {
        return std::nullopt;
    }
    String GetCaption(const Object&) const override { return String(); }
    bool PrintsUntestedRelations() const override { return true; }
    bool ShowsClosedSign() const override { return false; }
};

// A sheet of a study (for its thresholds) with every editing double installed.
class EditingTest : public SheetTest
{
protected:
    EditingTest()
    {
        target = &studySheet;
        studySheet.kind = 2;
        studySheet.margins = {100, 100, 100, 100};
        // Replaces the default that accepts every object. An object now counts as living while
        // IndexOf gives it a position of 0 or more.
        relationRoles.alive = [this](const Object* object) { return IndexOf(object) >= 0; };
    }

    // A real relation between the two cards, attached.
    RelationObject* Join(Object* a, Object* b)
    {
        auto made = std::make_unique<RelationObject>(target, a, b);
        // The plain pointer is taken before the move, because the sheet owns the relation
        // afterwards and the local pointer can no longer be used.
        RelationObject* relation = made.get();
        target->AttachObject(std::move(made));
        return relation;
    }
    PageObject* Card(const char* question, platform::Rect rect)
    {
        PageObject* card = Add(KindVariableCard, rect);
        // This entry is what GetQuestionNames reads; a variable card added without it would have
        // no questions.
        groups.questionOf[card] = question;
        return card;
    }
    FakeGroup* Group(platform::Rect rect)
    {
        auto made = std::make_unique<FakeGroup>(target);
        FakeGroup* group = made.get();
        target->AttachObject(std::move(made));
        group->rect = rect;
        return group;
    }
    FakeNode* Node(FakeNode* parent, platform::Rect rect)
    {
        auto made = std::make_unique<FakeNode>(target);
        FakeNode* node = made.get();
        node->parent = parent;
        target->AttachObject(std::move(made));
        node->rect = rect;
        // The parent's child list must agree with the node's own parent pointer. A null parent
        // makes a root, which is entered in no list.
        if (parent)
            relationRoles.children[parent].push_back(node);
        return node;
    }

    // Each double is declared before the service that points at it. Members are destroyed in
    // reverse, so the service goes first and is never left pointing at a dead double. For the same
    // reason the roles precede the group cards that refer to them, and the study precedes its
    // sheet.
    RelationAwareRoles relationRoles;
    PlainRelationEnds relationEnds;
    ScopedService<RelationEnds> relationEndsService{&relationEnds};
    ScopedService<RelationSettings> relationSettingsService{&relationEnds};
    ScopedService<SheetObjectRoles> relationRolesService{&relationRoles};
    FakeEditingShell shell;
    ScopedService<SheetEditingShell> shellService{&shell};
    FakeRelationStatistics pairs;
    ScopedService<RelationStatistics> pairsService{&pairs};
    FakeGroupCards groups{relationRoles};
    ScopedService<GroupCardServices> groupsService{&groups};
    Study study;
    Sheet studySheet{&study};
};

} // namespace sheettest
