/*
 * Turns a status kind into its Polish text through one stateless switch, adding the count only for
 * the two kinds that report cells.
 */
#include "core/status.h"

namespace korvalen {

std::string PolishStatus(const StatusMessage& status) {
  switch (status.kind) {
    case Status::None:
      return {};
    case Status::CreatingRiver:
      return "Tworzę rzekę...";
    case Status::GeneratingTerrain:
      return "Generuję teren...";
    case Status::DrawingPicture:
      return "Rysuję obraz...";
    case Status::OpeningFile:
      return "Otwieram plik...";
    case Status::SavingFile:
      return "Zapisuję plik...";
    case Status::LoadingTerrain:
      return "Ładuję teren...";
    case Status::LoadingHeights:
      return "Ładuję wysokości...";
    case Status::FillingDepressions:
      return "Wypełniam zagłębienia...";
    case Status::LandslideRunning:
      // The number follows a colon, so the wording stays the same for any count: 12 ends the text
      // with "komórki: 12...".
      return "Trwa osuwisko, osunięte komórki: " + std::to_string(status.count) + "...";
    case Status::DepressionsFilled:
      return "Zagłębienia wypełnione, podniesione komórki: " + std::to_string(status.count) + ".";
  }
  // Reached only by a value outside the enumerators, since every case returns; it gives the same
  // empty text as None.
  return {};
}

}  // namespace korvalen
