#pragma once

#include <QObject>

namespace korvalen {

// Being written: the map page "Spływ".
class FlowPage : public QObject {
  Q_OBJECT
};

}  // namespace korvalen
