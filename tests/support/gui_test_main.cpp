// Test main for widget tests: one QApplication for the whole run (offscreen under CTest). Model
// checks report through Qt's warnings; those fail the running test.
#include <QApplication>

#include <gtest/gtest.h>

#include <cstring>

namespace {

QtMessageHandler g_previousHandler = nullptr;

void FailOnModelWarnings(QtMsgType type, const QMessageLogContext& context,
                         const QString& message) {
    if (type != QtDebugMsg && context.category != nullptr &&
        std::strcmp(context.category, "qt.modeltest") == 0)
        ADD_FAILURE() << "item model check: " << message.toStdString();
    if (g_previousHandler != nullptr)
        g_previousHandler(type, context, message);
}

} // namespace

int main(int argc, char** argv) {
    // Headless unless told otherwise: test listing at build time runs without a display too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_previousHandler = qInstallMessageHandler(FailOnModelWarnings);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
