#include <QApplication>
#include <QFileDialog>

#include "toolkit/Dialogs.h"

std::function<bool(TSaveDialog& Dialog)> TSaveDialog::Answerer;

bool TSaveDialog::Execute() {
    if (Answerer) return Answerer(*this);
    // Qt's own dialog, the same on every desktop, so that the keyboard reaches it alike.
    QFileDialog Dialog(QApplication::activeWindow(), QString::fromStdString(Title));
    Dialog.setOption(QFileDialog::DontUseNativeDialog);
    Dialog.setAcceptMode(QFileDialog::AcceptSave);
    Dialog.setFileMode(QFileDialog::AnyFile);
    if (!Filter.empty()) Dialog.setNameFilter(QString::fromStdString(Filter));
    if (!DefaultExt.empty()) Dialog.setDefaultSuffix(QString::fromStdString(DefaultExt));
    if (!FileName.empty()) Dialog.selectFile(QString::fromStdString(FileName));
    if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty()) return false;
    FileName = Dialog.selectedFiles().first().toStdString();
    return true;
}
