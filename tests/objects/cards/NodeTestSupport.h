/*
 * Supplies the tree node tests with a sheet, a study and a fixture that ties them to one survey.
 * Each node made by the fixture is owned by it and listed in the sheet in the same order, so
 * lookups by position, by identifier and by written position agree. Counts run the given samples
 * over the survey's real answers.
 */
#pragma once

#include "objects/cards/tree/NodeObject.h"
#include "tests/objects/cards/CardsTestSupport.h"
#include "tests/support/SurveyAnswers.h"

#include "stats/hooks/Sample.h"

#include <memory>
#include <vector>

namespace nodetest
{

// A tree sheet: its colouring and junction switches, and its objects found
// by position and identifier as after loading.
class NodeSheet : public cardstest::CardSheet
{
public:
    int GetNodeColouring() const override { return nodeColouring; }
    bool ShowsJunctionMarkers() const override { return junctions; }
    Object* GetSavedObject(int position) const override
    {
        return position >= 0 && position < static_cast<int>(objects.size()) ? objects[position] : nullptr;
    }
    Object* FindObject(const String& identifier) const override
    {
        for (Object* object : objects)
            if (object->id == identifier)
                return object;
        return nullptr;
    }
    // Counts only the objects that would be written: if the second of three is unselected, the
    // third has position 2 in a full write and 1 in a selection. Returns -1 for an object left
    // out.
    int GetWrittenPosition(const Object* object, bool selectedOnly) const override
    {
        int position = 0;
        for (Object* each : objects)
        {
            if (selectedOnly && !each->selected)
                continue;
            if (each == object)
                return position;
            ++position;
        }
        return -1;
    }

    int nodeColouring = 0;
    bool junctions = false;
};

// A study that counts the records its samples accept.
class NodeStudy : public cardstest::CardStudy
{
public:
    int CountRecords(const Samples* samples) const override
    {
        if (!survey)
            return 0;
        return samples ? samples->CountRecords(*survey) : survey->GetRecordCount();
    }
};

struct NodeFixture
{
    explicit NodeFixture(int records)
    {
        survey.SetRecordCount(records);
        study.survey = &survey;
        sheet.defaults[KindTreeNode] = &standard;
    }

    // A null condition leaves the profile inactive; an empty string activates it without an
    // expression.
    NodeObject* Node(NodeObject* parent, const char* condition = nullptr)
    {
        auto made = std::make_unique<NodeObject>(&sheet, parent);
        made->study = &study;
        made->survey = &survey;
        if (condition)
        {
            made->profile.active = 1;
            made->profile.expression = condition;
        }
        nodes.push_back(std::move(made));
        sheet.objects.push_back(nodes.back().get());
        return nodes.back().get();
    }

    cardstest::CardServices services;
    Survey survey;
    NodeStudy study;
    NodeSheet sheet;
    NodeObject standard{&sheet, nullptr};
    // Declared last so that the nodes are destroyed first, while the sheet, study and survey they
    // point to still exist.
    std::vector<std::unique_ptr<NodeObject>> nodes;
};

} // namespace nodetest
