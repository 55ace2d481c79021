#pragma once

#include "core/text/String.h"
#include "script/language/BasicCode.h"
#include "script/language/BasicKeyword.h"
#include "script/language/ScriptTexts.h"

#include <vector>

class BasicBlocks;
class ScriptStop;
class BasicVariables;
class BasicVariant;

// The script's names, texts and help follow the interface language: the
// tables are rebuilt in it by the next program built once no program is alive
// (the programs alive keep the language they were built in, as the server's
// workers read the tables without a lock). A switch to the language the
// tables hold already rebuilds nothing.
void ResetScriptTables(ScriptTextLanguage language);

// One script program: the codes of a compiled text and the state of its run.
// The first program built (or InitializeTables at start-up) fills the
// process-wide keyword, built-in and error tables. Runs of one program must
// not nest; runs of different programs may, on one thread at a time: every
// run holds the process-wide script lock (script/ScriptLock.h).
class Basic : public BasicCodes
{
public:
    Basic();
    ~Basic() override;

    // The number of built-ins this program may call (the first entries of the
    // built-in table): 59 for the base language.
    virtual int NumberOfFunctions() const;

    // Replaces the codes by those of the text; never fails.
    void Compile(const String& text);
    // Inserts the missing Alors of Si and SinonSi lines.
    void InsertThen();
    // The program written back as indented text, up to (and without) the stop
    // code; the whole program for null.
    String ToText(const BasicCode* stopCode = nullptr) const;

    // Runs the program on the table with that number of decimals for reals in
    // texts (-1: default format). Answers 0 or the error code; on an error,
    // *stopCode (when given) is the code at which reading stood, else null.
    [[nodiscard]] int Run(BasicVariables& table, int decimals, const BasicCode** stopCode = nullptr);
    // What the next runs check between lines (null: nothing stops them but
    // their own end or error); the caller keeps it alive during the runs.
    void SetStop(const ScriptStop* stop) { this->stop = stop; }

    // Built-in lookup within the visible part of the table.
    const BasicFunction* GetFunction(int index) const;
    // argumentCount -1: any count.
    const BasicFunction* FindFunction(const String& name, int argumentCount) const;

    // A non-zero code becomes the run's error (true); 0 changes nothing (false).
    bool SetError(int code);
    int GetError() const { return error; }
    // A new empty value owned by the program for the current line of the run.
    BasicVariant* NewValue();
    // The table of the run in progress (null outside a run).
    BasicVariables* GetVariables() const { return variables; }

    // Process-wide tables. InitializeTables is safe to call any number of times
    // from any thread; programs call it at start-up so that the tables exist
    // before the server's workers and the interface run scripts.
    static void InitializeTables();
    static void RegisterKeyword(int code, const String& record, int spacing);
    static void RegisterFunction(int index, const String& record, BasicCallback callback, int argumentCount,
                                 bool isCommand);
    static int FunctionTableSize();
    // A derived language's built-ins, registered by the routine once, after
    // the base language's; a rebuild in another language runs it again.
    static void AppendFunctionLayer(void (*registerLayer)());
    // Case and accents ignored; either name.
    static const BasicKeyword* FindKeyword(const String& name);
    static const BasicKeyword* GetKeyword(int code);
    // The keyword's name in the interface language.
    static String GetKeywordName(int code);
    // The message of an error code (empty for 0 or an unknown code).
    static String GetErrorText(int code);

    // Formulas and conditions of the study (BasicFormulas.cpp). LoadFormula
    // compiles the text, with "V = " in front when no statement of it begins
    // with a name and "="; *prefix (when given) receives what was put in front.
    static void LoadFormula(Basic& program, const String& text, String* prefix = nullptr);
    // Compiles "_V_=" + text + LF.
    static void LoadCondition(Basic& program, const String& text);
    // Runs the program with the table made current for the study built-ins
    // (runs nest: the outer table is current again afterwards).
    [[nodiscard]] static int Execute(Basic& program, BasicVariables& table, int decimals,
                                     const BasicCode** stopCode = nullptr);
    // The table of the innermost Execute in progress, null outside.
    static BasicVariables* GetCurrentTable();

    // Parses and executes one line: 0 accepted, 1 abandoned after an error,
    // 2 parser stack overflow (error 30).
    int Step();
    // The parser's reader: the next token code, with its value when it has one.
    int NextToken(BasicVariant*& value, int& codeIndex);

private:
    friend class BasicExecutor;

    void ReleaseValues();

    // Run state; code places are indexes in the code list, -1 for none.
    int current = -1;
    int jumpTarget = -1;
    BasicVariables* variables = nullptr;
    BasicBlocks* blocks = nullptr;
    int lastToken = 0;
    int error = 0;
    bool running = false;
    const ScriptStop* stop = nullptr;

    // Values of the line being executed; kept for reuse by the next lines.
    std::vector<BasicVariant*> values;
    int valueCount = 0;
    // The parser's stacks, kept between lines.
    std::vector<short> stateStack;
    std::vector<BasicVariant*> valueStack;
    std::vector<int> positionStack;
};
