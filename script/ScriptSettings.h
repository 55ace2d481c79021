#pragma once

// What the script language reads of the program settings. The shell installs
// its implementation at start-up; without one, defaults apply.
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
};

// The settings in force (null: defaults). The caller keeps the object alive.
void SetScriptSettings(const ScriptSettings* settings);
const ScriptSettings* GetScriptSettings();

// The number of decimals with which script reals become text: -1 for the
// default format. Set by every run and kept until the next one sets it.
void SetScriptDecimals(int decimals);
int GetScriptDecimals();
