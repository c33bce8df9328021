#pragma once

#include "db_error.h"

#include <QString>

// The boxes that tell the user of a database failure.

// "Errore Database, comunicare Err: " and the description; no icon.
void ShowDatabaseError(const DbError& error);
// A database that cannot be opened or lacks the table the program reads.
void ShowCannotOpenDatabase(const QString& path, const QString& reason);
