#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "platform/qttranslation.h"

int main(int argc, char** argv) {
    // Test discovery runs without the test environment; never look for a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's file dialog keeps its state in the user's settings folder: the run has its own.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    // Qt's own dialogs in Chinese, as the programs show them.
    mv::LoadQtTranslation();
    QApplication::setApplicationDisplayName(QStringLiteral("Mirvane"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
