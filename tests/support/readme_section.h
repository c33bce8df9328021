#pragma once

#include <QString>
#include <QStringList>

// A section of the README, from its heading line to the next heading, as a
// newcomer reads it and as bash runs its lines.
struct ReadmeSection {
    QString prose;      // the text outside the indented blocks, each line break read as a blank
    QStringList blocks; // each indented block as bash reads a script: its lines without the indent
};

// The section whose heading line is `heading` ("## Try it"); empty when the
// README has none.
ReadmeSection ReadReadmeSection(const QString& heading);
