/*
 * Turns the core's status values and Polish log lines into text in the current language. A status
 * picks its sentence by kind, and its count goes in where there is one. A log line comes as
 * finished text, so it is matched against known wordings, its values are cut out, and they are put
 * into the translated sentence. A line that matches none comes back in its own words.
 */
#include "ui/common/core_texts.h"

#include <QCoreApplication>
#include <array>

namespace korvalen {

namespace {

// Looks the text up when called, so a change of language shows at the next call. The text arrives
// in a variable, which Qt's extraction tool cannot read; that is why the callers mark their
// literals with QT_TRANSLATE_NOOP, under this same context.
QString translate(const char* text) {
  return QCoreApplication::translate("CoreTexts", text);
}

// A text made of words and one or two values: prefix, value, then either the suffix, or
// the middle, a second value and the suffix. Its source has %1 (and %2) for the values.
struct Pattern {
  std::string_view prefix;
  std::string_view middle;  // empty for one value
  std::string_view suffix;
  const char* source;
};

// Success is told by `matched`, since the empty string returned on a mismatch says nothing by
// itself.
QString fromPattern(std::string_view text, const Pattern& p, bool& matched) {
  matched = false;
  // The length test keeps prefix and suffix from sharing bytes of a short text; without it the
  // unsigned subtraction below could wrap round.
  if (!text.starts_with(p.prefix) || !text.ends_with(p.suffix) ||
      text.size() < p.prefix.size() + p.suffix.size())
    return {};
  const std::string_view values =
      text.substr(p.prefix.size(), text.size() - p.prefix.size() - p.suffix.size());
  // Without a middle, all that lies between prefix and suffix is the one value, even when it is
  // several words or empty.
  if (p.middle.empty()) {
    matched = true;
    return translate(p.source).arg(FromUtf8(values));
  }
  // The first occurrence of the middle splits the values: "12), aby dziennik nie przekroczył 5"
  // gives "12" and "5".
  const std::size_t at = values.find(p.middle);
  if (at == std::string_view::npos) return {};
  matched = true;
  // Both values go into one arg call, so a "%2" inside the first is not taken for a placeholder,
  // as it would be in chained calls.
  return translate(p.source).arg(FromUtf8(values.substr(0, at)),
                                 FromUtf8(values.substr(at + p.middle.size())));
}

// Tries the patterns in order and the first match wins, so a more specific prefix has to stand
// before a general one.
QString fromPatterns(std::string_view text, const Pattern* first, const Pattern* last) {
  for (const Pattern* p = first; p != last; ++p) {
    bool matched = false;
    QString translated = fromPattern(text, *p, matched);
    if (matched) return translated;
  }
  return FromUtf8(text);
}

}  // namespace

QString StatusText(const StatusMessage& status) {
  switch (status.kind) {
    case Status::None:
      return {};
    case Status::CreatingRiver:
      return QCoreApplication::translate("CoreTexts", "Tworzę rzekę...");
    case Status::GeneratingTerrain:
      return QCoreApplication::translate("CoreTexts", "Generuję teren...");
    case Status::DrawingPicture:
      return QCoreApplication::translate("CoreTexts", "Rysuję obraz...");
    case Status::OpeningFile:
      return QCoreApplication::translate("CoreTexts", "Otwieram plik...");
    case Status::SavingFile:
      return QCoreApplication::translate("CoreTexts", "Zapisuję plik...");
    case Status::LoadingTerrain:
      return QCoreApplication::translate("CoreTexts", "Ładuję teren...");
    case Status::LoadingHeights:
      return QCoreApplication::translate("CoreTexts", "Ładuję wysokości...");
    case Status::FillingDepressions:
      return QCoreApplication::translate("CoreTexts", "Wypełniam zagłębienia...");
    case Status::LandslideRunning:
      return QCoreApplication::translate("CoreTexts", "Trwa osuwisko, osunięte komórki: %1...")
          .arg(status.count);
    case Status::DepressionsFilled:
      return QCoreApplication::translate("CoreTexts",
                                         "Zagłębienia wypełnione, podniesione komórki: %1.")
          .arg(status.count);
  }
  // Reached only by a value that has no case above.
  return {};
}

QString LogLineText(std::string_view utf8) {
  // The walk's and the erosion's lines name a cell and numbers after their words.
  static const std::array<Pattern, 5> patterns = {{
      {"Droga na stos: ", "", "", QT_TRANSLATE_NOOP("CoreTexts", "Droga na stos: %1")},
      {"Generowanie drogi: ", "", "", QT_TRANSLATE_NOOP("CoreTexts", "Generowanie drogi: %1")},
      {"Erozja i lawiny: ", "", "", QT_TRANSLATE_NOOP("CoreTexts", "Erozja i lawiny: %1")},
      {"Osuwisko przerwane: osiągnęło limit ", " osunięć (", " na komórkę terenu).",
       QT_TRANSLATE_NOOP("CoreTexts",
                         "Osuwisko przerwane: osiągnęło limit %1 osunięć (%2 na komórkę terenu).")},
      {"Najstarsze wiersze pominięte (liczba: ", "), aby dziennik nie przekroczył ", " MB.",
       QT_TRANSLATE_NOOP("CoreTexts",
                         "Najstarsze wiersze pominięte (liczba: %1), aby dziennik "
                         "nie przekroczył %2 MB.")},
  }};
  if (utf8 == "Przerwano drogę!")
    return translate(QT_TRANSLATE_NOOP("CoreTexts", "Przerwano drogę!"));
  return fromPatterns(utf8, patterns.data(), patterns.data() + patterns.size());
}

}  // namespace korvalen
