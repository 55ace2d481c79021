/*
 * Holds the run's one ProgramValues, made with its defaults on first use.
 */
#include "shell/app/ProgramValues.h"

ProgramValues& GetProgramValues()
{
    static ProgramValues values;
    return values;
}
