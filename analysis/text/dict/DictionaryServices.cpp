/*
 * Points the coding panel's callback at the dictionary manager and registers an adapter that
 * forwards count, clear and add to the shared expression list.
 */
#include "analysis/text/dict/DictionaryServices.h"

#include "analysis/document/entry/coding/CodingPanelWindow.h"
#include "analysis/text/dict/DictionaryKinds.h"
#include "analysis/text/dict/DictionaryManager.h"
#include "analysis/text/edit/Expressions.h"
#include "analysis/text/results/SegmentWindows.h"
#include "core/Service.h"

namespace quorin
{

namespace
{

class WorkshopExpressionList : public ExpressionList
{
public:
    int Count() const override { return ExpressionCount(); }
    void Clear() override
    {
        // Cleared together, since selected runs parallel to items.
        Expressions().items.clear();
        Expressions().selected.clear();
    }
    void Add(const std::string& expression) override { (void)AddExpression(expression); }
};

} // namespace

void InstallDictionaryServices()
{
    CodingPanelServices().manageDictionaries = [](const std::string& path)
    {
        // Works on a copy of the path; a refusal becomes an empty string.
        std::string name = path;
        return ManageDictionaryName(CodeListDictionary, name) ? name : std::string();
    };
    // Static because Install keeps to an address, which must outlive this call.
    static WorkshopExpressionList expressions;
    Service<ExpressionList>::Install(&expressions);
}

} // namespace quorin
