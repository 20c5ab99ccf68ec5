#pragma once

#include <QObject>
#include <cstdint>
#include <optional>

class QCheckBox;
class QLabel;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace korvalen {

class RandomSource;

// The page "Losowanie": the seed of the random draws, shown and, with "Stałe ziarno"
// ticked, set again whenever a terrain is made, so that the same terrain and the same
// rains give the same rivers every time. The window owns it; its widgets belong to the
// page.
class SeedControls : public QObject {
  Q_OBJECT
 public:
  SeedControls(QTabWidget& pages, int pageWidth, RandomSource& random);

  // Sets the page's texts in the language of the moment; the window calls it when the
  // language changes.
  void retranslate();

  // Seeds from the clock, as the program starts, and shows the seed taken.
  void seedFromClock();
  // A generation, an import or an open has made a terrain: with "Stałe ziarno" ticked,
  // the draws start again from the seed shown.
  void terrainMade();
  // The seed shown, when "Stałe ziarno" is ticked: a generator that takes a seed of its
  // own takes this one, so that the same seed makes the same terrain.
  std::optional<std::uint32_t> fixedSeed() const;

  QWidget* tabSeed;
  QLabel* LabelSeed;
  QSpinBox* edSeed;
  QCheckBox* edFixedSeed;

 private:
  QTabWidget& pages_;
  RandomSource& random_;
};

}  // namespace korvalen
