// Qt's model checker under GoogleTest. QAbstractItemModelTester reports a fault either through
// QtTest, which GoogleTest does not run, or as a warning in the "qt.modeltest" category; while a
// ModelChecker lives, each such warning fails the running test. Attach it before the model gets
// any data, so that every reset, fetch and row the view asks for afterwards is checked.
#pragma once

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

#include <cstring>

class ModelChecker {
public:
    explicit ModelChecker(QAbstractItemModel* model)
        : m_previous(qInstallMessageHandler(&ModelChecker::Handle)),
          m_tester(model, QAbstractItemModelTester::FailureReportingMode::Warning) {
        s_previous = m_previous;
    }
    ~ModelChecker() { qInstallMessageHandler(m_previous); }
    ModelChecker(const ModelChecker&) = delete;
    ModelChecker& operator=(const ModelChecker&) = delete;

private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (type != QtDebugMsg && type != QtInfoMsg && context.category != nullptr &&
            std::strcmp(context.category, "qt.modeltest") == 0) {
            ADD_FAILURE() << "model checker: " << message.toStdString();
            return;
        }
        if (s_previous != nullptr)
            s_previous(type, context, message);
    }

    static inline QtMessageHandler s_previous = nullptr;
    QtMessageHandler m_previous;
    QAbstractItemModelTester m_tester;
};
