#include "script/runtime/Basic.h"

#include "core/text/Strings.h"
#include "script/language/BasicBlocks.h"
#include "script/language/BasicErrors.h"
#include "script/builtins/BasicFunctions.h"
#include "script/language/BasicTokens.h"
#include "script/runtime/BasicVariable.h"
#include "script/runtime/BasicVariant.h"
#include "script/runtime/ScriptLock.h"
#include "core/Service.h"
#include "script/runtime/ScriptStop.h"
#include "script/ScriptSettings.h"
#include "script/language/ScriptTexts.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <vector>

namespace
{

// The process-wide tables; never destroyed, as workers may run scripts while
// the process exits.
ArrayList<BasicKeyword>& KeywordTable()
{
    static auto* table = new ArrayList<BasicKeyword>();
    return *table;
}

ArrayList<BasicFunction>& FunctionTable()
{
    static auto* table = new ArrayList<BasicFunction>();
    return *table;
}

Strings& ErrorTexts()
{
    static auto* texts = new Strings();
    return *texts;
}

struct KeywordRecord
{
    int code;
    int recordId;
    int spacing;
};

constexpr int SpaceBefore = 1;
constexpr int SpaceAfter = 2;
constexpr int SpaceBoth = SpaceBefore | SpaceAfter;

// The keywords and operators in code order, with their records and blanks.
// Sortir has a blank after it so that the formatter's "Sortir Faire" reads back
// as two words rather than one name.
constexpr KeywordRecord KeywordRecords[] = {
    {266, 33951, 0},          {267, 34735, 0},          {268, 34396, 0},          {269, 33947, 0},
    {270, 34285, 0},          {271, 33916, SpaceBoth},  {272, 34364, SpaceBoth},  {273, 34363, SpaceBoth},
    {274, 34288, SpaceBoth},  {275, 33939, SpaceBoth},  {276, 33940, SpaceBoth},  {277, 33941, SpaceBoth},
    {278, 33942, SpaceBoth},  {279, 33943, SpaceBoth},  {280, 33944, SpaceBoth},  {281, 34275, SpaceBoth},
    {282, 34274, SpaceBoth},  {283, 34269, SpaceBoth},  {284, 34273, SpaceBoth},  {285, 34271, SpaceBoth},
    {286, 34272, SpaceBoth},  {287, 34233, SpaceBoth},  {288, 34382, SpaceBoth},  {289, 33691, SpaceBoth},
    {290, 33741, SpaceBoth},  {291, 33726, SpaceBoth},  {292, 33633, SpaceBoth},  {293, 33632, SpaceBoth},
    {294, 34562, SpaceAfter}, {295, 34557, 0},          {296, 34556, SpaceAfter}, {297, 34543, SpaceAfter},
    {298, 34634, SpaceBoth},  {299, 34081, SpaceBoth},  {300, 33948, 0},          {301, 34413, SpaceAfter},
    {302, 33573, SpaceBefore}, {303, 33668, SpaceAfter}, {304, 33644, 0},         {305, 33637, SpaceBoth},
    {306, 34383, SpaceBoth},  {307, 34587, SpaceAfter}, {308, 34570, SpaceAfter}, {309, 33984, 0},
    {310, 33982, 0},          {311, 33981, 0},          {312, 33629, SpaceAfter}, {313, 33978, 0},
};

// Built-ins registered from outside the fill (a program's own): a rebuild in
// another language adds them again.
struct ExtraFunction
{
    int index;
    String record;
    BasicCallback callback;
    int argumentCount;
    bool isCommand;
};

std::vector<ExtraFunction>& ExtraFunctions()
{
    static auto* extras = new std::vector<ExtraFunction>();
    return *extras;
}

// The derived languages' registrations, in the order they came.
std::vector<void (*)()>& FunctionLayers()
{
    static auto* layers = new std::vector<void (*)()>();
    return *layers;
}

// Under the script lock: the fill in progress, the language of the texts in
// the tables, and a switch that the tables wait to follow.
bool filling = false;
ScriptTextLanguage tablesLanguage = ScriptTextLanguage::French;
bool tablesStale = false;

// Set once the tables are filled; read without the lock on the fast path.
std::atomic<bool> tablesFilled{false};
// The programs alive: the tables are emptied only when none reads them.
std::atomic<int> liveEngines{0};

// The base language's tables; after a switch, with the derived languages'
// built-ins that were there, in one go.
void FillTables()
{
    filling = true;
    tablesLanguage = GetScriptTextLanguage();
    for (const KeywordRecord& k : KeywordRecords)
        Basic::RegisterKeyword(k.code, LoadScriptText(k.recordId), k.spacing);
    RegisterBaseFunctions();
    for (void (*registerLayer)() : FunctionLayers())
        registerLayer();
    filling = false;
    for (const ExtraFunction& f : ExtraFunctions())
        FunctionTable().Add(new BasicFunction(f.index, f.record, f.callback, f.argumentCount, f.isCommand));
    Strings& errors = ErrorTexts();
    errors.Add("");
    for (int code = 1; code <= BasicErrorCount; code++)
        errors.AddString(LoadScriptText(ErrorTextId(code)));
    tablesStale = false;
}

void EmptyTables()
{
    KeywordTable().RemoveAll();
    FunctionTable().RemoveAll();
    ErrorTexts().RemoveAll();
}

// Fills the tables when they are not, or rebuilds them after a language
// switch once the caller's own programs (own) are the only ones alive.
void PrepareTables(int own)
{
    // Sequentially consistent with the count that the constructor raised
    // first: a rebuild that did not see this program has not ended yet.
    if (tablesFilled.load())
        return;
    // Under the script lock only (no second lock), so that a thread already
    // holding it can never wait here for one that waits for it.
    std::lock_guard<std::recursive_mutex> lock(ScriptLock());
    if (tablesFilled.load(std::memory_order_relaxed))
        return;
    if (tablesStale)
    {
        if (liveEngines.load() > own)
            return; // a program alive reads them: the next one rebuilds
        EmptyTables();
    }
    if (KeywordTable().IsEmpty())
        FillTables();
    tablesFilled.store(true, std::memory_order_release);
}

} // namespace

