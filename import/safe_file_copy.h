#pragma once

#include "core/file_name.h"

#include <QString>

#include <functional>
#include <vector>

// Copies a file so that the destination, once it has its name, is whole: the
// bytes go to a new part file beside it (part_files.h), are compared with the
// source, size and content, and flushed to disk; only then does the copy take
// its name. An existing destination is never replaced, and nothing found in
// the folder is written through. On failure nothing is left behind and the
// reason is given.
bool CopyFileDurably(const QString& from, const QString& to, QString* reason);

struct FileMoveFailure {
    QString name;
    QString reason;
    bool copied = false; // the copy is whole in the destination; the source could not be deleted
    bool gone = false;   // not copied: the source was no longer in its folder
};

struct FileMoveReport {
    std::vector<FileName> arrived; // names whose copy is whole in the destination, in the order given
    std::vector<FileMoveFailure> failures;
};

// Moves the named files of one folder into another, by the bytes of their
// names: each is copied as CopyFileDurably does, but the copies are flushed to
// disk a batch at a time, then take their names, and only then are their
// sources deleted (a source changed since its copy is kept). A file that
// cannot be copied stays where it was and the others still move. beforeEach
// runs before every file. The folder moved from is named by its bytes: a
// logger's folder may have a name that is not valid UTF-8.
FileMoveReport MoveFilesSafely(const QByteArray& fromFolder, const std::vector<FileName>& names,
                               const QString& toFolder, const std::function<void()>& beforeEach = {});

// One message for every failure of a move; empty when there was none.
QString FileMoveFailuresText(const FileMoveReport& report, const QString& fromFolder, const QString& toFolder);
