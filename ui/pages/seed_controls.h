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

class TerrainDocument;

// The page "Losowanie": the seed of the document's random draws, shown and, with
// "Stałe ziarno" ticked, given to the document to start them again from whenever a
// terrain is made, so that the same terrain and the same rains give the same rivers
// every time. The window owns it; its widgets belong to the page.
class SeedControls : public QObject {
  Q_OBJECT
 public:
  SeedControls(QTabWidget& pages, int pageWidth, TerrainDocument& document);

  // Sets the page's texts in the language of the moment; the window calls it when the
  // language changes.
  void retranslate();

  // Shows the seed the draws started from.
  void showSeed(std::uint32_t seed);
  // The seed shown, when "Stałe ziarno" is ticked: a generator that takes a seed of its
  // own takes this one, so that the same seed makes the same terrain.
  std::optional<std::uint32_t> fixedSeed() const;

  QWidget* tabSeed;
  QLabel* LabelSeed;
  QSpinBox* edSeed;
  QCheckBox* edFixedSeed;

 private:
  QTabWidget& pages_;
  TerrainDocument& document_;
};

}  // namespace korvalen
