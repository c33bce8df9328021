#include "up_down_arrows.h"

#include <QToolButton>

namespace {

QToolButton* AddArrow(QWidget* parent, const char* name, Qt::ArrowType arrow)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

UpDownArrows::UpDownArrows(QWidget* parent)
    : QWidget(parent), up_(AddArrow(this, "Up", Qt::UpArrow)), down_(AddArrow(this, "Down", Qt::DownArrow))
{
    connect(up_, &QToolButton::clicked, this, &UpDownArrows::UpClick);
    connect(down_, &QToolButton::clicked, this, &UpDownArrows::DownClick);
}

void UpDownArrows::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int upper = height() / 2;
    up_->setGeometry(0, 0, width(), upper);
    down_->setGeometry(0, upper, width(), height() - upper);
}
