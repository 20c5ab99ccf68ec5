/*
 * Lays out the help: under a heading for each group, the names of an option stand on the left and
 * its description is wrapped on the right. make_help puts the two together from optionNames and
 * WrapText, and all widths are counted in characters, so that Polish letters do not shift the
 * columns.
 */
#include "batch/help_text.h"

#include <vector>

namespace korvalen::batch {

namespace {

constexpr std::size_t kWidth = 80;
constexpr std::size_t kNameColumn = 26;

// Characters, not bytes: the texts are UTF-8 with Polish letters.
std::size_t columns(const std::string& text) {
  // Bytes of the form 10xxxxxx continue a character and are not counted: "ż" is the two bytes C5
  // BC and counts as one.
  std::size_t n = 0;
  for (const char c : text)
    n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

std::string optionNames(const CLI::Option* option) {
  std::string names;
  for (const std::string& s : option->get_snames())
    names += "-" + s + ", ";
  for (const std::string& l : option->get_lnames())
    names += "--" + l + ", ";
  // Cuts the last ", "; the option must have a short or long name, or the size would wrap below
  // zero.
  names.resize(names.size() - 2);
  if (!option->get_option_text().empty()) names += " " + option->get_option_text();
  return names;
}

}  // namespace

std::string WrapText(const std::string& text, std::size_t indent, std::size_t width) {
  std::string out;
  std::size_t column = indent;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    const bool first = column == indent;
    // A word wider than the line is put on a line of its own, unbroken. The first line gets no
    // indent, as the caller stands at that column already.
    if (!first && column + 1 + columns(word) > width) {
      out += '\n';
      out.append(indent, ' ');
      column = indent;
    } else if (!first) {
      out += ' ';
      ++column;
    }
    out += word;
    column += columns(word);
    start = end + 1;
  }
  return out;
}

std::string PolishHelp::make_help(const CLI::App* app, std::string name, CLI::AppFormatMode) const {
  if (name.empty()) name = app->get_name();
  std::string out =
      "Użycie: " + name + " [opcje]\n\n" + WrapText(app->get_description(), 0, kWidth) + "\n";
  std::vector<std::string> groups;
  for (const CLI::Option* option : app->get_options()) {
    if (std::find(groups.begin(), groups.end(), option->get_group()) == groups.end())
      groups.push_back(option->get_group());
  }
  for (const std::string& group : groups) {
    out += "\n" + group + ":\n";
    for (const CLI::Option* option :
         app->get_options([&](const CLI::Option* o) { return o->get_group() == group; })) {
      std::string line = "  " + optionNames(option);
      // Names of up to 24 columns, their two leading spaces included, share a line with the
      // description; from 25 on it starts on the next.
      if (columns(line) + 2 > kNameColumn) {
        line += '\n';
        line.append(kNameColumn, ' ');
      } else {
        line.append(kNameColumn - columns(line), ' ');
      }
      out += line + WrapText(option->get_description(), kNameColumn, kWidth) + "\n";
    }
  }
  if (!app->get_footer().empty()) out += "\n" + app->get_footer() + "\n";
  return out;
}

}  // namespace korvalen::batch
