#pragma once
// The top-level Qt window behind a TForm: a menu bar on top and the client area below.

#include <QBasicTimer>
#include <QPointer>
#include <QScrollBar>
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
    int BarWidth() const;
    void LayoutChildren();
    // The client area never lays its controls out smaller than this: a window made smaller
    // (to fit the screen) scrolls its client area instead.
    void SetClientMinimum(QSize Size);
    QSize ClientMinimum() const { return FClientMinimum; }
    void WatchFrameLeave();

protected:
    bool event(QEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void moveEvent(QMoveEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void timerEvent(QTimerEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;

private:
    TForm* FForm;
    QWidget* FClient;
    QPointer<QWidget> FBar;
    QBasicTimer FFrameWatch;
    QSize FClientMinimum{0, 0};
    // Made when first needed; shown only while the client area is larger than the window.
    QScrollBar* FScroll[2] = {nullptr, nullptr};
    QScrollBar* ScrollBar(Qt::Orientation Direction);
    void ScrollClient();
};
