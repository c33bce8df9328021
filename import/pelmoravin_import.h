#pragma once

#include "file_system_lists.h"
#include "import_run.h"

#include "core/ui/form_window.h"

#include <QString>

#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class WindowPrints;

// The import window: the logger's files are picked from a drive and folder,
// moved into a new archive folder of the chosen vehicle and imported into its
// database for the year.
class PelmoravinImport : public FormWindow, private ImportProgress {
    Q_OBJECT
public:
    PelmoravinImport();

    void Cmd_Import_Click();
    // Moves every file of the file list into the folder; the names that
    // reached it are the ones Import_Log reads.
    void Movement_file(const QString& folder);
    void Import_Log();
    void Drive1_Change();
    void Dir_Change();
    void cmd_md_Click();

    QComboBox* Drive1 = nullptr;
    FolderList* Dir = nullptr;
    FileList* File = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* Cmb_Targa = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* Cmd_Import = nullptr;
    QListWidget* Lst_File = nullptr;
    QGroupBox* FrmReport = nullptr;
    QLabel* Lbl_Nfile = nullptr;
    QLabel* Lbl_NViaggi = nullptr;
    QLabel* Lbl_TempoImportato = nullptr;
    QLabel* Lbl_Errstr = nullptr;
    QLabel* Lbl_Stato = nullptr; // what a running import is doing when its bars alone cannot tell
    QProgressBar* Prb_running = nullptr;
    QProgressBar* Prb_Import = nullptr;
    QPushButton* Cmd_Close = nullptr;
    QLabel* Picture2 = nullptr;
    QPushButton* cmd_md = nullptr;
    QPushButton* Cmd_importriga = nullptr;
    QPushButton* Cmd_TryMovement = nullptr;
    WindowPrints* Prints = nullptr;

    // Set by each import.
    QString ImportFolderName;
    QString ImportFolder;
    QString LogDbName;
    QString DataFolder;
    QString LogDbPath;
    double ErrorLineCount = 0;
    QString FileListEntry;

protected:
    void CreateControls(QWidget* surface) override;
    void Form_Load() override;
    bool CanUnload() override;

private:
    void CreateLists(QWidget* surface);
    void CreateReport(QWidget* surface);
    void FillDrives();
    void SelectDriveOf(const QByteArray& path);
    void FolderChosen(const QByteArray& path);
    // False, after telling the user, when no folder may be made for the plate.
    bool PlateUsable(const QString& plate);
    void ShowTotals(const ImportResult& result);
    void ShowMoving(int file, int fileCount);
    // The bars of a run of fileCount files, at its start.
    void ShowRunBars(int fileCount);
    void EndWait();

    void RunStarted(int fileCount) override;
    void FileStarted(int index) override;
    void Yield(int activity) override;
    void FileDone(const QString& listLine) override;
    void Waiting(std::chrono::milliseconds waited) override;
    void DatabaseClosed() override;

    bool running_ = false;
    bool waitShown_ = false;
    std::vector<FileName> movedFiles_;
    std::vector<OddLoggerEntry> oddEntries_; // of the logger folder at the last import, left in place
    int removedParts_ = 0; // part files of a cut move removed from the logger folder at the last import
};
