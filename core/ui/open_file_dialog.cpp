#include "open_file_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>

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
    // The program writes only in its application folder. Qt's own dialog
    // keeps its history in the user's settings file in the home folder when
    // it closes, so those settings are pointed where no file can be made: a
    // path below /dev/null is never a folder. A desktop's native dialog would
    // note the file among the user's recent ones as well.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
    QFileDialog dialog(parent, QString(), startFolder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (!fileName.isEmpty())
        dialog.selectFile(QFileInfo(fileName).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void SetOpenFileHook(OpenFileHook hook) { Hook() = std::move(hook); }
