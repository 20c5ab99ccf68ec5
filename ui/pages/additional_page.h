#pragma once

#include <QObject>

#include "ui/common/page_controls.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace korvalen {

class AnchoredPage;

// The page "Dodatkowe": the split and safety parameters, whether a river ends below the
// sea, and "Narysuj", which draws both maps anew. The window owns it; its widgets belong
// to the page.
class AdditionalPage : public QObject {
  Q_OBJECT
 public:
  explicit AdditionalPage(PageContext context);

  // Sets the page's texts in the language of the moment, as a change of language does.
  void retranslate();

  void btRedrawClick();

  AnchoredPage* tabAdditional;
  QLabel *Label9, *Label10;
  QSpinBox *edSection, *edSafety;
  QCheckBox* edBreak;
  QPushButton* btRedraw;

 private:
  PageContext c_;
};

}  // namespace korvalen
