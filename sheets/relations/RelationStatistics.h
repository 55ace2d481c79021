#pragma once

class Object;
class StatisticXX;

// The two-variable statistic of two variable cards of a sheet, as the
// relation tests and the organisation of graphs weigh links. Installed as
// Service<RelationStatistics> (required); VariableCardStatistics is the real one.
class RelationStatistics
{
public:
    virtual ~RelationStatistics() = default;
    // The statistic of the pair for a test kind (512 closed by closed, 1024
    // closed by numeric, 2048 numeric by numeric; 0 any), made and kept by the
    // study's statistics; null when the cards are no variable cards, share
    // their question, or have no statistic of that kind.
    virtual StatisticXX* GetRelationStatistic(const Object& first, const Object& second, int kind) const = 0;
};

// The real source: the variable cards' questions and rules over their samples.
class VariableCardStatistics : public RelationStatistics
{
public:
    StatisticXX* GetRelationStatistic(const Object& first, const Object& second, int kind) const override;
};

// The program's instance, for the start-up to install.
VariableCardStatistics& GetVariableCardStatistics();
