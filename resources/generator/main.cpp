// Builds the generated part of the application folder: pictures and empty
// databases. Usage: pelmo_resgen <application folder>
#include "databases.h"
#include "pictures.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    // Without a display the offscreen platform is used, while a platform already set in the
    // environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: pelmo_resgen <application folder>\n");
        // Exit code 2 means wrong usage, and 1 means a failed write.
        return 2;
    }
    const QString appFolder = QString::fromLocal8Bit(argv[1]);
    const QString images = appFolder + QStringLiteral("/images");
    if (!QDir().mkpath(images) || !WriteButtonFaces(images) || !WriteLogos(images)) {
        std::fprintf(stderr, "pelmo_resgen: cannot write the pictures into %s\n", qPrintable(images));
        return 1;
    }
    const QString db = appFolder + QStringLiteral("/DB");
    // WriteDatabases prints its own message, so none is added here.
    if (!QDir().mkpath(db) || !WriteDatabases(db, QStringLiteral(PELMO_SCHEMA_DIR)))
        return 1;
    return 0;
}
