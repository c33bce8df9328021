#pragma once

#include <QString>

// SQLite opens the database, its journal and the folder it syncs with a plain
// open(2): a FIFO put in place of one of them would block it, deaf to the
// signals that end the program, and a device would be written to. Once this
// is installed, every file SQLite opens goes through OpenRegularFile
// (core/regular_file.h). Called before the first connection opens; later
// calls do nothing.
void OpenOnlyRegularDatabaseFiles();

// Why the last open that SQLite asked for on this thread failed, naming the
// file ("…/AB123CD_ 2013.mdb-journal: non è un file regolare"); empty when it
// succeeded, or when none was asked for since ForgetDatabaseFileFailure.
// SQLite itself only says "unable to open database file".
QString LastDatabaseFileFailure();
// Called as a connection opens: a failure of an earlier one must not be
// taken for the reason of a later error that opened no file (SQLite refuses
// a path longer than it takes without opening anything).
void ForgetDatabaseFileFailure();
