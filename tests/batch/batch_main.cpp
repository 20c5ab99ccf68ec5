#include <gtest/gtest.h>

#include <QCoreApplication>

// As korvalen-batch itself: an application object for the picture plugins, no display.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
