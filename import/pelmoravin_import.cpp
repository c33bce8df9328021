#include "pelmoravin_import.h"

#include "archive_folder.h"
#include "file_system_lists.h"
#include "part_files.h"
#include "safe_file_copy.h"
#include "window_prints.h"

#include "core/app_folder.h"
#include "core/ui/busy_guard.h"
#include "core/ui/controls.h"
#include "core/conversions.h"
#include "core/file_utils.h"
#include "core/language.h"
#include "core/ui/window_language.h"
#include "core/store/log_table.h"
#include "core/message_box.h"
#include "core/settings.h"
#include "core/ui/plate_lists.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>

#include <utility>

namespace {

const QString kNoticeTitle = QStringLiteral("Avviso");
const QColor kGreyText = WinColor(0x00C0C0C0);
// The move shows its progress and serves the window as often as the run does.
constexpr qint64 kMoveYieldMs = 20;
// The activity that ImportProgress::Yield gives.
constexpr int kActivityMax = 100;

// The window's captions wrap within their place and take their language text by tag.
QLabel* AddWrappedLabel(QWidget* parent, const char* name, const QString& text, const QString& tag, int left, int top,
                        int width, int height)
{
    auto* label = AddLabel(parent, name, TwipsRect(left, top, width, height), text, Qt::white);
    label->setWordWrap(true);
    SetTag(label, tag);
    return label;
}

QProgressBar* AddWideProgressBar(QWidget* parent, const char* name, int top)
{
    auto* bar = AddProgressBar(parent, name, TwipsRect(120, top, 8655, 255));
    bar->setTextVisible(false);
    return bar;
}

QString PlatformError(int number, const QString& description)
{
    return QStringLiteral("Error: ") + PlainNumberText(number) + QStringLiteral(": ") + description;
}

} // namespace

PelmoravinImport::PelmoravinImport() { setWindowTitle(QStringLiteral("Pelmoravin - Import")); }

void PelmoravinImport::CreateControls(QWidget* surface)
{
    SetBackground(surface, WinColor(kDarkGrey));
    SetDesignSize(8910, 8595);
    Prints = new WindowPrints(surface);
    SetTextColour(Prints, Qt::white);

    CreateLists(surface);

    Picture2 = AddControl<QLabel>(surface, "Picture2", 6480, 120, 2085, 435);
    Picture2->setPixmap(QPixmap(AppPath(QStringLiteral("images/logo_import.bmp"))));
    Label1 = AddWrappedLabel(surface, "Label1", QStringLiteral("2 - Selezione mezzo"), QStringLiteral("2002"), 6480,
                             780, 2295, 255);
    Cmb_Targa = AddControl<QComboBox>(surface, "Cmb_Targa", 6480, 1080, 2295, 315);
    SetUpPlateList(Cmb_Targa, kNothingChosen);
    Label4 = AddWrappedLabel(surface, "Label4", QStringLiteral("3 - Avviare Importazione"), QStringLiteral("2003"),
                             6480, 1620, 2295, 255);
    Cmd_Import = AddPictureButton(surface, "Cmd_Import", 6480, 1920, 1965, 615);
    Lbl_Stato = AddLabel(surface, "Lbl_Stato", TwipsRect(6480, 2640, 2295, 1095), QString(), Qt::white);
    Lbl_Stato->setWordWrap(true);

    Prb_running = AddWideProgressBar(surface, "Prb_running", 3840);
    Prb_Import = AddWideProgressBar(surface, "Prb_Import", 4200);
    Prb_Import->hide();

    Lst_File = AddControl<QListWidget>(surface, "Lst_File", 120, 4560, 5055, 3855);
    // Every line is one line of text. Without this the list measures all its
    // lines again at each one added, which grows with the square of the files.
    Lst_File->setUniformItemSizes(true);
    CreateReport(surface);
    Cmd_Close = AddPictureButton(surface, "Cmd_Close", 6810, 7560, 1965, 615);

    // Beyond the window's width: they show when it is widened.
    cmd_md = AddButton(surface, "cmd_md", TwipsRect(9060, 480, 1455, 375), QStringLiteral("MD"));
    Cmd_importriga =
        AddButton(surface, "Cmd_importriga", TwipsRect(9060, 960, 1455, 375), QStringLiteral("Import_Riga"));
    Cmd_TryMovement =
        AddButton(surface, "Cmd_TryMovement", TwipsRect(9060, 1440, 1455, 375), QStringLiteral("Try movement"));

    connect(Cmd_Import, &QPushButton::clicked, this, [this] { Cmd_Import_Click(); });
    connect(Cmd_Close, &QPushButton::clicked, this, [this] { Cmd_Close_Click(); });
    connect(cmd_md, &QPushButton::clicked, this, [this] { cmd_md_Click(); });
}

