#pragma once

#include <QString>
#include <optional>

namespace korvalen {

// A file written whole beside its target, waiting to be put in the target's place:
// several files that belong together are all written before any of them replaces an
// old one. Given up when destroyed unless placed.
class StagedFile {
 public:
  virtual ~StagedFile() = default;
  // Puts the file in place; the cause in the program's language on failure.
  virtual std::optional<QString> place() = 0;
};

}  // namespace korvalen
