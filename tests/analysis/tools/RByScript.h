#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// The numbers an R expression gives, as R prints them with 17 digits; an
// empty list when R could not run. out is a scratch file under the build tree.
inline std::vector<double> NumbersByR(const std::string& expression, const std::string& out)
{
    const std::string call =
        "Rscript -e 'cat(sprintf(\"%.17g\", " + expression + "), file = \"" + out + "\")' >/dev/null 2>&1";
    std::vector<double> values;
    if (std::system(call.c_str()) != 0)
        return values;
    std::FILE* file = std::fopen(out.c_str(), "r");
    double value = 0;
    while (file != nullptr && std::fscanf(file, "%lf", &value) == 1)
        values.push_back(value);
    if (file != nullptr)
        std::fclose(file);
    return values;
}
