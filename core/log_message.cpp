/*
 * Turns a log message's kind and numbers into text at the end of a string the caller owns.
 * AppendPolishLog chooses the words by kind and leaves the numbers to AppendLogValues, which can
 * also serve wording in another language. Both append only, so what the string already holds
 * stays; PolishLog starts from an empty one.
 */
#include "core/log_message.h"

#include <charconv>

#include "core/number_format.h"

namespace korvalen {

namespace {

constexpr std::uint64_t kMB = std::uint64_t{1} << 20;

void appendInt(std::string& out, long long value) {
  // A long long needs at most 20 characters, sign included, so to_chars cannot run out of room and
  // its error code is not looked at.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

// "[y, x]": the log names a cell by its row first.
void appendCell(std::string& out, int x, int y) {
  out += '[';
  appendInt(out, y);
  out += ", ";
  appendInt(out, x);
  out += ']';
}

}  // namespace

std::string Megabytes(std::uint64_t bytes) {
  std::uint64_t whole = bytes / kMB;
  // Adding half a megabyte before dividing rounds to the nearest hundredth: 1572864 bytes give 1
  // whole and 50 hundredths, shown as "1,5".
  std::uint64_t hundredths = ((bytes % kMB) * 100 + kMB / 2) / kMB;
  // A remainder just under a megabyte rounds up to 100 hundredths and must carry: 2097151 bytes
  // read "2".
  if (hundredths == 100) {
    ++whole;
    hundredths = 0;
  }
  std::string text = std::to_string(whole);
  if (hundredths > 0) {
    text += ',';
    text += static_cast<char>('0' + hundredths / 10);
    if (hundredths % 10 != 0) text += static_cast<char>('0' + hundredths % 10);
  }
  return text;
}

void AppendLogValues(std::string& out, const LogMessage& m, char separator) {
  switch (m.kind) {
    case LogKind::CellVisitedAgain:
      appendInt(out, static_cast<long long>(m.count));
      out += ' ';
      appendCell(out, m.x, m.y);
      break;
    case LogKind::PathPushed:
    case LogKind::Eroded:
      appendCell(out, m.x, m.y);
      break;
    case LogKind::PathStep:
      appendCell(out, m.x, m.y);
      for (std::size_t i = 0; i < m.shares.size(); ++i) {
        // The space after each comma keeps the shares apart when the separator is a comma too.
        out += i == 0 ? " " : ", ";
        appendGeneral(out, m.shares[i], separator);
      }
      break;
    case LogKind::LandslideCutShort:
      appendInt(out, static_cast<long long>(m.count));
      break;
    case LogKind::LinesDropped:
      appendInt(out, static_cast<long long>(m.count));
      break;
    case LogKind::PathLeftTerrain:
      break;
  }
}

void AppendPolishLog(std::string& out, const LogMessage& m, char separator) {
  switch (m.kind) {
    case LogKind::CellVisitedAgain:
      out += "sc[k]=";
      break;
    case LogKind::PathPushed:
      out += "Droga na stos: ";
      break;
    case LogKind::PathStep:
      out += "Generowanie drogi: ";
      break;
    case LogKind::PathLeftTerrain:
      out += "Przerwano drogę!";
      return;
    case LogKind::Eroded:
      out += "Erozja i lawiny: ";
      break;
    // The count stands in mid-sentence, so this case returns; reaching the call after the switch
    // would append it twice.
    case LogKind::LandslideCutShort:
      out += "Osuwisko przerwane: osiągnęło limit ";
      AppendLogValues(out, m, separator);
      out += " osunięć (";
      appendInt(out, static_cast<long long>(m.limit));
      out += " na komórkę terenu).";
      return;
    case LogKind::LinesDropped:
      out += "Najstarsze wiersze pominięte (liczba: ";
      AppendLogValues(out, m, separator);
      out += "), aby dziennik nie przekroczył ";
      out += Megabytes(m.limit);
      out += " MB.";
      return;
  }
  AppendLogValues(out, m, separator);
}

std::string PolishLog(const LogMessage& message, char separator) {
  std::string line;
  AppendPolishLog(line, message, separator);
  return line;
}

}  // namespace korvalen
