#pragma once

// The study built-ins, indices 59 to 70 of the built-in table; registered once
// by QuorinBasic::InitializeTables after the base language's.
void RegisterStudyFunctions();
