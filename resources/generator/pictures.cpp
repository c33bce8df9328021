#include "pictures.h"

#include "core/ui/raised_face.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <array>

namespace {

struct Face {
    const char* name;
    std::array<const char*, 3> captions; // IT, EN, ES
};

constexpr std::array<const char*, 3> kLanguages = {"IT", "EN", "ES"};

const Face kFaces[] = {
    {"Import", {"Importa", "Import", "Importar"}},
    {"Fleet", {"Flotta", "Fleet", "Flota"}},
    {"Close", {"Chiudi", "Close", "Cerrar"}},
    {"Graph", {"Grafici", "Graph", "Gráficos"}},
    {"Trips", {"Viaggi", "Trips", "Viajes"}},
    {"Statistics", {"Statistiche", "Statistics", "Estadísticas"}},
    {"update", {"Aggiorna", "Update", "Actualizar"}},
    {"Insert", {"Inserisci", "Insert", "Insertar"}},
    {"analyze", {"Analizza", "Analyse", "Analizar"}},
};

// A raised grey button with the caption in the middle.
QImage ButtonFace(const QString& caption)
{
    QImage image = RaisedButtonFace(QSize(131, 41));
    QPainter painter(&image);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(15);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, caption);
    return image;
}

// The program's name beside a stylised road and truck.
QImage Logo(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const int unit = height / 6;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 70, 140));
    painter.drawRect(unit, unit * 2, unit * 4, unit * 2);
    painter.drawRect(unit * 5, unit * 3, unit * 2, unit);
    painter.setBrush(QColor(200, 30, 30));
    painter.drawEllipse(QPoint(unit * 2, unit * 4 + unit / 2), unit / 2 + 1, unit / 2 + 1);
    painter.drawEllipse(QPoint(unit * 6, unit * 4 + unit / 2), unit / 2 + 1, unit / 2 + 1);

    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(height / 2);
    font.setBold(true);
    font.setItalic(true);
    painter.setFont(font);
    painter.setPen(QColor(0, 70, 140));
    painter.drawText(QRect(unit * 8, 0, width - unit * 8, height), Qt::AlignVCenter | Qt::AlignLeft,
                     QStringLiteral("Pelmoravin"));
    return image;
}

} // namespace

bool WriteButtonFaces(const QString& imagesFolder)
{
    for (const Face& face : kFaces) {
        for (std::size_t lang = 0; lang < kLanguages.size(); ++lang) {
            const QString path = imagesFolder + QStringLiteral("/button3D_gray_") + QLatin1String(face.name) + u'_' +
                                 QLatin1String(kLanguages[lang]) + QStringLiteral(".bmp");
            if (!ButtonFace(QString::fromUtf8(face.captions[lang])).save(path, "BMP"))
                return false;
        }
    }
    return true;
}

bool WriteLogos(const QString& imagesFolder)
{
    return Logo(229, 54).save(imagesFolder + QStringLiteral("/logo_main.bmp"), "BMP") &&
           Logo(139, 29).save(imagesFolder + QStringLiteral("/logo_import.bmp"), "BMP");
}
