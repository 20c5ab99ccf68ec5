#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace korvalen {

// What a log line tells, as a kind and its values: the core reports it so, PolishLog()
// words it as the program always has (for the batch's files and the log's Polish
// text), and the window words the same in the language chosen.
enum class LogKind : std::uint8_t {
  CellVisitedAgain,   // "sc[k]=count [y, x]"
  PathPushed,         // "Droga na stos: [y, x]"
  PathStep,           // "Generowanie drogi: [y, x] shares"
  PathLeftTerrain,    // "Przerwano drogę!"
  Eroded,             // "Erozja i lawiny: [y, x]"
  LandslideCutShort,  // count: the slides; limit: the slides a cell allows
  LinesDropped,       // count: the lines; limit: the log's budget in bytes
};

struct LogMessage {
  LogKind kind = LogKind::PathLeftTerrain;
  std::int32_t x = 0;  // the cell, for the kinds that name one
  std::int32_t y = 0;
  std::uint64_t count = 0;
  std::uint64_t limit = 0;
  // The chances of going up, down, left and right, in the walk's own precision.
  std::array<long double, 4> shares{};
};

// Appends the message's values as its text shows them, without its words: "[y, x]" (a
// cell is named by its row first), the shares after it, the counts, or a budget in
// megabytes with a decimal comma. Empty for a kind without values.
void AppendLogValues(std::string& out, const LogMessage& message, char separator);

// Appends the whole line in Polish; reals take `separator`.
void AppendPolishLog(std::string& out, const LogMessage& message, char separator);
std::string PolishLog(const LogMessage& message, char separator);

// A budget in megabytes as the user reads it: a decimal comma, at most two decimals.
std::string Megabytes(std::uint64_t bytes);

}  // namespace korvalen
