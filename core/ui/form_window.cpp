#include "form_window.h"

#include "controls.h"

#include <QCloseEvent>
#include <QMenuBar>

namespace {

QList<FormWindow*>& AllWindows()
{
    static QList<FormWindow*> windows;
    return windows;
}

} // namespace

FormWindow::FormWindow() { AllWindows().append(this); }

FormWindow::~FormWindow() { AllWindows().removeOne(this); }

void FormWindow::Load()
{
    if (loaded_)
        return;
    surface_ = new QWidget(this);
    setCentralWidget(surface_);
    CreateControls(surface_);
    if (designSize_.isValid()) {
        const int menuHeight = menuBar()->actions().isEmpty() ? 0 : menuBar()->sizeHint().height();
        resize(designSize_.width(), designSize_.height() + menuHeight);
    }
    // Loaded before Form_Load runs, so what Form_Load calls can reach the
    // controls without loading the window a second time.
    loaded_ = true;
    Form_Load();
}

void FormWindow::SetDesignSize(int widthTwips, int heightTwips)
{
    designSize_ = QSize(TwipsToPixels(widthTwips), TwipsToPixels(heightTwips));
}

void FormWindow::Show()
{
    Load();
    show();
    raise();
    activateWindow();
}

bool FormWindow::Unload()
{
    if (!loaded_)
        return true;
    close();
    return !loaded_;
}

void FormWindow::closeEvent(QCloseEvent* event)
{
    if (!loaded_) {
        event->accept();
        return;
    }
    if (!CanUnload()) {
        event->ignore();
        return;
    }
    Form_Unload();
    DestroyControls();
    event->accept();
}

void FormWindow::DestroyControls()
{
    loaded_ = false;
    // The close may come from one of these controls' own handlers (a Close
    // button), so they are detached at once and deleted once that handler is
    // done.
    if (QWidget* surface = takeCentralWidget()) {
        surface->hide();
        surface->deleteLater();
    }
    // Replacing the menu bar detaches the old one and deletes it later; the
    // next load gets a fresh one.
    setMenuBar(nullptr);
    hide();
}

QList<FormWindow*> FormWindow::LoadedWindows()
{
    QList<FormWindow*> loaded;
    for (FormWindow* window : AllWindows()) {
        if (window->loaded_)
            loaded.append(window);
    }
    return loaded;
}

void FormWindow::DestroyAll()
{
    const QList<FormWindow*> windows = AllWindows();
    for (FormWindow* window : windows)
        delete window;
}
