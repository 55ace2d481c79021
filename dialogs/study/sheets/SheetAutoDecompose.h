#pragma once

#include "core/containers/Array.h"
#include "core/text/String.h"
#include "stats/StatisticRules.h"

#include <vector>

class NodeObject;
class Question;
class Sheet;
class Statistics;
class Study;
class Survey;

// What the automatic decomposition of a tree node computes: the scores of the
// candidate questions over a node's records and the growing of the tree at OK.
// Scores come from the study's statistics cache under rules of their own,
// which count scales by their categories.
class SheetAutoDecomposer
{
public:
    enum Mode : int
    {
        BestStrata = 7,
        ExplainTarget = 8,
    };

    struct Candidate
    {
        Question* question = nullptr;
        // Mode 7: the top category's count and label; mode 8: p in percent and the chi-square.
        double count = 0;
        String label;
        double p = 0;
        double chiSquare = 0;
    };

    SheetAutoDecomposer(Sheet& sheet, NodeObject& node);

    // No profile on the node's chain is a lone plain condition on the question.
    bool IsFree(const NodeObject& node, const Question& question) const;
    // The most frequent category (from 0; the earliest among equals); false
    // when every count is 0.
    bool TopCategory(const NodeObject& node, const Question& question, int& index, double& count, String& label);
    // The crossing of the target (rows) by the question, significant (class 3 or more).
    bool TargetSignificance(const NodeObject& node, const Question& question, const Question& target, double& p,
                            double& chiSquare);
    // The categories (numbers from 1) of the question that over-represent the
    // target's category (index from 0), and the sum of their lifts; false
    // when the question is not scored.
    bool TargetLift(const NodeObject& node, const Question& question, const Question& target, int targetIndex,
                    double& score, Array<int>& retained);

    // The free closed questions of the survey scored for the mode, in the
    // list's order: sort column 1 by score, 0 in survey order.
    std::vector<Candidate> ListCandidates(int mode, const Question* target, int sortColumn);
    // The text of the score column.
    String ScoreText(int mode, const Candidate& candidate) const;

    struct Options
    {
        int mode = BestStrata;
        int levels = 3;
        const Question* target = nullptr;
        int targetIndex = 0;
        // On: the chosen categories' node is split at the next level.
        bool splitFirst = false;
        // Target mode: the starting node also selects the target category.
        bool startProfile = false;
    };
    // Splits the node level by level over the candidates (used ones leave the
    // list), highlights the branches set aside, recalculates and lays the
    // tree out; answers the number of levels made.
    int Decompose(std::vector<Question*> candidates, const Options& options);

    StatisticRules rules;

private:
    bool BestSplit(const NodeObject& node, const std::vector<Question*>& candidates, const Options& options,
                   std::size_t& best, Array<int>& retained);

    Sheet& sheet;
    NodeObject& start;
    Study* study;
    Survey* survey;
    Statistics* statistics;
};