void ResetScriptTables(ScriptTextLanguage language)
{
    std::lock_guard<std::recursive_mutex> lock(ScriptLock());
    SetScriptTextLanguage(language);
    const bool filled = !KeywordTable().IsEmpty();
    tablesStale = filled && language != tablesLanguage;
    if (tablesStale)
        tablesFilled.store(false);
    else if (filled)
        tablesFilled.store(true, std::memory_order_release);
}

Basic::Basic()
{
    liveEngines.fetch_add(1);
    PrepareTables(1);
}

Basic::~Basic()
{
    ReleaseValues();
    for (BasicVariant* value : values)
        delete value;
    delete blocks;
    liveEngines.fetch_sub(1);
}

int Basic::NumberOfFunctions() const
{
    return BaseFunctionCount;
}

void Basic::InitializeTables()
{
    PrepareTables(0);
}

void Basic::RegisterKeyword(int code, const String& record, int spacing)
{
    std::lock_guard<std::recursive_mutex> lock(ScriptLock());
    KeywordTable().Add(new BasicKeyword(code, record, spacing));
}

void Basic::RegisterFunction(int index, const String& record, BasicCallback callback, int argumentCount,
                             bool isCommand)
{
    std::lock_guard<std::recursive_mutex> lock(ScriptLock());
    FunctionTable().Add(new BasicFunction(index, record, callback, argumentCount, isCommand));
    if (!filling)
        ExtraFunctions().push_back({index, record, callback, argumentCount, isCommand});
}

void Basic::AppendFunctionLayer(void (*registerLayer)())
{
    std::lock_guard<std::recursive_mutex> lock(ScriptLock());
    filling = true;
    registerLayer();
    filling = false;
    FunctionLayers().push_back(registerLayer);
}

int Basic::FunctionTableSize()
{
    std::lock_guard<std::recursive_mutex> lock(ScriptLock());
    return FunctionTable().GetCount();
}

const BasicKeyword* Basic::FindKeyword(const String& name)
{
    // A rebuild after a language switch may run on another thread.
    std::lock_guard<std::recursive_mutex> lock(ScriptLock());
    for (const BasicKeyword* keyword : KeywordTable())
        if (keyword->text.Compare(name, false) == 0 || keyword->text2.Compare(name, false) == 0)
            return keyword;
    return nullptr;
}

