#pragma once

#include "core/text/String.h"

#include <optional>
#include <vector>

class Object;

// Kinds of two-variable statistics behind a relation.
enum RelationStatisticKind : int
{
    RelationClosedClosed = 512,
    RelationClosedNumeric = 1024,
    RelationNumericNumeric = 2048,
};

// The figures of a relation's two-variable statistic that its line and label show.
struct RelationFigures
{
    struct Cell
    {
        String row;
        String column;
        double value = 0;
    };
    struct Category
    {
        String label;
        double weight = 0;
        double mean = 0;
    };

    int kind = RelationClosedClosed;
    // Significance class, 0 (not computable) to 4.
    int level = 0;
    double probability = 0;
    double chiSquare = 0;
    int degreesOfFreedom = 0;
    double f = 0;
    double correlation = 0;
    double slope = 0;
    double intercept = 0;
    double missingPairs = 0;
    // The statistic's own text and the sentence of its significance class.
    String ownText;
    String verdict;
    // Notable cells (closed by closed) or categories (closed by numeric).
    std::vector<Cell> cells;
    std::vector<Category> categories;
};

// What a relation needs of the result cards at its ends. The results layer
// implements it over its variable, group and compound cards.
class RelationEnds
{
public:
    virtual ~RelationEnds() = default;
    // The statistic of the first card's question by the second's, over the
    // first card's samples then the second's; none when the cards have no
    // question, the same question, or nothing can be computed.
    virtual std::optional<RelationFigures> ComputeFigures(const Object& first, const Object& second) const = 0;
    // The caption of a variable card (its title text), a group or a compound table.
    virtual String GetCaption(const Object& card) const = 0;
};

// The settings that relations read.
class RelationSettings
{
public:
    virtual ~RelationSettings() = default;
    // "ImpressionRelationTestée": relations judged not significant are printed.
    virtual bool PrintsUntestedRelations() const = 0;
    // "SigneFF": the sign text of a closed-by-closed relation is shown.
    virtual bool ShowsClosedSign() const = 0;
};
