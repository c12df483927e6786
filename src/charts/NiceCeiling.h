#pragma once
// The tidy axis maximum: rounds an automatic maximum up to a limit a user reads
// at a glance (0.0123 -> 0.03, 4.2 -> 6, 234 -> 301). Every graph uses it.

namespace ivra {

// Rounds x up at decimal position digits (2, 1, 0, -1, -2); 0 for other digits.
double RoundUpDigits(double x, int digits);

double NiceCeiling(double x);

} // namespace ivra
