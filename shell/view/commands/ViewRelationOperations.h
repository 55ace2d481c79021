#pragma once

class View;

// The selection and relation operations that the view's commands run and
// their update rules ask in query mode.
enum class RelationOperation : int
{
    ExtendClose = 1,
    ExtendNeighbours,
    ContextClose,
    ContextNeighbours,
    ContextRelations,
    Isolated,
    RelationsBetween,
    Group,
    DrawAll,
    DrawContext,
    DeleteBetween,
    DeleteContext,
    CutTree,
    Merge,
    ToFront,
    ToBack,
    Forward,
    Backward,
};

// With query, only whether the operation would change something.
bool RunRelationOperation(View& view, RelationOperation code, bool query);
