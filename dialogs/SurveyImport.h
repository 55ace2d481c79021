#pragma once

#include <memory>

class DBase;
class Survey;

// The opening of a study's survey from its database: the questionnaire file
// it names, else its data source when that is a questionnaire. Sources of
// other kinds cannot be imported here and are refused with a message. With
// chooseOnFailure the user may pick another questionnaire when the open
// fails. False when cancelled or not loadable (a message has said why).
// A delimited text source is imported (into the model's questions when
// given); *imported (when given) tells whether it was.
// The wizard (may be null) chooses the fields of a text source.
bool OpenSurveyDatabase(DBase& database, bool chooseOnFailure, const Survey* model = nullptr, bool* imported = nullptr,
                        class TextImportWizard* wizard = nullptr);

// A database on the source the user chooses in the source wizard (the
// given one, else the program's own), or null when cancelled.
std::unique_ptr<DBase> ChooseSurveySource(class ImportSourceWizard* wizard = nullptr);
