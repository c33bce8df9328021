#pragma once

#include <QStringList>
#include <QWidget>

// Text printed onto a window's own surface, one line below the other from the
// top left corner, beneath the window's controls.
class WindowPrints : public QWidget {
public:
    explicit WindowPrints(QWidget* surface);

    void Print(const QString& line);
    const QStringList& Lines() const { return lines_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList lines_;
};