void PelmoravinImport::CreateLists(QWidget* surface)
{
    Label3 = AddWrappedLabel(surface, "Label3", QStringLiteral("1 - Selezione chiave"), QStringLiteral("2000"), 120,
                             480, 3615, 255);
    Drive1 = AddControl<QComboBox>(surface, "Drive1", 120, 780, 3615, 315);
    Dir = AddControl<FolderList>(surface, "Dir", 120, 1140, 3615, 2535);
    Label2 = AddWrappedLabel(surface, "Label2", QStringLiteral("Lista  File presenti"), QStringLiteral("2001"), 3855,
                             480, 2415, 255);
    SetTextColour(Label2, kGreyText);
    File = AddControl<FileList>(surface, "File", 3855, 780, 2415, 2895);

    FillDrives();
    connect(Drive1, &QComboBox::activated, this, [this] { Drive1_Change(); });
    connect(Dir, &FolderList::PathChanged, this, [this] { Dir_Change(); });
    connect(Dir, &FolderList::FolderChosen, this, [this](const QByteArray& path) { FolderChosen(path); });
    Dir->SetPath(QDir::currentPath());
    SelectDriveOf(Dir->Path());
}

void PelmoravinImport::CreateReport(QWidget* surface)
{
    FrmReport = AddFrame(surface, "FrmReport", TwipsRect(5295, 4560, 3480, 2775), QStringLiteral("Report"), Qt::white);
    Lbl_Nfile = AddWrappedLabel(FrmReport, "Lbl_Nfile", QStringLiteral("N° File importati"), QStringLiteral("2007"),
                                120, 360, 3240, 495);
    Lbl_NViaggi = AddWrappedLabel(FrmReport, "Lbl_NViaggi", QStringLiteral("N° Viaggi identificato;"),
                           QStringLiteral("2008"), 120, 960, 3240, 495);
    Lbl_TempoImportato =
        AddWrappedLabel(FrmReport, "Lbl_TempoImportato", QStringLiteral("Tempo registrazioni  importato"),
                        QStringLiteral("2009"), 120, 1560, 3240, 495);
    Lbl_Errstr = AddWrappedLabel(FrmReport, "Lbl_Errstr", QStringLiteral("Errori in elaborazione stringhe"),
                          QStringLiteral("2010"), 120, 2160, 3240, 495);
}

void PelmoravinImport::Form_Load()
{
    ApplyCurrentLanguage(this);
    LoadButtonFace(Cmd_Close, QStringLiteral("Close"));
    LoadButtonFace(Cmd_Import, QStringLiteral("Import"));
    Funzioni::LoadImportVehicleList();
}

bool PelmoravinImport::CanUnload() { return !(running_ && RefuseWhileBusy()); }

void PelmoravinImport::FillDrives()
{
    for (const MountedDrive& drive : MountedDrives()) {
        const QString root = PathText(drive.root);
        const QString text =
            drive.label.isEmpty() ? root : root + QStringLiteral(" [") + FileNameText(drive.label) + u']';
        Drive1->addItem(text, drive.root);
    }
}

void PelmoravinImport::SelectDriveOf(const QByteArray& path)
{
    const QString root = DriveOf(path);
    int index = Drive1->findData(root);
    if (index < 0) {
        Drive1->addItem(PathText(root), root);
        index = Drive1->count() - 1;
    }
    const QSignalBlocker quiet(Drive1);
    Drive1->setCurrentIndex(index);
}

