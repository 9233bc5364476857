#pragma once

#include <QMainWindow>

namespace tle {

// The main window Form1.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
};

}  // namespace tle
