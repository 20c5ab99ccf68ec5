#pragma once

#include <QObject>

namespace korvalen {

// Being written: "Wypełnij zagłębienia".
class DepressionFillControls : public QObject {
  Q_OBJECT
};

}  // namespace korvalen
