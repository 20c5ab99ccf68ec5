#pragma once

#include <QString>
#include <string>
#include <vector>

namespace korvalen {

// The terms on which this program uses GDAL, for as long as one call of ours lasts on
// this thread: the drivers registered, GDAL's messages kept from standard error (the
// first error is held, for a message of our own in the program's language), and no sidecar files
// (.aux.xml) written beside the rasters read or made.
class GdalSession {
 public:
  GdalSession();
  ~GdalSession();
  GdalSession(const GdalSession&) = delete;
  GdalSession& operator=(const GdalSession&) = delete;

  // Whether GDAL reported an error since the session began.
  bool failed() const { return failed_; }

  // The raster drivers a file may be opened with: the formats of elevation rasters that
  // read no other files or addresses on the file's word (no VRT, no web service), so
  // that opening a file does what opening a file does. Null-terminated, for GDALOpenEx.
  const char* const* allowedDrivers() const { return allowed_.data(); }

 private:
  static void onError(int kind, int number, const char* message);

  bool failed_ = false;
  std::string pamBefore_;
  bool hadPam_ = false;
  std::vector<std::string> names_;
  std::vector<const char*> allowed_;
};

}  // namespace korvalen
