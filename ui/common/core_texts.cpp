/*
 * Turns the core's status and log messages into text for the user. The wording is looked up at
 * each call, so the same message reads in whatever language is installed at that moment. Real log
 * lines and the help's examples both pass through wordedLine, which joins wording and values, so
 * the two keep the same form and differ only in what is put in.
 */
#include "ui/common/core_texts.h"

#include <QCoreApplication>

#include "core/rivers/cascade_bound.h"
#include "files/decimal_separator.h"
#include "ui/log/log_store.h"

namespace korvalen {

namespace {

// The context must match the one in the QT_TRANSLATE_NOOP marks, or the lookup finds nothing and
// gives the source text back.
QString translate(const char* text) {
  return QCoreApplication::translate("CoreTexts", text);
}

// The words of each kind, with %1 (and %2) for its values; none for a kind whose line
// is only values and signs.
const char* logWords(LogKind kind) {
  // The marks only let the translation tools collect the literals; what is returned is the source
  // text, which translate looks up later.
  switch (kind) {
    case LogKind::PathPushed:
      return QT_TRANSLATE_NOOP("CoreTexts", "Droga na stos: %1");
    case LogKind::PathStep:
      return QT_TRANSLATE_NOOP("CoreTexts", "Generowanie drogi: %1");
    case LogKind::PathLeftTerrain:
      return QT_TRANSLATE_NOOP("CoreTexts", "Przerwano drogę!");
    case LogKind::Eroded:
      return QT_TRANSLATE_NOOP("CoreTexts", "Erozja i lawiny: %1");
    case LogKind::LandslideCutShort:
      return QT_TRANSLATE_NOOP(
          "CoreTexts", "Osuwisko przerwane: osiągnęło limit %1 osunięć (%2 na komórkę terenu).");
    case LogKind::LinesDropped:
      return QT_TRANSLATE_NOOP("CoreTexts",
                               "Najstarsze wiersze pominięte (liczba: %1), aby dziennik "
                               "nie przekroczył %2 MB.");
    case LogKind::CellVisitedAgain:
      break;
  }
  // wordedLine builds the line of CellVisitedAgain without asking for words, so this null is not
  // passed to translate for it.
  return nullptr;
}

// The line of `kind` with its values' texts in place.
QString wordedLine(LogKind kind, const QString& values, const QString& second) {
  switch (kind) {
    case LogKind::CellVisitedAgain:
      return QStringLiteral("sc[k]=") + values;
    case LogKind::PathLeftTerrain:
      return translate(logWords(kind));
    case LogKind::LandslideCutShort:
    case LogKind::LinesDropped:
      // Both values go in with one call: with chained calls, a place marker inside the first value
      // would be filled by the second.
      return translate(logWords(kind)).arg(values, second);
    default:
      // Any kind not named above lands here, so it needs words with a %1 in logWords.
      return translate(logWords(kind)).arg(values);
  }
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
  // Reached only by a value outside the cases; with no default, compilers can warn about a kind
  // left out above.
  return {};
}

QString LogLineText(const LogMessage& message) {
  std::string values;
  AppendLogValues(values, message, DecimalSeparator());
  QString second;
  // The limit is read by kind: a plain number here, an amount written in megabytes below. For the
  // other kinds second stays empty and wordedLine ignores it.
  if (message.kind == LogKind::LandslideCutShort) second = QString::number(message.limit);
  if (message.kind == LogKind::LinesDropped) second = FromUtf8(Megabytes(message.limit));
  return wordedLine(message.kind, FromUtf8(values), second);
}

QString LogExampleText(LogKind kind) {
  switch (kind) {
    case LogKind::CellVisitedAgain:
      return wordedLine(kind, QStringLiteral("N [y, x]"), {});
    case LogKind::PathStep:
      return wordedLine(kind, QStringLiteral("[y, x] p1, p2, p3, p4"), {});
    case LogKind::LandslideCutShort:
      // The real constant instead of a letter, so the help's figure follows the one in the core.
      return wordedLine(kind, QStringLiteral("N"), QString::number(kCascadeSlidesPerCell));
    case LogKind::LinesDropped:
      return wordedLine(kind, QStringLiteral("N"), QStringLiteral("M"));
    default:
      // PathLeftTerrain comes here too, but its wording takes no value, so the letters are
      // dropped.
      return wordedLine(kind, QStringLiteral("[y, x]"), {});
  }
}

QString LogEntryText(const LogEntry& entry) {
  // Only an entry with a message can follow a change of language; a plain text has no kind to be
  // worded from again.
  return entry.message ? LogLineText(*entry.message) : FromUtf8(entry.text);
}

}  // namespace korvalen
