#pragma once

#include "analysis/design/model/DesignerState.h"
#include "analysis/design/model/QuestionRows.h"
#include "analysis/design/model/References.h"
#include "tests/analysis/document/DocumentTestSupport.h"

#include <string>
#include <vector>

// A survey for the designer's tests: the designer's state emptied, and
// helpers for the names in questionnaire order and the selection of rows.
class DesignFixture : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        quorin::Designer() = quorin::DesignerState{};
    }
    void TearDown() override
    {
        quorin::Designer() = quorin::DesignerState{};
        DocumentFixture::TearDown();
    }
    // Questions named Q0..Q(n-1) (numeric), laid out, rows built.
    void AddNumbered(int n)
    {
        for (int i = 0; i < n; i++)
        {
            names.push_back("Q" + std::to_string(i));
            AddQuestion({.type = 4, .name = names.back().c_str()});
        }
        Open();
        quorin::RebuildRowOrder(doc);
    }
    void DeleteAll()
    {
        doc.questions.clear();
        doc.runtime.clear();
        doc.questionnaire.jumps.clear();
        doc.questionnaire.parts.clear();
        names.clear();
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> out;
        for (int q = 0; q < doc.QuestionCount(); q++)
            out.emplace_back(doc.Question(q).Variable.Get());
        return out;
    }
    void Select(std::initializer_list<int> rows)
    {
        quorin::ClearSelection();
        for (int r : rows)
            quorin::SelectRow(r, 3, 1);
    }
    void AddRule(int source, int target)
    {
        JumpRecord rule;
        rule.Depart = source;
        rule.Arrivee = target;
        rule.Type = JumpWithoutCondition;
        doc.questionnaire.jumps.push_back(rule);
    }

    std::vector<std::string> names; // kept alive: the fields point at them
};
