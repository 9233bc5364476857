#include "ui/main_window.h"

namespace tle {

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QString::fromUtf8("塔维克时间轴 V3.2"));
    resize(1024, 720);
}

}  // namespace tle
