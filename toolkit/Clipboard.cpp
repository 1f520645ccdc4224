/*
 * Moves text between the program and the desktop clipboard, converting between String and Qt's
 * QString.
 */
#include <QClipboard>
#include <QGuiApplication>

#include "toolkit/Clipbrd.h"

void SetClipboardText(const String& Text) { QGuiApplication::clipboard()->setText(QString::fromStdString(Text)); }

String ClipboardText() { return QGuiApplication::clipboard()->text().toStdString(); }
