#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/stat.h>
#include <sys/types.h>

// Opening a file that someone replaced by a FIFO or a device would wait until
// another process writes to it, and no signal would end the program
// meanwhile: every file the program reads is opened without blocking and
// refused unless it is a regular file (links followed).

inline const QString kNotARegularFile = QStringLiteral("non è un file regolare");

// open(2) with O_NONBLOCK added while the file is checked, and cleared once it
// is known to be a regular file (or, with folderToo, a folder). -1 on failure,
// with errno set and the reason in words in `why`. The file's state, as the
// check read it, goes to `state` when given.
int OpenRegularFile(const char* path, int flags, mode_t mode, QString* why, bool folderToo = false,
                    struct stat* state = nullptr);

// The same into a QFile, by the path's bytes (QFile opens only the names it
// can encode). False with the reason in words.
bool OpenRegularFile(const QByteArray& path, QIODevice::OpenMode mode, QFile& file, QString* why,
                     struct stat* state = nullptr);
