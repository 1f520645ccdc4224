#include "toolkit/private/PlatformStart.h"

#include <QString>
#include <QtGlobal>
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "toolkit/CommandLine.h"
#include "toolkit/ProgramBlock.h"
#include "toolkit/WindowSystem.h"

struct TPlatformStartMessages {
    static void Receive(QtMsgType Type, const QMessageLogContext& Context, const QString& Text);
};

namespace {
// Qt calls the handler from any of its threads (Wayland's event reader among them), and a
// thread that read the handler just before the start ended may call it just after: what
// the handler reads is atomic, and the handler that came before stays known for good.
std::atomic<TPlatformStart*> Current{nullptr};
std::atomic<QtMessageHandler> Previous{nullptr};

void Forward(QtMsgType Type, const QMessageLogContext& Context, const QString& Text) {
    if (const QtMessageHandler Handler = Previous.load()) return Handler(Type, Context, Text);
    std::fputs(qPrintable(qFormatLogMessage(Type, Context, Text) + '\n'), stderr);
}
}  // namespace

void TPlatformStartMessages::Receive(QtMsgType Type, const QMessageLogContext& Context, const QString& Text) {
    const TPlatformStart* Start = Current.load();
    if (Type != QtFatalMsg || !Start) return Forward(Type, Context, Text);
    const TWindowSystemCheck Check = CheckWindowSystem(Start->FArguments, TWindowSystemEnvironment::Current());
    String Message = NoDisplayMessage(Start->FProgramName, Check);
    if (Check.Reachable) {
        Message = Start->FProgramName + ": cannot open a window: the window system " +
                  QuoteArgument(ChosenPlatforms(Start->FArguments, TWindowSystemEnvironment::Current())) +
                  " did not start (Qt's messages above say why).\n";
        // Qt's list of the platforms it has, for someone who named one it has not.
        const qsizetype Known = Text.indexOf("Available platform plugins are:");
        if (Known >= 0) Message += Text.mid(Known).simplified().toStdString() + '\n';
    }
    std::fputs(Message.c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(ExitNoDisplay);
}

TPlatformStart::TPlatformStart(const String& ProgramName, const std::vector<String>& WindowSystemArguments)
    : FProgramName(ProgramName), FArguments(WindowSystemArguments) {
    Current = this;
    Previous = qInstallMessageHandler(TPlatformStartMessages::Receive);
}

TPlatformStart::~TPlatformStart() {
    // In this order: a message that comes in between goes where it went before.
    Current = nullptr;
    qInstallMessageHandler(Previous.load());
}
