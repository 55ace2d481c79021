/*
 * Adds the commands that open or create a study to the study language and runs whole script files
 * with them. A new-study command puts its optional arguments into one shared request, opens the
 * path while they stand there, and clears them on return. The application side reads that request
 * through GetNewStudyRequest and can preset it through the setters.
 */
#include "script/study/ScriptBasic.h"

#include "core/Service.h"
#include "core/UserPrompts.h"
#include "core/io/InputStream.h"
#include "script/runtime/BasicArguments.h"
#include "script/language/BasicErrors.h"
#include "script/runtime/BasicVariable.h"
#include "script/runtime/BasicVariant.h"
#include "script/study/NewStudyRequest.h"
#include "script/study/ScriptDocuments.h"
#include "script/runtime/ScriptLock.h"

#include <mutex>

namespace
{

NewStudyRequest newStudyRequest;

int OpenScriptDocument(const BasicVariant& argument)
{
    String path;
    if (int error = ArgumentText(argument, path))
        return error;
    (void)Service<ScriptDocumentOpener>::Get().OpenDocumentFile(path);
    // A document that the opener could not open does not stop the script; only a bad argument
    // returns an error.
    return BasicErrorNone;
}

int OpenStudyCommand(Basic&, BasicVariant*, BasicVariant* const* arguments, int)
{
    return OpenScriptDocument(*arguments[0]);
}

// Each form resets what it set, so a later command never sees it.
struct NewStudyRequestReset
{
    // The argument count of the command: with 3, the style name and the sheet kind are reset and
    // the variables are left alone.
    int count;
    ~NewStudyRequestReset()
    {
        if (count >= 4)
            newStudyRequest.variables.Clear();
        if (count >= 3)
            newStudyRequest.styleName.Clear();
        if (count >= 2)
            newStudyRequest.sheetKind = -1;
    }
};

int NewStudyCommand(Basic&, BasicVariant*, BasicVariant* const* arguments, int count)
{
    // Declared before the first assignment, so the early error returns reset the request too.
    NewStudyRequestReset reset{count};
    if (count >= 4)
        if (int error = ArgumentText(*arguments[3], newStudyRequest.variables))
            return error;
    if (count >= 3)
        if (int error = ArgumentText(*arguments[2], newStudyRequest.styleName))
            return error;
    if (count >= 2)
    {
        int kind = 0;
        if (int error = ArgumentInteger(*arguments[1], kind))
            return error;
        // Kinds 0 to 5 are kept and others become 0, so 7 gives 0; the -1 of a reset request thus
        // never comes from a script.
        newStudyRequest.sheetKind = kind >= 0 && kind <= 5 ? kind : 0;
    }
    return OpenScriptDocument(*arguments[0]);
}

} // namespace

const NewStudyRequest& GetNewStudyRequest()
{
    return newStudyRequest;
}

void SetNewStudySheetKind(int kind)
{
    newStudyRequest.sheetKind = kind;
}

void SetNewStudyStyleName(const String& name)
{
    newStudyRequest.styleName = name;
}

void SetNewStudyVariables(const String& list)
{
    newStudyRequest.variables = list;
}

ScriptBasic::ScriptBasic()
{
    InitializeTables();
}

int ScriptBasic::NumberOfFunctions() const
{
    return ScriptFunctionCount;
}

void ScriptBasic::InitializeTables()
{
    QuorinBasic::InitializeTables();
    // Held over both the size test and the append, so that two threads cannot each add the
    // commands.
    std::lock_guard<std::recursive_mutex> lock(ScriptLock());
    // Built-ins are found by their place in the table: the commands go in
    // right after the study built-ins, once.
    if (FunctionTableSize() != StudyFunctionCount)
        return;
    AppendFunctionLayer([] {
        RegisterFunction(71, Literal("OuvrirEtude;OpenStudy"), OpenStudyCommand, 1, true);
        for (int arguments = 1; arguments <= 4; arguments++)
            RegisterFunction(71 + arguments, Literal("NouvelleEtude;NewStudy"), NewStudyCommand, arguments, true);
    });
}

bool ScriptBasic::RunFile(const String& path)
{
    String text;
    if (!ReadFileBytes(path, text))
        return false;
    // Ends the last statement with a line break even when the file has none.
    text.AppendChar('\n');
    Compile(text);
    BasicVariables table;
    const int error = Run(table, -1);
    if (error != BasicErrorNone)
    {
        const String message = Literal("Script") + " \"" + path + "\".\r\n" + GetErrorText(error) + ".";
        Service<UserPrompts>::Get().ShowError(message);
    }
    return true;
}
