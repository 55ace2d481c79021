// QvnConvert "<folder>/N.qvnx" "<folder>/N.que": exits 0 only when N.que,
// N.rep and N.ouv were all written.
#include "tools/qvnconvert/QvnConversion.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: QvnConvert survey.qvnx survey.que\n");
        return 64;
    }
    qvnconvert::Outcome outcome = qvnconvert::ConvertSurvey(argv[1], argv[2]);
    if (outcome != qvnconvert::Outcome::Written)
        std::fprintf(stderr, "QvnConvert: %s was not converted (%d)\n", argv[1], static_cast<int>(outcome));
    return static_cast<int>(outcome);
}
