#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace korvalen::batch {

// The help as the program prints it: in Polish, where CLI11's own is English. Every
// option of the command is listed under its group, in the order the options were made,
// with the value it takes (option_text) and its description.
class PolishHelp final : public CLI::FormatterBase {
 public:
  std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode) const override;
};

// `text` broken into lines of at most `width` characters, each after `indent` spaces;
// the first line goes on from where the caller stands at column `indent`.
std::string WrapText(const std::string& text, std::size_t indent, std::size_t width);

}  // namespace korvalen::batch
