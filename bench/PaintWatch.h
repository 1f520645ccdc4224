#pragma once
// Notes whether the widget it watches has been painted.

#include <QEvent>
#include <QObject>

class TPaintWatch : public QObject {
public:
    bool Painted = false;
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::Paint) Painted = true;
        return QObject::eventFilter(Watched, Event);
    }
};
