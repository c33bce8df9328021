#include "support/readme_section.h"

#include <QFile>

ReadmeSection ReadReadmeSection(const QString& heading)
{
    ReadmeSection section;
    QFile readme(QStringLiteral(PELMO_SOURCE_DIR "/README.md"));
    if (!readme.open(QIODevice::ReadOnly))
        return section;
    bool inside = false;
    QStringList block;
    const auto endBlock = [&] {
        if (!block.isEmpty())
            section.blocks << block.join(u'\n');
        block.clear();
    };
    for (const QString& line : QString::fromUtf8(readme.readAll()).split(u'\n')) {
        if (line.startsWith(u'#')) {
            endBlock();
            inside = line == heading;
        } else if (inside && line.startsWith(QStringLiteral("    "))) {
            block << line.mid(4);
        } else if (inside) {
            endBlock();
            section.prose += line + u' ';
        }
    }
    endBlock();
    return section;
}
