#pragma once

namespace platform::core {

// The program's one uniform random generator, shared by everything that draws
// random numbers. It is seeded once, on first use, from the system's entropy
// source, so callers need not seed it.

// The next number in [0, 1).
double Rnd();

// Seeds the generator again from the time of day.
void Randomize();

} // namespace platform::core
