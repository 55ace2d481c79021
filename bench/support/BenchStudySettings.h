#pragma once

#include "tests/support/PlainStudySettings.h"

// The settings a program installs at start-up, as far as the benchmarked
// studies and objects read them: one language, French, plain paths.
using BenchStudySettings = PlainStudySettings;
