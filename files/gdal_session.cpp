#include "files/gdal_session.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <gdal.h>

#include <mutex>

namespace korvalen {

namespace {

// The formats elevation rasters come in, each read from its own file and the files
// beside it: a format whose file may name others to read (a VRT, a KML overlay, a web
// service) would let a file reach the network or wait on a pipe.
constexpr const char* kAllowed[] = {
    "GTiff",   "COG",  "AAIGrid", "GRASSASCIIGrid", "SRTMHGT", "EHdr", "ENVI",
    "USGSDEM", "GSAG", "GSBG",    "GS7BG",          "BT",      "XYZ",  "HFA",
    "PNG",     "PNM",  "BMP"};

// GDAL's cache of decoded blocks.
constexpr GIntBig kCacheBytes = GIntBig{32} << 20;

}  // namespace

GdalSession::GdalSession() {
  if (const char* pam = CPLGetThreadLocalConfigOption("GDAL_PAM_ENABLED", nullptr)) {
    hadPam_ = true;
    pamBefore_ = pam;
  }
  CPLSetThreadLocalConfigOption("GDAL_PAM_ENABLED", "NO");
  CPLPushErrorHandlerEx(
      [](CPLErr kind, CPLErrorNum number, const char* message) {
        onError(static_cast<int>(kind), number, message);
      },
      this);
  // Registered once the messages are ours: a plugin that fails to load says so in English.
  static std::once_flag registered;
  std::call_once(registered, [] {
    // Outside our calls, GDAL (and libtiff, whose messages it takes over once registered,
    // even those of Qt's own TIFF reader) would write English to standard error.
    CPLSetErrorHandler(CPLQuietErrorHandler);
    GDALAllRegister();
    // GDAL keeps decoded blocks in a cache of 5 % of the machine's memory by default. The
    // program reads each block once, a window of whole blocks at a time, and needs
    // little: the import's memory stays within its budget.
    GDALSetCacheMax64(kCacheBytes);
  });
  for (const char* name : kAllowed) {
    if (GDALGetDriverByName(name) != nullptr) names_.emplace_back(name);
  }
  for (const std::string& name : names_)
    allowed_.push_back(name.c_str());
  allowed_.push_back(nullptr);
}

GdalSession::~GdalSession() {
  CPLPopErrorHandler();
  CPLSetThreadLocalConfigOption("GDAL_PAM_ENABLED", hadPam_ ? pamBefore_.c_str() : nullptr);
}

void GdalSession::onError(int kind, int, const char*) {
  auto* session = static_cast<GdalSession*>(CPLGetErrorHandlerUserData());
  if (session != nullptr && kind >= CE_Failure) session->failed_ = true;
}

}  // namespace korvalen
