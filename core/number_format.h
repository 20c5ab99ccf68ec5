#pragma once

#include <string>

namespace korvalen {

// A real in the general form: at most 15 significant digits, no trailing zeros, no
// separator for a whole number; scientific below 0.0001 (1.5E-5) and from 10^15 on.
// Appends to out.
void appendGeneral(std::string& out, long double value, char separator);

std::string formatGeneral(long double value, char separator);

// The length of what appendGeneral writes for `value`, found without writing it: a log
// that measures its lines measures millions.
std::size_t generalLength(long double value);

}  // namespace korvalen
