#pragma once

#include <QString>

// The empty databases of the application folder's DB: the three log-database
// templates (one schema, three names, one per TipoDB) and the registry
// "Anagrafica97.mdb", each made from its schema file. Files there already are
// replaced. False, after a line on stderr, when one cannot be written.
bool WriteDatabases(const QString& dbFolder, const QString& schemaFolder);
