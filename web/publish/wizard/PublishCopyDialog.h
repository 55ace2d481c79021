#pragma once

#include "ui/window/DialogBases.h"

#include <cstdint>

class Publisher;

// "Publication": what becomes of the answers on the server, and whether the
// dictionaries and pictures go too, asked just before a web publication.
class PublishCopyDialog : public Dialog
{
public:
    PublishCopyDialog(Publisher& publisher, bool hasLocalAnswers, std::int64_t referencedBytes);

    enum Control
    {
        AnswersGroup = 3,
        InitialiseRadio = 4,
        KeepRadio = 5,
        LocalAnswersRadio = 6,
        IncompatibleLabel = 7,
        DifferencesText = 8,
        DictionariesCheck = 9,
    };

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    Publisher& publisher;
    bool hasLocalAnswers;
    std::int64_t referencedBytes;
};
