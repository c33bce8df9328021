#pragma once

#include <QImage>
#include <QWidget>

// The screen picture Img_CRT and what the program draws over it. The drawing
// goes to a canvas that holds the picture, so a repaint by the system shows
// it again instead of losing it; refreshing puts the bare picture back.
class CrtScreen : public QWidget {
    Q_OBJECT
public:
    explicit CrtScreen(QWidget* parent = nullptr);

    // The picture again, over everything drawn.
    void Refresh();
    // What is shown: the picture with the drawing on it. Draw on it, then
    // call update().
    QImage& Canvas() { return canvas_; }
    const QImage& Canvas() const { return canvas_; }

signals:
    // px: the pointer's position in pixels from the picture's left edge.
    void MouseDown(Qt::MouseButton button, double px);
    void MouseMove(Qt::MouseButtons buttons, double px);
    void MouseUp(Qt::MouseButton button, double px);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage picture_;
    QImage canvas_;
};
