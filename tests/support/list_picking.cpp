#include "list_picking.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

void FocusInto(QWidget* widget)
{
    QWidget* window = widget->window();
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    widget->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([widget] { return widget->hasFocus(); }));
}

namespace {

void OpenList(QComboBox* box)
{
    QTest::keyClick(box, Qt::Key_F4);
    QAbstractItemView* view = box->view();
    ASSERT_TRUE(QTest::qWaitFor([view] { return view->isVisible(); }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
}

} // namespace

void PickFromList(QComboBox* box, const QString& text, PickBy way)
{
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << qPrintable(text);
    FocusInto(box);
    switch (way) {
    case PickBy::PopupClick: {
        // Opened from the keyboard: a list opened by a press ignores a
        // release that comes as soon as a test sends it.
        OpenList(box);
        QAbstractItemView* view = box->view();
        const QModelIndex entry = view->model()->index(index, box->modelColumn(), view->rootIndex());
        view->scrollTo(entry);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(entry).center());
        break;
    }
    case PickBy::PopupKeys: {
        OpenList(box);
        QAbstractItemView* view = box->view();
        const int start = view->currentIndex().isValid() ? view->currentIndex().row() : -1;
        if (start < 0)
            QTest::keyClick(view, Qt::Key_Home);
        for (int row = std::max(start, 0); row < index; ++row)
            QTest::keyClick(view, Qt::Key_Down);
        for (int row = start; row > index; --row)
            QTest::keyClick(view, Qt::Key_Up);
        QTest::keyClick(view, Qt::Key_Return);
        break;
    }
    case PickBy::ArrowKeys:
        for (int row = box->currentIndex(); row < index; ++row)
            QTest::keyClick(box, Qt::Key_Down);
        for (int row = box->currentIndex(); row > index; --row)
            QTest::keyClick(box, Qt::Key_Up);
        break;
    }
    ASSERT_TRUE(QTest::qWaitFor([box] { return !box->view()->isVisible(); }));
    ASSERT_EQ(box->currentIndex(), index);
    ASSERT_EQ(box->currentText(), text);
}

void TypeInto(QComboBox* box, const QString& text)
{
    FocusInto(box);
    box->lineEdit()->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}
