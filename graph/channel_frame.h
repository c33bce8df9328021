#pragma once

#include "graph_channel.h"

#include <QPoint>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The controls of one channel's frame; the names carry the channel's suffix
// (Txt_punt_C1, Cmdpiu_ScalaY_C1, ...).
struct ChannelControls {
    QGroupBox* frame = nullptr;
    QLineEdit* Txt_punt = nullptr;   // the value under the cursor
    QLabel* unit = nullptr;
    QLabel* scalaLabel = nullptr;
    QPushButton* Cmdpiu_ScalaY = nullptr;
    QLineEdit* Txt_ScalaY = nullptr;
    QPushButton* Cmdmeno_ScalaY = nullptr;
    QLabel* offsetLabel = nullptr;
    QPushButton* Cmdpiu_OffsetY = nullptr;
    QLineEdit* Txt_OffsetY = nullptr;
    QPushButton* Cmdmeno_OffsetY = nullptr;
    QCheckBox* Chk = nullptr;
};

inline constexpr int kChannelFrameWidth = 204;
inline constexpr int kChannelFrameHeight = 84;

// The frame in its design state at a pixel position of the parent.
ChannelControls AddChannelFrame(QWidget* parent, const ChannelDesign& design, QPoint topLeft);
