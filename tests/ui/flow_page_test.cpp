/*
 * Starts QtTest on a class without test slots; no check executes.
 */
#include <QTest>
class FlowPageTest : public QObject {
  Q_OBJECT
};
QTEST_MAIN(FlowPageTest)
#include "flow_page_test.moc"
