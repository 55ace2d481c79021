/*
 * Ties each built-in of the base language to a fixed index, a name, a routine and an argument
 * count, and registers them with Basic in table order. The names are not in the table:
 * RegisterBaseFunctions loads each one by its record id at the moment it registers the entry.
 */
#include "script/builtins/BasicFunctions.h"

#include "script/runtime/Basic.h"
#include "script/builtins/BasicDateFunctions.h"
#include "script/builtins/BasicMathFunctions.h"
#include "script/builtins/BasicTextFunctions.h"
#include "script/language/ScriptTexts.h"

namespace
{

// One row of the table. The callbacks ignore the count they are passed and index their arguments
// directly, so argumentCount must cover the highest one read: D::Old3 reads arguments[2] and needs
// 3.
struct FunctionEntry
{
    // Equal to the row's position in Entries. A row added to the table needs BaseFunctionCount
    // raised with it, or the initialisers no longer fit the array.
    int index;
    // Id of the text holding the name. Overloads repeat it: 33787 serves InStr2, InStr3 and
    // InStr4, registered with 2, 3 and 4 arguments.
    int recordId;
    // Null in the row of index 58, so code that calls through it has to treat that row apart.
    BasicCallback callback;
    int argumentCount;
};

namespace M = BasicMathFunctions;
namespace T = BasicTextFunctions;
namespace D = BasicDateFunctions;

// Entries that share a name differ by their argument count. Si/If has no
// routine: the executor evaluates it (both branches computed).
constexpr FunctionEntry Entries[BaseFunctionCount] = {
    {0, 33532, M::Abs, 1},         {1, 33602, M::Atn, 1},          {2, 33771, M::Cos, 1},
    {3, 33946, M::Exp, 1},         {4, 34385, M::Fix, 1},          {5, 34687, M::Int, 1},
    {6, 34174, M::Log, 1},         {7, 34686, M::Rnd, 0},          {8, 34685, M::RndRange, 2},
    {9, 34553, M::Sgn, 1},         {10, 34558, M::Sin, 1},         {11, 34474, M::Sqr, 1},
    {12, 34635, M::Tan, 1},        {13, 33788, T::InList2, 2},     {14, 33788, T::InList3, 3},
    {15, 33664, T::Chr, 1},        {16, 34253, T::NumWds, 1},      {17, 33787, T::InStr2, 2},
    {18, 33787, T::InStr3, 3},     {19, 33787, T::InStr4, 4},      {20, 34207, T::LCase, 1},
    {21, 34003, T::Left, 2},       {22, 34250, T::Len, 1},         {23, 33724, T::LikeStr2, 2},
    {24, 33724, T::LikeStr3, 3},   {25, 34590, T::LTrim, 1},       {26, 34575, T::Mid2, 2},
    {27, 34575, T::Mid3, 3},       {28, 34500, T::Replace3, 3},    {29, 34500, T::Replace4, 4},
    {30, 33839, T::Right, 2},      {31, 34589, T::RTrim, 1},       {32, 33909, T::Space, 1},
    {33, 34525, T::Split, 2},      {34, 34300, T::Str1, 1},        {35, 34300, T::Str2, 2},
    {36, 33727, T::StrComp2, 2},   {37, 33727, T::StrComp3, 3},    {38, 33692, T::StringFill, 2},
    {39, 34591, T::Trim, 1},       {40, 34185, T::UCase, 1},       {41, 33688, T::Val, 1},
    {42, 33631, T::WithList2, 2},  {43, 33631, T::WithList3, 3},   {44, 34184, D::Now, 0},
    {45, 33580, D::Year, 1},       {46, 34234, D::Month, 1},       {47, 34078, D::Day, 1},
    {48, 34544, D::Week, 1},       {49, 34077, D::WeekDay, 1},     {50, 34022, D::Hour, 1},
    {51, 34210, D::Minute, 1},     {52, 34533, D::Second, 1},      {53, 33843, D::Duration, 2},
    {54, 33562, D::Old1, 1},       {55, 33562, D::Old2, 2},        {56, 33562, D::Old3, 3},
    {57, 33643, T::Bounds, 1},     {58, 34563, nullptr, 3},
};

} // namespace

void RegisterBaseFunctions()
{
    for (const FunctionEntry& e : Entries)
        Basic::RegisterFunction(e.index, LoadScriptText(e.recordId), e.callback, e.argumentCount, false);
}
