#include "program_font.h"

#include <QApplication>
#include <QFont>

void UseProgramFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(8.25);
    QApplication::setFont(font);
}
