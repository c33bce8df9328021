#include "open_file_dialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

OpenFileHook& Hook()
{
    static OpenFileHook hook;
    return hook;
}

} // namespace

QString ShowOpenFileDialog(QWidget* parent, const QString& startFolder, const QString& fileName)
{
    if (Hook())
        return Hook()({startFolder, fileName});
    QFileDialog dialog(parent, QString(), startFolder);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (!fileName.isEmpty())
        dialog.selectFile(QFileInfo(fileName).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void SetOpenFileHook(OpenFileHook hook) { Hook() = std::move(hook); }
