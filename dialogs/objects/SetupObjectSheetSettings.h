/*
 * Backs the sheets' settings interface with the program's setup, to which each call is passed on.
 */
#pragma once

#include "dialogs/objects/ObjectProperties.h"

class Setup;

// The object sheets' settings in the program's setup.
class SetupObjectSheetSettings : public ObjectSheetSettings
{
public:
    explicit SetupObjectSheetSettings(Setup& setup) : setup(setup) {}
    bool CopiesChangesToStyle() const override;
    bool UsesSimpleCardDialogs() const override;
    void SetSimpleCardDialogs(bool simple) override;
    std::vector<SelectMenuIcon::Item> GetPictogramSets() const override;

private:
    // Held by reference and not owned: the setup must outlive this object.
    Setup& setup;
};
