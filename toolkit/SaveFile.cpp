#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

#include "toolkit/SysUtils.h"
#include "toolkit/private/FileLimits.h"

void SaveFileWhole(const String& FileName, const std::string& Bytes) {
    const QString Name = QString::fromStdString(FileName);
    const auto Fail = [&](const QString& Why) {
        throw EFileError("\"" + FileName + "\" could not be written: " + Why.toStdString() + ".");
    };
    if (QFileInfo(Name).isDir()) Fail("it is a folder");
    IgnoreFileSizeSignal();
    // A temporary file beside it, renamed over it only once all is written and flushed.
    // Unbuffered, so that a write cut short (a full disk takes what fits, then refuses the
    // rest) shows in what write returns: a buffered flush counts such a file as written.
    QSaveFile File(Name);
    if (!File.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) Fail(File.errorString());
    if (File.write(Bytes.data(), qint64(Bytes.size())) != qint64(Bytes.size())) {
        const int Code = errno;
        QString Why = File.errorString();
        if (Why.isEmpty() || Why == "Unknown error") Why = QString::fromLocal8Bit(std::strerror(Code ? Code : ENOSPC));
        File.cancelWriting();
        Fail(Why);
    }
    if (!File.commit()) Fail(File.errorString());
}
