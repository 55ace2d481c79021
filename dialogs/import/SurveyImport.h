#pragma once

#include <memory>

class DBase;
class Survey;

// The opening of a study's survey from its database: the questionnaire file
// it names, else its data source: a questionnaire is opened, a delimited
// text, a database file, an ODBC data source or a web source is imported
// (into the model's questions when given); *imported (when given) tells
// whether it was. With chooseOnFailure the user may choose another source
// in the source wizard when the open fails. False when cancelled or not
// loadable (a message has said why). The wizard (may be null) chooses the
// table, fields and types of an imported source.
bool OpenSurveyDatabase(DBase& database, bool chooseOnFailure, const Survey* model = nullptr, bool* imported = nullptr,
                        class TextImportWizard* wizard = nullptr);

// A database on the source the user chooses in the source wizard (the
// given one, else the program's own), or null when cancelled.
std::unique_ptr<DBase> ChooseSurveySource(class ImportSourceWizard* wizard = nullptr);
