#pragma once

#include "dialogs/objects/ObjectPage.h"

class CardObject;

// "Analyse" of the card options: the two axes shown (never the same one),
// varimax, the basis of a correspondence analysis, the overlays, the
// illustrative variable of a single card, and "Résultats numériques...",
// which closes the sheet as OK so that its builder shows the card's results.
class CardGraphic3Page : public ObjectPage
{
public:
    explicit CardGraphic3Page(ObjectProperties& owner);

    void LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;
    bool ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly) override;

    // The card whose numerical results were asked for, none otherwise.
    CardObject* GetResultsCard() const { return resultsCard; }

protected:
    void PrepareControls() override;

private:
    void Refresh() const;
    // The other axis moves away from the one just chosen.
    void OnAxis(int changed);
    void OnResults();

    CardObject* card = nullptr;
    CardObject* resultsCard = nullptr;
};
