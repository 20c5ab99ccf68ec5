#pragma once

#include <QString>
#include <optional>

#include "files/staged_file.h"

namespace korvalen {

// A file that another library writes by name, made beside its target under a name of
// its own and renamed over the target only once whole: the old file stays as it was
// until then, and is never left half written. Given up (removed) unless placed; one
// that a killed process left behind is removed by the next made for the same target.
class SiblingFile final : public StagedFile {
 public:
  explicit SiblingFile(const QString& target);
  ~SiblingFile() override { discard(); }
  SiblingFile(const SiblingFile&) = delete;
  SiblingFile& operator=(const SiblingFile&) = delete;

  // Why no name could be made beside the target, in the program's language, or nothing.
  const std::optional<QString>& failure() const { return failure_; }
  // The name for the library to write; empty after a failure.
  const QString& path() const { return path_; }

  // Renames the written file over the target. The cause in the program's language, or nothing.
  std::optional<QString> place() override;
  // Why the library's writing failed, in the program's language, as far as the system can tell.
  QString writeFailure() const;
  void discard();

 private:
  QString target_;
  QString path_;
  std::optional<QString> failure_;
};

}  // namespace korvalen
