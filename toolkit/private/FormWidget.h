#pragma once
// The top-level Qt window behind a TForm: a menu bar on top and the client area below.

#include <QBasicTimer>
#include <QPointer>
#include <QWidget>

class TForm;

class TFormWidget : public QWidget {
public:
    explicit TFormWidget(TForm* Form);
    void Detach() { FForm = nullptr; }
    TForm* Form() const { return FForm; }
    QWidget* Client() const { return FClient; }
    void SetBar(QWidget* Bar);
    int BarHeight() const;
    void LayoutChildren();
    void WatchFrameLeave();

protected:
    bool event(QEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void moveEvent(QMoveEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void timerEvent(QTimerEvent* Event) override;

private:
    TForm* FForm;
    QWidget* FClient;
    QPointer<QWidget> FBar;
    QBasicTimer FFrameWatch;
};
