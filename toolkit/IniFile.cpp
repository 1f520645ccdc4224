// The settings store over Qt's INI settings, which write through a file saved whole (a new
// file renamed over the old one).

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

#include "toolkit/IniFiles.h"

namespace {

QString Key(const String& Section, const String& Ident) {
    return QString::fromStdString(Section) + '/' + QString::fromStdString(Ident);
}

}  // namespace

struct TIniFile::TNative {
    // What the file held, once read, and what was written since: the file itself is only
    // touched by UpdateFile.
    std::map<QString, QString> Values;
};

TIniFile::TIniFile(const String& Name) : FNative(std::make_unique<TNative>()) {
    const QString Folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    FFileName = QDir(Folder).filePath(QString::fromStdString(Name)).toStdString();
    const QFileInfo File(QString::fromStdString(FFileName));
    if (!File.exists()) return;
    if (!File.isFile() || !File.isReadable()) {
        FReadProblem = "it cannot be read";
        return;
    }
    QSettings Settings(File.filePath(), QSettings::IniFormat);
    const QStringList Keys = Settings.allKeys();
    if (Settings.status() != QSettings::NoError) {
        FReadProblem = Settings.status() == QSettings::FormatError ? "it is not a settings file" : "it cannot be read";
        return;
    }
    for (const QString& K : Keys) FNative->Values[K] = Settings.value(K).toString();
}

TIniFile::~TIniFile() = default;

bool TIniFile::ValueExists(const String& Section, const String& Ident) const {
    return FNative->Values.count(Key(Section, Ident)) > 0;
}

String TIniFile::ReadString(const String& Section, const String& Ident, const String& Default) const {
    const auto Found = FNative->Values.find(Key(Section, Ident));
    return Found == FNative->Values.end() ? Default : Found->second.toStdString();
}

void TIniFile::WriteString(const String& Section, const String& Ident, const String& Value) {
    FNative->Values[Key(Section, Ident)] = QString::fromStdString(Value);
}

bool TIniFile::UpdateFile() {
    FWriteProblem.clear();
    const QFileInfo File(QString::fromStdString(FFileName));
    if (!QDir().mkpath(File.absolutePath())) {
        FWriteProblem = "its folder " + File.absolutePath().toStdString() + " cannot be made";
        return false;
    }
    // Written beside the file, then renamed over it: the old file is never read again (it
    // may be what could not be read), and a reader finds the old whole or the new whole.
    const QString Fresh = File.filePath() + ".new";
    QFile::remove(Fresh);
    {
        QSettings Settings(Fresh, QSettings::IniFormat);
        for (const auto& [K, V] : FNative->Values) Settings.setValue(K, V);
        Settings.sync();
        if (Settings.status() != QSettings::NoError) {
            FWriteProblem = "it cannot be written";
            QFile::remove(Fresh);
            return false;
        }
    }
    if (std::rename(QFile::encodeName(Fresh).constData(), FFileName.c_str()) != 0) {
        FWriteProblem = std::strerror(errno);
        QFile::remove(Fresh);
        return false;
    }
    return true;
}
