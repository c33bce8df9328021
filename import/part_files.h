#pragma once

#include <QByteArray>
#include <QString>

// The temporary files a copy is written to beside its destination until it is
// whole and checked. Each has a name of its own: ".pelmo-", 16 lowercase
// hexadecimal digits and ".part", 28 bytes whatever the length of the
// destination's name, so any name of a folder can be the destination and a
// leftover is known for one of ours by its name alone.

// A new, empty part file, open for reading and writing; closed when it goes.
class PartFile {
public:
    PartFile() = default;
    ~PartFile();
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    // Creates it in the folder under a name that no entry had: never through
    // a link, a file or anything else found there. False with the system's
    // words why.
    bool Create(const QByteArray& folder, QString* why);
    int Handle() const { return fd_; }
    const QByteArray& Path() const { return path_; }

private:
    int fd_ = -1;
    QByteArray path_;
};

// Removes the part files that a copy cut short left in the folder: the
// regular files under a part file's name, nothing else. How many went.
int RemoveLeftoverParts(const QByteArray& folder);

// The summary's line on the part files removed from the logger folder; empty
// when there were none.
QString RemovedPartsNote(int count);
// The same for the copies of a template cut short, removed from the data folder.
QString RemovedTemplatePartsNote(int count, const QString& dataFolder);
