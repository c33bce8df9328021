/*
 * Shows the two database failure boxes, built from fixed Italian texts and the given details.
 */
#include "db_messages.h"

#include "core/message_box.h"

void ShowDatabaseError(const DbError& error)
{
    ShowMessage(QStringLiteral("Errore Database, comunicare Err: ") + error.description);
}

void ShowCannotOpenDatabase(const QString& path, const QString& reason)
{
    ShowMessage(QStringLiteral("Impossibile aprire il database ") + path + QStringLiteral(": ") + reason,
                MsgIcon::Exclamation);
}