const BasicKeyword* Basic::GetKeyword(int code)
{
    // A rebuild after a language switch may run on another thread.
    std::lock_guard<std::recursive_mutex> lock(ScriptLock());
    for (const BasicKeyword* keyword : KeywordTable())
        if (keyword->type == code)
            return keyword;
    return nullptr;
}

String Basic::GetKeywordName(int code)
{
    std::lock_guard<std::recursive_mutex> lock(ScriptLock());
    const BasicKeyword* keyword = GetKeyword(code);
    return keyword ? keyword->text : String();
}

String Basic::GetErrorText(int code)
{
    // A rebuild after a language switch may run on another thread.
    std::lock_guard<std::recursive_mutex> lock(ScriptLock());
    return ErrorTexts().GetAt(code);
}

const BasicFunction* Basic::GetFunction(int index) const
{
    const ArrayList<BasicFunction>& table = FunctionTable();
    int visible = std::min(NumberOfFunctions(), table.GetCount());
    for (int i = 0; i < visible; i++)
        if (table[i]->type == index)
            return table[i];
    return nullptr;
}

const BasicFunction* Basic::FindFunction(const String& name, int argumentCount) const
{
    const ArrayList<BasicFunction>& table = FunctionTable();
    int visible = std::min(NumberOfFunctions(), table.GetCount());
    for (int i = 0; i < visible; i++)
    {
        const BasicFunction* entry = table[i];
        if (argumentCount != -1 && entry->argumentCount != argumentCount)
            continue;
        if (entry->text.Compare(name, false) == 0 || entry->text2.Compare(name, false) == 0)
            return entry;
    }
    return nullptr;
}

bool Basic::SetError(int code)
{
    if (code == 0)
        return false;
    error = code;
    return true;
}

BasicVariant* Basic::NewValue()
{
    if (valueCount < static_cast<int>(values.size()))
    {
        BasicVariant* value = values[valueCount++];
        value->Assign(Variant());
        value->arrayMark = false;
        value->hasAlternate = false;
        value->alternate.Clear();
        return value;
    }
    auto* value = new BasicVariant();
    values.push_back(value);
    valueCount++;
    return value;
}

void Basic::ReleaseValues()
{
    // The values stay allocated for the next lines; none is referenced once
    // a line is over (variables and blocks keep copies).
    valueCount = 0;
}

int Basic::Run(BasicVariables& table, int decimals, const BasicCode** stopCode)
{
    std::lock_guard<std::recursive_mutex> lock(ScriptLock());
    if (stopCode)
        *stopCode = nullptr;
    if (running)
    {
        // The run state is the program's own: a run from inside its own run
        // would corrupt the outer one.
        if (stopCode && current >= 0)
            *stopCode = GetAt(current);
        return BasicErrorSyntax;
    }
    running = true;
    SetScriptDecimals(decimals);
    current = IsEmpty() ? -1 : 0;
    jumpTarget = -1;
    variables = &table;
    blocks = new BasicBlocks();
    lastToken = 0;
    error = 0;
    // A run its caller gave no stop gets the program's budget.
    std::optional<ScriptStop> budgeted;
    const ScriptStop* stop = this->stop;
    if (!stop)
        if (const ScriptBudget* budget = Service<ScriptBudget>::Find())
        {
            const ScriptLimits limits = budget->Limits();
            budgeted.emplace(limits.time);
            budgeted->SetLineLimit(limits.lines);
            stop = &*budgeted;
        }
    // Cancel and the time budget are looked at every few lines: often enough
    // to stop at once, seldom enough to cost nothing.
    constexpr unsigned StopCheckLines = 64;
    for (unsigned long long line = 0; (current >= 0 || jumpTarget >= 0) && error == 0; line++)
    {
        if (stop && ((line % StopCheckLines == 0 && stop->ShouldStop()) ||
                     (stop->GetLineLimit() != 0 && line >= stop->GetLineLimit())))
        {
            error = BasicErrorStopped;
            break;
        }
        Step();
    }
    if (error == 0 && !blocks->IsEmpty())
        error = blocks->Top()->GetKind();
    delete blocks;
    blocks = nullptr;
    ReleaseValues();
    if (stopCode && error != 0 && !IsEmpty())
        *stopCode = current >= 0 ? GetAt(current) : GetAt(GetCount() - 1);
    variables = nullptr;
    running = false;
    return error;
}
