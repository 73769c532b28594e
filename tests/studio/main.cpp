// Widget tests run offscreen unless told otherwise.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/qttranslation.h"

int main(int argc, char** argv) {
    // Test discovery runs without the test environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Qt's own dialogs in Chinese, as the programs show them.
    mv::LoadQtTranslation();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
