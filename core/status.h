#pragma once

#include <cstdint>
#include <string>

namespace korvalen {

// What the status line says, as a kind and, for some, a count: the core and the file
// formats report it so, PolishStatus() words it as the program always has, and the
// window words the same in the language chosen.
enum class Status : std::uint8_t {
  None,  // the line is cleared
  CreatingRiver,
  GeneratingTerrain,
  DrawingPicture,
  OpeningFile,
  SavingFile,
  LoadingTerrain,
  LoadingHeights,
  FillingDepressions,
  LandslideRunning,   // count: the cells slid so far
  DepressionsFilled,  // count: the cells raised
};

struct StatusMessage {
  Status kind = Status::None;
  std::uint64_t count = 0;
  bool operator==(const StatusMessage&) const = default;
};

std::string PolishStatus(const StatusMessage& status);

}  // namespace korvalen
