#pragma once

// What reading and writing a study file needs besides the settings: the kinds
// of every object its sheets hold (drawn, media, question objects and result
// cards), the sheet lists that read them, the objects' roles on the sheets,
// the relations' statistics and the group cards. Once per process: the main
// program's start-up, and the companion library that reads studies for the
// analysis program.
void InstallStudyContents();
