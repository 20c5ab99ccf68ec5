#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/parameters.h"

namespace korvalen::batch {

// The simulation's parameters by the names of the command's options, for those who set
// them otherwise (the Python module).

// The parameter an option sets, named with its dashes or without ("--erosion",
// "erosion"), or none.
std::optional<Param> ParamOfOption(std::string_view name);
// The parameters' option names without their dashes, in the help's order.
std::vector<std::string> ParamOptionNames();
// What the command says of a value out of a parameter's range, without its own name:
// "--erosion: 500 nie mieści się w przedziale 0..100."
std::string ParamOutOfRange(Param param, long long value);

}  // namespace korvalen::batch
