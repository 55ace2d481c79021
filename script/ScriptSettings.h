#pragma once

// What the script language reads of the program settings. The shell installs
// its implementation at start-up as Service<ScriptSettings>.
class ScriptSettings
{
public:
    virtual ~ScriptSettings();
    // The setting "SéparateurMilliers": reals written with thousands grouping.
    virtual bool GroupThousands() const = 0;
    // The setting "DuréeMaxScript": the seconds a script may run for one web
    // request in server mode (0: no limit).
    static constexpr int DefaultRequestScriptSeconds = 10;
    virtual int GetRequestScriptSeconds() const { return DefaultRequestScriptSeconds; }
    // The seconds any other run may take (0: no limit), and the lines any run
    // may execute (0: no cap): a runaway loop ends with its error.
    static constexpr int DefaultScriptSeconds = 120;
    virtual int GetScriptSeconds() const { return DefaultScriptSeconds; }
    static constexpr unsigned long long DefaultScriptLines = 200000000ull;
    virtual unsigned long long GetScriptLineLimit() const { return DefaultScriptLines; }
};

// The number of decimals with which script reals become text: -1 for the
// default format. Set by every run and kept until the next one sets it; a
// value, not a service.
void SetScriptDecimals(int decimals);
int GetScriptDecimals();
