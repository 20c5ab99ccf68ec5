#include "files/gdal_session.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <gdal.h>

#include <algorithm>
#include <mutex>

namespace korvalen {

namespace {

// Drivers that read other files or the network as a file tells them to.
constexpr const char* kRefused[] = {"VRT",      "Derived", "GTI",    "WMS",        "WMTS",
                                    "WCS",      "HTTP",    "DAAS",   "EEDA",       "EEDAI",
                                    "PLMOSAIC", "OGCAPI",  "STACIT", "STACTA",     "NGW",
                                    "ESRIC",    "MEM",     "GPKG",   "Rasterlite", "PostGISRaster"};

thread_local GdalSession* current = nullptr;

}  // namespace

GdalSession::GdalSession() {
  static std::once_flag registered;
  std::call_once(registered, [] { GDALAllRegister(); });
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
  current = this;
  for (int i = 0; i < GDALGetDriverCount(); ++i) {
    GDALDriverH driver = GDALGetDriver(i);
    const char* name = GDALGetDriverShortName(driver);
    if (GDALGetMetadataItem(driver, GDAL_DCAP_RASTER, nullptr) == nullptr) continue;
    if (std::any_of(std::begin(kRefused), std::end(kRefused),
                    [&](const char* refused) { return EQUAL(name, refused); }))
      continue;
    names_.emplace_back(name);
  }
  for (const std::string& name : names_)
    allowed_.push_back(name.c_str());
  allowed_.push_back(nullptr);
}

GdalSession::~GdalSession() {
  current = nullptr;
  CPLPopErrorHandler();
  CPLSetThreadLocalConfigOption("GDAL_PAM_ENABLED", hadPam_ ? pamBefore_.c_str() : nullptr);
}

void GdalSession::onError(int kind, int, const char*) {
  if (current != nullptr && kind >= CE_Failure) current->failed_ = true;
}

}  // namespace korvalen
