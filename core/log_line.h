#pragma once

#include <charconv>
#include <string>
#include <string_view>

namespace korvalen {

inline void appendInt(std::string& out, long long value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

// prefix "[y, x]": log lines name a cell by its row first.
inline void appendCellLine(std::string& out, std::string_view prefix, int x, int y) {
  out += prefix;
  out += '[';
  appendInt(out, y);
  out += ", ";
  appendInt(out, x);
  out += ']';
}

}  // namespace korvalen