void PelmoravinImport::Drive1_Change()
{
    if (running_) {
        RefuseWhileBusy();
        SelectDriveOf(Dir->Path());
        return;
    }
    const QString root = Drive1->currentData().toString();
    for (;;) {
        int number = 0;
        QString description;
        if (Dir->SetPath(root, &number, &description))
            return;
        if (ShowMessage(PlatformError(number, description), MsgIcon::Exclamation, MsgButtons::OkCancel,
                        QStringLiteral("No Data")) == MsgResult::Cancel) {
            SelectDriveOf(Dir->Path());
            return;
        }
    }
}

void PelmoravinImport::Dir_Change() { File->SetPath(Dir->Path()); }

void PelmoravinImport::FolderChosen(const QByteArray& path)
{
    if (running_) {
        RefuseWhileBusy();
        return;
    }
    int number = 0;
    QString description;
    if (!Dir->SetPath(path, &number, &description))
        ShowMessage(PlatformError(number, description), MsgIcon::Exclamation, MsgButtons::Ok, kNoticeTitle);
}

bool PelmoravinImport::PlateUsable(const QString& plate)
{
    const QString problem = ArchiveTargetProblem(AppPath(QStringLiteral("DATA")), plate);
    if (problem.isEmpty())
        return true;
    ShowMessage(problem, MsgIcon::Critical, MsgButtons::Ok, kNoticeTitle);
    return false;
}

void PelmoravinImport::Cmd_Import_Click()
{
    if (RefuseWhileBusy())
        return;
    const QString plate = Cmb_Targa->currentText();
    if (plate == kNothingChosen) {
        ShowMessage(LanguageText(2004), MsgIcon::Critical, MsgButtons::Ok, kNoticeTitle);
        return;
    }
    if (!PlateUsable(plate))
        return;

    const BusyScope busy;
    running_ = true;
    const auto done = qScopeGuard([this] { running_ = false; });

    DataFolder = AppPath(QStringLiteral("DATA/"));
    QString reason;
    const auto folder = CreateArchiveFolder(DataFolder, plate, &DateTime::Now, &reason);
    if (!folder) {
        ShowMessage(QStringLiteral("Impossibile creare la cartella di archivio:\r\n") + reason +
                        QStringLiteral("\r\nNessun file è stato spostato."),
                    MsgIcon::Critical, MsgButtons::Ok, kNoticeTitle);
        return;
    }
    ImportFolder = *folder;
    ImportFolderName = QFileInfo(ImportFolder).fileName();
    LogDbName = LogDatabaseName(plate, DateTime::Now().Year());
    Movement_file(ImportFolder);
    Import_Log();
}

void PelmoravinImport::Movement_file(const QString& folder)
{
    movedFiles_.clear();
    oddEntries_ = File->OddEntries();
    const QByteArray from = Dir->Path();
    // An archive folder imported again may hold the part files of a move cut
    // short: copies whose sources were never deleted, so nothing is lost.
    removedParts_ = RemoveLeftoverParts(from);
    const std::vector<FileName> names = File->Files();
    if (names.empty()) {
        ShowMessage(LanguageText(2005), MsgIcon::Information, MsgButtons::Ok, kNoticeTitle);
        return;
    }
    const int fileCount = static_cast<int>(names.size());
    int file = 0;
    QElapsedTimer sinceShown; // not started: the first file shows at once
    const FileMoveReport report = MoveFilesSafely(from, names, folder, [&] {
        ++file;
        if (sinceShown.isValid() && sinceShown.elapsed() < kMoveYieldMs)
            return;
        ShowMoving(file, fileCount);
        QCoreApplication::processEvents();
        sinceShown.start();
    });
    Lbl_Stato->clear();
    movedFiles_ = report.arrived;
    const QString failures = FileMoveFailuresText(report, FileNameText(from), PathText(folder));
    if (!failures.isEmpty())
        ShowMessage(failures, MsgIcon::Exclamation, MsgButtons::Ok, kNoticeTitle);
}

