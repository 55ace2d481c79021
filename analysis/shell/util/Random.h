#pragma once

// The one random generator of the analysis program: values 0 to 32,767, as
// the program's draws (keys, samples, test answers) expect, seeded once per run.
namespace quorin
{

int RandomNumber();
// Starts the sequence again from a seed (tests, reproducible draws).
void SeedRandom(unsigned seed);

} // namespace quorin
