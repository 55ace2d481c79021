#pragma once

#include <memory>

class DBase;

// The opening of a study's survey from its database: the questionnaire file
// it names, else its data source when that is a questionnaire. Sources of
// other kinds cannot be imported here and are refused with a message. With
// chooseOnFailure the user may pick another questionnaire when the open
// fails. False when cancelled or not loadable (a message has said why).
bool OpenSurveyDatabase(DBase& database, bool chooseOnFailure);

// A database on the questionnaire file the user picks, or null.
std::unique_ptr<DBase> ChooseSurveySource();
