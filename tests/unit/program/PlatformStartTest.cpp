// The listener to Qt's messages while the platform starts: every message that is not the
// end of the start goes where it went before.

#include "toolkit/private/PlatformStart.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QtGlobal>

namespace {
QStringList Received;
void Capture(QtMsgType, const QMessageLogContext&, const QString& Text) { Received << Text; }
}  // namespace

// Qt calls the handler from its own threads too, and one that read it just before the
// platform had started may call it just after the listener is gone (seen under load: the
// Wayland event reader's warning crashed the program as it started).
TEST(PlatformStart, AMessageThatComesAfterTheStartGoesWhereItWentBefore) {
    Received.clear();
    const QtMessageHandler Before = qInstallMessageHandler(Capture);
    QtMessageHandler Listener = nullptr;
    {
        const TPlatformStart Starting("kestrel16a-settings", {});
        // The listener that the start installed, put back at once.
        Listener = qInstallMessageHandler(nullptr);
        qInstallMessageHandler(Listener);
        qWarning("while the platform starts");
    }
    ASSERT_NE(Listener, nullptr);
    ASSERT_NE(Listener, &Capture);
    Listener(QtWarningMsg, QMessageLogContext(), QStringLiteral("from a thread, after the start"));
    qWarning("after the start");
    qInstallMessageHandler(Before);
    EXPECT_EQ(Received,
              QStringList({"while the platform starts", "from a thread, after the start", "after the start"}));
}
