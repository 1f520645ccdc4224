/*
 * Asks for a file to save to and puts the choice in FileName. Execute fills a modal Qt dialog from
 * the object's fields and returns true only when a file was accepted; a cancelled dialog leaves
 * FileName unchanged.
 */
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

#include "toolkit/Dialogs.h"

// While set, it answers in place of the dialog: no window opens, and Execute returns its result.
std::function<bool(TSaveDialog& Dialog)> TSaveDialog::Answerer;

// Tries InitialDir, then the documents folder, then the home folder, passing over a folder that is
// unset or doesn't exist.
String TSaveDialog::OpeningFolder() const {
    QString Folder = QString::fromStdString(InitialDir);
    if (Folder.isEmpty() || !QDir(Folder).exists())
        Folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (Folder.isEmpty() || !QDir(Folder).exists()) Folder = QDir::homePath();
    return Folder.toStdString();
}

bool TSaveDialog::Execute() {
    if (Answerer) return Answerer(*this);
    // Qt's own dialog, the same on every desktop, so that the keyboard reaches it alike.
    QFileDialog Dialog(QApplication::activeWindow(), QString::fromStdString(Title));
    Dialog.setOption(QFileDialog::DontUseNativeDialog);
    Dialog.setAcceptMode(QFileDialog::AcceptSave);
    Dialog.setFileMode(QFileDialog::AnyFile);
    if (!Filter.empty()) Dialog.setNameFilter(QString::fromStdString(Filter));
    if (!DefaultExt.empty()) Dialog.setDefaultSuffix(QString::fromStdString(DefaultExt));
    Dialog.setDirectory(QString::fromStdString(OpeningFolder()));
    if (!FileName.empty()) Dialog.selectFile(QString::fromStdString(FileName));
    if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty()) return false;
    FileName = Dialog.selectedFiles().first().toStdString();
    return true;
}
