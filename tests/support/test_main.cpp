#include "app/wiring/window_wiring.h"
#include "core/ui/form_window.h"
#include "core/ui/program_font.h"
#include "printing/print_device.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Test discovery runs this binary without the test environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    UseProgramFont();
    WireWindows();
    // Reports go to PDF files in the test's folder, never to paper.
    AllowSystemPrinter(false);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    FormWindow::DestroyAll();
    return result;
}
