#pragma once

#include "form_window.h"

#include <functional>

class QAction;
class QGroupBox;
class QLabel;
class QPushButton;

// The start-up window and launcher of the program.
class PelmoravinMain : public FormWindow {
    Q_OBJECT
public:
    // The windows its buttons open live in other subsystems; the application
    // wires them here. A button without a launcher does nothing.
    enum class Launcher { Import, Fleet, Trips, Statistics, Graph };
    static void SetLauncher(Launcher which, std::function<void()> open);

    static QString Caption();
    static QString AboutText();
    static QString WebAddress();

    // The six button faces of the current language, in their loading order.
    void LoadButtonFaces();
    // Unloads every other loaded window, hidden ones included.
    void UnloadOtherForms();

    void Mnu_About_Pelmoravin_Click();
    void Mnu_opzioni_Click();

    QPushButton* Cmd_scrivirec = nullptr;
    QPushButton* Cmd_Anagrafica = nullptr;
    QGroupBox* Frame1 = nullptr;
    QPushButton* Cmd_Trips = nullptr;
    QPushButton* Cmd_Statistics = nullptr;
    QPushButton* Cmd_Grafici = nullptr;
    QLabel* Picture2 = nullptr;
    QPushButton* Cmd_Esci = nullptr;
    QAction* Mnu_opzioni = nullptr;
    QAction* Mnu_About_Pelmoravin = nullptr;

protected:
    void CreateControls(QWidget* surface) override;
    void Form_Load() override;
    void Form_Unload() override;
    bool CanUnload() override;
};
