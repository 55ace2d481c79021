/*
 * Connects the document side's text exchange service to the import and export functions of the
 * text analysis. Each override only forwards its arguments and hands back the result, and
 * InstallTextAnalysisExchange must run before the service is looked up.
 */
#include "analysis/text/export/TextExchangeInstall.h"

#include "analysis/document/opening/TextExchanges.h"
#include "analysis/text/corpus/CorpusImport.h"
#include "analysis/text/corpus/TaggedImport.h"
#include "analysis/text/export/AlcesteExport.h"
#include "core/Service.h"

namespace quorin
{

namespace
{

class TextAnalysisExchanges : public TextAnalysisExchange
{
public:
    int ImportTaggedText(SurveyDocument& doc, const std::string& path, const std::string& target) override
    {
        return ImportTaggedData(doc, path, target);
    }
    int ImportAnnotatedText(SurveyDocument& doc, const std::string& path, const std::string& target) override
    {
        return ImportTextCorpus(doc, path, target);
    }
    int ExportTextsForMethod(SurveyDocument& doc) override { return ExportForAlceste(doc); }
};

} // namespace

void InstallTextAnalysisExchange()
{
    // Static because the service is given its address, which must stay valid after this function
    // returns.
    static TextAnalysisExchanges exchanges;
    Service<TextAnalysisExchange>::Install(&exchanges);
}

} // namespace quorin
