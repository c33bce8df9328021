#pragma once

#include <QList>
#include <QMainWindow>
#include <QPointer>

// A window of the program. Each window class has one process-wide instance,
// reached through Form<W>() and created on first use. Loading builds the
// controls and runs Form_Load; unloading (closing) runs Form_Unload and
// destroys the controls, while the members that hold the window's own
// variables keep their values until the next load.
class FormWindow : public QMainWindow {
    Q_OBJECT
public:
    FormWindow();
    ~FormWindow() override;

    bool IsLoaded() const { return loaded_; }
    // Builds the controls and runs Form_Load, unless loaded already.
    void Load();
    // Loads when needed, then shows the window modeless and brings it forward.
    void Show();
    // Closes the window as its close box does; false when the window refused.
    bool Unload();
    // The close button of every window: closes it as its close box does.
    void Cmd_Close_Click() { Unload(); }

    // The windows of the process that are loaded, hidden ones included.
    static QList<FormWindow*> LoadedWindows();
    // Destroys every window object (the process-wide instances start afresh).
    static void DestroyAll();

protected:
    // Creates the controls on a fresh surface; called by every load.
    virtual void CreateControls(QWidget* surface) = 0;
    virtual void Form_Load() {}
    virtual void Form_Unload() {}
    // False keeps the window open (for example while its action runs).
    virtual bool CanUnload() { return true; }
    // The size of the window's inside (below its menus) at every load, in twips.
    void SetDesignSize(int widthTwips, int heightTwips);

    void closeEvent(QCloseEvent* event) override;

private:
    void DestroyControls();

    bool loaded_ = false;
    QSize designSize_;
    QPointer<QWidget> surface_;
};

// The process-wide instance of a window class, created (not loaded) on first use.
template <class W>
W& Form()
{
    static QPointer<W> slot;
    if (!slot)
        slot = new W();
    return *slot;
}
