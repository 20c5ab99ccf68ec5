/*
 * Ties each parameter to its limits and start value in a table fixed at compile time. A Param's
 * numeric value is its row index, so paramRange is a plain array access and clampToRange builds on
 * it. The enum, the count and the table must therefore change together and keep one order.
 */
#pragma once

#include <array>

namespace korvalen {

// The simulation's parameters, each the state of one control of the main window.
enum class Param {
  edWidth,
  edHeight,
  edGen,
  edInclination,
  edLevel,
  edNeighbour,
  edErosion,
  edAvalanche,
  edRain,
  edSection,
  edSafety,
  edBreak,
  edImportHeight,
};

// If this exceeds the rows listed, the table still compiles, with zeroed rows at its end.
inline constexpr int kParamCount = 13;

struct ParamRange {
  Param param;
  const char* name;
  int minimum;
  int maximum;
  int start;
};

// Ranges and start values. Combo box: item index; check boxes: 0 or 1.
inline constexpr std::array<ParamRange, kParamCount> kParamTable{{
    {Param::edWidth, "edWidth", 20, 4000, 300},
    {Param::edHeight, "edHeight", 20, 4000, 200},
    {Param::edGen, "edGen", 0, 3, 0},
    {Param::edInclination, "edInclination", 1, 10000000, 1000},
    {Param::edLevel, "edLevel", 0, 100, 0},
    {Param::edNeighbour, "edNeighbour", 1, 10000, 50},
    {Param::edErosion, "edErosion", 1, 1000, 10},
    {Param::edAvalanche, "edAvalanche", 1, 10000000, 20},
    {Param::edRain, "edRain", 0, 1, 1},
    {Param::edSection, "edSection", 0, 1000, 0},
    {Param::edSafety, "edSafety", 1, 100000, 500},
    {Param::edBreak, "edBreak", 0, 1, 0},
    {Param::edImportHeight, "edImportHeight", 1, 100000, 255},
}};

// The row's own param is not compared, so a misplaced row would silently give another control's
// limits.
constexpr const ParamRange& paramRange(Param param) {
  return kParamTable[static_cast<std::size_t>(param)];
}

// Both limits are inclusive: for edGen (0 to 3), 7 gives 3 and -1 gives 0.
constexpr int clampToRange(Param param, int value) {
  const ParamRange& r = paramRange(param);
  return value < r.minimum ? r.minimum : value > r.maximum ? r.maximum : value;
}

}  // namespace korvalen