void PelmoravinImport::Import_Log()
{
    // Before the database opens, where another program's lock may hold the
    // run up: the window shows the run under way while it waits.
    ShowRunBars(static_cast<int>(movedFiles_.size()));
    // Nothing re-points the lists while the run goes on: listing the archive
    // folder once serves every file.
    if (!movedFiles_.empty())
        Dir->SetPath(ImportFolder);
    const ImportJob job{DataFolder,       LogDbName,       ImportFolder,
                        movedFiles_,      Funzioni::TipoDB, DateTime::Now(),
                        OddLoggerEntriesText(oddEntries_), RemovedPartsNote(removedParts_)};
    const ImportResult result = RunImport(job, *this);
    EndWait();
    LogDbPath = result.logDbPath;
    ErrorLineCount = result.totals.errorLines;
    FileListEntry = result.fileListEntry;
    Prb_Import->hide();
    Prb_running->hide();
    if (result.completed) {
        ShowTotals(result);
        Prints->Print(DateTimeText(DateTime::Now()));
    }
}

void PelmoravinImport::ShowTotals(const ImportResult& result)
{
    const ImportTotals& totals = result.totals;
    Lbl_Nfile->setText(FilesStatusCaption(totals, result.advice.isEmpty() ? QString() : ImportFolderName));
    Lbl_Nfile->setToolTip(result.advice);
    Lbl_NViaggi->setText(TripsCaption(totals.trips));
    Lbl_TempoImportato->setText(ImportedTimeCaption(totals.records));
    Lbl_Errstr->setText(ErrorsCaption(totals.errorLines));
}

void PelmoravinImport::cmd_md_Click()
{
    const QString plate = Cmb_Targa->currentText();
    if (plate == kNothingChosen) {
        ShowMessage(QStringLiteral("Attenzione, selezionare un mezzo"), MsgIcon::None, MsgButtons::Ok, kNoticeTitle);
        return;
    }
    if (!PlateUsable(plate))
        return;
    const QString folder = AppPath(QStringLiteral("DATA/") + LogDatabaseName(plate, DateTime::Now().Year()));
    if (!IsDirectory(folder) && !QDir().mkdir(folder))
        ShowMessage(QStringLiteral("Impossibile creare la cartella ") + PathText(folder) + u'.', MsgIcon::Critical,
                    MsgButtons::Ok, kNoticeTitle);
}

void PelmoravinImport::ShowMoving(int file, int fileCount)
{
    Prb_running->setRange(0, fileCount);
    Prb_running->setValue(file);
    Prb_running->show();
    Lbl_Stato->setText(QStringLiteral("Spostamento file: ") + PlainNumberText(file) + QStringLiteral(" / ") +
                       PlainNumberText(fileCount));
}

void PelmoravinImport::ShowRunBars(int fileCount)
{
    Prb_Import->setRange(0, fileCount + 1);
    Prb_Import->setValue(0);
    Prb_Import->show();
    Prb_running->setRange(0, kActivityMax);
    Prb_running->setValue(0);
    Prb_running->show();
}

void PelmoravinImport::RunStarted(int fileCount)
{
    EndWait();
    ShowRunBars(fileCount);
    Prints->Print(DateTimeText(DateTime::Now()));
}

void PelmoravinImport::FileStarted(int index)
{
    EndWait();
    Prb_Import->setValue(index + 1);
}

void PelmoravinImport::Yield(int activity)
{
    EndWait();
    Prb_running->setValue(activity);
    QCoreApplication::processEvents();
}

void PelmoravinImport::FileDone(const QString& listLine)
{
    EndWait();
    Lst_File->addItem(listLine);
}

// The bars stay as they were; the busy guard refuses whatever would touch the
// log table meanwhile.
void PelmoravinImport::Waiting(std::chrono::milliseconds waited)
{
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(waited).count();
    const QString text = QStringLiteral("In attesa del database ") + LogDbName +
                         QStringLiteral(".mdb, in uso da un altro programma: ") + PlainNumberText(int64_t{seconds}) +
                         QStringLiteral(" s");
    // Called every few milliseconds; the text changes once a second.
    if (Lbl_Stato->text() != text)
        Lbl_Stato->setText(text);
    waitShown_ = true;
    QCoreApplication::processEvents();
}

void PelmoravinImport::DatabaseClosed() { EndWait(); }

void PelmoravinImport::EndWait()
{
    if (std::exchange(waitShown_, false))
        Lbl_Stato->clear();
}
